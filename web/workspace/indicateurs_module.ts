// Key-figure cards of a module's list: they follow the search and the filter.
import type { Module, ValeursFiche } from "../data/modules/types";
import { formater_montant } from "../data/montants";

export interface CarteIndicateur {
  libelle: string;
  valeur: string;
}

/** Samples count only when nothing else is shown. */
export function fiches_pour_indicateurs<T extends ValeursFiche>(affichees: readonly T[]): readonly T[] {
  const reelles = affichees.filter((fiche) => fiche.est_exemple !== true);
  return reelles.length > 0 ? reelles : affichees;
}

export function cartes_indicateurs(module: Module, affichees: readonly ValeursFiche[], devise: string): CarteIndicateur[] {
  const base = fiches_pour_indicateurs(affichees);
  return module.indicateurs.map((indicateur) => {
    const valeur = indicateur.formule(base);
    return {
      libelle: indicateur.libelle,
      valeur: indicateur.estMontant
        ? formater_montant(valeur, devise)
        : indicateur.unite
          ? `${valeur} ${indicateur.unite}`
          : String(valeur),
    };
  });
}

/** "3 éléments", "1 élément (exemples)", "0 élément · Lecture seule". */
export function ligne_compte(affichees: readonly ValeursFiche[], peutEcrire: boolean): string {
  const n = affichees.length;
  let ligne = `${n} ${n > 1 ? "éléments" : "élément"}`;
  if (n > 0 && affichees.every((fiche) => fiche.est_exemple === true)) ligne += " (exemples)";
  if (!peutEcrire) ligne += " · Lecture seule";
  return ligne;
}

// The three kinds of key figure every module uses.
import type { Indicateur, ValeursFiche } from "./types";
import { valeur_numerique } from "./valeur_numerique";

// Records that arrive cancelled (CSV, packages, LAN) stay out of money totals.
const STATUT_ANNULE = "Annulée";

export function total_montant(libelle: string, cle: string): Indicateur {
  return {
    libelle,
    estMontant: true,
    formule: (fiches: readonly ValeursFiche[]) =>
      fiches.reduce(
        (somme, fiche) =>
          !fiche || fiche.statut === STATUT_ANNULE ? somme : somme + valeur_numerique(fiche[cle]),
        0,
      ),
  };
}

export function compte_statut(libelle: string, statut: string): Indicateur {
  return {
    libelle,
    formule: (fiches: readonly ValeursFiche[]) => fiches.filter((fiche) => fiche?.statut === statut).length,
  };
}

export function total_fiches(libelle: string): Indicateur {
  return { libelle, formule: (fiches: readonly ValeursFiche[]) => fiches.length };
}

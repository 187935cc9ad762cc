// Display texts of values, column headers and column totals.
import { formater_montant } from "../montants";
import type { Champ, ValeursFiche } from "../modules/types";
import { chiffres_entier, ESPACE_FINE_INSECABLE, format_nombre_francais, grouper_milliers, nombre_lu } from "../nombres";
import { est_champ_kilometre, est_champ_montant, est_champ_pourcentage } from "./nature_champ";
import { nettoyer_fin_libelle } from "./nettoyage_libelle";

export const TEXTE_VIDE = "—";

export function texte_valeur_champ(champ: Champ, valeur: unknown, devise?: string | null): string {
  if (est_champ_montant(champ.cle, champ.type)) return formater_montant(nombre_lu(valeur) ?? 0, devise);
  if (valeur === undefined || valeur === null || String(valeur).trim() === "") return TEXTE_VIDE;
  const nombre = nombre_lu(valeur);
  if (nombre !== null) {
    if (est_champ_kilometre(champ)) {
      const arrondi = Math.round(nombre);
      const chiffres = grouper_milliers(chiffres_entier(Math.abs(arrondi)), ESPACE_FINE_INSECABLE);
      return `${arrondi < 0 ? "-" : ""}${chiffres} km`;
    }
    const numerique = champ.type === "entier" || champ.type === "decimal";
    if (numerique && est_champ_pourcentage(champ)) return `${format_nombre_francais(nombre, 2)} %`;
    if (numerique) return format_nombre_francais(nombre, champ.type === "entier" ? 0 : 2);
  }
  return String(valeur).trim() || TEXTE_VIDE;
}

export function libelle_entete_colonne(champ: Champ): string {
  if (est_champ_kilometre(champ)) return "Kilométrage";
  const complet = champ.libelle ?? "";
  const entete = nettoyer_fin_libelle(
    complet
      .replace(/\s*\([^)]*\)/g, "")
      .replace(/\s{2,}/g, " ")
      .trim(),
  );
  return entete || complet;
}

export interface ColonneTotalisable {
  cle: string;
  estMontant?: boolean;
}

/** Sum of each money column over the records, or null when there is nothing to total. */
export function totaux_colonnes(
  fiches: readonly ValeursFiche[],
  colonnes: readonly ColonneTotalisable[],
): Record<string, number> | null {
  const monetaires = colonnes.filter((colonne) => colonne.estMontant);
  if (fiches.length === 0 || monetaires.length === 0) return null;
  const totaux: Record<string, number> = {};
  for (const colonne of monetaires) {
    let somme = 0;
    for (const fiche of fiches) {
      const valeur = fiche[colonne.cle];
      if (valeur === undefined || valeur === null || valeur === "") continue;
      const nombre = nombre_lu(valeur);
      if (nombre !== null) somme += nombre;
    }
    totaux[colonne.cle] = Math.round(somme * 100) / 100;
  }
  return totaux;
}

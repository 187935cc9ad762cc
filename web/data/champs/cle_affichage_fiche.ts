// The text that names a record in menus and messages.
import type { ValeursFiche } from "../modules/types";

const CLES_NOMMANTES = [
  "numero_evenement", "numero_contrat", "reference_versement", "reference_dossier", "immatriculation",
  "nom_complet", "designation", "libelle", "numero_dossier", "code_client", "code_produit",
  "reference_article", "numero", "id",
];

function texte_non_vide(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur).trim();
}

export function cle_affichage_fiche(fiche: ValeursFiche): string {
  for (const cle of CLES_NOMMANTES) {
    const texte = texte_non_vide(fiche[cle]);
    if (texte) return texte;
  }
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (/^(numero|reference|code)/.test(cle) && texte_non_vide(valeur)) return texte_non_vide(valeur);
  }
  return texte_non_vide(fiche.id);
}

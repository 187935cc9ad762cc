// What a form shows for one field: short label, placeholder, hint, width estimate
// and whether it may share a phone row.
import { telephone_support_affiche } from "../config_application";
import { devise_ou_defaut } from "../montants";
import type { Champ } from "../modules/types";
import { libelle_court_sans_devise } from "./libelle_court";
import { contient_un, est_champ_kilometre, est_champ_montant } from "./nature_champ";
import { libelle_avec_devise, nettoyer_fin_libelle } from "./nettoyage_libelle";

export interface PresentationChamp {
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEmEstimee: number;
  compatibleDemiColonne: boolean;
  compatibleTiersColonne: boolean;
}

const MAJUSCULES = /[A-ZÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ]/;

/** Rough width of a text in em, counted in hundredths to stay exact. */
export function largeur_em_estimee(texte: string): number {
  let centiemes = 0;
  for (const c of texte) {
    if ("MW@#%".includes(c)) centiemes += 90;
    else if (MAJUSCULES.test(c)) centiemes += 66;
    else if (c === "m" || c === "w") centiemes += 76;
    else if ("il1!.,;:'’|()[] ".includes(c)) centiemes += 31;
    else if ("frtj-/".includes(c)) centiemes += 41;
    else centiemes += 54;
  }
  return centiemes / 100;
}

function largeur_libelle(label: string, obligatoire: boolean | undefined): number {
  return largeur_em_estimee(obligatoire ? `${label} *` : label);
}

function est_cle_telephone(cle: string): boolean {
  return contient_un(cle.toLowerCase(), ["telephone", "tel", "whatsapp"]);
}

const CLES_TEXTE_LONG = [
  "nom_complet", "conducteur_nom", "client_nom", "patient_nom", "beneficiaire", "prestataire",
  "fournisseur", "adresse", "designation", "intitule", "objet", "motif", "marque_modele", "conditions",
  "observations", "commentaire", "description", "historique", "circonstances",
];
const DEBUTS_TEXTE_COURT = [
  "code", "ref", "reference", "numero", "num", "matricule", "immatriculation", "plaque", "permis",
  "chassis", "telephone", "tel", "whatsapp", "heure", "creneau", "ville", "commune", "quartier", "lieu",
  "salle", "lot", "categorie", "serie", "session", "genre", "sexe", "civilite", "pin",
];
const CLES_TEXTE_COURT = ["telephone", "tel", "whatsapp", "immatriculation", "permis", "heure", "code", "numero", "matricule"];
const CLES_SELECT_LARGE = ["pays", "devise", "modalite", "mode_calcul", "type_contrat", "type_dossier", "nature_piece"];

function texte_court(champ: Champ): boolean {
  const cle = champ.cle.toLowerCase();
  if (contient_un(cle, CLES_TEXTE_LONG)) return false;
  if (champ.auto) return true;
  if (DEBUTS_TEXTE_COURT.some((debut) => cle.startsWith(debut))) return true;
  if (contient_un(cle, CLES_TEXTE_COURT)) return true;
  return champ.court === true;
}

export function option_la_plus_longue(champ: Champ): number {
  return (champ.options ?? []).reduce((max, option) => Math.max(max, option.length), 0);
}

function compatible_demi_colonne(champ: Champ, largeur: number): boolean {
  if (largeur > 9.6 || champ.reference || champ.type === "textarea") return false;
  switch (champ.type) {
    case "date":
    case "montant":
    case "entier":
    case "decimal":
    case "calcule":
    case "statut":
      return true;
    case "select":
      return option_la_plus_longue(champ) <= 24 && !contient_un(champ.cle.toLowerCase(), CLES_SELECT_LARGE);
    case "texte":
      return texte_court(champ);
    default:
      return false;
  }
}

function compatible_tiers_colonne(champ: Champ, demi: boolean, largeur: number): boolean {
  return demi && ["decimal", "entier", "montant", "calcule"].includes(champ.type) && largeur <= 6.8;
}

function texte_placeholder(champ: Champ, montant: boolean, courtSansDevise: string): string {
  if (montant) return "Ex. 25 000";
  if (est_champ_kilometre(champ)) return "Ex. 148 200";
  if (champ.type === "entier") return "Ex. 1";
  if (champ.type === "decimal") return "Ex. 10,5";
  if (est_cle_telephone(champ.cle)) return `Ex. ${telephone_support_affiche}`;
  if (champ.type === "textarea") return "Précisions ou notes (facultatif)";
  return `Saisir ${courtSansDevise.toLowerCase()}`;
}

const PARENTHESES_SANS_AIDE = ["fcfa", "xaf", "xof", "cdf", "auto"];

function texte_aide(champ: Champ, labelComplet: string, montant: boolean, courtSansDevise: string): string {
  const parenthese = /\(([^)]*)\)/.exec(labelComplet);
  const contenu = parenthese ? parenthese[1].trim() : "";
  if (contenu && !PARENTHESES_SANS_AIDE.includes(contenu.toLowerCase())) {
    return contenu.charAt(0).toUpperCase() + contenu.slice(1);
  }
  if (montant) return "Chiffres uniquement (espaces auto)";
  if (champ.type === "calcule") return "Calcul automatique en temps réel";
  if (champ.type === "select" || champ.type === "statut") return "Choisir une option";
  if (champ.type === "textarea") return "Notes facultatives";
  return `Renseigner : ${courtSansDevise.toLowerCase()}`;
}

export function optimiser_libelle_champ(champ: Champ, devise?: string | null): PresentationChamp {
  const monnaie = devise_ou_defaut(devise);
  const montant = est_champ_montant(champ.cle, champ.type);
  const labelComplet = (champ.libelle ?? "").trim();
  const courtSansDevise = libelle_court_sans_devise(champ.cle, champ.libelle);
  const label = libelle_avec_devise(courtSansDevise, montant, monnaie);
  const hint = texte_aide(champ, labelComplet, montant, courtSansDevise);
  const largeurEmEstimee = largeur_libelle(label, champ.obligatoire);
  const compatibleDemiColonne = compatible_demi_colonne(champ, largeurEmEstimee);
  return {
    label,
    labelComplet,
    placeholder: texte_placeholder(champ, montant, courtSansDevise),
    hint,
    tooltip: `${labelComplet} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne,
    compatibleTiersColonne: compatible_tiers_colonne(champ, compatibleDemiColonne, largeurEmEstimee),
  };
}

/** Presentations of a form's fields; a short label shared by two fields falls back to the full label. */
export function libelles_champs_sans_doublon(
  champs: readonly Champ[],
  devise?: string | null,
): Record<string, PresentationChamp> {
  const monnaie = devise_ou_defaut(devise);
  const presentations = champs.map((champ) => optimiser_libelle_champ(champ, monnaie));
  const occurrences = new Map<string, number>();
  for (const p of presentations) {
    const cle = p.label.toLowerCase();
    occurrences.set(cle, (occurrences.get(cle) ?? 0) + 1);
  }
  const resultat: Record<string, PresentationChamp> = {};
  champs.forEach((champ, i) => {
    const p = presentations[i];
    if ((occurrences.get(p.label.toLowerCase()) ?? 0) > 1) {
      const montant = est_champ_montant(champ.cle, champ.type);
      const label = libelle_avec_devise(nettoyer_fin_libelle(p.labelComplet), montant, monnaie);
      resultat[champ.cle] = { ...p, label, largeurEmEstimee: largeur_libelle(label, champ.obligatoire) };
    } else {
      resultat[champ.cle] = p;
    }
  });
  return resultat;
}

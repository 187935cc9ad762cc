// What a field holds, told from its key, type and label: money, kilometres, percentages.
import type { Champ } from "../modules/types";

const CLES_NON_MONETAIRES = [
  "pct", "pourcent", "taux", "nb_", "nombre_", "quantite", "qte", "duree", "mois", "jour", "heure",
  "age", "note", "score", "km", "kilometr", "annee",
];
const CLES_MONETAIRES = [
  "montant", "solde", "total", "verse", "attendu", "arriere", "avance", "cout", "prix", "valeur",
  "recette", "charge", "benefice", "marge", "reste", "acompte", "tarif", "frais", "cotisation",
  "offrande", "dime", "loyer", "salaire", "caution", "plafond", "contrib", "part_proprietaire",
  "part_conducteur", "part_chauffeur", "part_controleur", "penalite", "amende",
];

export function contient_un(texte: string, morceaux: readonly string[]): boolean {
  return morceaux.some((morceau) => texte.includes(morceau));
}

export function est_champ_montant(cle: string, type: string): boolean {
  if (type === "montant") return true;
  const c = (cle ?? "").toLowerCase();
  if (contient_un(c, CLES_NON_MONETAIRES)) return false;
  if (type === "calcule" || type === "entier" || type === "decimal") return contient_un(c, CLES_MONETAIRES);
  return false;
}

function cle_et_libelle(champ: Champ): string {
  return `${champ.cle ?? ""} ${champ.libelle ?? ""}`.toLowerCase();
}

export function est_champ_kilometre(champ: Champ): boolean {
  const texte = cle_et_libelle(champ);
  if (!texte.includes("kilometr") && !/\bkm\b/.test(texte)) return false;
  return !contient_un((champ.cle ?? "").toLowerCase(), ["tarif", "prix", "cout", "montant"]);
}

export function est_champ_pourcentage(champ: Champ): boolean {
  const texte = cle_et_libelle(champ).trim();
  const pourcentage =
    texte.includes("_pct") ||
    /\b(pct|pourcent)\b/.test(texte) ||
    texte.startsWith("%") ||
    /\(\s*\)$/.test(texte) ||
    /\(\s*%\s*\)$/.test(texte);
  return pourcentage && !(champ.cle ?? "").toLowerCase().includes("montant");
}

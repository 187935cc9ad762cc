// Table density and per-column / per-cell alignments, chosen per module and kept
// in browser storage; the screens, the print page and the PDF all read them.
import { CLE_ALIGNEMENTS_TABLEAUX, ecrire_json_stockage, lire_json_stockage } from "../shell/stockage_navigateur";

export type AlignementH = "left" | "center" | "right";
export type AlignementV = "top" | "middle" | "bottom";
export type Densite = "compact" | "normal" | "confort";

export interface AlignementCellule {
  h: AlignementH;
  v: AlignementV;
  pad: Densite;
}

export interface PreferencesTableau {
  densiteGlobale: Densite;
  colonnes: Record<string, Partial<AlignementCellule>>;
  cellules: Record<string, Partial<AlignementCellule>>;
}

export const CLE_PREFERENCES_TABLEAUX = CLE_ALIGNEMENTS_TABLEAUX;
export const ID_LIGNE_ENTETE = "__header__";

const VALEURS_H: readonly string[] = ["left", "center", "right"];
const VALEURS_V: readonly string[] = ["top", "middle", "bottom"];
const DENSITES: readonly string[] = ["compact", "normal", "confort"];

export function est_densite(valeur: unknown): valeur is Densite {
  return typeof valeur === "string" && DENSITES.includes(valeur);
}

export function cle_cellule(idLigne: string, cleColonne: string): string {
  return `${idLigne}::${cleColonne}`;
}

export function preferences_tableau_defaut(): PreferencesTableau {
  return { densiteGlobale: "normal", colonnes: {}, cellules: {} };
}

function est_objet(valeur: unknown): valeur is Record<string, unknown> {
  return !!valeur && typeof valeur === "object" && !Array.isArray(valeur);
}

function normaliser_alignement(valeur: unknown): Partial<AlignementCellule> | null {
  if (!est_objet(valeur)) return null;
  const resultat: Partial<AlignementCellule> = {};
  if (typeof valeur.h === "string" && VALEURS_H.includes(valeur.h)) resultat.h = valeur.h as AlignementH;
  if (typeof valeur.v === "string" && VALEURS_V.includes(valeur.v)) resultat.v = valeur.v as AlignementV;
  if (est_densite(valeur.pad)) resultat.pad = valeur.pad;
  return Object.keys(resultat).length > 0 ? resultat : null;
}

function normaliser_reglages(valeur: unknown): Record<string, Partial<AlignementCellule>> {
  const resultat: Record<string, Partial<AlignementCellule>> = {};
  if (!est_objet(valeur)) return resultat;
  for (const [cle, brut] of Object.entries(valeur)) {
    const alignement = normaliser_alignement(brut);
    if (alignement) resultat[cle] = alignement;
  }
  return resultat;
}

export function normaliser_preferences_tableau(valeur: unknown): PreferencesTableau {
  if (!est_objet(valeur)) return preferences_tableau_defaut();
  return {
    densiteGlobale: est_densite(valeur.densiteGlobale) ? valeur.densiteGlobale : "normal",
    colonnes: normaliser_reglages(valeur.colonnes),
    cellules: normaliser_reglages(valeur.cellules),
  };
}

export function lire_preferences_tableaux(): Record<string, PreferencesTableau> {
  const lu = lire_json_stockage("local", CLE_PREFERENCES_TABLEAUX);
  if (!est_objet(lu)) return {};
  const resultat: Record<string, PreferencesTableau> = {};
  for (const [module, preferences] of Object.entries(lu)) {
    resultat[module] = normaliser_preferences_tableau(preferences);
  }
  return resultat;
}

export function ecrire_preferences_tableaux(toutes: Record<string, PreferencesTableau>): void {
  // Storage full or blocked: the preferences stay for this session only.
  ecrire_json_stockage("local", CLE_PREFERENCES_TABLEAUX, toutes);
}

export function preferences_tableau_module(moduleId: string): PreferencesTableau {
  const toutes = lire_preferences_tableaux();
  return Object.prototype.hasOwnProperty.call(toutes, moduleId) ? toutes[moduleId] : preferences_tableau_defaut();
}

export function memoriser_preferences_tableau(moduleId: string, preferences: unknown): PreferencesTableau {
  const normalisees = normaliser_preferences_tableau(preferences);
  ecrire_preferences_tableaux({ ...lire_preferences_tableaux(), [moduleId]: normalisees });
  return normalisees;
}

export function reinitialiser_preferences_tableau(moduleId: string): PreferencesTableau {
  return memoriser_preferences_tableau(moduleId, preferences_tableau_defaut());
}

export function aligner_cellule(
  preferences: PreferencesTableau,
  idLigne: string,
  cleColonne: string,
  changement: Partial<AlignementCellule>,
): PreferencesTableau {
  const cle = cle_cellule(idLigne, cleColonne);
  return {
    ...preferences,
    cellules: { ...preferences.cellules, [cle]: { ...preferences.cellules[cle], ...changement } },
  };
}

export function aligner_colonne(
  preferences: PreferencesTableau,
  cleColonne: string,
  changement: Partial<AlignementCellule>,
): PreferencesTableau {
  return {
    ...preferences,
    colonnes: { ...preferences.colonnes, [cleColonne]: { ...preferences.colonnes[cleColonne], ...changement } },
  };
}

export function changer_densite(preferences: PreferencesTableau, densite: Densite): PreferencesTableau {
  return { ...preferences, densiteGlobale: densite };
}

export function nombre_reglages_alignement(preferences: PreferencesTableau): number {
  return (
    Object.keys(preferences.cellules).length +
    Object.keys(preferences.colonnes).length +
    (preferences.densiteGlobale !== "normal" ? 1 : 0)
  );
}

/** Cell padding on screen and in print (vertical, horizontal). */
export function marges_densite(densite: unknown): string {
  if (densite === "compact") return "6px 9px";
  if (densite === "confort") return "14px 16px";
  return "10px 12px";
}

/** Cell padding of PDF tables, in points. */
export function marges_densite_pdf(densite: unknown): { h: number; v: number } {
  if (densite === "compact") return { h: 3.5, v: 3 };
  if (densite === "confort") return { h: 7.5, v: 7.2 };
  return { h: 5, v: 4.8 };
}

const MOTS_CALCULE_NUMERIQUE = [
  "total", "reste", "valeur", "montant", "cout", "recette", "solde", "net", "brut", "prix", "part",
  "ecart", "arriere", "avance", "moyenne", "note", "taux", "qte", "quantite", "nb", "nombre",
];
const MOTS_CLE_NUMERIQUE = [
  "montant", "prix", "total", "reste", "solde", "tarif", "cout", "recette", "salaire", "frais",
  "ecolage", "acompte", "versement", "qte", "quantite", "moyenne",
];
const PREFIXES_CODE = [
  "code", "ref", "reference", "numero", "num", "matricule", "immatriculation", "prefixe", "identifiant",
];

export function est_colonne_numerique(cle: string, type: string | undefined): boolean {
  const t = (type ?? "").toLowerCase();
  const k = (cle ?? "").toLowerCase();
  if (t === "montant" || t === "decimal" || t === "entier") return true;
  if (t === "calcule") return MOTS_CALCULE_NUMERIQUE.some((m) => k.includes(m));
  return MOTS_CLE_NUMERIQUE.some((m) => k.includes(m));
}

export function est_cle_code(cle: string): boolean {
  const k = (cle ?? "").trim().toLowerCase();
  if (PREFIXES_CODE.some((p) => k.startsWith(p))) return true;
  // "id" only as a whole word at the start: "id", "id_fiche", not "idee".
  return /^id(?![a-z0-9])/.test(k);
}

export function alignement_par_defaut(cle: string, type: string | undefined): AlignementH {
  if (est_colonne_numerique(cle, type)) return "right";
  const t = (type ?? "").toLowerCase();
  const k = (cle ?? "").toLowerCase();
  if (t === "date" || t === "statut" || est_cle_code(cle)) return "center";
  if (k.includes("date") || k.includes("statut") || k.includes("etat")) return "center";
  return "left";
}

export function alignement_effectif(
  preferences: PreferencesTableau,
  idLigne: string,
  cleColonne: string,
  type: string | undefined,
): AlignementCellule {
  const cellule = preferences.cellules[cle_cellule(idLigne, cleColonne)] ?? {};
  const colonne = preferences.colonnes[cleColonne] ?? {};
  return {
    h: cellule.h ?? colonne.h ?? alignement_par_defaut(cleColonne, type),
    v: cellule.v ?? colonne.v ?? "middle",
    pad: cellule.pad ?? colonne.pad ?? preferences.densiteGlobale ?? "normal",
  };
}

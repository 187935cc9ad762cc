// Every key the page keeps in browser storage, and the accessors that read
// and write them. A storage that is missing, full or refused, or a value that
// does not parse, reads as an absent key and never stops the page; only the
// signed-in session id is read and written directly.

export type ZoneStockage = "local" | "session";

export interface CleStockage {
  /** The key itself, or its prefix for the keys that take a suffix. */
  cle: string;
  zone: ZoneStockage;
  /** What else completes the key ("" for a fixed key). */
  suffixe: "" | "identifiant de compte" | "identifiant de module";
  /** Which part of the page reads and writes it. */
  proprietaire: string;
}

export const CLE_SESSION_UID = "moltra-session-uid";
export const CLE_JETON_WIFI = "moltra-wifi-secondary-token";
export const CLE_FILE_HORS_LIGNE = "moltra-wifi-offline-queue";
export const CLE_URL_MAITRE = "moltra-wifi-master-url";
export const CLE_MODE_SECONDAIRE = "moltra-wifi-mode-secondaire";
export const CLE_RECONNEXION = "moltra-wifi-reconnect-v2";
export const CLE_THEME = "moltra-theme";
export const CLE_AFFICHAGE_FORMULAIRE = "moltra-form-affichage";
export const CLE_AFFICHAGE_FORMULAIRE_TELEPHONE = "moltra-form-affichage-android";
export const CLE_BROUILLON_ASSISTANT = "moltra-assistant-draft-v1";
export const CLE_ORIENTATION_DOCUMENTS = "moltra-doc-orientation-v1";
export const CLE_ALIGNEMENTS_TABLEAUX = "moltra-table-align-v1";
export const PREFIXE_BROUILLON_FICHE = "moltra-draft-";
export const CLE_DERNIERE_VERIFICATION_MAJ = "moltra-last-update-check-ms";
export const CLE_ANCRE_RAPPEL_MAJ = "moltra-update-anchor-init-ms";
export const CLE_DERNIERE_VERSION_VUE = "moltra-last-seen-app-version";
export const CLE_ACCUEIL_APRES_MAJ = "moltra-post-update-welcome-version";

/** The complete list of the page's keys, each with its storage and its owner. */
export const cles_stockage: readonly CleStockage[] = [
  { cle: CLE_SESSION_UID, zone: "session", suffixe: "", proprietaire: "coquille (session locale)" },
  { cle: CLE_JETON_WIFI, zone: "session", suffixe: "", proprietaire: "client secondaire" },
  { cle: CLE_FILE_HORS_LIGNE, zone: "local", suffixe: "", proprietaire: "client secondaire" },
  { cle: CLE_URL_MAITRE, zone: "local", suffixe: "", proprietaire: "client secondaire" },
  { cle: CLE_MODE_SECONDAIRE, zone: "local", suffixe: "", proprietaire: "client secondaire" },
  { cle: CLE_RECONNEXION, zone: "local", suffixe: "", proprietaire: "client secondaire" },
  { cle: CLE_THEME, zone: "local", suffixe: "", proprietaire: "thèmes" },
  { cle: CLE_THEME, zone: "local", suffixe: "identifiant de compte", proprietaire: "thèmes" },
  { cle: CLE_AFFICHAGE_FORMULAIRE, zone: "local", suffixe: "", proprietaire: "affichage des formulaires" },
  {
    cle: CLE_AFFICHAGE_FORMULAIRE,
    zone: "local",
    suffixe: "identifiant de compte",
    proprietaire: "affichage des formulaires",
  },
  { cle: CLE_AFFICHAGE_FORMULAIRE_TELEPHONE, zone: "local", suffixe: "", proprietaire: "affichage des formulaires" },
  {
    cle: CLE_AFFICHAGE_FORMULAIRE_TELEPHONE,
    zone: "local",
    suffixe: "identifiant de compte",
    proprietaire: "affichage des formulaires",
  },
  { cle: CLE_BROUILLON_ASSISTANT, zone: "local", suffixe: "", proprietaire: "assistant de premier démarrage" },
  { cle: CLE_ORIENTATION_DOCUMENTS, zone: "local", suffixe: "", proprietaire: "documents A4" },
  { cle: CLE_ALIGNEMENTS_TABLEAUX, zone: "local", suffixe: "", proprietaire: "documents A4" },
  { cle: PREFIXE_BROUILLON_FICHE, zone: "local", suffixe: "identifiant de module", proprietaire: "formulaire de fiche" },
  { cle: CLE_DERNIERE_VERIFICATION_MAJ, zone: "local", suffixe: "", proprietaire: "mises à jour" },
  { cle: CLE_ANCRE_RAPPEL_MAJ, zone: "local", suffixe: "", proprietaire: "mises à jour" },
  { cle: CLE_DERNIERE_VERSION_VUE, zone: "local", suffixe: "", proprietaire: "mises à jour" },
  { cle: CLE_ACCUEIL_APRES_MAJ, zone: "local", suffixe: "", proprietaire: "mises à jour" },
];

/** "moltra-theme-<id>", "moltra-form-affichage-<id>": a device key for one account. */
export function cle_pour_compte(cle: string, compteId: string): string {
  return `${cle}-${compteId}`;
}

/** Draft of a module's record form: "-form" in training mode, "-op" otherwise. */
export function cle_brouillon_fiche(moduleId: string, formation: boolean): string {
  return `${PREFIXE_BROUILLON_FICHE}${moduleId}${formation ? "-form" : "-op"}`;
}

function zone(nom: ZoneStockage): Storage | null {
  // Reading the property itself throws where storage is refused.
  try {
    const z = nom === "local" ? globalThis.localStorage : globalThis.sessionStorage;
    return z ?? null;
  } catch {
    return null;
  }
}

/** The stored text, or null when absent or unreadable. */
export function lire_stockage(nom: ZoneStockage, cle: string): string | null {
  try {
    return zone(nom)?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

/** Stores the text; false when the storage refused it (the page goes on). */
export function ecrire_stockage(nom: ZoneStockage, cle: string, valeur: string): boolean {
  try {
    const z = zone(nom);
    if (!z) return false;
    z.setItem(cle, valeur);
    return true;
  } catch {
    return false;
  }
}

export function retirer_stockage(nom: ZoneStockage, cle: string): void {
  try {
    zone(nom)?.removeItem(cle);
  } catch {
    // Nothing stored can be removed from a storage that cannot be reached.
  }
}

/** The stored JSON value, or null when absent, unreadable or not JSON. */
export function lire_json_stockage(nom: ZoneStockage, cle: string): unknown {
  const brut = lire_stockage(nom, cle);
  if (brut === null) return null;
  try {
    return JSON.parse(brut) as unknown;
  } catch {
    return null;
  }
}

export function ecrire_json_stockage(nom: ZoneStockage, cle: string, valeur: unknown): boolean {
  let texte: string;
  try {
    texte = JSON.stringify(valeur);
  } catch {
    return false;
  }
  return ecrire_stockage(nom, cle, texte);
}

// The signed-in local account. Read and written directly: a session storage
// that cannot be reached is a start-up failure the page must report, not an
// absent key that would silently ask for the PIN at every reload.

export function lire_session_uid(): string | null {
  return window.sessionStorage.getItem(CLE_SESSION_UID);
}

export function ecrire_session_uid(compteId: string): void {
  window.sessionStorage.setItem(CLE_SESSION_UID, compteId);
}

/** Locking must never fail: a storage that cannot be reached holds no session to forget. */
export function retirer_session_uid(): void {
  try {
    window.sessionStorage.removeItem(CLE_SESSION_UID);
  } catch {
    // See above.
  }
}

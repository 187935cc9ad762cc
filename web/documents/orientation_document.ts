// A4 orientation of each document kind, remembered in browser storage so that
// every screen opens its documents the way the user last chose.
import {
  CLE_ORIENTATION_DOCUMENTS,
  ecrire_json_stockage,
  lire_json_stockage,
  retirer_stockage,
} from "../shell/stockage_navigateur";

export type OrientationA4 = "portrait" | "landscape";
export type TypeDocument = "fiche" | "liste" | "vierge" | "contrat";

export interface OrientationsDocuments {
  fiche: OrientationA4;
  liste: OrientationA4;
  vierge: OrientationA4;
  contrat: OrientationA4;
  derniere: OrientationA4;
}

export const CLE_ORIENTATIONS = CLE_ORIENTATION_DOCUMENTS;

const TYPES: readonly TypeDocument[] = ["fiche", "liste", "vierge", "contrat"];

export function orientation_par_defaut(type: TypeDocument | "derniere"): OrientationA4 {
  return type === "liste" || type === "vierge" ? "landscape" : "portrait";
}

export function libelle_orientation(orientation: OrientationA4 | undefined): string {
  return orientation === "landscape" ? "Paysage (A4 horizontal)" : "Portrait (A4 vertical)";
}

export function est_orientation(valeur: unknown): valeur is OrientationA4 {
  return valeur === "portrait" || valeur === "landscape";
}

function orientations_par_defaut(): OrientationsDocuments {
  return {
    fiche: orientation_par_defaut("fiche"),
    liste: orientation_par_defaut("liste"),
    vierge: orientation_par_defaut("vierge"),
    contrat: orientation_par_defaut("contrat"),
    derniere: "portrait",
  };
}

export function lire_orientations(): OrientationsDocuments {
  const valeurs = orientations_par_defaut();
  const lu = lire_json_stockage("local", CLE_ORIENTATIONS);
  if (!lu || typeof lu !== "object" || Array.isArray(lu)) return valeurs;
  const objet = lu as Record<string, unknown>;
  for (const cle of [...TYPES, "derniere"] as const) {
    const v = objet[cle];
    if (est_orientation(v)) valeurs[cle] = v;
  }
  return valeurs;
}

export function orientation_memorisee(type: TypeDocument | "derniere"): OrientationA4 {
  return lire_orientations()[type];
}

export function memoriser_orientation(type: TypeDocument, orientation: OrientationA4): OrientationsDocuments {
  const valeurs = { ...lire_orientations(), [type]: orientation, derniere: orientation };
  // Full or blocked storage: the choice still applies to this document.
  ecrire_json_stockage("local", CLE_ORIENTATIONS, valeurs);
  return valeurs;
}

export function reinitialiser_orientations(): OrientationsDocuments {
  retirer_stockage("local", CLE_ORIENTATIONS);
  return orientations_par_defaut();
}

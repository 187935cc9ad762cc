// A4 orientation of each document kind, remembered in browser storage so that
// every screen opens its documents the way the user last chose.

export type OrientationA4 = "portrait" | "landscape";
export type TypeDocument = "fiche" | "liste" | "vierge" | "contrat";

export interface OrientationsDocuments {
  fiche: OrientationA4;
  liste: OrientationA4;
  vierge: OrientationA4;
  contrat: OrientationA4;
  derniere: OrientationA4;
}

export const CLE_ORIENTATIONS = "moltra-doc-orientation-v1";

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

function stockage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export function lire_orientations(): OrientationsDocuments {
  const valeurs = orientations_par_defaut();
  try {
    const brut = stockage()?.getItem(CLE_ORIENTATIONS);
    if (!brut) return valeurs;
    const lu: unknown = JSON.parse(brut);
    if (!lu || typeof lu !== "object" || Array.isArray(lu)) return valeurs;
    const objet = lu as Record<string, unknown>;
    for (const cle of [...TYPES, "derniere"] as const) {
      const v = objet[cle];
      if (est_orientation(v)) valeurs[cle] = v;
    }
    return valeurs;
  } catch {
    return orientations_par_defaut();
  }
}

export function orientation_memorisee(type: TypeDocument | "derniere"): OrientationA4 {
  return lire_orientations()[type];
}

export function memoriser_orientation(type: TypeDocument, orientation: OrientationA4): OrientationsDocuments {
  const valeurs = { ...lire_orientations(), [type]: orientation, derniere: orientation };
  try {
    stockage()?.setItem(CLE_ORIENTATIONS, JSON.stringify(valeurs));
  } catch {
    // Full or blocked storage: the choice still applies to this document.
  }
  return valeurs;
}

export function reinitialiser_orientations(): OrientationsDocuments {
  try {
    stockage()?.removeItem(CLE_ORIENTATIONS);
  } catch {
    // Nothing stored can be removed; the defaults apply anyway.
  }
  return orientations_par_defaut();
}

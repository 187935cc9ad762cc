// The input of every printable document: built by the screens, rendered as PDF,
// as a print page and in the A4 viewer.
import type { OrientationA4 } from "./orientation_document";
import type { AlignementCellule, AlignementH, Densite } from "./preferences_tableau";

/** The organisation settings that documents read (a subset of `structure`). */
export interface StructureDocument {
  nomOrganisme?: string;
  niveaux?: readonly string[];
  mentionsDroite?: string;
  afficherLogo?: boolean;
  logoDataUrl?: string;
  apposerSignature?: boolean;
  signatureDataUrl?: string;
  apposerCachet?: boolean;
  cachetDataUrl?: string;
  villeSignature?: string;
  signataireFonction?: string;
  signataireTitre?: string;
  signataireNom?: string;
}

export interface PaireFiche {
  libelle: string;
  valeur: string;
  estMontant?: boolean;
  pleineLargeur?: boolean;
}

export interface SectionDocument {
  titre: string;
  encadre?: "simple" | "juridique";
  paragraphes: readonly string[];
  points?: readonly string[];
}

export interface DocumentA4 {
  titre: string;
  sousTitre?: string;
  reference?: string;
  dateDocument: string;
  structure: StructureDocument;
  orientation?: OrientationA4;
  pairesFiche?: readonly PaireFiche[];
  mentionSommeEnLettres?: string;
  entetes: readonly string[];
  lignes: readonly (readonly string[])[];
  ligneTotaux?: readonly string[];
  alignements?: readonly AlignementH[];
  alignementsEntetes?: readonly Partial<AlignementCellule>[];
  alignementsCellules?: readonly (readonly Partial<AlignementCellule>[])[];
  densiteTableau?: Densite;
  sections?: readonly SectionDocument[];
  signable: boolean;
}

/** Text of a value that may be missing or not a text (records from outside). */
export function texte(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return "";
  return typeof valeur === "string" ? valeur : String(valeur);
}

/** "A4 Paysage" or "A4 Portrait", as the footers and headers print it. */
export function libelle_format_a4(orientation: OrientationA4 | undefined): string {
  return orientation === "landscape" ? "A4 Paysage" : "A4 Portrait";
}

/** The signature image and the stamp, each only when the settings ask for it. */
export function images_signature(structure: StructureDocument): { signature?: string; cachet?: string } {
  return {
    signature: structure.apposerSignature && structure.signatureDataUrl ? structure.signatureDataUrl : undefined,
    cachet: structure.apposerCachet && structure.cachetDataUrl ? structure.cachetDataUrl : undefined,
  };
}

// Shapes of the business module definitions and of the records they describe.

/** Field values of a record, as typed or stored, without assuming the envelope. */
export type ValeursFiche = Record<string, unknown>;

/** A stored module record: the module's field values plus the envelope. */
export interface Fiche {
  id: string;
  op_uuid: string;
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
  [cle: string]: unknown;
}

export type TypeChamp =
  | "texte"
  | "textarea"
  | "date"
  | "select"
  | "statut"
  | "entier"
  | "decimal"
  | "montant"
  | "calcule"
  | "reference"
  | "booleen";

export interface Champ {
  cle: string;
  libelle: string;
  type: TypeChamp;
  obligatoire?: boolean;
  court?: boolean;
  options?: readonly string[];
  auto?: () => string;
  calcule?: (fiche: ValeursFiche) => number;
  reference?: string;
  afficheSi?: (fiche: ValeursFiche) => boolean;
}

export interface Indicateur {
  libelle: string;
  estMontant?: boolean;
  unite?: string;
  formule: (fiches: readonly ValeursFiche[]) => number;
}

export interface DocumentModule {
  id: string;
  nom: string;
  format: "A4";
  signable: boolean;
}

export interface TriDefaut {
  colonne: string;
  sens?: "asc" | "desc";
}

export interface Module {
  id: string;
  nom: string;
  nomCourt?: string;
  icone: string;
  table: string;
  objetCentral: string;
  champs: readonly Champ[];
  colonnes: readonly string[];
  triDefaut: TriDefaut;
  indicateurs: readonly Indicateur[];
  documents: readonly DocumentModule[];
  parametres: readonly unknown[];
  exemples: readonly ValeursFiche[];
}

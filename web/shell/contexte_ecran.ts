// What the shell hands to the screens it mounts.
import type { EntreeJournal } from "../data/journal";
import type { Structure } from "../data/structure";
import type { OrientationsDocuments } from "../documents/orientation_document";
import type { Compte } from "../team/compte";
import type { Droits } from "../team/roles";
import type { AffichageFormulaire } from "./affichage_formulaire";
import type { CompteursFiches } from "./compteurs_fiches";
import type { CleEcran } from "./navigation";
import type { Theme } from "./theme";
import type { DemandeRapport } from "./visionneuse_rapport";

export interface ContexteEcran {
  compte: Compte;
  droits: Droits;
  mode_secondaire: boolean;
  structure: Structure;
  definir_structure(structure: Structure): void;
  module_courant: string;
  /** Makes a module the current one without a navigation (training from its form). */
  definir_module_courant(moduleId: string): void;
  /** On a secondary: the last exchange with the principal succeeded. */
  en_ligne_wifi: boolean;
  /** On a secondary: the principal's tables as received, keyed by module table. */
  tables_recues: Readonly<Record<string, readonly Record<string, unknown>[]>>;
  mode_formation: boolean;
  definir_mode_formation(actif: boolean): void;
  compteurs_fiches: CompteursFiches;
  rafraichir_compteurs(): Promise<void>;
  comptes_locaux: Compte[];
  recharger_comptes(): Promise<void>;
  naviguer_vers_ecran(cible: CleEcran, reinitialiser?: boolean): void;
  ouvrir_module(moduleId: string): void;
  /** The module screen reports a record form with unsaved changes. */
  definir_formulaire_modifie(modifie: boolean): void;
  /** The module screen reports its current view ("liste", a form, a sheet…). */
  definir_vue_module(vue: string): void;
  /** Opens the report viewer; the previous status text is cleared. */
  ouvrir_rapport(demande: DemandeRapport): void;
  theme: Theme;
  definir_theme(theme: Theme): void;
  affichage_formulaire: AffichageFormulaire;
  definir_affichage_formulaire(affichage: AffichageFormulaire): void;
  affichage_telephone: boolean;
  orientations_documents: OrientationsDocuments;
  filtre_parametres: string;
  definir_filtre_parametres(filtre: string): void;
  /** The newest journal entries, loaded when the journal screen is entered. */
  entrees_journal: EntreeJournal[];
  /** Dialling prefix and a space, prefilled in the team invitation form. */
  indicatif_invitation: string;
  /** The team invitations read at start-up (stored list, newest first). */
  invitations_courantes: unknown[];
  definir_invitations_courantes(invitations: unknown[]): void;
  verrouiller_ou_deconnecter(): void;
}

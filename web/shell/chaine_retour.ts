// The back chain: one press of a back button, of the phone's back key or of
// the browser's back closes the innermost thing open, else steps back in the
// history. The application never closes itself on a back press.

export const EVENEMENT_RETOUR = "moltra-back";
export const EVENEMENT_RETOUR_VISIONNEUSE = "moltra-back-viewer";
export const EVENEMENT_RETOUR_CALENDRIER = "moltra-back-cal";
export const EVENEMENT_RETOUR_MODULE = "moltra-back-module";

export type EtapeRetour =
  | "rapport"
  | "visionneuse"
  | "calendrier"
  | "formulaire"
  | "sauvegarde"
  | "conflits"
  | "tiroir"
  | "module"
  | "historique";

/** What the chain needs from the shell, read at the moment of the press. */
export interface ContexteRetour {
  fenetre: Window;
  rapport_ouvert: boolean;
  fermer_rapport(): void;
  action_en_attente: boolean;
  abandonner_action(): void;
  dialogue_sauvegarde_ouvert: boolean;
  fermer_dialogue_sauvegarde(): void;
  conflits_en_attente: boolean;
  vider_conflits(): void;
  tiroir_ouvert: boolean;
  fermer_tiroirs(): void;
  /** Steps back in the history; does nothing on the home screen with an empty history. */
  revenir_historique(): void;
}

function signaler(fenetre: Window, nom: string, annulable: boolean): boolean {
  return fenetre.dispatchEvent(new Event(nom, { cancelable: annulable }));
}

/** Runs the first step that applies and says which one it was. */
export function chaine_retour(ctx: ContexteRetour): EtapeRetour {
  const { fenetre } = ctx;
  fenetre.__moltraBackHandled = true;
  if (ctx.rapport_ouvert) {
    ctx.fermer_rapport();
    return "rapport";
  }
  const document = fenetre.document;
  if (document.querySelector(".moltra-doc-viewer-bg")) {
    // dispatchEvent answers false when the viewer cancelled: it handled the press.
    if (!signaler(fenetre, EVENEMENT_RETOUR_VISIONNEUSE, true)) return "visionneuse";
  }
  if (document.querySelector(".moltra-cal-popover")) {
    signaler(fenetre, EVENEMENT_RETOUR_CALENDRIER, false);
    return "calendrier";
  }
  if (ctx.action_en_attente) {
    ctx.abandonner_action();
    return "formulaire";
  }
  if (ctx.dialogue_sauvegarde_ouvert) {
    ctx.fermer_dialogue_sauvegarde();
    return "sauvegarde";
  }
  if (ctx.conflits_en_attente) {
    ctx.vider_conflits();
    return "conflits";
  }
  if (ctx.tiroir_ouvert) {
    ctx.fermer_tiroirs();
    return "tiroir";
  }
  if (!signaler(fenetre, EVENEMENT_RETOUR_MODULE, true)) return "module";
  ctx.revenir_historique();
  return "historique";
}

/** The back buttons of the header and of the contextual bar. */
export function declencher_retour(fenetre: Window = window): void {
  fenetre.__moltraBackHandled = false;
  fenetre.dispatchEvent(new Event(EVENEMENT_RETOUR));
}

/** The join page is left by the browser's back like any ordinary page. */
export function garde_historique_active(fenetre: Window = window): boolean {
  try {
    return !fenetre.location.pathname.includes("rejoindre-equipe");
  } catch {
    return false;
  }
}

/**
 * Once at mount: a guard entry over the current one and a second one above
 * it, so that the browser's back lands inside the page.
 */
export function poser_gardes_historique(fenetre: Window = window): void {
  if (!garde_historique_active(fenetre)) return;
  try {
    fenetre.history.replaceState({ moltraGuard: 1 }, "");
    fenetre.history.pushState({ moltraGuard: 1 }, "");
  } catch {
    // Some embedded views refuse history changes; back then simply leaves.
  }
}

/** After the browser stepped back: put a guard entry back on top. */
export function reposer_garde_historique(fenetre: Window = window): void {
  if (!garde_historique_active(fenetre)) return;
  try {
    fenetre.history.pushState({ moltraGuard: 1 }, "");
  } catch {
    // As above.
  }
}

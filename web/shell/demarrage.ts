// What the principal's start-up reads from the local store, and who is
// signed in afterwards.
import { base_donnees_locale } from "../data/base_locale";
import { config_application } from "../data/config_application";
import { pays_par_code } from "../data/pays";
import { structure_avec_defauts, type Structure } from "../data/structure";
import { lire_compte, type Compte } from "../team/compte";
import { lire_session_uid } from "./stockage_navigateur";

export const RAISON_PIN_DEMARRAGE =
  "Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.";

export interface SessionDemarrage {
  compte_connecte: Compte | null;
  session_verrouillee: boolean;
  raison_verrouillage: string;
}

/**
 * The remembered account when it exists and is active; otherwise the first
 * account, locked behind its PIN. No account at all: nobody, not locked.
 */
export function session_depuis_comptes(comptes: readonly Compte[], uid: string | null): SessionDemarrage {
  if (comptes.length === 0) return { compte_connecte: null, session_verrouillee: false, raison_verrouillage: "" };
  const memorise = uid ? comptes.find((c) => c.id === uid) : undefined;
  if (memorise && memorise.actif === true) {
    return { compte_connecte: memorise, session_verrouillee: false, raison_verrouillage: "" };
  }
  return { compte_connecte: comptes[0], session_verrouillee: true, raison_verrouillage: RAISON_PIN_DEMARRAGE };
}

export interface DonneesDemarrage extends SessionDemarrage {
  comptes: Compte[];
  /** The settings in use: the defaults overlaid with the stored ones, when there are any. */
  structure: Structure | null;
  /** Dialling prefix of the organisation's country and a space, for the invitation form. */
  indicatif_invitation: string | null;
  invitations: unknown[] | null;
}

export async function lire_donnees_demarrage(): Promise<DonneesDemarrage> {
  const base = base_donnees_locale;
  await base.open();
  const comptes = (await base.comptes.toArray()).map(lire_compte);
  const session = session_depuis_comptes(comptes, lire_session_uid());
  const ligneStructure = await base.parametres.get("structure");
  const structure =
    ligneStructure && ligneStructure.valeur !== undefined && ligneStructure.valeur !== null
      ? structure_avec_defauts(ligneStructure.valeur)
      : null;
  const ligneInvitations = await base.meta.get("invitations_equipe");
  return {
    ...session,
    comptes,
    structure,
    indicatif_invitation: structure ? `${pays_par_code(structure.paysCode).indicatif} ` : null,
    invitations: Array.isArray(ligneInvitations?.valeur) ? (ligneInvitations.valeur as unknown[]) : null,
  };
}

export const DELAI_DEMARRAGE_MS = 20_000;

/** The French explanation shown when the local data cannot be opened. */
export function message_echec_demarrage(erreur: unknown): string {
  const detail = erreur instanceof Error ? erreur.message : typeof erreur === "string" ? erreur : "";
  return (
    `Impossible d'ouvrir les données locales de ${config_application.nom}` +
    (detail ? ` (${detail})` : "") +
    "."
  );
}

export const CONSEIL_ECHEC_DEMARRAGE =
  "Fermez les autres fenêtres de l'application, vérifiez qu'il reste de la place sur le disque et que le " +
  "stockage du navigateur n'est pas bloqué (navigation privée, cookies et données de site refusés), puis " +
  "appuyez sur « Réessayer ». Vos données déjà enregistrées ne sont pas effacées.";

/** Rejects with a French text when the promise has not settled in time. */
export function avec_delai<T>(promesse: Promise<T>, delaiMs: number, message: string): Promise<T> {
  return new Promise<T>((resoudre, rejeter) => {
    const minuterie = setTimeout(() => rejeter(new Error(message)), delaiMs);
    promesse.then(
      (v) => {
        clearTimeout(minuterie);
        resoudre(v);
      },
      (e: unknown) => {
        clearTimeout(minuterie);
        rejeter(e);
      },
    );
  });
}

// Where the module screen reads and writes records: the local store, or, on a
// secondary device outside training mode, the principal's snapshot and
// write path.
import { base_donnees_locale } from "../data/base_locale";
import { nouvel_uuid } from "../data/crypto";
import { enregistrer_fiche, enregistrer_fiches_en_lot, supprimer_fiches } from "../data/fiches";
import type { Fiche, Module, ValeursFiche } from "../data/modules/types";
import { trier_par_modification } from "./recherche_tri";
import { tables_referencees } from "./valeurs_formulaire";

export type MutationExterne =
  | { type: "upsert"; table: string; record: ValeursFiche; base_version?: number }
  | { type: "delete"; table: string; id: string };

export interface ReponseMutation {
  ok?: boolean;
  record?: ValeursFiche;
  message?: string;
  conflit?: boolean;
  horsLigne?: boolean;
}

export type EcrireExterne = (mutation: MutationExterne) => Promise<ReponseMutation> | ReponseMutation;

export interface ResultatEcriture {
  ok: boolean;
  record?: ValeursFiche;
  message?: string;
  conflit?: boolean;
}

export interface SourceFiches {
  modeFormation: boolean;
  utilisateur: string;
  tablesExternes?: Readonly<Record<string, readonly ValeursFiche[]>>;
  onMutationExterne?: EcrireExterne;
}

export interface DonneesModule {
  fiches: ValeursFiche[];
  listesReference: Record<string, ValeursFiche[]>;
}

function selon_mode(fiches: readonly ValeursFiche[], formation: boolean): ValeursFiche[] {
  return fiches.filter((fiche) => (fiche.est_formation === true) === formation);
}

async function lire_table_locale(table: string, formation: boolean): Promise<ValeursFiche[]> {
  const toutes = (await base_donnees_locale.table<Fiche, string>(table).toArray()) as ValeursFiche[];
  return trier_par_modification(selon_mode(toutes, formation));
}

export function via_maitre(source: SourceFiches): boolean {
  return !!source.tablesExternes && !source.modeFormation;
}

export async function charger_fiches_module(module: Module, source: SourceFiches): Promise<DonneesModule> {
  const listesReference: Record<string, ValeursFiche[]> = {};
  if (source.tablesExternes && !source.modeFormation) {
    const externes = source.tablesExternes;
    for (const table of tables_referencees(module)) {
      listesReference[table] = trier_par_modification(selon_mode(externes[table] ?? [], false));
    }
    return { fiches: trier_par_modification(selon_mode(externes[module.table] ?? [], false)), listesReference };
  }
  const fiches = await lire_table_locale(module.table, source.modeFormation);
  for (const table of tables_referencees(module)) {
    try {
      listesReference[table] = await lire_table_locale(table, source.modeFormation);
    } catch {
      listesReference[table] = [];
    }
  }
  return { fiches, listesReference };
}

const CONFLIT = "Conflit détecté : choisissez la version dans la fenêtre de résolution.";
const HORS_LIGNE = "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.";
const REFUS_MAITRE = "Enregistrement refusé par l'appareil maître.";

/**
 * Writes one record. Every call is a new user operation with a fresh
 * `op_uuid`, so an edit is never taken for a replay. A failure of the local
 * store rejects.
 */
export async function ecrire_fiche_module(
  source: SourceFiches,
  table: string,
  fiche: ValeursFiche,
  baseVersion?: number,
): Promise<ResultatEcriture> {
  if (source.onMutationExterne && !source.modeFormation) {
    const maintenant = new Date().toISOString();
    const id = fiche.id === undefined || fiche.id === null || fiche.id === "" ? nouvel_uuid() : String(fiche.id);
    const record: ValeursFiche = {
      ...fiche,
      id,
      op_uuid: nouvel_uuid(),
      version_enregistrement: (baseVersion ?? 0) + 1,
      cree_le: typeof fiche.cree_le === "string" && fiche.cree_le ? fiche.cree_le : maintenant,
      modifie_le: maintenant,
      est_formation: false,
    };
    const mutation: MutationExterne = { type: "upsert", table, record };
    if (baseVersion !== undefined) mutation.base_version = baseVersion;
    const reponse = (await source.onMutationExterne(mutation)) ?? {};
    if (reponse.conflit) return { ok: false, conflit: true, message: reponse.message || CONFLIT };
    if (reponse.horsLigne) return { ok: true, record, message: reponse.message || HORS_LIGNE };
    if (reponse.ok) return { ok: true, record: reponse.record ?? record, message: reponse.message };
    return { ok: false, message: reponse.message || REFUS_MAITRE };
  }
  const stockee = await enregistrer_fiche(
    table,
    { ...fiche, op_uuid: nouvel_uuid() },
    source.utilisateur,
    source.modeFormation,
  );
  return { ok: true, record: stockee };
}

const REFUS_SUPPRESSION = "Suppression refusée par l'appareil maître.";

/** Deletes ids; on the principal's path it stops at the first refusal. Local failures reject. */
export async function supprimer_fiches_module(
  source: SourceFiches,
  table: string,
  ids: readonly string[],
): Promise<{ ok: boolean; message?: string }> {
  if (source.onMutationExterne && !source.modeFormation) {
    for (const id of ids) {
      const reponse = (await source.onMutationExterne({ type: "delete", table, id })) ?? {};
      if (!reponse.ok && !reponse.horsLigne) return { ok: false, message: reponse.message || REFUS_SUPPRESSION };
    }
    return { ok: true };
  }
  await supprimer_fiches(table, ids, source.utilisateur);
  return { ok: true };
}

/**
 * Writes imported records as new records. Locally all of them go in one
 * transaction (all or none); through the principal they go one by one.
 * Returns the number written.
 */
export async function ecrire_fiches_importees(
  source: SourceFiches,
  table: string,
  fiches: readonly ValeursFiche[],
): Promise<number> {
  if (source.onMutationExterne && !source.modeFormation) {
    let ecrites = 0;
    for (const fiche of fiches) if ((await ecrire_fiche_module(source, table, fiche)).ok) ecrites += 1;
    return ecrites;
  }
  const stockees = await enregistrer_fiches_en_lot(
    table,
    fiches.map((fiche) => ({ ...fiche, op_uuid: nouvel_uuid() })),
    source.utilisateur,
    source.modeFormation,
  );
  return stockees.length;
}

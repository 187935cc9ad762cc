// Deletion markers, kept under meta "tombstones_sync" so that deletions
// travel with snapshots and sync packages.
import { base_donnees_locale, est_table_module } from "./base_locale";
import { ajouter_entree_journal } from "./journal";

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export const cle_meta_tombstones = "tombstones_sync";
export const max_tombstones = 2000;

export function cle_tombstone(table: string, id: string): string {
  return `${table}|${id}`;
}

function est_objet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);
}

/**
 * Sets each new tombstone by its "<table>|<id>" key: a present key keeps its
 * place and takes the new value, new keys go to the end; the last 2000 stay.
 * Elements that are not objects (a damaged package) are dropped.
 */
export function fusionner_listes_tombstones(
  stockees: readonly unknown[],
  nouvelles: readonly unknown[],
): Tombstone[] {
  const carte = new Map<string, Tombstone>();
  for (const t of [...stockees, ...nouvelles]) {
    if (!est_objet(t)) continue;
    carte.set(cle_tombstone(String(t.table ?? ""), String(t.id ?? "")), t as unknown as Tombstone);
  }
  return Array.from(carte.values()).slice(-max_tombstones);
}

/** The stored tombstones; an empty list when absent or not a list. */
export async function lire_tombstones(): Promise<Tombstone[]> {
  const ligne = await base_donnees_locale.meta.get(cle_meta_tombstones);
  return Array.isArray(ligne?.valeur) ? (ligne.valeur as Tombstone[]) : [];
}

async function ecrire_tombstones(liste: Tombstone[]): Promise<void> {
  await base_donnees_locale.meta.put({ cle: cle_meta_tombstones, valeur: liste });
}

/**
 * Merges incoming tombstones into the stored list; returns the new list.
 * Read and write share one transaction: a deletion committed in between
 * would otherwise lose its tombstone.
 */
export async function fusionner_tombstones(entrantes: readonly unknown[]): Promise<Tombstone[]> {
  return base_donnees_locale.transaction("rw", base_donnees_locale.meta, async () => {
    const liste = fusionner_listes_tombstones(await lire_tombstones(), entrantes);
    await ecrire_tombstones(liste);
    return liste;
  });
}

/** Records `deleted_at`/`deleted_by` for each id; used inside the bulk delete's transaction. */
export async function marquer_suppressions(
  table: string,
  ids: readonly string[],
  maintenant: string,
  utilisateur: string,
): Promise<void> {
  const nouvelles = ids.map((id) => ({ table, id, deleted_at: maintenant, deleted_by: utilisateur }));
  await ecrire_tombstones(fusionner_listes_tombstones(await lire_tombstones(), nouvelles));
}

/** Drops the tombstone of a record written again; the list is rewritten only when it held one. */
export async function retirer_tombstone(table: string, id: string): Promise<void> {
  const liste = await lire_tombstones();
  const cle = cle_tombstone(table, id);
  const restantes = liste.filter((t) => cle_tombstone(String(t.table), String(t.id)) !== cle);
  if (restantes.length !== liste.length) await ecrire_tombstones(restantes);
}

/**
 * Deletes the local records that incoming tombstones name, merges the whole
 * list and journals the deletions. Returns the number of records deleted.
 */
export async function appliquer_tombstones(
  entrantes: readonly unknown[],
  utilisateur: string,
): Promise<number> {
  if (!Array.isArray(entrantes) || entrantes.length === 0) return 0;
  let supprimes = 0;
  for (const t of entrantes) {
    if (!est_objet(t) || typeof t.table !== "string" || !est_table_module(t.table)) continue;
    const id = t.id === undefined || t.id === null ? "" : String(t.id);
    if (id === "") continue;
    const table = base_donnees_locale.table(t.table);
    if ((await table.get(id)) !== undefined) {
      await table.delete(id);
      supprimes++;
    }
  }
  await fusionner_tombstones(entrantes);
  if (supprimes > 0) {
    await ajouter_entree_journal(utilisateur, "SYNC_TOMBSTONES", "sync_locale", `nb=${supprimes}`);
  }
  return supprimes;
}

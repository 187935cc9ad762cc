// Saving and deleting module records: versions, idempotent operation ids,
// tombstones and journal entries, each in one transaction.
import { base_donnees_locale, table_module } from "./base_locale";
import { nouvel_uuid } from "./crypto";
import { ajouter_entree_journal_en_transaction, en_file_journal } from "./journal";
import type { Fiche } from "./modules/types";
import { marquer_suppressions, retirer_tombstone } from "./tombstones";

function en_texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur);
}

// Keys that every save rewrites, so they say nothing about what the caller changed.
const cles_reecrites = new Set(["id", "op_uuid", "version_enregistrement", "cree_le", "modifie_le", "est_formation"]);

/**
 * Whether a save that reuses the stored `op_uuid` actually changes the record.
 * A form edits the record it read, stored `op_uuid` included; such an edit
 * must not be taken for a replay of the write that produced it.
 */
function apporte_un_changement(stockee: Fiche, fiche: Record<string, unknown>, formation: boolean): boolean {
  if ((stockee.est_formation === true) !== formation) return true;
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (cles_reecrites.has(cle)) continue;
    if (JSON.stringify(valeur) !== JSON.stringify(stockee[cle])) return true;
  }
  return false;
}

/**
 * Stores a record of a module table and returns it. Replaying the stored
 * operation id writes nothing. Outside training mode the save revives a
 * deleted id (its tombstone goes) and is journalled.
 */
export async function enregistrer_fiche(
  table: string,
  fiche: Record<string, unknown>,
  utilisateur: string,
  formation = false,
): Promise<Fiche> {
  const t = table_module(table);
  return en_file_journal(() =>
    base_donnees_locale.transaction("rw", [t, base_donnees_locale.journal, base_donnees_locale.meta], async () =>
      ecrire_fiche_en_transaction(table, fiche, utilisateur, formation),
    ),
  );
}

/**
 * Stores several records of one table in a single transaction, each as
 * `enregistrer_fiche` would: either all are stored, or none (a failure rolls
 * back records, tombstones and journal entries alike).
 */
export async function enregistrer_fiches_en_lot(
  table: string,
  fiches: readonly Record<string, unknown>[],
  utilisateur: string,
  formation = false,
): Promise<Fiche[]> {
  const t = table_module(table);
  if (fiches.length === 0) return [];
  return en_file_journal(() =>
    base_donnees_locale.transaction("rw", [t, base_donnees_locale.journal, base_donnees_locale.meta], async () => {
      const stockees: Fiche[] = [];
      for (const fiche of fiches) stockees.push(await ecrire_fiche_en_transaction(table, fiche, utilisateur, formation));
      return stockees;
    }),
  );
}

// One save inside a read-write transaction already open over the table, `journal` and `meta`.
async function ecrire_fiche_en_transaction(
  table: string,
  fiche: Record<string, unknown>,
  utilisateur: string,
  formation: boolean,
): Promise<Fiche> {
  const t = table_module(table);
  const maintenant = new Date().toISOString();
  const id = en_texte(fiche.id) || nouvel_uuid();
  let op_uuid = en_texte(fiche.op_uuid) || nouvel_uuid();
  const stockee = await t.get(id);
  if (stockee && stockee.op_uuid === op_uuid) {
    if (!apporte_un_changement(stockee, fiche, formation)) return stockee;
    op_uuid = nouvel_uuid();
  }
  const version_stockee = Number(stockee?.version_enregistrement);
  const version = (Number.isFinite(version_stockee) ? version_stockee : 0) + 1;
  const nouvelle = {
    ...stockee,
    ...fiche,
    id,
    op_uuid,
    version_enregistrement: version,
    cree_le: typeof stockee?.cree_le === "string" && stockee.cree_le ? stockee.cree_le : maintenant,
    modifie_le: maintenant,
    est_formation: formation,
  } as Fiche;
  await t.put(nouvelle);
  if (!formation) {
    await retirer_tombstone(table, id);
    await ajouter_entree_journal_en_transaction(
      utilisateur,
      stockee ? "MODIFICATION" : "CREATION",
      `${table}:${id}`,
      `version=${version}`,
    );
  }
  return nouvelle;
}

/**
 * Deletes records by id (unknown ids included in the tombstones and the
 * count) and returns the number of ids given.
 */
export async function supprimer_fiches(
  table: string,
  ids: readonly unknown[],
  utilisateur: string,
): Promise<number> {
  const t = table_module(table);
  if (ids.length === 0) return 0;
  const textes = ids.map((id) => en_texte(id));
  const maintenant = new Date().toISOString();

  return en_file_journal(() =>
    base_donnees_locale.transaction("rw", [t, base_donnees_locale.journal, base_donnees_locale.meta], async () => {
      await t.bulkDelete(textes);
      await marquer_suppressions(table, textes, maintenant, utilisateur);
      await ajouter_entree_journal_en_transaction(utilisateur, "SUPPRESSION_GROUPEE", table, `nb=${ids.length}`);
      return ids.length;
    }),
  );
}

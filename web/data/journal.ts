// The audit journal: entries chained by SHA-256, only ever added.
import Dexie from "dexie";
import { base_donnees_locale } from "./base_locale";
import { nouvel_uuid, sha256_hex_texte_immediat } from "./crypto";

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export type VerificationJournal =
  | { intact: true; total: number }
  | { intact: false; total: number; anomalieIndex: number };

/** `hash_precedent` of the first entry. */
export const hash_initial_journal = "0".repeat(64);

type ChampsChaines = Pick<
  EntreeJournal,
  "hash_precedent" | "horodatage" | "utilisateur" | "action" | "cible" | "details"
>;

/** The text whose SHA-256 is an entry's `hash_courant`; values go in unescaped. */
export function texte_chaine_journal(e: ChampsChaines): string {
  return [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].join("|");
}

export function hash_entree_journal(e: ChampsChaines): string {
  return sha256_hex_texte_immediat(texte_chaine_journal(e));
}

/**
 * Now, or one millisecond after the last entry when the clock has not moved
 * past it: entries of the same millisecond would otherwise be ordered by
 * their random ids and break the chain.
 */
export function horodatage_suivant(dernier: string | undefined, maintenant_ms: number): string {
  const precedent = dernier === undefined ? NaN : Date.parse(dernier);
  const ms = Number.isFinite(precedent) && precedent >= maintenant_ms ? precedent + 1 : maintenant_ms;
  return new Date(ms).toISOString();
}

// Every append that runs its own transaction goes through this queue, one at
// a time, so two appends never chain onto the same last entry.
let file_journal: Promise<unknown> = Promise.resolve();

/**
 * Runs `operation` after every journal write queued before it. The operation
 * starts outside any caller's transaction.
 */
export function en_file_journal<T>(operation: () => Promise<T>): Promise<T> {
  // Chained outside any caller's transaction zone, or the queue would carry
  // that finished transaction into later operations.
  return Dexie.ignoreTransaction(() => {
    const resultat = file_journal.then(operation, operation);
    file_journal = resultat.catch(() => undefined);
    return resultat;
  });
}

/**
 * Appends an entry inside the read-write transaction already open over
 * `journal`. The digest is computed synchronously so the transaction stays
 * alive between the read of the last entry and the add.
 */
export async function ajouter_entree_journal_en_transaction(
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  const derniere = await base_donnees_locale.journal.orderBy("horodatage").last();
  const partielle: ChampsChaines = {
    hash_precedent: derniere ? derniere.hash_courant : hash_initial_journal,
    horodatage: horodatage_suivant(derniere?.horodatage, Date.now()),
    utilisateur,
    action,
    cible,
    details,
  };
  const entree: EntreeJournal = {
    id: nouvel_uuid(),
    horodatage: partielle.horodatage,
    utilisateur,
    action,
    cible,
    details,
    hash_precedent: partielle.hash_precedent,
    hash_courant: hash_entree_journal(partielle),
  };
  await base_donnees_locale.journal.add(entree);
  return entree;
}

function transaction_courante_ecrit_journal(): boolean {
  const tx = Dexie.currentTransaction;
  return !!tx && tx.mode === "readwrite" && tx.storeNames.includes("journal");
}

/** Adds one journal entry and returns it. */
export function ajouter_entree_journal(
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  // Called from a caller's own transaction over the journal: append there,
  // waiting on the queue would let that transaction commit under it.
  if (transaction_courante_ecrit_journal()) {
    return ajouter_entree_journal_en_transaction(utilisateur, action, cible, details);
  }
  return en_file_journal(() =>
    base_donnees_locale.transaction("rw", base_donnees_locale.journal, () =>
      ajouter_entree_journal_en_transaction(utilisateur, action, cible, details),
    ),
  );
}

/** Checks the whole chain in `horodatage` order; reports the first broken entry. */
export function verifier_entrees_journal(entrees: readonly EntreeJournal[]): VerificationJournal {
  let attendu = hash_initial_journal;
  for (let i = 0; i < entrees.length; i++) {
    const e = entrees[i];
    if (e.hash_precedent !== attendu || hash_entree_journal(e) !== e.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: i };
    }
    attendu = e.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

export async function verifier_chaine_journal(): Promise<VerificationJournal> {
  const entrees = await base_donnees_locale.journal.orderBy("horodatage").toArray();
  return verifier_entrees_journal(entrees);
}

// Putting a decrypted backup back into the store.
import { base_donnees_locale } from "./base_locale";
import { ajouter_entree_journal_en_transaction, en_file_journal } from "./journal";
import { modules_metier } from "./modules/modules_metier";

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  structure?: Record<string, unknown>;
}

function est_objet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);
}

/**
 * Replaces each module table for which the backup holds an array, and the
 * organisation settings when it holds them. Everything runs in one
 * transaction: a row the store refuses leaves every table as it was.
 */
export async function restaurer_donnees_sauvegarde(
  sauvegarde: unknown,
  utilisateur: string,
): Promise<ResultatRestauration> {
  const donnees = est_objet(sauvegarde) ? sauvegarde : {};
  const structure = est_objet(donnees.structure) ? donnees.structure : undefined;
  const b = base_donnees_locale;
  const tables = [...modules_metier.map((m) => b.table(m.table)), b.parametres, b.journal];

  return en_file_journal(() =>
    b.transaction("rw", tables, async () => {
      let tablesRestaurees = 0;
      let lignesRestaurees = 0;
      for (const module of modules_metier) {
        const lignes = donnees[module.table];
        if (!Array.isArray(lignes)) continue;
        const table = b.table(module.table);
        await table.clear();
        await table.bulkPut(lignes);
        tablesRestaurees++;
        lignesRestaurees += lignes.length;
      }
      if (structure) await b.parametres.put({ cle: "structure", valeur: structure });
      await ajouter_entree_journal_en_transaction(
        utilisateur,
        "RESTAURATION_SAUVEGARDE",
        "base_locale",
        `tables=${tablesRestaurees};lignes=${lignesRestaurees}`,
      );
      const resultat: ResultatRestauration = { tablesRestaurees, lignesRestaurees };
      if (structure) resultat.structure = structure;
      return resultat;
    }),
  );
}

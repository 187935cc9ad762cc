// Sample records of the five modules: loaded once, cleared on demand.
import { base_donnees_locale } from "./base_locale";
import { ajouter_entree_journal } from "./journal";
import { modules_metier } from "./modules/modules_metier";
import { calculer_champs } from "./modules/valeurs_fiche";
import type { Fiche } from "./modules/types";

export function id_exemple(module_id: string, position: number): string {
  return `ex-${module_id}-${position}`;
}

/**
 * Stores every sample that is not stored yet, with its computed fields and
 * envelope, and journals how many were created (0 included).
 */
export async function generer_exemples(utilisateur: string): Promise<number> {
  const maintenant = new Date().toISOString();
  let crees = 0;
  for (const module of modules_metier) {
    const table = base_donnees_locale.table<Fiche, string>(module.table);
    for (let p = 1; p <= module.exemples.length; p++) {
      const id = id_exemple(module.id, p);
      if ((await table.get(id)) !== undefined) continue;
      const fiche: Fiche = {
        ...calculer_champs(module, { ...module.exemples[p - 1] }),
        id,
        op_uuid: `op-${id}`,
        version_enregistrement: 1,
        cree_le: maintenant,
        modifie_le: maintenant,
        est_exemple: true,
        est_formation: false,
      };
      await table.put(fiche);
      crees++;
    }
  }
  await ajouter_entree_journal(utilisateur, "GENERATION_EXEMPLES", "tous_modules", `nb=${crees}`);
  return crees;
}

/** Deletes every record flagged as a sample, leaving no tombstone. */
export async function effacer_exemples(utilisateur: string): Promise<number> {
  let supprimes = 0;
  for (const module of modules_metier) {
    const table = base_donnees_locale.table<Fiche, string>(module.table);
    const ids = await table.filter((fiche) => fiche.est_exemple === true).primaryKeys();
    await table.bulkDelete(ids);
    supprimes += ids.length;
  }
  await ajouter_entree_journal(utilisateur, "EFFACEMENT_EXEMPLES", "tous_modules", `nb=${supprimes}`);
  return supprimes;
}

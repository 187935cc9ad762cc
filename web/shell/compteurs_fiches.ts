// Record counts per module for the home screen, training records left out.
import { modules_metier } from "../data/modules/modules_metier";
import { est_fiche_formation } from "../data/regle_formation";

export type CompteursFiches = Record<string, number>;

/** Counts from tables keyed by module table name (a secondary's received tables); a missing table counts 0. */
export function compter_fiches_tables(
  tables: Readonly<Record<string, readonly Record<string, unknown>[] | undefined>>,
): CompteursFiches {
  const compteurs: CompteursFiches = {};
  for (const module of modules_metier) {
    const fiches = tables[module.table];
    compteurs[module.id] = Array.isArray(fiches) ? fiches.filter((f) => !est_fiche_formation(f)).length : 0;
  }
  return compteurs;
}

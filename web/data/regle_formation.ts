// Training records live in the module tables beside real ones; counts,
// reports, snapshots and sync packages leave them out.
import { base_donnees_locale } from "./base_locale";
import { modules_metier } from "./modules/modules_metier";

export function est_fiche_formation(fiche: { est_formation?: unknown }): boolean {
  return fiche.est_formation === true;
}

export function fiches_hors_formation<T extends { est_formation?: unknown }>(fiches: readonly T[]): T[] {
  return fiches.filter((fiche) => !est_fiche_formation(fiche));
}

/**
 * Records per module id: the real ones (samples included), or only the
 * training ones when `formation` is true.
 */
export async function compter_fiches_modules(formation = false): Promise<Record<string, number>> {
  const compteurs: Record<string, number> = {};
  for (const module of modules_metier) {
    compteurs[module.id] = await base_donnees_locale
      .table(module.table)
      .filter((fiche: { est_formation?: unknown }) => est_fiche_formation(fiche) === formation)
      .count();
  }
  return compteurs;
}

// The page's IndexedDB database: one table per business module plus the
// accounts, settings, audit journal, bookkeeping values and training progress.
import Dexie, { type Table } from "dexie";
import { config_application } from "./config_application";
import { modules_metier } from "./modules/modules_metier";
import type { Fiche, Module } from "./modules/types";
import type { EntreeJournal } from "./journal";

/** A row of `parametres` or `meta`. */
export interface LigneCleValeur {
  cle: string;
  valeur: unknown;
}

/** Idle and background lock delay of a local session (15 minutes). */
export const delai_inactivite_local_ms = 900000;

/** "moltra_" + the package identifier with every character other than an ASCII letter or digit as "_". */
export function nom_base_locale(identifiant_paquet: string): string {
  // Per code point: a character outside the BMP becomes one "_", not two.
  return "moltra_" + identifiant_paquet.replace(/[^A-Za-z0-9]/gu, "_");
}

/** Dexie index string of a module table: the envelope keys, then its first four columns. */
export function index_table_module(module: Module): string {
  const noms = ["id", "cree_le", "est_exemple", "est_formation"];
  for (const colonne of module.colonnes.slice(0, 4)) {
    if (colonne && !noms.includes(colonne)) noms.push(colonne);
  }
  return noms.join(", ");
}

export function schema_base_locale(modules: readonly Module[]): Record<string, string> {
  const schema: Record<string, string> = {
    comptes: "id, identifiant, role, actif",
    parametres: "cle",
    journal: "id, horodatage, action, cible",
    meta: "cle",
    formation: "id, apprenant_id, module_id, etat",
  };
  for (const module of modules) schema[module.table] = index_table_module(module);
  return schema;
}

export class BaseLocale extends Dexie {
  declare readonly comptes: Table<Record<string, unknown>, string>;
  declare readonly parametres: Table<LigneCleValeur, string>;
  declare readonly journal: Table<EntreeJournal, string>;
  declare readonly meta: Table<LigneCleValeur, string>;
  declare readonly formation: Table<Record<string, unknown>, string>;

  constructor(nom: string, modules: readonly Module[]) {
    super(nom);
    this.version(1).stores(schema_base_locale(modules));
  }
}

/** The one database object of the page; Dexie opens it on first use. */
export const base_donnees_locale = new BaseLocale(
  nom_base_locale(config_application.identifiantPaquet),
  modules_metier,
);

const tables_modules = new Set(modules_metier.map((module) => module.table));

export function est_table_module(nom: string): boolean {
  return tables_modules.has(nom);
}

/**
 * The table of a business module. Table names can come from collaborators
 * (pulled LAN changes), so anything but a module table is refused: accounts,
 * journal or settings are never reachable through record writes.
 */
export function table_module(nom: string): Table<Fiche, string> {
  if (!est_table_module(nom)) throw new Error(`Table de module inconnue : ${nom}`);
  return base_donnees_locale.table(nom);
}

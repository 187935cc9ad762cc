// The five business modules, in the order every walk over them follows.
import { module1 } from "./module1_enfants";
import { module2 } from "./module2_presences";
import { module3 } from "./module3_nounous";
import { module4 } from "./module4_repas";
import { module5 } from "./module5_cotisations";
import type { Module } from "./types";

export const modules_metier: readonly Module[] = [module1, module2, module3, module4, module5];

export function module_par_id(id: string): Module | undefined {
  return modules_metier.find((module) => module.id === id);
}

export function module_par_table(table: string): Module | undefined {
  return modules_metier.find((module) => module.table === table);
}

/** Names of the five module tables, in module order. */
export const tables_metier: readonly string[] = modules_metier.map((module) => module.table);

export { module1, module2, module3, module4, module5 };

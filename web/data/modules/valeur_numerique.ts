// Numeric reading of a stored value for computed fields and key figures:
// a value that does not read as a finite number counts 0.
import { nombre_lu } from "../nombres";

export function valeur_numerique(valeur: unknown): number {
  return nombre_lu(valeur) ?? 0;
}

// Money text: whole currency units, halves rounded upwards, thousands grouped
// by a no-break space, then one ordinary space and the currency.
import { chiffres_entier, ESPACE_INSECABLE, grouper_milliers, nombre_lu } from "./nombres";

export const DEVISE_PAR_DEFAUT = "FCFA";

export function devise_ou_defaut(devise?: string | null): string {
  return devise ? devise : DEVISE_PAR_DEFAUT;
}

/** Rounds to a whole number, halves upwards (-1234.5 gives -1234); a non-number is 0. */
export function arrondir_montant(valeur: unknown): number {
  const nombre = nombre_lu(valeur);
  if (nombre === null) return 0;
  // Compared on the exact fractional part: adding 0.5 would itself round.
  const bas = Math.floor(nombre);
  const arrondi = nombre - bas >= 0.5 ? bas + 1 : bas;
  return arrondi === 0 ? 0 : arrondi;
}

export function formater_montant(valeur: unknown, devise?: string | null): string {
  const arrondi = arrondir_montant(valeur);
  const chiffres = grouper_milliers(chiffres_entier(Math.abs(arrondi)), ESPACE_INSECABLE);
  return `${arrondi < 0 ? "-" : ""}${chiffres} ${devise_ou_defaut(devise)}`;
}

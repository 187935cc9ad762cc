// Year, month and day of a typed JJ/MM/AAAA date, for the calendar to open on.
import { valider_date_jjmmaaaa } from "../data/dates";

export interface DateDecomposee {
  annee: number;
  /** 0 for January. */
  mois: number;
  jour: number;
}

export function decomposer_date_saisie(texte: string, aujourdhui: Date = new Date()): DateDecomposee {
  const validation = valider_date_jjmmaaaa(texte);
  if (validation.valide && validation.iso) {
    const [annee, mois, jour] = validation.iso.split("-").map(Number);
    return { annee, mois: mois - 1, jour };
  }
  return { annee: aujourdhui.getFullYear(), mois: aujourdhui.getMonth(), jour: aujourdhui.getDate() };
}

// Amounts written in French words, as printed on receipts and money documents.
import { arrondir_montant, devise_ou_defaut } from "./montants";

const MOINS_DE_VINGT = [
  "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf",
  "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf",
];
const DIZAINES = ["", "", "vingt", "trente", "quarante", "cinquante", "soixante"];

function dizaines_en_lettres(n: number, pluriel: boolean): string {
  if (n < 20) return MOINS_DE_VINGT[n];
  if (n === 71) return "soixante et onze";
  if (n >= 70 && n < 80) return `soixante-${MOINS_DE_VINGT[n - 60]}`;
  if (n === 80) return pluriel ? "quatre-vingts" : "quatre-vingt";
  if (n >= 80) return `quatre-vingt-${MOINS_DE_VINGT[n - 80]}`;
  const dizaine = DIZAINES[Math.floor(n / 10)];
  const unite = n % 10;
  if (unite === 0) return dizaine;
  if (unite === 1) return `${dizaine} et un`;
  return `${dizaine}-${MOINS_DE_VINGT[unite]}`;
}

function centaines_en_lettres(n: number, pluriel: boolean): string {
  if (n < 100) return dizaines_en_lettres(n, pluriel);
  const centaines = Math.floor(n / 100);
  const reste = n % 100;
  // "cent" alone never takes an "s": only "deux cents" to "neuf cents" do.
  let mots = centaines === 1 ? "cent" : `${MOINS_DE_VINGT[centaines]} cent`;
  if (centaines > 1 && reste === 0 && pluriel) mots += "s";
  return reste === 0 ? mots : `${mots} ${dizaines_en_lettres(reste, pluriel)}`;
}

function positif_en_lettres(n: number): string {
  const milliards = Math.floor(n / 1e9);
  const millions = Math.floor((n % 1e9) / 1e6);
  const milliers = Math.floor((n % 1e6) / 1e3);
  const unites = n % 1e3;
  const mots: string[] = [];
  if (milliards > 0) {
    // Beyond 999 milliards the count of milliards is itself written in full.
    const compte = milliards < 1000 ? centaines_en_lettres(milliards, true) : positif_en_lettres(milliards);
    mots.push(`${compte} milliard${milliards > 1 ? "s" : ""}`);
  }
  if (millions > 0) mots.push(`${centaines_en_lettres(millions, true)} million${millions > 1 ? "s" : ""}`);
  if (milliers === 1) mots.push("mille");
  else if (milliers > 1) mots.push(`${centaines_en_lettres(milliers, false)} mille`);
  if (unites > 0) mots.push(centaines_en_lettres(unites, true));
  return mots.join(" ");
}

/** A whole number in French words; negatives are prefixed with "moins". */
export function nombre_en_lettres(n: number): string {
  if (n === 0) return "zéro";
  const mots = positif_en_lettres(Math.abs(n));
  return n < 0 ? `moins ${mots}` : mots;
}

/** Currency words, plural or singular. */
export function devise_en_lettres(devise: string, pluriel: boolean): string {
  switch (devise.trim().toUpperCase()) {
    case "CDF":
      return pluriel ? "francs congolais" : "franc congolais";
    case "EUR":
    case "€":
      return pluriel ? "euros" : "euro";
    case "USD":
    case "$":
      return pluriel ? "dollars américains" : "dollar américain";
    default:
      return pluriel ? "francs CFA" : "franc CFA";
  }
}

export function montant_en_lettres(valeur: unknown, devise?: string | null): string {
  const arrondi = arrondir_montant(valeur);
  const texte = `${nombre_en_lettres(arrondi)} ${devise_en_lettres(devise_ou_defaut(devise), Math.abs(arrondi) > 1)}`;
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

// Label clean-up shared by short labels and column headers.

const MENTION_DEVISE = "\\s*\\(\\s*(?:F\\s*C\\s*F\\s*A|XAF|XOF|CDF|USD|EUR)[^)]*\\)";

/** Removes every parenthesised currency mention, "(FCFA)", "( F CFA / mois)", with the spaces before it. */
export function retirer_mentions_devise(texte: string): string {
  return texte.replace(new RegExp(MENTION_DEVISE, "gi"), "");
}

// One way only to split the spaces between two signs: no runaway backtracking on "a - - - … x".
const FIN_PONCTUATION = /\s*(?:(?:\/|&|-|,|:|;|\.\.\.|…)\s*)+$/;
// \b counts only unaccented letters, digits and "_" as word characters, so a final "à" stays.
const PETIT_MOT_FINAL = /\s+\b(?:au|aux|de|du|des|d['’]|l['’]|la|le|les|et|ou|en|à|pour|par|sur|avec)$/i;

/** Drops trailing punctuation runs and one dangling small word ("Déposé / Récupéré par"). */
export function nettoyer_fin_libelle(texte: string): string {
  return (texte ?? "")
    .replace(FIN_PONCTUATION, "")
    .replace(PETIT_MOT_FINAL, "")
    .replace(/\s{2,}/g, " ")
    .trim();
}

function echapper_regex(texte: string): string {
  return texte.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The label without currency mentions, then " (<currency>)" for a money field. */
export function libelle_avec_devise(libelle: string, estMontant: boolean, devise: string): string {
  let texte = libelle;
  if (devise) texte = texte.replace(new RegExp(`\\s*\\(\\s*${echapper_regex(devise)}[^)]*\\)`, "gi"), "");
  texte = nettoyer_fin_libelle(retirer_mentions_devise(texte).replace(/\s{2,}/g, " ").trim());
  return estMontant ? `${texte} (${devise})` : texte;
}

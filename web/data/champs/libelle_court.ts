// Short labels: the long French labels of the definitions, shortened for forms.
import { nettoyer_fin_libelle, retirer_mentions_devise } from "./nettoyage_libelle";

// Vocabularies of other field sets; none of the daycare's keys or labels is listed.
const LIBELLES_PAR_CLE: Readonly<Record<string, string>> = {
  nom_complet: "Nom complet",
  telephone_whatsapp: "WhatsApp",
  adresse_email: "E-mail",
  code_postal: "Code postal",
};
const MOTIFS_LIBELLE: readonly (readonly [RegExp, string])[] = [
  [/^adresse\s+(?:e-?mail|électronique|electronique)/i, "E-mail"],
  [/^num[eé]ro\s+de\s+t[eé]l[eé]phone/i, "Téléphone"],
];

const DEBUT_MOT = "(?<![\\p{L}\\p{N}_])";
const FIN_MOT = "(?![\\p{L}\\p{N}_])";
const E = "[eé]";
const APOSTROPHE = "['’]";

function regle(motif: string, remplacement: string, debutDeMot = true): readonly [RegExp, string] {
  return [new RegExp((debutDeMot ? DEBUT_MOT : "") + motif, "giu"), remplacement];
}

const REGLES_REECRITURE: readonly (readonly [RegExp, string])[] = [
  regle("\\s*\\(\\s*(?:F\\s*C\\s*F\\s*A|XAF|XOF|CDF|USD|EUR)[^)]*\\)", "", false),
  regle("\\s*\\([^)]{9,}\\)", "", false),
  regle("Moyenne\\s+indicative\\s*/\\s*jour\\s+ouvr" + E, "Moyenne / jour ouvré"),
  regle(
    "\\s*\\([^)]*(?:si\\s|modifiable|anti-doublon|aucune\\s+faute|facultatif|obligatoire|auto|calcul|exemple|ex\\.|non\\s+une)[^)]*\\)",
    "",
    false,
  ),
  regle(`Num${E}ro\\s+d${APOSTROPHE}`, "N° "),
  regle(`Num${E}ro\\s+de\\s+la\\s+`, "N° "),
  regle(`Num${E}ro\\s+du\\s+`, "N° "),
  regle(`Num${E}ro\\s+de\\s+`, "N° "),
  regle(`Num${E}ro\\s+`, "N° "),
  regle(`Date\\s+d${APOSTROPHE}expiration\\s+(?:de\\s+l${APOSTROPHE}|de\\s+la\\s+|du\\s+)?`, "Fin "),
  regle("Date\\s+de\\s+mise\\s+en\\s+", "Date "),
  regle(`Date\\s+pr${E}vue\\s+de\\s+`, "Date "),
  regle("Montant\\s+total\\s+", "Total "),
  regle("Montant\\s+restant\\s+[àa]\\s+", "Reste à "),
  regle(`Quantit${E}\\s+totale\\s+`, "Qté "),
  regle(`Quantit${E}\\s+`, "Qté "),
  regle("Nombre\\s+total\\s+de\\s+", "Nb "),
  regle("Nombre\\s+de\\s+", "Nb "),
  regle(`R${E}f${E}rence\\s+(?:du\\s+|de\\s+la\\s+|d${APOSTROPHE})?`, "Réf. "),
  regle("actuellement\\s+", ""),
  regle(`concern${E}(?:e|s|es)?${FIN_MOT}`, ""),
  regle(`constat${E}(?:e|s|es)?${FIN_MOT}`, ""),
  regle(`enregistr${E}(?:e|s|es)?${FIN_MOT}`, ""),
  regle("\\s{2,}", " ", false),
];

function premiere_majuscule(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

/** The label trimmed and without its currency mentions (the fallback of every rewrite). */
export function libelle_sans_devise(cle: string, libelle: string | undefined): string {
  const source = (libelle ?? "").trim() || (cle ?? "");
  return retirer_mentions_devise(source.trim()).trim();
}

/** Short label before the currency suffix: dictionary, label patterns, then the rewrite rules. */
export function libelle_court_sans_devise(cle: string, libelle: string | undefined): string {
  const base = libelle_sans_devise(cle, libelle);
  const parCle = LIBELLES_PAR_CLE[(cle ?? "").toLowerCase()];
  if (parCle) return parCle;
  for (const [motif, court] of MOTIFS_LIBELLE) if (motif.test(base)) return court;

  let texte = base;
  for (const [motif, remplacement] of REGLES_REECRITURE) texte = texte.replace(motif, remplacement);
  texte = nettoyer_fin_libelle(premiere_majuscule(texte.trim()));

  if (texte.length > 30 && texte.includes(",")) {
    const avant = nettoyer_fin_libelle(texte.slice(0, texte.indexOf(",")));
    if (avant.length >= 10) texte = avant;
  }
  if (texte.length > 32) {
    const et = /\s+et\s+/i.exec(texte);
    if (et) {
      const avant = nettoyer_fin_libelle(texte.slice(0, et.index));
      if (avant.length >= 12) texte = avant;
    }
  }
  return texte || nettoyer_fin_libelle(base);
}

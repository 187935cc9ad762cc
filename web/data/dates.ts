// Dates are typed and stored as JJ/MM/AAAA text; these helpers check, mask and
// convert that text. None of them throws.

export interface ValidationDate {
  valide: boolean;
  erreur?: string;
  iso?: string;
}

const FORMAT_STRICT = /^([0-9]{2})\/([0-9]{2})\/([0-9]{4})$/;
const DEBUT_ISO = /^([0-9]{4})-([0-9]{2})-([0-9]{2})/;

export const MESSAGE_FORMAT_DATE = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
export const MESSAGE_MOIS = "Le mois doit être compris entre 01 et 12.";
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const MESSAGE_JOUR = "Le jour doit être compris entre 01 et 31.";
export const MESSAGE_DATE_OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";

function en_texte(valeur: unknown): string {
  return typeof valeur === "string" ? valeur : valeur == null ? "" : String(valeur);
}

function est_bissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

function jours_du_mois(mois: number, annee: number): number {
  if (mois === 2) return est_bissextile(annee) ? 29 : 28;
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

export function valider_date_jjmmaaaa(texte: string): ValidationDate {
  const propre = en_texte(texte).trim();
  const parties = FORMAT_STRICT.exec(propre);
  if (!parties) return { valide: false, erreur: MESSAGE_FORMAT_DATE };
  const [, jj, mm, aaaa] = parties;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  if (annee < 1900 || annee > 2100) return { valide: false, erreur: MESSAGE_ANNEE };
  if (jour < 1 || jour > jours_du_mois(mois, annee)) {
    return { valide: false, erreur: `La date ${propre} n'existe pas dans le calendrier.` };
  }
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

export function valider_date_en_saisie(texte: string, obligatoire = false): ValidationDate {
  const propre = en_texte(texte).trim();
  if (propre === "") {
    return obligatoire ? { valide: false, erreur: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  }
  const chiffres = propre.replace(/[^0-9]/g, "");
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return { valide: false, erreur: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  }
  if (propre.length === 10) {
    const stricte = valider_date_jjmmaaaa(propre);
    return stricte.valide ? { valide: true } : { valide: false, erreur: stricte.erreur };
  }
  return { valide: true };
}

export function iso_vers_jjmmaaaa(texte: string): string {
  const parties = DEBUT_ISO.exec(en_texte(texte).trim());
  if (!parties) return texte;
  const [, aaaa, mm, jj] = parties;
  return `${jj}/${mm}/${aaaa}`;
}

export function masque_saisie_date(texte: string): string {
  const propre = en_texte(texte).trim();
  if (DEBUT_ISO.test(propre)) return iso_vers_jjmmaaaa(propre);
  const chiffres = propre.replace(/[^0-9]/g, "").slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

export function segment_date_curseur(position: number): [number, number] {
  if (position <= 2) return [0, 2];
  if (position <= 5) return [3, 5];
  return [6, 10];
}

export function date_du_jour_jjmmaaaa(maintenant: Date = new Date()): string {
  const jour = String(maintenant.getDate()).padStart(2, "0");
  const mois = String(maintenant.getMonth() + 1).padStart(2, "0");
  return `${jour}/${mois}/${maintenant.getFullYear()}`;
}

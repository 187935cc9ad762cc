// Which records the list shows and in what order: accent-insensitive search,
// status filter and column sort.
import { est_champ_montant } from "../data/champs/nature_champ";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";
import { nombre_lu } from "../data/nombres";

export type SensTri = "asc" | "desc";

export const FILTRE_TOUS = "TOUS";

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur);
}

/** Canonical decomposition without combining accents, lower-cased. */
export function normaliser_recherche(texteBrut: string): string {
  return texteBrut.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
}

export function premier_champ_statut(module: Module): Champ | undefined {
  return module.champs.find((champ) => champ.type === "statut");
}

// Loaded records are never changed in place, so their search text is kept.
const textes_recherche = new WeakMap<object, string>();

/** Every value of the record, envelope included, as one searchable text. */
function texte_recherche_fiche(fiche: ValeursFiche): string {
  let t = textes_recherche.get(fiche);
  if (t === undefined) {
    t = normaliser_recherche(Object.values(fiche).map(texte).join(" "));
    textes_recherche.set(fiche, t);
  }
  return t;
}

/** Builds the search texts ahead of the first keystroke. */
export function prechauffer_recherche(fiches: readonly ValeursFiche[]): void {
  for (const fiche of fiches) texte_recherche_fiche(fiche);
}

export function filtrer_fiches<T extends ValeursFiche>(
  module: Module,
  fiches: readonly T[],
  recherche: string,
  filtreStatut: string,
): T[] {
  const requete = normaliser_recherche(recherche).trim();
  const statut = premier_champ_statut(module);
  return fiches.filter((fiche) => {
    if (statut && filtreStatut !== FILTRE_TOUS && texte(fiche[statut.cle]) !== filtreStatut) return false;
    return requete === "" || texte_recherche_fiche(fiche).includes(requete);
  });
}

const comparateur_fr = new Intl.Collator("fr");

// JJ/MM/AAAA compares as AAAA-MM-JJ; anything else as it is.
function cle_date(valeur: unknown): string {
  const t = texte(valeur);
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(t);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : t;
}

function nombre_ou_zero(valeur: unknown): number {
  return nombre_lu(valeur) ?? 0;
}

type CleTri = number | string;

/** What a value is compared by: a number, a date as AAAA-MM-JJ, or the text. */
function cle_tri(champ: Champ | undefined, valeur: unknown): CleTri {
  if (champ && (est_champ_montant(champ.cle, champ.type) || champ.type === "entier" || champ.type === "decimal")) {
    return nombre_ou_zero(valeur);
  }
  return champ?.type === "date" ? cle_date(valeur) : texte(valeur);
}

function comparer_cles(champ: Champ | undefined, a: CleTri, b: CleTri): number {
  if (typeof a === "number" && typeof b === "number") return a - b;
  if (champ?.type === "date") return String(a).localeCompare(String(b));
  return comparateur_fr.compare(String(a), String(b));
}

export function comparer_valeurs(champ: Champ | undefined, a: unknown, b: unknown): number {
  return comparer_cles(champ, cle_tri(champ, a), cle_tri(champ, b));
}

export function trier_fiches<T extends ValeursFiche>(
  module: Module,
  fiches: readonly T[],
  colonne: string | null,
  sens: SensTri,
): T[] {
  if (!colonne) return [...fiches];
  const champ = module.champs.find((c) => c.cle === colonne);
  const signe = sens === "desc" ? -1 : 1;
  // Keys are computed once per record; the sort is stable, so equal values keep the load order.
  const decorees = fiches.map((fiche, rang) => ({ fiche, rang, cle: cle_tri(champ, fiche[colonne]) }));
  decorees.sort((a, b) => signe * comparer_cles(champ, a.cle, b.cle) || a.rang - b.rang);
  return decorees.map((d) => d.fiche);
}

/** Load order of a table: newest change first. */
export function trier_par_modification<T extends ValeursFiche>(fiches: readonly T[]): T[] {
  return [...fiches].sort((a, b) => texte(b.modifie_le).localeCompare(texte(a.modifie_le)));
}

/** A click on a header: a new column sorts ascending, the sorted one flips. */
export function tri_apres_clic(
  colonne: string | null,
  sens: SensTri,
  cliquee: string,
): { colonne: string; sens: SensTri } {
  if (colonne === cliquee) return { colonne, sens: sens === "asc" ? "desc" : "asc" };
  return { colonne: cliquee, sens: "asc" };
}

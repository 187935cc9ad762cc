// CSV files of a module: the exported text and the reading of an imported one.
// A quoted cell may hold separators and line breaks, so a file is cut into
// records (not lines) before each record is cut into cells.
import { cellule_csv, decouper_ligne_csv, SEPARATEUR_CSV, valeur_cellule_csv } from "../data/csv";
import { date_du_jour_jjmmaaaa } from "../data/dates";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";

export const TYPE_MIME_CSV = "text/csv;charset=utf-8";

/** Byte-order mark, a header of every field's label, one line per record; CR LF between lines. */
export function texte_csv_module(module: Module, fiches: readonly ValeursFiche[]): string {
  const lignes = [module.champs.map((champ) => cellule_csv(champ.libelle))];
  for (const fiche of fiches) lignes.push(module.champs.map((champ) => cellule_csv(fiche[champ.cle])));
  return "\uFEFF" + lignes.map((cellules) => cellules.join(SEPARATEUR_CSV)).join("\r\n");
}

export function nom_fichier_csv_module(module: Module, aujourdhui: string = date_du_jour_jjmmaaaa()): string {
  return `${module.id}-${aujourdhui.replace(/\//g, "-")}.csv`;
}

/**
 * Cuts a CSV text into records at line feeds (a CR before one is dropped) that
 * stand outside quotes. Quotes toggle as in `decouper_ligne_csv`: a doubled
 * quote inside a quoted part leaves it quoted.
 */
export function decouper_enregistrements_csv(texteCsv: string): string[] {
  const enregistrements: string[] = [];
  let debut = 0;
  let entreGuillemets = false;
  for (let i = 0; i < texteCsv.length; i += 1) {
    const c = texteCsv[i];
    if (c === '"') entreGuillemets = !entreGuillemets;
    else if (c === "\n" && !entreGuillemets) {
      const fin = i > debut && texteCsv[i - 1] === "\r" ? i - 1 : i;
      enregistrements.push(texteCsv.slice(debut, fin));
      debut = i + 1;
    }
  }
  let dernier = texteCsv.slice(debut);
  if (dernier.endsWith("\r")) dernier = dernier.slice(0, -1);
  enregistrements.push(dernier);
  return enregistrements;
}

export class ErreurLectureCsv extends Error {}

export const MESSAGE_CSV_VIDE = "Le fichier CSV ne contient aucune donnée à importer.";
export const MESSAGE_CSV_SANS_COLONNE =
  "Aucune colonne du fichier CSV ne correspond aux champs de ce module : vérifiez la ligne d'en-tête et le séparateur (« ; » ou « , »). Aucune ligne n'a été importée.";
export const MESSAGE_CSV_GUILLEMET =
  "Le fichier CSV contient un guillemet (\") qui n'est jamais refermé : corrigez le fichier. Aucune ligne n'a été importée.";

// Whether the text ends inside a quoted part: the rest of the file would
// otherwise be swallowed silently into one cell.
function guillemet_ouvert(texteCsv: string): boolean {
  let ouvert = false;
  for (const c of texteCsv) if (c === '"') ouvert = !ouvert;
  return ouvert;
}

// Words a boolean cell may hold; anything else reads as false.
const VRAI = new Set(["true", "vrai", "oui", "1", "x"]);

function valeur_importee(champ: Champ, cellule: string): unknown {
  if (champ.type === "entier" || champ.type === "decimal" || champ.type === "montant") {
    const nombre = Number(cellule.replace(/\s/g, "").replace(",", "."));
    return cellule.trim() !== "" && Number.isFinite(nombre) ? nombre : 0;
  }
  if (champ.type === "booleen") return VRAI.has(cellule.trim().toLowerCase());
  return cellule;
}

/**
 * The records a CSV text stands for, ready to be written as new records.
 * Throws `ErreurLectureCsv` with a message for the user when there is no
 * data line, when a quote is never closed, or when no header cell names a field.
 */
export function lire_csv_module(module: Module, texteBrut: string): ValeursFiche[] {
  const texteCsv = texteBrut.startsWith("\uFEFF") ? texteBrut.slice(1) : texteBrut;
  const enregistrements = decouper_enregistrements_csv(texteCsv).filter((e) => e.trim() !== "");
  if (enregistrements.length < 2) throw new ErreurLectureCsv(MESSAGE_CSV_VIDE);
  if (guillemet_ouvert(texteCsv)) throw new ErreurLectureCsv(MESSAGE_CSV_GUILLEMET);

  const separateur = enregistrements[0].includes(";") ? ";" : ",";
  const entetes = decouper_ligne_csv(enregistrements[0], separateur).map((c) => valeur_cellule_csv(c).toLowerCase());
  const colonnes = entetes.map((entete) =>
    module.champs.find((champ) => champ.cle.toLowerCase() === entete || champ.libelle.toLowerCase() === entete),
  );
  // A file of another module, another separator or without a header would
  // only give blank records.
  if (!colonnes.some((champ) => champ !== undefined)) throw new ErreurLectureCsv(MESSAGE_CSV_SANS_COLONNE);

  return enregistrements.slice(1).map((enregistrement) => {
    const cellules = decouper_ligne_csv(enregistrement, separateur);
    const fiche: ValeursFiche = { est_exemple: false };
    colonnes.forEach((champ, i) => {
      if (champ && i < cellules.length) fiche[champ.cle] = valeur_importee(champ, valeur_cellule_csv(cellules[i]));
    });
    for (const champ of module.champs) {
      const v = fiche[champ.cle];
      if (champ.type === "calcule" && champ.calcule) fiche[champ.cle] = champ.calcule(fiche);
      else if (champ.auto && (v === undefined || v === "")) fiche[champ.cle] = champ.auto();
    }
    return fiche;
  });
}

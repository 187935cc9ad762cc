// Paging and zoom rules of the A4 viewer, apart from the component so that
// they can be checked without a browser.
import type { OrientationA4 } from "./orientation_document";

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const PAS_ZOOM = 0.12;

/** A4 at 96 px per inch. */
export function taille_feuille(orientation: OrientationA4 | undefined): { largeur: number; hauteur: number } {
  return orientation === "landscape" ? { largeur: 1123, hauteur: 794 } : { largeur: 794, hauteur: 1123 };
}

export function lignes_par_page(orientation: OrientationA4 | undefined): number {
  return orientation === "landscape" ? 12 : 18;
}

/**
 * Row ranges [start, end) of each page. A document with sections, field pairs
 * or in official mode is one page holding every row.
 */
export function decouper_pages(
  nombreLignes: number,
  orientation: OrientationA4 | undefined,
  pageUnique: boolean,
): [number, number][] {
  const parPage = lignes_par_page(orientation);
  if (pageUnique || nombreLignes <= parPage) return [[0, nombreLignes]];
  const pages: [number, number][] = [];
  for (let debut = 0; debut < nombreLignes; debut += parPage) {
    pages.push([debut, Math.min(nombreLignes, debut + parPage)]);
  }
  return pages;
}

export function borner_zoom(zoom: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
}

export type ModeAjustement = "width" | "page" | "manual";

/** The zoom that the fit mode asks for, or null in manual mode. */
export function zoom_ajuste(
  mode: ModeAjustement,
  scene: { largeur: number; hauteur: number },
  largeurFeuille: number,
  hauteurContenu: number,
): number | null {
  if (mode === "manual") return null;
  const largeurDispo = Math.max(240, scene.largeur - 20);
  const hauteurDispo = Math.max(240, scene.hauteur - 20);
  const parLargeur = largeurDispo / largeurFeuille;
  const brut =
    mode === "width" ? Math.min(1, parLargeur) : Math.min(1, parLargeur, hauteurDispo / Math.max(1, hauteurContenu));
  return borner_zoom(Math.round(brut * 10000) / 10000);
}

/** "+" and "−": one step, rounded to 3 decimals, kept within the bounds. */
export function zoom_pas(zoom: number, sens: 1 | -1): number {
  return borner_zoom(Math.round((zoom + sens * PAS_ZOOM) * 1000) / 1000);
}

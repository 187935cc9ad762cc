// Page metrics of an A4 document in each orientation, shared by the PDF
// builder, the print page and the screens that size their tables.
import type { OrientationA4 } from "./orientation_document";

export interface GabaritPageA4 {
  orientation: OrientationA4;
  largeurPt: number;
  hauteurPt: number;
  largeurUtilePt: number;
  margePt: number;
  margeCssMm: number;
  maxColonnes: number;
  maxChampsVierge: number;
  taillePolicePt: number;
}

const PAYSAGE: GabaritPageA4 = Object.freeze({
  orientation: "landscape",
  largeurPt: 841.89,
  hauteurPt: 595.28,
  largeurUtilePt: 786,
  margePt: 28,
  margeCssMm: 10,
  maxColonnes: 9,
  maxChampsVierge: 8,
  taillePolicePt: 8.5,
});

const PORTRAIT: GabaritPageA4 = Object.freeze({
  orientation: "portrait",
  largeurPt: 595.28,
  hauteurPt: 841.89,
  largeurUtilePt: 539,
  margePt: 28,
  margeCssMm: 12,
  maxColonnes: 6,
  maxChampsVierge: 5,
  taillePolicePt: 9,
});

export function gabarit_page_a4(orientation: OrientationA4 | undefined): GabaritPageA4 {
  return orientation === "landscape" ? PAYSAGE : PORTRAIT;
}

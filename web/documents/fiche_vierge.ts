// Blank paper form of a module: numbered rows to fill in by hand in the field,
// to be entered into the application later.
import type { DocumentA4, StructureDocument } from "./document_a4";
import { gabarit_page_a4 } from "./gabarit_page_a4";
import type { OrientationA4 } from "./orientation_document";
import { orientation_memorisee } from "./orientation_document";
import { date_du_jour_jjmmaaaa } from "../data/dates";
import type { Module } from "../data/modules/types";

export function construire_fiche_vierge(
  module: Pick<Module, "nom" | "champs">,
  structure: StructureDocument,
  orientation?: OrientationA4,
): DocumentA4 {
  const o = orientation ?? orientation_memorisee("vierge");
  const m = gabarit_page_a4(o);
  const champs = module.champs.filter((c) => c.type !== "calcule").slice(0, m.maxChampsVierge);
  const nombreLignes = o === "landscape" ? 10 : 12;
  return {
    titre: `Fiche de saisie vierge — ${module.nom}`,
    sousTitre: "Registre papier de terrain à reporter sans doublon dans l'application",
    dateDocument: date_du_jour_jjmmaaaa(),
    structure,
    orientation: o,
    entetes: ["Repère", ...champs.map((c) => c.libelle), "Reporté", "Réf. app"],
    lignes: Array.from({ length: nombreLignes }, (_, i) => [String(i + 1), ...champs.map(() => ""), "[ ]", ""]),
    signable: false,
  };
}

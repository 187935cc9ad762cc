// Making, saving and printing an A4 document. A failure of the PDF library
// rejects; a failed save or print comes back as `ok` false with its message.
import type { TDocumentDefinitions } from "pdfmake/interfaces";
import { enregistrer_fichier_appareil } from "../shell/fichiers_appareil";
import { lancer_impression } from "../shell/impression";
import { definition_pdf_a4 } from "./definition_pdf_a4";
import type { DocumentA4 } from "./document_a4";
import { html_impression_a4 } from "./html_impression_a4";
import { pdf_en_base64 } from "./moteur_pdf";

export { pdf_en_base64 } from "./moteur_pdf";

export async function generer_pdf_base64(doc: DocumentA4): Promise<{ ok: true; base64: string }> {
  return { ok: true, base64: await pdf_en_base64(definition_pdf_a4(doc)) };
}

/** The file name with ".pdf" added unless it already ends so (exact case). */
export function nom_fichier_pdf(nom: string): string {
  return nom.endsWith(".pdf") ? nom : `${nom}.pdf`;
}

export async function exporter_pdf_a4(
  doc: DocumentA4,
  nomFichier: string,
  ouvrirApres = true,
): Promise<{ ok: boolean; chemin: string; message: string; definition: TDocumentDefinitions }> {
  const definition = definition_pdf_a4(doc);
  const base64 = await pdf_en_base64(definition);
  const resultat = await enregistrer_fichier_appareil(nom_fichier_pdf(nomFichier), "application/pdf", base64, ouvrirApres);
  return { ok: resultat.ok, chemin: resultat.chemin, message: resultat.message, definition };
}

export async function imprimer_document_a4(
  doc: DocumentA4,
): Promise<{ ok: boolean; message: string; definition: TDocumentDefinitions }> {
  const orientation = doc.orientation === "landscape" ? "landscape" : "portrait";
  const aImprimer: DocumentA4 = { ...doc, orientation };
  const definition = definition_pdf_a4(aImprimer);
  const base64 = await pdf_en_base64(definition);
  const resultat = await lancer_impression(base64, html_impression_a4(aImprimer), doc.titre, orientation);
  return { ok: resultat.ok, message: resultat.message, definition };
}

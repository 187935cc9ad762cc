// Page images of a PDF drawn by the mobile wrapper, for the A4 viewer on
// phones whose web view cannot show PDF files.
import { plugin_natif_android, texte_erreur } from "./hote";
import type { PageRendueNative } from "./plugin_mobile";

export interface ResultatRenduPdf {
  ok: boolean;
  pages: PageRendueNative[];
  message: string;
}

export function rendu_pdf_natif_disponible(): boolean {
  return typeof plugin_natif_android()?.renderPdfPages === "function";
}

// Only images reach the viewer: anything else in a data URL is dropped.
function page_valide(page: unknown): page is PageRendueNative {
  if (!page || typeof page !== "object") return false;
  const p = page as Record<string, unknown>;
  return typeof p.dataUrl === "string" && p.dataUrl.startsWith("data:image/");
}

export async function rendre_pages_pdf_natif(pdfBase64: string, largeurMax = 1200): Promise<ResultatRenduPdf> {
  const plugin = plugin_natif_android();
  if (!plugin || typeof plugin.renderPdfPages !== "function") {
    return { ok: false, pages: [], message: "Rendu PDF natif indisponible hors Android." };
  }
  try {
    const reponse = await plugin.renderPdfPages({ base64: pdfBase64, maxWidth: largeurMax });
    const recues = Array.isArray(reponse?.pages) ? (reponse.pages as unknown[]) : [];
    const pages = recues.filter(page_valide).map((p) => ({
      dataUrl: p.dataUrl,
      widthPx: Number(p.widthPx) || 0,
      heightPx: Number(p.heightPx) || 0,
    }));
    return pages.length > 0
      ? { ok: true, pages, message: `${pages.length} page(s) rendue(s).` }
      : { ok: false, pages: [], message: "Rendu PDF natif : aucune page reçue." };
  } catch (e) {
    return { ok: false, pages: [], message: `Échec rendu PDF natif : ${texte_erreur(e)}` };
  }
}

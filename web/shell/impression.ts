// Printing an A4 document: the phone's print service inside the mobile
// wrapper, else the print page in a hidden frame (desktop and browser alike:
// the desktop host has no print command).
import type { ResultatService } from "./fichiers_appareil";
import { plugin_natif_android, texte_erreur } from "./hote";

export type OrientationImpression = "portrait" | "landscape";

// Lets the frame lay out its page before the print dialog freezes it.
const DELAI_AVANT_IMPRESSION_MS = 180;
const DELAI_RETRAIT_CADRE_MS = 3000;

const FENETRE_OUVERTE: ResultatService = { ok: true, message: "Fenêtre d'impression ouverte." };

function imprimer_page() {
  try {
    window.print();
  } catch {
    // Nothing left to try: the answer already tells the user what to expect.
  }
}

function imprimer_par_cadre(htmlImpression: string): ResultatService {
  let cadre: HTMLIFrameElement | null = null;
  try {
    cadre = document.createElement("iframe");
    cadre.setAttribute("aria-hidden", "true");
    cadre.tabIndex = -1;
    Object.assign(cadre.style, {
      position: "fixed",
      right: "0",
      bottom: "0",
      width: "0",
      height: "0",
      border: "0",
      visibility: "hidden",
    });
    document.body.appendChild(cadre);
    const doc = cadre.contentDocument ?? cadre.contentWindow?.document ?? null;
    if (!doc) {
      cadre.remove();
      imprimer_page();
      return FENETRE_OUVERTE;
    }
    doc.open();
    doc.write(htmlImpression);
    doc.close();
    const cadre_pret = cadre;
    setTimeout(() => {
      try {
        const fenetre = cadre_pret.contentWindow;
        if (!fenetre) throw new Error("cadre sans fenêtre");
        fenetre.focus();
        fenetre.print();
      } catch {
        imprimer_page();
      }
      setTimeout(() => cadre_pret.remove(), DELAI_RETRAIT_CADRE_MS);
    }, DELAI_AVANT_IMPRESSION_MS);
    return { ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." };
  } catch {
    try {
      cadre?.remove();
    } catch {
      // The frame never made it into the page.
    }
    imprimer_page();
    return FENETRE_OUVERTE;
  }
}

export async function lancer_impression(
  pdfBase64: string,
  htmlImpression: string,
  nomTache: string,
  orientation: OrientationImpression = "portrait",
): Promise<ResultatService> {
  const plugin = plugin_natif_android();
  if (plugin) {
    try {
      if (typeof plugin.printPdf !== "function") throw new Error("printPdf indisponible");
      await plugin.printPdf({
        filename: `print-${Date.now()}.pdf`,
        base64: pdfBase64,
        jobName: nomTache,
        orientation,
      });
      const sens = orientation === "landscape" ? "Paysage" : "Portrait";
      return { ok: true, message: `Service d'impression Android ouvert (${sens}).` };
    } catch (e) {
      return { ok: false, message: `Impression Android impossible : ${texte_erreur(e)}` };
    }
  }
  return imprimer_par_cadre(htmlImpression);
}

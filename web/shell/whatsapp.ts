// Opening WhatsApp with a prepared message: the desktop host opens the link in
// the system browser, the mobile wrapper in the WhatsApp app, a plain browser
// in a new window. Each failure falls through to the next way.
import { telephone_support_chiffres } from "../data/config_application";
import { hote_bureau, plugin_natif_android } from "./hote";

export interface ResultatWhatsapp {
  ok: boolean;
  url: string;
  message: string;
}

const PREFIXE_CLICK_TO_CHAT = "https://wa.me/";

const MESSAGE_OUVERT = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";
const MESSAGE_BLOQUE =
  "WhatsApp n'a pas pu s'ouvrir : autorisez l'ouverture de nouvelles fenêtres pour cette page, puis réessayez.";

// encodeURIComponent throws on half an emoji (a summary cut mid-character):
// such a half becomes U+FFFD instead.
const SURROGATE_ISOLE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** The click-to-chat link; a number without any digit goes to support. */
export function lien_whatsapp(texte: string, telephone?: string): string {
  const chiffres = String(telephone ?? "").replace(/\D/g, "") || telephone_support_chiffres.replace(/\D/g, "");
  const message = String(texte ?? "").replace(SURROGATE_ISOLE, "\uFFFD");
  return `${PREFIXE_CLICK_TO_CHAT}${chiffres}?text=${encodeURIComponent(message)}`;
}

function ouvrir_nouvelle_fenetre(url: string): boolean {
  try {
    // "noopener" would make window.open answer null even when it worked, so
    // the opener link is cut by hand right after opening.
    const fenetre = window.open(url, "_blank");
    if (!fenetre) return false;
    try {
      fenetre.opener = null;
    } catch {
      // Some engines freeze the property; the window is open all the same.
    }
    return true;
  } catch {
    return false;
  }
}

export async function ouvrir_whatsapp(texte: string, telephone?: string): Promise<ResultatWhatsapp> {
  const url = lien_whatsapp(texte, telephone);
  const ouvert: ResultatWhatsapp = { ok: true, url, message: MESSAGE_OUVERT };

  const hote = hote_bureau();
  if (hote) {
    try {
      await hote.invoke("ouvrir_url_externe", { url });
      return ouvert;
    } catch {
      // Falls through to the next way of opening it.
    }
  }

  const plugin = plugin_natif_android();
  if (plugin) {
    try {
      if (typeof plugin.openWhatsApp !== "function") throw new Error("openWhatsApp indisponible");
      await plugin.openWhatsApp({ url });
      return ouvert;
    } catch {
      // Falls through to the browser.
    }
  }

  if (ouvrir_nouvelle_fenetre(url)) return ouvert;
  return { ok: false, url, message: MESSAGE_BLOQUE };
}

export function envoyer_whatsapp(texte: string, telephone?: string): void {
  void ouvrir_whatsapp(texte, telephone);
}

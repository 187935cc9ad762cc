// Asks the native host (desktop command or mobile plugin) to find a
// principal on the local network. Every failure is a negative answer.
import { hote_bureau, plugin_natif_android } from "../shell/hote";

export interface ReponseDecouverte {
  ok: boolean;
  url_base?: string;
  [cle: string]: unknown;
}

const ECHEC: ReponseDecouverte = { ok: false };

function lire_reponse(texte: unknown): ReponseDecouverte {
  if (typeof texte !== "string") return { ...ECHEC };
  try {
    const lu: unknown = JSON.parse(texte);
    if (!lu || typeof lu !== "object" || Array.isArray(lu)) return { ...ECHEC };
    const reponse = lu as Record<string, unknown>;
    return { ...reponse, ok: reponse.ok === true };
  } catch {
    return { ...ECHEC };
  }
}

export async function appeler_decouverte(pkg: string, code = ""): Promise<ReponseDecouverte> {
  try {
    const hote = hote_bureau();
    if (hote) return lire_reponse(await hote.invoke("decouvrir_maitre_wifi", { pkg, code }));
    const plugin = plugin_natif_android();
    if (plugin && typeof plugin.discoverWifiMaster === "function") {
      const reponse = await plugin.discoverWifiMaster({ pkg, code });
      return lire_reponse(reponse?.json);
    }
  } catch {
    // The command may be missing or the network unreachable: nothing found.
  }
  return { ...ECHEC };
}

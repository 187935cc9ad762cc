// Where a secondary device sends its requests, and how it finds the principal.
import { config_application } from "../data/config_application";
import { appeler_decouverte } from "./decouverte";
import { lire_url_maitre, memoriser_jeton_wifi, memoriser_url_maitre } from "./stockage_secondaire";

/** The principal's LAN server marks the page it serves with this meta element. */
export function page_servie_par_maitre(): boolean {
  try {
    return typeof document !== "undefined" && document.querySelector('meta[name="moltra-wifi-host"]') !== null;
  } catch {
    return false;
  }
}

/** The path alone on a page the principal served, else after the stored principal URL. */
export function url_api_maitre(chemin: string): string {
  if (page_servie_par_maitre()) return chemin;
  const base = lire_url_maitre();
  return base ? base + chemin : chemin;
}

const DELAI_URL_MEMORISEE_MS = 900;

function contenu_json(reponse: Response): boolean {
  return (reponse.headers.get("Content-Type") ?? "").includes("application/json");
}

async function sonder(url: string, delaiMs?: number): Promise<Response | null> {
  const arret = delaiMs === undefined ? null : new AbortController();
  const minuterie = arret ? setTimeout(() => arret.abort(), delaiMs) : null;
  try {
    return await fetch(url, {
      headers: { Accept: "application/json" },
      cache: "no-store",
      signal: arret?.signal,
    });
  } catch {
    return null;
  } finally {
    if (minuterie) clearTimeout(minuterie);
  }
}

/** True when a principal answers; the cheapest ways are tried first. */
export async function trouver_maitre(code = ""): Promise<boolean> {
  if (page_servie_par_maitre()) return true;

  const memorisee = lire_url_maitre();
  if (memorisee) {
    const reponse = await sonder(`${memorisee}/api/wifi/info`, DELAI_URL_MEMORISEE_MS);
    if (reponse?.ok) return true;
  }

  const relative = await sonder("/api/wifi/info");
  if (relative?.ok && contenu_json(relative)) return true;

  const decouverte = await appeler_decouverte(config_application.identifiantPaquet, code);
  if (decouverte.ok && typeof decouverte.url_base === "string" && decouverte.url_base) {
    memoriser_url_maitre(decouverte.url_base);
    return true;
  }
  return false;
}

/** Forgets the token first, then tells the principal; its answer does not matter. */
export async function deconnecter_session_wifi(jeton: string): Promise<void> {
  memoriser_jeton_wifi(null);
  try {
    await fetch(url_api_maitre("/api/wifi/logout"), {
      method: "POST",
      headers: { Authorization: `Bearer ${jeton}` },
    });
  } catch {
    // Already signed out here; the principal's session expires on its own.
  }
}

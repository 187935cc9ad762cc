// Start-up decision: does this page work on its own store (principal) or on
// the data of a principal found on the local network (secondary)?
import { hote_natif_present } from "../shell/hote";
import { page_servie_par_maitre, trouver_maitre, url_api_maitre } from "./client_maitre";
import { appareil_memorise_secondaire } from "./stockage_secondaire";

export interface DetectionSecondaire {
  estSecondaire: boolean;
  /** The invitation code of the page address, or "". */
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

interface Indices {
  invite: string;
  cheminRejoindre: boolean;
  metaHote: boolean;
  memorise: boolean;
}

function lire_indices(): Indices {
  let invite = "";
  let cheminRejoindre = false;
  try {
    invite = (new URLSearchParams(window.location.search).get("invite") ?? "").trim();
    cheminRejoindre = window.location.pathname.includes("/rejoindre-equipe");
  } catch {
    // No address to read: no hint from it.
  }
  return { invite, cheminRejoindre, metaHote: page_servie_par_maitre(), memorise: appareil_memorise_secondaire() };
}

function texte_ou_absent(valeur: unknown): string | undefined {
  return typeof valeur === "string" ? valeur : undefined;
}

export async function detecter_mode_secondaire(): Promise<DetectionSecondaire> {
  const indices = lire_indices();
  const inviteParam = indices.invite;
  const indice_rejoindre = indices.cheminRejoindre || indices.invite !== "" || indices.memorise;
  const principal: DetectionSecondaire = { estSecondaire: false, inviteParam };

  // Nothing is sent unless something points to a principal elsewhere.
  if (!indice_rejoindre && (hote_natif_present() || !indices.metaHote)) return principal;

  await trouver_maitre(inviteParam);

  let reponse: Response;
  try {
    reponse = await fetch(url_api_maitre("/api/wifi/info"), {
      headers: { Accept: "application/json" },
      cache: "no-store",
    });
  } catch {
    return { estSecondaire: indice_rejoindre, inviteParam };
  }
  if (!reponse.ok) return { estSecondaire: indice_rejoindre, inviteParam };
  if (!(reponse.headers.get("Content-Type") ?? "").includes("application/json")) {
    return { estSecondaire: indices.memorise, inviteParam };
  }
  let info: unknown;
  try {
    info = await reponse.json();
  } catch {
    return { estSecondaire: indice_rejoindre, inviteParam };
  }
  if (info && typeof info === "object" && (info as Record<string, unknown>).mode_principal === true) {
    const i = info as Record<string, unknown>;
    return {
      estSecondaire: true,
      inviteParam,
      app_nom: texte_ou_absent(i.app_nom),
      app_version: texte_ou_absent(i.app_version),
      structure_nom: texte_ou_absent(i.structure_nom),
      revision: typeof i.revision === "number" ? i.revision : undefined,
    };
  }
  return { estSecondaire: indice_rejoindre, inviteParam };
}

// Finds the native host the page runs in: the desktop host's command bridge,
// the mobile wrapper's plugin, or none (a plain browser).
import type { PluginMoltraNative } from "./plugin_mobile";

export type ArgumentsCommande = Record<string, unknown>;

/** The desktop host: host commands by name; a rejection carries a French text. */
export interface HoteBureau {
  invoke(nom: string, args?: ArgumentsCommande): Promise<unknown>;
}

export type PlateformeHote = "android" | "windows" | "web";

interface PontBureau {
  invoke?: unknown;
}

declare global {
  interface Window {
    __MOLTRA__?: { core?: PontBureau };
    __MOLTRA_INTERNALS__?: PontBureau;
  }
}

export function hote_bureau(): HoteBureau | null {
  try {
    if (typeof window === "undefined") return null;
    const coeur = window.__MOLTRA__?.core;
    if (coeur && typeof coeur.invoke === "function") return coeur as HoteBureau;
    const internes = window.__MOLTRA_INTERNALS__;
    if (internes && typeof internes.invoke === "function") {
      const invoke = internes.invoke as HoteBureau["invoke"];
      return { invoke: (nom, args) => invoke.call(internes, nom, args) };
    }
  } catch {
    // A hostile or half-built global counts as no host.
  }
  return null;
}

export function plugin_natif_android(): PluginMoltraNative | null {
  try {
    if (typeof window === "undefined") return null;
    const capacitor = window.Capacitor;
    if (!capacitor || typeof capacitor.isNativePlatform !== "function") return null;
    if (capacitor.isNativePlatform() !== true) return null;
    return capacitor.Plugins?.MoltraNative ?? null;
  } catch {
    return null;
  }
}

export function hote_natif_present(): boolean {
  return hote_bureau() !== null || plugin_natif_android() !== null;
}

/**
 * "windows" names the desktop host on every system: stored data and peers
 * already use that word for it.
 */
export function plateforme_hote(): PlateformeHote {
  if (plugin_natif_android()) return "android";
  if (hote_bureau()) return "windows";
  return "web";
}

/** The text of a failure as the user should read it. */
export function texte_erreur(erreur: unknown): string {
  if (typeof erreur === "string") return erreur;
  if (erreur instanceof Error) return erreur.message;
  if (erreur && typeof erreur === "object" && typeof (erreur as { message?: unknown }).message === "string") {
    return (erreur as { message: string }).message;
  }
  return String(erreur);
}

// What a secondary device remembers in browser storage: the principal's
// address, the secondary flag, the silent-reconnection record and the LAN
// session token. Every access is guarded: a storage error reads as absent.
import {
  CLE_JETON_WIFI,
  CLE_MODE_SECONDAIRE,
  CLE_RECONNEXION,
  CLE_URL_MAITRE,
  ecrire_json_stockage,
  ecrire_stockage,
  lire_json_stockage,
  lire_stockage,
  retirer_stockage,
} from "../shell/stockage_navigateur";

export interface EnregistrementReconnexion {
  identifiant: string;
  reconnect_secret: string;
  master_url: string;
}

function sans_barre_finale(url: string): string {
  return url.trim().replace(/\/+$/, "");
}

export function lire_url_maitre(): string {
  return lire_stockage("local", CLE_URL_MAITRE) ?? "";
}

/** Stored trimmed and without trailing "/"; an empty text forgets it. */
export function memoriser_url_maitre(url: string): void {
  const propre = sans_barre_finale(url);
  if (propre) ecrire_stockage("local", CLE_URL_MAITRE, propre);
  else retirer_stockage("local", CLE_URL_MAITRE);
}

export function lire_mode_secondaire(): boolean {
  return lire_stockage("local", CLE_MODE_SECONDAIRE) === "1";
}

/** Leaving secondary mode also forgets how to reach and rejoin the principal. */
export function memoriser_mode_secondaire(secondaire: boolean): void {
  if (secondaire) {
    ecrire_stockage("local", CLE_MODE_SECONDAIRE, "1");
    return;
  }
  retirer_stockage("local", CLE_MODE_SECONDAIRE);
  retirer_stockage("local", CLE_RECONNEXION);
  retirer_stockage("local", CLE_URL_MAITRE);
}

/** The record counts only with a non-empty identifier and secret. */
export function lire_reconnexion(): EnregistrementReconnexion | null {
  const lu = lire_json_stockage("local", CLE_RECONNEXION);
  if (!lu || typeof lu !== "object" || Array.isArray(lu)) return null;
  const { identifiant, reconnect_secret, master_url } = lu as Record<string, unknown>;
  if (typeof identifiant !== "string" || !identifiant) return null;
  if (typeof reconnect_secret !== "string" || !reconnect_secret) return null;
  return { identifiant, reconnect_secret, master_url: typeof master_url === "string" ? master_url : "" };
}

/** Storing a record marks the device as secondary; null forgets the record only. */
export function memoriser_reconnexion(enregistrement: EnregistrementReconnexion | null): void {
  if (!enregistrement) {
    retirer_stockage("local", CLE_RECONNEXION);
    return;
  }
  ecrire_json_stockage("local", CLE_RECONNEXION, enregistrement);
  ecrire_stockage("local", CLE_MODE_SECONDAIRE, "1");
  if (enregistrement.master_url) memoriser_url_maitre(enregistrement.master_url);
}

/** This device was a secondary when it last ran. */
export function appareil_memorise_secondaire(): boolean {
  return lire_mode_secondaire() || lire_reconnexion() !== null;
}

export function lire_jeton_wifi(): string {
  return lire_stockage("session", CLE_JETON_WIFI) ?? "";
}

export function memoriser_jeton_wifi(jeton: string | null): void {
  if (jeton) ecrire_stockage("session", CLE_JETON_WIFI, jeton);
  else retirer_stockage("session", CLE_JETON_WIFI);
}

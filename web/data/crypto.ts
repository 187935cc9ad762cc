// Hashing, salts and identifiers of the page.
//
// Secondary devices open the page over plain LAN HTTP, where `crypto.subtle`
// and `crypto.randomUUID` are missing (they need a secure context). Every
// helper therefore uses WebCrypto when it is there and @noble/hashes
// otherwise; both give the same bytes.
import { sha256 } from "@noble/hashes/sha2";
import { pbkdf2Async } from "@noble/hashes/pbkdf2";

/** PBKDF2 iteration count for PIN, password and backup-key hashes. */
export const iterations_pbkdf2 = 600000;

const encodeur = new TextEncoder();

function webcrypto_subtle(): SubtleCrypto | undefined {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  return c && c.subtle ? c.subtle : undefined;
}

function octets_aleatoires(n: number): Uint8Array {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  if (!c || typeof c.getRandomValues !== "function") {
    throw new Error("Générateur aléatoire sécurisé indisponible sur cet appareil.");
  }
  const octets = new Uint8Array(n);
  // getRandomValues refuses more than 65,536 bytes per call.
  for (let debut = 0; debut < n; debut += 65536) {
    c.getRandomValues(octets.subarray(debut, Math.min(n, debut + 65536)));
  }
  return octets;
}

/** Lower-case hex, two digits per byte. */
export function octets_vers_hex(octets: Uint8Array): string {
  let hex = "";
  for (let i = 0; i < octets.length; i++) {
    hex += octets[i].toString(16).padStart(2, "0");
  }
  return hex;
}

/** Bytes of a hex text of even length; anything else is refused. */
export function hex_vers_octets(hex: string): Uint8Array<ArrayBuffer> {
  if (hex.length % 2 !== 0 || !/^[0-9a-fA-F]*$/.test(hex)) {
    throw new Error("Texte hexadécimal invalide.");
  }
  const octets = new Uint8Array(hex.length / 2);
  for (let i = 0; i < octets.length; i++) {
    octets[i] = parseInt(hex.slice(2 * i, 2 * i + 2), 16);
  }
  return octets;
}

/**
 * SHA-256 computed at once, without leaving the current task: the journal
 * needs it while its IndexedDB transaction is still open.
 */
export function sha256_hex_texte_immediat(texte: string): string {
  return octets_vers_hex(sha256(encodeur.encode(texte)));
}

/** SHA-256 of the text's UTF-8 bytes, 64 lower-case hex characters. */
export async function sha256_hex_texte(texte: string): Promise<string> {
  const subtle = webcrypto_subtle();
  if (!subtle) return sha256_hex_texte_immediat(texte);
  const empreinte = await subtle.digest("SHA-256", encodeur.encode(texte));
  return octets_vers_hex(new Uint8Array(empreinte));
}

/** n bytes from the platform's cryptographic random source, as hex. */
export function sel_aleatoire_hex(n = 16): string {
  return octets_vers_hex(octets_aleatoires(n));
}

/**
 * PBKDF2-HMAC-SHA-256 of the secret's UTF-8 bytes; the salt enters as the
 * bytes its hex text stands for. 256 bits out, as lower-case hex.
 */
export async function hacher_secret_pbkdf2(
  secret: string,
  sel_hex: string,
  iterations = iterations_pbkdf2,
): Promise<string> {
  const sel = hex_vers_octets(sel_hex);
  const mot = encodeur.encode(secret);
  const subtle = webcrypto_subtle();
  if (!subtle) {
    const cle = await pbkdf2Async(sha256, mot, sel, { c: iterations, dkLen: 32 });
    return octets_vers_hex(cle);
  }
  const base = await subtle.importKey("raw", mot, "PBKDF2", false, ["deriveBits"]);
  const bits = await subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations },
    base,
    256,
  );
  return octets_vers_hex(new Uint8Array(bits));
}

/** A random version-4 UUID in its usual 8-4-4-4-12 lower-case form. */
export function nouvel_uuid(): string {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  if (c && typeof c.randomUUID === "function") return c.randomUUID();
  const o = octets_aleatoires(16);
  o[6] = (o[6] & 0x0f) | 0x40;
  o[8] = (o[8] & 0x3f) | 0x80;
  const h = octets_vers_hex(o);
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

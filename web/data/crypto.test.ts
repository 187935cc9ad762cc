import { afterEach, describe, expect, it, vi } from "vitest";
import {
  hacher_secret_pbkdf2,
  hex_vers_octets,
  nouvel_uuid,
  octets_vers_hex,
  sel_aleatoire_hex,
  sha256_hex_texte,
  sha256_hex_texte_immediat,
} from "./crypto";

const crypto_reel = globalThis.crypto;

// A page served over plain LAN HTTP keeps only getRandomValues.
function simuler_page_http(): void {
  vi.stubGlobal("crypto", {
    getRandomValues: <T extends ArrayBufferView>(t: T) => crypto_reel.getRandomValues(t),
  });
}

afterEach(() => {
  vi.unstubAllGlobals();
});

const chemins = [
  { nom: "WebCrypto (contexte sécurisé)", preparer: () => {} },
  { nom: "@noble/hashes (page LAN en HTTP)", preparer: simuler_page_http },
];

const vecteurs_sha256 = [
  ["", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"],
  ["abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"],
  // UTF-8 of accented text, not UTF-16 or Latin-1.
  ["é", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"],
] as const;

describe.each(chemins)("hachage via $nom", ({ nom, preparer }) => {
  it("SHA-256 donne l'empreinte UTF-8 attendue", async () => {
    preparer();
    expect(globalThis.crypto.subtle === undefined).toBe(nom.startsWith("@noble"));
    for (const [texte, attendu] of vecteurs_sha256) {
      expect(await sha256_hex_texte(texte)).toBe(attendu);
      expect(sha256_hex_texte_immediat(texte)).toBe(attendu);
    }
  });

  it("PBKDF2 du PIN 1234 prend le sel décodé de son hex", async () => {
    preparer();
    expect(await hacher_secret_pbkdf2("1234", "00112233445566778899aabbccddeeff")).toBe(
      "91d8c5ee08baa388beb6a7a3dc28f7954545651efef819d00cfe5fea3e8c217c",
    );
  });

  it("PBKDF2 suit le vecteur RFC 7914 à une itération", async () => {
    preparer();
    // "salt" written as hex; 64 bytes cut to the 32 we produce.
    expect(await hacher_secret_pbkdf2("passwd", octets_vers_hex(new TextEncoder().encode("salt")), 1)).toBe(
      "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc",
    );
  });

  it("un sel hex invalide est refusé", async () => {
    preparer();
    await expect(hacher_secret_pbkdf2("1234", "abc")).rejects.toThrow("hexadécimal");
  });

  it("UUID v4 bien formés et tous différents", () => {
    preparer();
    const vus = new Set<string>();
    for (let i = 0; i < 200; i++) {
      const u = nouvel_uuid();
      expect(u).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
      vus.add(u);
    }
    expect(vus.size).toBe(200);
  });

  it("sel aléatoire de n octets en hex minuscule", () => {
    preparer();
    expect(sel_aleatoire_hex()).toMatch(/^[0-9a-f]{32}$/);
    expect(sel_aleatoire_hex(32)).toMatch(/^[0-9a-f]{64}$/);
    expect(sel_aleatoire_hex(16)).not.toBe(sel_aleatoire_hex(16));
  });
});

describe("conversions hexadécimales", () => {
  it("aller-retour octets ↔ hex, deux chiffres minuscules par octet", () => {
    const octets = new Uint8Array([0, 1, 0x0f, 0xab, 0xff]);
    expect(octets_vers_hex(octets)).toBe("00010fabff");
    expect(Array.from(hex_vers_octets("00010FabfF"))).toEqual(Array.from(octets));
    expect(hex_vers_octets("").length).toBe(0);
  });

  it.each(["0", "zz", "0g", "12 3"])("refuse le texte %j", (hex) => {
    expect(() => hex_vers_octets(hex)).toThrow("hexadécimal");
  });
});

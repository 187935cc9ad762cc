import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import qrcode from "qrcode-generator";
import { afterAll, describe, expect, test } from "vitest";
import { qr_code_svg, symbole_qr, symbole_qr_octets, type SymboleQr } from "./qr_code";

const LIEN_INVITATION = "http://192.168.1.20:47820/rejoindre-equipe?invite=123456";
const TEXTE_ACCENTUE = "Crèche Solidaire — reçu n°12 à Pointe-Noire, maman Adjoa été payée";

const octets = (n: number): Uint8Array => Uint8Array.from({ length: n }, (_, i) => 0x21 + ((i * 7) % 90));
const utf8 = (texte: string): Uint8Array => new TextEncoder().encode(texte);

// ---- reference symbol from qrcode-generator, and reading format information ----

/** qrcode-generator's symbol for exactly these bytes, at a forced version and level L. */
function symbole_reference(donnees: Uint8Array, version: number): boolean[][] {
  const avant = qrcode.stringToBytes;
  qrcode.stringToBytes = (s: string) => Array.from(s, (c) => c.charCodeAt(0));
  try {
    const qr = qrcode(version as Parameters<typeof qrcode>[0], "L");
    qr.addData(String.fromCharCode(...donnees), "Byte");
    qr.make();
    const n = qr.getModuleCount();
    return Array.from({ length: n }, (_, l) => Array.from({ length: n }, (_, c) => qr.isDark(l, c)));
  } finally {
    qrcode.stringToBytes = avant;
  }
}

/** Positions of the 15 format bits (bit i at index i), first copy then second copy. */
function positions_format(n: number): [number, number][][] {
  const premiere: [number, number][] = [];
  for (let i = 0; i <= 5; i++) premiere.push([i, 8]);
  premiere.push([7, 8], [8, 8], [8, 7]);
  for (let i = 9; i < 15; i++) premiere.push([8, 14 - i]);
  const seconde: [number, number][] = [];
  for (let i = 0; i < 8; i++) seconde.push([8, n - 1 - i]);
  for (let i = 8; i < 15; i++) seconde.push([n - 15 + i, 8]);
  return [premiere, seconde];
}

/** Error-correction level bits and mask of one copy of the format information. */
function lire_format(modules: boolean[][], copie: 0 | 1): { niveau: number; masque: number; brut: number } {
  let brut = 0;
  positions_format(modules.length)[copie].forEach(([l, c], i) => {
    if (modules[l][c]) brut |= 1 << i;
  });
  const donnees = (brut ^ 0x5412) >> 10;
  return { niveau: donnees >> 3, masque: donnees & 7, brut };
}

const MASQUES: ((l: number, c: number) => boolean)[] = [
  (l, c) => (l + c) % 2 === 0,
  (l) => l % 2 === 0,
  (_, c) => c % 3 === 0,
  (l, c) => (l + c) % 3 === 0,
  (l, c) => (Math.floor(l / 2) + Math.floor(c / 3)) % 2 === 0,
  (l, c) => ((l * c) % 2) + ((l * c) % 3) === 0,
  (l, c) => (((l * c) % 2) + ((l * c) % 3)) % 2 === 0,
  (l, c) => (((l + c) % 2) + ((l * c) % 3)) % 2 === 0,
];

/** Modules that differ once the reference's own mask is swapped for mask 0; format areas apart. */
function differences_avec_reference(symbole: SymboleQr, reference: boolean[][]): string[] {
  const n = symbole.taille;
  const format = new Set(positions_format(n).flat().map(([l, c]) => `${l},${c}`));
  const masqueReference = MASQUES[lire_format(reference, 0).masque];
  const differences: string[] = [];
  for (let l = 0; l < n; l++) {
    for (let c = 0; c < n; c++) {
      if (format.has(`${l},${c}`)) continue;
      let attendu = reference[l][c];
      if (!symbole.reserves[l][c]) attendu = attendu !== masqueReference(l, c) !== MASQUES[0](l, c);
      if (symbole.modules[l][c] !== attendu) differences.push(`${l},${c}`);
    }
  }
  return differences;
}

// ---- the SVG as drawn, and a standard reader ----

const PREFIXE = "data:image/svg+xml;charset=utf-8,";

function svg_de(uri: string): string {
  expect(uri.startsWith(PREFIXE)).toBe(true);
  return decodeURIComponent(uri.slice(PREFIXE.length));
}

/** Dark modules drawn by the SVG's path, in quiet-zone coordinates, checking its exact shape. */
function lire_svg(svg: string): { cote: number; taille: string; carres: [number, number][] } {
  const forme =
    /^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg" viewBox="0 0 (\d+) \1" width="([^"]*)" height="\2"><rect x="0" y="0" width="\1" height="\1" fill="#FFFFFF"\/><path d="((?:M\d+,\d+h1v1h-1z)*)" fill="#111318"\/><\/svg>$/;
  const m = forme.exec(svg);
  if (!m) throw new Error("unexpected SVG shape: " + svg.slice(0, 300));
  const carres = [...m[3].matchAll(/M(\d+),(\d+)h1v1h-1z/g)].map((x) => [Number(x[1]), Number(x[2])] as [number, number]);
  return { cote: Number(m[1]), taille: m[2], carres };
}

const dossierImages = mkdtempSync(path.join(tmpdir(), "moltra-qr-"));
afterAll(() => rmSync(dossierImages, { recursive: true, force: true }));

/** Paints the SVG's squares (4 pixels a module) into a PGM and reads it back with zbarimg. */
function decoder_avec_zbar(uri: string): Buffer {
  const { cote, carres } = lire_svg(svg_de(uri));
  const echelle = 4;
  const largeur = cote * echelle;
  const pixels = Buffer.alloc(largeur * largeur, 255);
  for (const [x, y] of carres) {
    for (let dy = 0; dy < echelle; dy++) pixels.fill(0, (y * echelle + dy) * largeur + x * echelle, (y * echelle + dy) * largeur + (x + 1) * echelle);
  }
  const fichier = path.join(dossierImages, `symbole-${cote}-${carres.length}.pgm`);
  writeFileSync(fichier, Buffer.concat([Buffer.from(`P5\n${largeur} ${largeur}\n255\n`), pixels]));
  return execFileSync("zbarimg", ["--quiet", "--raw", "-Sbinary", fichier], { stdio: ["ignore", "pipe", "ignore"] });
}

// ---- tests ----

describe("choix de la version", () => {
  test.each([
    [0, 1],
    [1, 1],
    [17, 1],
    [18, 2],
    [32, 2],
    [33, 3],
    [53, 3],
    [54, 4],
    [78, 4],
    [79, 5],
    [106, 5],
    [107, 6],
    [134, 6],
    [135, 7],
    [154, 7],
    [155, 8],
    [192, 8],
  ])("%i octets donnent la plus petite version qui les tient (%i)", (n, version) => {
    const s = symbole_qr_octets(octets(n));
    expect(s.version).toBe(version);
    expect(s.taille).toBe(17 + 4 * version);
    expect(s.modules).toHaveLength(s.taille);
  });

  test("les lettres accentuées comptent deux octets", () => {
    expect(symbole_qr("é".repeat(8) + "a").version).toBe(1); // 17 bytes
    expect(symbole_qr("é".repeat(9)).version).toBe(2); // 18 bytes
  });

  test("au-delà de 192 octets, seuls les 192 premiers sont gardés", () => {
    const long = octets(300);
    expect(symbole_qr_octets(long)).toEqual(symbole_qr_octets(long.subarray(0, 192)));
    expect(symbole_qr_octets(octets(193)).version).toBe(8);
  });
});

describe("conformité à un encodeur de référence (qrcode-generator)", () => {
  // qrcode-generator has no way to force mask 0: it picks its own mask by penalty.
  // Its data modules are therefore unmasked with the mask its format bits name and
  // remasked with mask 0; every function pattern must match module for module.
  const cas: [string, Uint8Array][] = [
    ["vide", new Uint8Array()],
    ["un octet", octets(1)],
    ["17 octets", octets(17)],
    ["18 octets", octets(18)],
    ["lien d'invitation", utf8(LIEN_INVITATION)],
    ["texte accentué", utf8(TEXTE_ACCENTUE)],
    ["78 octets", octets(78)],
    ["100 octets", octets(100)],
    ["134 octets (deux blocs)", octets(134)],
    ["154 octets (informations de version)", octets(154)],
    ["192 octets", octets(192)],
    ["octets 0 à 191", Uint8Array.from({ length: 192 }, (_, i) => i)],
  ];
  test.each(cas)("%s", (_, donnees) => {
    const symbole = symbole_qr_octets(donnees);
    const reference = symbole_reference(donnees, symbole.version);
    expect(reference).toHaveLength(symbole.taille);
    expect(differences_avec_reference(symbole, reference)).toEqual([]);
    expect(lire_format(reference, 0)).toEqual(lire_format(reference, 1));
  });

  test("les deux copies des informations de format disent niveau L, masque 0", () => {
    for (const n of [0, 40, 192]) {
      const { modules } = symbole_qr_octets(octets(n));
      for (const copie of [0, 1] as const) {
        expect(lire_format(modules, copie)).toEqual({ niveau: 0b01, masque: 0, brut: 30660 });
      }
    }
  });
});

describe("image SVG", () => {
  test("zone calme de 4 modules, fond blanc et un seul chemin d'un carré par module sombre, ligne par ligne", () => {
    const symbole = symbole_qr(LIEN_INVITATION);
    const { cote, taille, carres } = lire_svg(svg_de(qr_code_svg(LIEN_INVITATION, 200)));
    expect(cote).toBe(symbole.taille + 8);
    expect(taille).toBe("200");
    const attendus: [number, number][] = [];
    symbole.modules.forEach((ligne, l) => ligne.forEach((sombre, c) => sombre && attendus.push([c + 4, l + 4])));
    expect(carres).toEqual(attendus);
    expect(carres[0]).toEqual([4, 4]); // the top-left finder's corner
  });

  test("taille de 220 pixels par défaut, toute valeur tournée en texte", () => {
    expect(lire_svg(svg_de(qr_code_svg("a"))).taille).toBe("220");
    expect(qr_code_svg(123456, 200)).toBe(qr_code_svg("123456", 200));
    expect(qr_code_svg(null, 200)).toBe(qr_code_svg("null", 200));
    expect(qr_code_svg(Object.create(null), 200)).toBe(qr_code_svg("", 200));
  });
});

describe("lecture par un lecteur standard (zbarimg)", () => {
  const cas: [string, string | Uint8Array, Uint8Array][] = [
    ["texte vide", "", new Uint8Array()],
    ["1 octet", "A", utf8("A")],
    ["17 octets", "abcdefghijklmnopq", utf8("abcdefghijklmnopq")],
    ["18 octets", "abcdefghijklmnopqr", utf8("abcdefghijklmnopqr")],
    ["100 octets", "x".repeat(50) + "0123456789".repeat(5), utf8("x".repeat(50) + "0123456789".repeat(5))],
    ["192 octets", LIEN_INVITATION.repeat(4).slice(0, 192), utf8(LIEN_INVITATION.repeat(4).slice(0, 192))],
    ["texte accentué", TEXTE_ACCENTUE, utf8(TEXTE_ACCENTUE)],
    ["lien d'invitation", LIEN_INVITATION, utf8(LIEN_INVITATION)],
    ["200 octets coupés à 192", "é".repeat(100), utf8("é".repeat(96))],
  ];
  test.each(cas)("%s", (_, texte, attendu) => {
    const lu = decoder_avec_zbar(qr_code_svg(texte, 200));
    expect(Buffer.from(lu).toString("latin1")).toBe(Buffer.from(attendu).toString("latin1"));
  });
});

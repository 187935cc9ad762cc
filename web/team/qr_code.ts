// QR Code symbols for invitation links, drawn as SVG without any library.
// Fixed choices keep it small: byte mode, level L, versions 1 to 8, mask 0.

interface VersionQr {
  version: number;
  taille: number;
  motsDonnees: number;
  motsCorrectionParBloc: number;
  blocs: number;
  alignements: readonly number[];
}

// Level L figures of the standard; byte capacity is motsDonnees - 2.
const VERSIONS: readonly VersionQr[] = [
  { version: 1, taille: 21, motsDonnees: 19, motsCorrectionParBloc: 7, blocs: 1, alignements: [] },
  { version: 2, taille: 25, motsDonnees: 34, motsCorrectionParBloc: 10, blocs: 1, alignements: [6, 18] },
  { version: 3, taille: 29, motsDonnees: 55, motsCorrectionParBloc: 15, blocs: 1, alignements: [6, 22] },
  { version: 4, taille: 33, motsDonnees: 80, motsCorrectionParBloc: 20, blocs: 1, alignements: [6, 26] },
  { version: 5, taille: 37, motsDonnees: 108, motsCorrectionParBloc: 26, blocs: 1, alignements: [6, 30] },
  { version: 6, taille: 41, motsDonnees: 136, motsCorrectionParBloc: 18, blocs: 2, alignements: [6, 34] },
  { version: 7, taille: 45, motsDonnees: 156, motsCorrectionParBloc: 20, blocs: 2, alignements: [6, 22, 38] },
  { version: 8, taille: 49, motsDonnees: 194, motsCorrectionParBloc: 24, blocs: 2, alignements: [6, 24, 42] },
];

/** Most bytes one symbol holds here (version 8, level L). */
export const CAPACITE_MAX_OCTETS = 192;

// Level L with mask 0, already masked; version words for versions 7 and 8.
const INFO_FORMAT = 30660;
const INFO_VERSION: Readonly<Record<number, number>> = { 7: 31892, 8: 34236 };
const MOTS_BOURRAGE = [236, 17] as const;

// GF(256) on x^8 + x^4 + x^3 + x^2 + 1, generator 2. The exponent table is
// doubled so that a sum of two logarithms indexes it without reduction.
const EXP = new Uint8Array(512);
const LOG = new Uint8Array(256);
{
  let x = 1;
  for (let i = 0; i < 255; i++) {
    EXP[i] = x;
    LOG[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= 285;
  }
  for (let i = 255; i < 512; i++) EXP[i] = EXP[i - 255];
}

function produit_gf(a: number, b: number): number {
  return a === 0 || b === 0 ? 0 : EXP[LOG[a] + LOG[b]];
}

/** Generator polynomial with roots 2^0 .. 2^(n-1), highest degree first, leading 1 omitted. */
function polynome_generateur(n: number): number[] {
  let poly = [1];
  for (let i = 0; i < n; i++) {
    const suivant = new Array<number>(poly.length + 1).fill(0);
    for (let j = 0; j < poly.length; j++) {
      suivant[j] ^= poly[j];
      suivant[j + 1] ^= produit_gf(poly[j], EXP[i]);
    }
    poly = suivant;
  }
  return poly.slice(1);
}

/** Remainder of the block followed by n zeros, divided by the generator. */
function mots_correction(bloc: readonly number[], n: number): number[] {
  const generateur = polynome_generateur(n);
  const reste = new Array<number>(n).fill(0);
  for (const mot of bloc) {
    const facteur = mot ^ (reste.shift() as number);
    reste.push(0);
    for (let i = 0; i < n; i++) reste[i] ^= produit_gf(generateur[i], facteur);
  }
  return reste;
}

function mots_donnees(octets: Uint8Array, v: VersionQr): number[] {
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, 8);
  for (const o of octets) ajouter(o, 8);
  const capaciteBits = v.motsDonnees * 8;
  ajouter(0, Math.min(4, capaciteBits - bits.length));
  while (bits.length % 8 !== 0) bits.push(0);
  const mots: number[] = [];
  for (let i = 0; i < bits.length; i += 8) {
    let mot = 0;
    for (let j = 0; j < 8; j++) mot = (mot << 1) | bits[i + j];
    mots.push(mot);
  }
  for (let i = 0; mots.length < v.motsDonnees; i++) mots.push(MOTS_BOURRAGE[i % 2]);
  return mots;
}

/** Data words interleaved across blocks, then the correction words the same way. */
function sequence_finale(donnees: readonly number[], v: VersionQr): number[] {
  const longueurBloc = donnees.length / v.blocs;
  const blocs: number[][] = [];
  for (let b = 0; b < v.blocs; b++) blocs.push(donnees.slice(b * longueurBloc, (b + 1) * longueurBloc));
  const corrections = blocs.map((bloc) => mots_correction(bloc, v.motsCorrectionParBloc));
  const sequence: number[] = [];
  for (let i = 0; i < longueurBloc; i++) for (const bloc of blocs) sequence.push(bloc[i]);
  for (let i = 0; i < v.motsCorrectionParBloc; i++) for (const ec of corrections) sequence.push(ec[i]);
  return sequence;
}

export interface SymboleQr {
  version: number;
  taille: number;
  /** modules[ligne][colonne]: true for dark. */
  modules: boolean[][];
  /** Modules of function patterns (finders, timing, alignment, format, version). */
  reserves: boolean[][];
}

class Grille {
  readonly modules: boolean[][];
  readonly reserves: boolean[][];

  constructor(readonly taille: number) {
    this.modules = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
    this.reserves = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  }

  fixer(ligne: number, colonne: number, sombre: boolean): void {
    this.modules[ligne][colonne] = sombre;
    this.reserves[ligne][colonne] = true;
  }

  /** 7 by 7 finder centred at (ligne, colonne), with its light separator. */
  reperes(ligne: number, colonne: number): void {
    for (let dl = -4; dl <= 4; dl++) {
      for (let dc = -4; dc <= 4; dc++) {
        const l = ligne + dl;
        const c = colonne + dc;
        if (l < 0 || l >= this.taille || c < 0 || c >= this.taille) continue;
        const distance = Math.max(Math.abs(dl), Math.abs(dc));
        this.fixer(l, c, distance !== 2 && distance !== 4);
      }
    }
  }

  alignement(ligne: number, colonne: number): void {
    for (let dl = -2; dl <= 2; dl++) {
      for (let dc = -2; dc <= 2; dc++) {
        this.fixer(ligne + dl, colonne + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
      }
    }
  }
}

function dessiner_motifs(g: Grille, v: VersionQr): void {
  const n = g.taille;
  g.reperes(3, 3);
  g.reperes(3, n - 4);
  g.reperes(n - 4, 3);
  for (let i = 8; i < n - 8; i++) {
    g.fixer(6, i, i % 2 === 0);
    g.fixer(i, 6, i % 2 === 0);
  }
  const centres = v.alignements;
  const dernier = centres.length - 1;
  for (let a = 0; a < centres.length; a++) {
    for (let b = 0; b < centres.length; b++) {
      const surRepere = (a === 0 && b === 0) || (a === 0 && b === dernier) || (a === dernier && b === 0);
      if (!surRepere) g.alignement(centres[a], centres[b]);
    }
  }
  dessiner_format(g);
  g.fixer(n - 8, 8, true);
  const infoVersion = INFO_VERSION[v.version];
  if (infoVersion !== undefined) {
    for (let i = 0; i < 18; i++) {
      const bit = ((infoVersion >>> i) & 1) === 1;
      const ligne = Math.floor(i / 3);
      const colonne = n - 11 + (i % 3);
      g.fixer(ligne, colonne, bit);
      g.fixer(colonne, ligne, bit);
    }
  }
}

function dessiner_format(g: Grille): void {
  const n = g.taille;
  const bit = (i: number) => ((INFO_FORMAT >>> i) & 1) === 1;
  for (let i = 0; i <= 5; i++) g.fixer(i, 8, bit(i));
  g.fixer(7, 8, bit(6));
  g.fixer(8, 8, bit(7));
  for (let i = 8; i < 15; i++) g.fixer(n - 15 + i, 8, bit(i));
  for (let i = 0; i < 8; i++) g.fixer(8, n - 1 - i, bit(i));
  g.fixer(8, 7, bit(8));
  for (let i = 9; i < 15; i++) g.fixer(8, 14 - i, bit(i));
}

/** Zigzag placement from the bottom-right corner, then mask 0 on every data module. */
function placer_donnees(g: Grille, sequence: readonly number[]): void {
  const n = g.taille;
  const totalBits = sequence.length * 8;
  let i = 0;
  let montee = true;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    for (let k = 0; k < n; k++) {
      const ligne = montee ? n - 1 - k : k;
      for (let j = 0; j < 2; j++) {
        const colonne = droite - j;
        if (g.reserves[ligne][colonne]) continue;
        let sombre = false;
        if (i < totalBits) {
          sombre = ((sequence[i >> 3] >>> (7 - (i & 7))) & 1) === 1;
          i++;
        }
        if ((ligne + colonne) % 2 === 0) sombre = !sombre;
        g.modules[ligne][colonne] = sombre;
      }
    }
    montee = !montee;
  }
}

/** The QR Code symbol of these bytes; past 192 bytes only the first 192 are kept. */
export function symbole_qr_octets(octets: Uint8Array): SymboleQr {
  const gardes = octets.subarray(0, CAPACITE_MAX_OCTETS);
  const v = VERSIONS.find((x) => gardes.length <= x.motsDonnees - 2) ?? VERSIONS[VERSIONS.length - 1];
  const g = new Grille(v.taille);
  dessiner_motifs(g, v);
  placer_donnees(g, sequence_finale(mots_donnees(gardes, v), v));
  return { version: v.version, taille: v.taille, modules: g.modules, reserves: g.reserves };
}

/** Any value as text; one that cannot become text (no usable toString) counts as empty. */
function en_texte(valeur: unknown): string {
  try {
    return String(valeur);
  } catch {
    return "";
  }
}

export function symbole_qr(texte: unknown): SymboleQr {
  return symbole_qr_octets(new TextEncoder().encode(en_texte(texte)));
}

const ZONE_CALME = 4;

/** The symbol of `texte` as an SVG data URI of `taille` pixels square. Never fails. */
export function qr_code_svg(texte: unknown, taille: number = 220): string {
  const symbole = symbole_qr(texte);
  const cote = symbole.taille + 2 * ZONE_CALME;
  let chemin = "";
  for (let ligne = 0; ligne < symbole.taille; ligne++) {
    for (let colonne = 0; colonne < symbole.taille; colonne++) {
      if (symbole.modules[ligne][colonne]) {
        chemin += `M${colonne + ZONE_CALME},${ligne + ZONE_CALME}h1v1h-1z`;
      }
    }
  }
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${cote} ${cote}" width="${taille}" height="${taille}">` +
    `<rect x="0" y="0" width="${cote}" height="${cote}" fill="#FFFFFF"/>` +
    `<path d="${chemin}" fill="#111318"/>` +
    `</svg>`;
  return "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
}

// Standard base64 (with padding) through the browser's own encoder.

// String.fromCharCode.apply has an argument limit; stay well under it.
const TAILLE_TRANCHE = 32768;

export function base64_octets(octets: Uint8Array | ArrayBuffer): string {
  const vue = octets instanceof Uint8Array ? octets : new Uint8Array(octets);
  let binaire = "";
  for (let debut = 0; debut < vue.length; debut += TAILLE_TRANCHE) {
    const tranche = vue.subarray(debut, debut + TAILLE_TRANCHE);
    binaire += String.fromCharCode.apply(null, tranche as unknown as number[]);
  }
  return btoa(binaire);
}

export function base64_texte_utf8(texte: string): string {
  return base64_octets(new TextEncoder().encode(texte));
}

/** Decodes standard base64; throws the decoder's error on invalid text. */
export function octets_base64(texte: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(texte);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

// Shrinks an element's font, then its letter spacing, until its text fits its box.

export interface OptionsAjustement {
  minPx?: number;
  maxPx?: number;
  minLetterSpacingEm?: number;
}

function arrondi(valeur: number, decimales: number): number {
  const facteur = 10 ** decimales;
  return Math.round(valeur * facteur) / facteur;
}

export function ajuster_taille_texte(element: HTMLElement | null | undefined, options: OptionsAjustement = {}): void {
  if (!element) return;
  const minPx = options.minPx ?? 10;
  const maxPx = options.maxPx ?? 17;
  const minEspacement = options.minLetterSpacingEm ?? -0.04;

  let taille = maxPx;
  let espacement = 0;
  element.style.fontSize = `${taille}px`;
  element.style.letterSpacing = "";
  const largeur = element.clientWidth;
  if (largeur === 0 || largeur < 40) return;

  const seuil = Math.max(minPx, 11.2);
  for (let pas = 0; pas < 60; pas += 1) {
    if (element.scrollWidth - element.clientWidth <= 0.5) return;
    if (taille > seuil) {
      taille = Math.max(seuil, arrondi(taille - 0.4, 2));
      element.style.fontSize = `${taille}px`;
    } else if (espacement > minEspacement) {
      espacement = Math.max(minEspacement, arrondi(espacement - 0.005, 3));
      element.style.letterSpacing = `${espacement}em`;
    } else if (taille > minPx) {
      taille = Math.max(minPx, arrondi(taille - 0.3, 2));
      element.style.fontSize = `${taille}px`;
    } else {
      return;
    }
  }
}

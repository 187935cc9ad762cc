// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { ajuster_taille_texte } from "./ajuster_taille_texte";

/** An element whose text is `largeurTexteA17px` wide at 17 px and shrinks with font size and spacing. */
function element_mesure(largeurBoite: number, largeurTexteA17px: number, lettres = 20): HTMLElement {
  const element = document.createElement("div");
  Object.defineProperty(element, "clientWidth", { get: () => largeurBoite });
  Object.defineProperty(element, "scrollWidth", {
    get: () => {
      const taille = parseFloat(element.style.fontSize) || 17;
      const espacement = parseFloat(element.style.letterSpacing) || 0;
      const largeur = (largeurTexteA17px * taille) / 17 + lettres * espacement * taille;
      return Math.max(largeurBoite, largeur);
    },
  });
  return element;
}

describe("ajustement du texte à sa boîte", () => {
  it("laisse à la taille maximale un texte qui tient déjà", () => {
    const element = element_mesure(200, 150);
    element.style.letterSpacing = "0.1em";
    ajuster_taille_texte(element);
    expect(element.style.fontSize).toBe("17px");
    expect(element.style.letterSpacing).toBe("");
  });

  it("laisse à la taille maximale un élément de moins de 40 pixels", () => {
    const element = element_mesure(39, 500);
    ajuster_taille_texte(element, { maxPx: 20 });
    expect(element.style.fontSize).toBe("20px");
  });

  it("réduit la police par pas de 0,4 pixel jusqu'à ce que le texte tienne", () => {
    const element = element_mesure(100, 110);
    ajuster_taille_texte(element);
    // 17 * 100 / 110 = 15.45: the first step below is 15.4.
    expect(element.style.fontSize).toBe("15.4px");
    expect(element.style.letterSpacing).toBe("");
  });

  it("resserre les lettres puis descend jusqu'au minimum quand rien ne suffit", () => {
    const element = element_mesure(100, 1000);
    ajuster_taille_texte(element, { minPx: 10, maxPx: 17, minLetterSpacingEm: -0.04 });
    expect(element.style.fontSize).toBe("10px");
    expect(element.style.letterSpacing).toBe("-0.04em");
  });

  it("respecte les bornes de l'écran de déverrouillage", () => {
    const element = element_mesure(100, 1000);
    ajuster_taille_texte(element, { minPx: 13.5, maxPx: 20 });
    expect(element.style.fontSize).toBe("13.5px");
    expect(element.style.letterSpacing).toBe("-0.04em");
  });

  it("ne fait rien sans élément", () => {
    expect(() => ajuster_taille_texte(null)).not.toThrow();
  });
});

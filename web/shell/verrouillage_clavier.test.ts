// @vitest-environment jsdom
import { describe, expect, test } from "vitest";
import { clavier_ouvert, est_saisie_texte } from "./clavier_ecran";
import { delai_inactivite, inactivite_depassee } from "./verrouillage_inactivite";

const MIN = 60_000;

describe("idle and background lock delays", () => {
  test("a principal locks after 15 minutes, a secondary after 5", () => {
    expect(delai_inactivite(false)).toBe(15 * MIN);
    expect(delai_inactivite(true)).toBe(5 * MIN);
  });

  const cas: [string, number | null, number, boolean][] = [
    ["hidden for 15 minutes locks as soon as the page shows again", 0, 15 * MIN, true],
    ["hidden for 14 minutes does not lock", 0, 14 * MIN, false],
    ["hidden for 14 min 59.999 s does not lock", 0, 15 * MIN - 1, false],
    ["a page never hidden does not lock when it shows", null, 60 * MIN, false],
  ];
  test.each(cas)("%s", (_n, depuis, maintenant, attendu) => {
    expect(inactivite_depassee(depuis, maintenant)).toBe(attendu);
  });

  test("a secondary hidden for 5 minutes ends its session", () => {
    expect(inactivite_depassee(1000, 1000 + 5 * MIN, delai_inactivite(true))).toBe(true);
    expect(inactivite_depassee(1000, 1000 + 4 * MIN, delai_inactivite(true))).toBe(false);
  });
});

function element(html: string): Element {
  const div = document.createElement("div");
  div.innerHTML = html;
  return div.firstElementChild as Element;
}

describe("on-screen keyboard on phones", () => {
  const cas: [string, Partial<Parameters<typeof clavier_ouvert>[0]>, boolean][] = [
    ["a focused text input on a phone", { elementActif: element('<input type="text">') }, true],
    ["a focused PIN input on a phone", { elementActif: element('<input type="password">') }, true],
    ["a focused text area on a phone", { elementActif: element("<textarea></textarea>") }, true],
    ["a focused select on a phone", { elementActif: element("<select></select>") }, true],
    ["a focused checkbox is no text entry", { elementActif: element('<input type="checkbox">') }, false],
    ["a focused range is no text entry", { elementActif: element('<input type="range">') }, false],
    ["a focused file input is no text entry", { elementActif: element('<input type="file">') }, false],
    ["a focused button is no text entry", { elementActif: element("<button></button>") }, false],
    ["a visual viewport below 78 % of the window", { hauteurVisuelle: 500 }, true],
    ["a visual viewport at 78 % of the window", { hauteurVisuelle: 624 }, false],
    ["a text input on a 640 px wide window", { largeur: 640, elementActif: element("<input>") }, false],
    ["a shrunk viewport on a 640 px wide window", { largeur: 640, hauteurVisuelle: 300 }, false],
  ];
  test.each(cas)("%s", (_n, mesures, attendu) => {
    expect(
      clavier_ouvert({ largeur: 390, hauteurInterne: 800, hauteurVisuelle: 800, elementActif: null, ...mesures }),
    ).toBe(attendu);
  });

  test("no element is no text entry", () => {
    expect(est_saisie_texte(null)).toBe(false);
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { appliquer_affichage_formulaire, affichage_formulaire_defaut, lire_affichage_formulaire } from "./affichage_formulaire";
import { appliquer_affichage_telephone, est_affichage_telephone } from "./affichage_telephone";
import { appliquer_theme, lire_theme } from "./theme";

function ecran(largeur: number, hauteur: number, tactile = false) {
  Object.defineProperty(window, "innerWidth", { configurable: true, value: largeur });
  Object.defineProperty(window, "innerHeight", { configurable: true, value: hauteur });
  window.matchMedia = vi.fn((requete: string) => ({ matches: tactile && requete === "(pointer: coarse)" }) as MediaQueryList);
}

const BUREAU = "moltra-form-affichage";
const TELEPHONE = "moltra-form-affichage-android";

beforeEach(() => {
  localStorage.clear();
  ecran(1200, 800);
  document.documentElement.className = "";
  document.documentElement.removeAttribute("style");
});
afterEach(() => vi.restoreAllMocks());

describe("the phone layout", () => {
  it.each([
    [639, 900, false, true],
    [640, 900, false, false],
    [360, 640, true, true],
    [915, 412, true, true],
    [915, 412, false, false],
    [921, 412, true, false],
    [915, 501, true, false],
    [1280, 800, true, false],
  ])("%i x %i (coarse pointer: %s) is phone: %s", (largeur, hauteur, tactile, telephone) => {
    ecran(largeur, hauteur, tactile);
    expect(est_affichage_telephone()).toBe(telephone);
    expect(appliquer_affichage_telephone()).toBe(telephone);
    expect(document.documentElement.classList.contains("moltra-apk-phone")).toBe(telephone);
  });

  it("falls back to the document's width when the window has none", () => {
    ecran(0, 0);
    vi.spyOn(document.documentElement, "clientWidth", "get").mockReturnValue(500);
    expect(est_affichage_telephone()).toBe(true);
  });
});

describe("themes", () => {
  it.each([
    ["nothing stored", {}, "u1", "clair"],
    ["the device's theme", { "moltra-theme": "sombre" }, undefined, "sombre"],
    ["the device's theme over the account's", { "moltra-theme": "sombre", "moltra-theme-u1": "clair" }, "u1", "sombre"],
    ["the account's theme when the device has none", { "moltra-theme-u1": "sombre" }, "u1", "sombre"],
    ["the account's theme over a bad device value", { "moltra-theme": "bleu", "moltra-theme-u1": "sombre" }, "u1", "sombre"],
    ["another account's theme is not read", { "moltra-theme-u2": "sombre" }, "u1", "clair"],
  ])("reads %s", (_nom, stocke, compte, attendu) => {
    for (const [k, v] of Object.entries(stocke)) localStorage.setItem(k, v);
    expect(lire_theme(compte)).toBe(attendu);
  });

  it("reads the light theme when storage fails", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("indisponible");
    });
    expect(lire_theme("u1")).toBe("clair");
  });

  it("applies a theme to the page and stores it for the device and the account", () => {
    appliquer_theme("sombre", "u1");
    expect(document.documentElement.getAttribute("data-theme")).toBe("sombre");
    expect(localStorage.getItem("moltra-theme")).toBe("sombre");
    expect(localStorage.getItem("moltra-theme-u1")).toBe("sombre");
  });

  it("still applies a theme when storage is full", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("QuotaExceededError");
    });
    expect(() => appliquer_theme("sombre")).not.toThrow();
    expect(document.documentElement.getAttribute("data-theme")).toBe("sombre");
  });
});

describe("form display", () => {
  it("defaults by layout", () => {
    expect(affichage_formulaire_defaut()).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
    ecran(400, 800);
    expect(affichage_formulaire_defaut()).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
  });

  it.each([
    ["a height too large and a zero gap", { hauteurChampPx: 70, espacementLibellePx: 0 }, { h: 56, g: 8 }],
    ["values below the range", { hauteurChampPx: 10, espacementLibellePx: 1 }, { h: 40, g: 2 }],
    ["text in place of numbers", { hauteurChampPx: "grand", espacementLibellePx: null }, { h: 44, g: 8 }],
    ["values in range", { hauteurChampPx: 50, espacementLibellePx: 12 }, { h: 50, g: 12 }],
  ])("reads %s on the desktop", (_nom, stocke, { h, g }) => {
    localStorage.setItem(BUREAU, JSON.stringify(stocke));
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: h, espacementLibellePx: g });
  });

  it.each([
    ["text that is not JSON", "{pas du json"],
    ["JSON that is not an object", "42"],
  ])("reads the default from %s", (_nom, brut) => {
    localStorage.setItem(BUREAU, brut);
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it("reads the account's values before the device's", () => {
    localStorage.setItem(BUREAU, JSON.stringify({ hauteurChampPx: 48, espacementLibellePx: 4 }));
    localStorage.setItem(`${BUREAU}-u1`, JSON.stringify({ hauteurChampPx: 52, espacementLibellePx: 10 }));
    expect(lire_affichage_formulaire("u1")).toEqual({ hauteurChampPx: 52, espacementLibellePx: 10 });
    expect(lire_affichage_formulaire("u2")).toEqual({ hauteurChampPx: 48, espacementLibellePx: 4 });
  });

  it("on a phone, turns desktop defaults not chosen by the user into the phone's, and rewrites them", () => {
    ecran(390, 844);
    localStorage.setItem(`${TELEPHONE}-u1`, JSON.stringify({ hauteurChampPx: 44, espacementLibellePx: 8 }));
    expect(lire_affichage_formulaire("u1")).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    const attendu = { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };
    expect(JSON.parse(localStorage.getItem(TELEPHONE)!)).toEqual(attendu);
    expect(JSON.parse(localStorage.getItem(`${TELEPHONE}-u1`)!)).toEqual(attendu);
  });

  it("on a phone, keeps 44 and 8 when the user chose them", () => {
    ecran(390, 844);
    localStorage.setItem(
      TELEPHONE,
      JSON.stringify({ hauteurChampPx: 44, espacementLibellePx: 8, personnaliseParUtilisateur: true, versionSchema: 2 }),
    );
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it("keeps each layout's values apart", () => {
    localStorage.setItem(BUREAU, JSON.stringify({ hauteurChampPx: 52, espacementLibellePx: 12 }));
    ecran(390, 844);
    expect(lire_affichage_formulaire()).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
  });

  it("applies clamped values as CSS variables and stores them for the device and the account", () => {
    expect(appliquer_affichage_formulaire({ hauteurChampPx: 60, espacementLibellePx: 1 }, "u1", true)).toEqual({
      hauteurChampPx: 56,
      espacementLibellePx: 2,
    });
    const style = document.documentElement.style;
    expect(style.getPropertyValue("--moltra-field-height")).toBe("56px");
    expect(style.getPropertyValue("--moltra-label-gap")).toBe("2px");
    const attendu = { hauteurChampPx: 56, espacementLibellePx: 2, personnaliseParUtilisateur: true, versionSchema: 2 };
    expect(JSON.parse(localStorage.getItem(BUREAU)!)).toEqual(attendu);
    expect(JSON.parse(localStorage.getItem(`${BUREAU}-u1`)!)).toEqual(attendu);
  });

  it.each([
    ["the account's stored flag", { [`${BUREAU}-u1`]: true, [BUREAU]: false }, true],
    ["the device's stored flag", { [BUREAU]: true }, true],
    ["no stored flag", {}, false],
  ])("keeps %s when no flag is given", (_nom, drapeaux, attendu) => {
    for (const [cle, drapeau] of Object.entries(drapeaux)) {
      localStorage.setItem(cle, JSON.stringify({ hauteurChampPx: 48, espacementLibellePx: 6, personnaliseParUtilisateur: drapeau }));
    }
    appliquer_affichage_formulaire({ hauteurChampPx: 46, espacementLibellePx: 6 }, "u1");
    expect(JSON.parse(localStorage.getItem(`${BUREAU}-u1`)!).personnaliseParUtilisateur).toBe(attendu);
  });

  it("stores under the phone key in the phone layout", () => {
    ecran(390, 844);
    appliquer_affichage_formulaire({ hauteurChampPx: 42, espacementLibellePx: 4 }, undefined, true);
    expect(localStorage.getItem(BUREAU)).toBeNull();
    expect(JSON.parse(localStorage.getItem(TELEPHONE)!)).toMatchObject({ hauteurChampPx: 42, espacementLibellePx: 4 });
  });
});

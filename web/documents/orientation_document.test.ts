// @vitest-environment jsdom
import { beforeEach, expect, test, vi } from "vitest";
import { gabarit_page_a4 } from "./gabarit_page_a4";
import {
  CLE_ORIENTATIONS,
  libelle_orientation,
  lire_orientations,
  memoriser_orientation,
  orientation_memorisee,
  reinitialiser_orientations,
} from "./orientation_document";

beforeEach(() => localStorage.clear());

const DEFAUTS = { fiche: "portrait", liste: "landscape", vierge: "landscape", contrat: "portrait", derniere: "portrait" };

test("without stored choices each kind has its default orientation", () => {
  expect(lire_orientations()).toEqual(DEFAUTS);
  expect(libelle_orientation("landscape")).toBe("Paysage (A4 horizontal)");
  expect(libelle_orientation("portrait")).toBe("Portrait (A4 vertical)");
});

test("storing an orientation for one kind also sets the last choice", () => {
  expect(memoriser_orientation("fiche", "landscape")).toEqual({ ...DEFAUTS, fiche: "landscape", derniere: "landscape" });
  expect(orientation_memorisee("fiche")).toBe("landscape");
  expect(orientation_memorisee("derniere")).toBe("landscape");
  expect(orientation_memorisee("liste")).toBe("landscape");
});

test.each([
  ["a value that is no orientation", JSON.stringify({ fiche: "paysage", liste: "portrait", derniere: 3 }), { ...DEFAUTS, liste: "portrait" }],
  ["unreadable JSON", "{oups", DEFAUTS],
  ["a JSON array", "[]", DEFAUTS],
])("%s reads as the kind's default", (_nom, brut, attendu) => {
  localStorage.setItem(CLE_ORIENTATIONS, brut);
  expect(lire_orientations()).toEqual(attendu);
});

test("reset removes the stored choices", () => {
  memoriser_orientation("vierge", "portrait");
  expect(reinitialiser_orientations()).toEqual(DEFAUTS);
  expect(localStorage.getItem(CLE_ORIENTATIONS)).toBeNull();
});

test("page metrics of both orientations", () => {
  expect(gabarit_page_a4("landscape")).toEqual({
    orientation: "landscape",
    largeurPt: 841.89,
    hauteurPt: 595.28,
    largeurUtilePt: 786,
    margePt: 28,
    margeCssMm: 10,
    maxColonnes: 9,
    maxChampsVierge: 8,
    taillePolicePt: 8.5,
  });
  expect(gabarit_page_a4("portrait")).toEqual({
    orientation: "portrait",
    largeurPt: 595.28,
    hauteurPt: 841.89,
    largeurUtilePt: 539,
    margePt: 28,
    margeCssMm: 12,
    maxColonnes: 6,
    maxChampsVierge: 5,
    taillePolicePt: 9,
  });
  // The usable width is the page width less both margins, rounded.
  for (const o of ["portrait", "landscape"] as const) {
    const g = gabarit_page_a4(o);
    expect(g.largeurUtilePt).toBe(Math.round(g.largeurPt - 2 * g.margePt));
  }
});

test("blocked storage gives the defaults and a choice still applies without an error", () => {
  const lecture = vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
    throw new Error("SecurityError");
  });
  const ecriture = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
    throw new Error("QuotaExceededError");
  });
  try {
    expect(lire_orientations()).toEqual(DEFAUTS);
    expect(memoriser_orientation("liste", "portrait")).toEqual({ ...DEFAUTS, liste: "portrait" });
  } finally {
    lecture.mockRestore();
    ecriture.mockRestore();
  }
});

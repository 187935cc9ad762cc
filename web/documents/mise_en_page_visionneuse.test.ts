import { describe, expect, test } from "vitest";
import { decouper_pages, taille_feuille, zoom_ajuste, zoom_pas } from "./mise_en_page_visionneuse";

describe("viewer paging", () => {
  test.each([
    ["portrait", 30, false, [[0, 18], [18, 30]]],
    ["landscape", 30, false, [[0, 12], [12, 24], [24, 30]]],
    ["portrait", 18, false, [[0, 18]]],
    ["landscape", 13, false, [[0, 12], [12, 13]]],
    ["portrait", 0, false, [[0, 0]]],
    ["portrait", 30, true, [[0, 30]]],
  ] as const)("%s, %i rows, single page %s", (orientation, lignes, unique, attendu) => {
    expect(decouper_pages(lignes, orientation, unique)).toEqual(attendu);
  });
});

describe("viewer zoom", () => {
  test("sheet sizes at 96 px per inch", () => {
    expect(taille_feuille("portrait")).toEqual({ largeur: 794, hauteur: 1123 });
    expect(taille_feuille("landscape")).toEqual({ largeur: 1123, hauteur: 794 });
  });

  test.each([
    ["width fits a narrow stage", "width", { largeur: 500, hauteur: 900 }, 1123, 0.6045],
    ["width never enlarges", "width", { largeur: 3000, hauteur: 900 }, 1123, 1],
    ["page fits the height", "page", { largeur: 1200, hauteur: 600 }, 1123, 0.5165],
    ["page never enlarges", "page", { largeur: 3000, hauteur: 3000 }, 1123, 1],
    ["a tiny stage counts as 240 px", "width", { largeur: 100, hauteur: 100 }, 1123, 0.3023],
    ["manual keeps the zoom", "manual", { largeur: 500, hauteur: 500 }, 1123, null],
  ] as const)("%s", (_nom, mode, scene, hauteur, attendu) => {
    expect(zoom_ajuste(mode, scene, 794, hauteur)).toBe(attendu);
  });

  test("steps of 12 % stop at 20 % and 200 %", () => {
    let z = 1;
    for (let i = 0; i < 20; i++) z = zoom_pas(z, 1);
    expect(z).toBe(2);
    for (let i = 0; i < 30; i++) z = zoom_pas(z, -1);
    expect(z).toBe(0.2);
    expect(zoom_pas(1, 1)).toBe(1.12);
    expect(zoom_pas(0.3, -1)).toBe(0.2);
  });
});

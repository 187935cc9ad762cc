import { describe, expect, it } from "vitest";
import { formater_nombre_affichage, lire_nombre_saisi, nombre_lu } from "./nombres";

const NBSP = "\u00a0";
const NNBSP = "\u202f";

describe("nombres des champs de saisie", () => {
  it.each([
    [1234.9, "entier", false, `1${NNBSP}234`],
    [-1234.9, "entier", false, `-1${NNBSP}234`],
    [1234567, "montant", false, `1${NNBSP}234${NNBSP}567`],
    [1234.56789, "decimal", false, `1${NNBSP}234,5679`],
    [-10.5, "decimal", false, "-10,5"],
    [3, "decimal", false, "3"],
    ["2500", "montant", false, `2${NNBSP}500`],
    [1234.9, "entier", true, "1234.9"],
    ["12 5", "entier", true, "12 5"],
    ["", "entier", false, ""],
    [undefined, "montant", false, ""],
    [null, "montant", false, ""],
    ["abc", "entier", false, "abc"],
  ])("%j (%s, en édition %s) s'affiche %j", (valeur, type, enEdition, attendu) => {
    expect(formater_nombre_affichage(valeur, type, enEdition)).toBe(attendu);
  });

  it.each([
    ["-", false, ""],
    [".", true, ""],
    ["-.", true, ""],
    ["", true, ""],
    ["abc", true, ""],
    ["1 250,75", true, 1250.75],
    [`1${NBSP}250,75`, false, 125075],
    [`1${NNBSP}250`, false, 1250],
    ["12,5", false, 125],
    ["-42", false, -42],
    ["1-2", false, ""],
    ["1,2,3", true, 1.23],
    ["1.2.3", true, ""],
  ])("lire %j (décimales %s) donne %j", (texte, decimal, attendu) => {
    expect(lire_nombre_saisi(texte, decimal)).toBe(attendu);
  });
});

describe("lecture d'une valeur stockée", () => {
  it.each([
    [12500, 12500],
    ["12 500", 12500],
    [`1${NNBSP}234,5`, 1234.5],
    ["-3.", -3],
    [".5", 0.5],
    ["1e3", 1000],
    ["", null],
    ["12a", null],
    ["0x10", null],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    [true, null],
  ])("%j se lit %j", (valeur, attendu) => {
    expect(nombre_lu(valeur)).toBe(attendu);
  });

  it("une très longue suite de chiffres invalide est refusée sans bloquer l'écran", () => {
    const debut = performance.now();
    expect(nombre_lu(`${"7".repeat(40000)}x`)).toBeNull();
    expect(performance.now() - debut).toBeLessThan(1000);
  });
});

import { describe, expect, it } from "vitest";
import { formater_montant } from "./montants";

const NBSP = "\u00a0";

describe("texte monétaire", () => {
  it.each([
    [12500, "FCFA", `12${NBSP}500 FCFA`],
    [0, undefined, "0 FCFA"],
    ["", undefined, "0 FCFA"],
    [undefined, "FCFA", "0 FCFA"],
    ["abc", "FCFA", "0 FCFA"],
    [Number.NaN, "FCFA", "0 FCFA"],
    [Number.POSITIVE_INFINITY, "FCFA", "0 FCFA"],
    [-1234.5, "FCFA", `-1${NBSP}234 FCFA`],
    [-1234.6, "FCFA", `-1${NBSP}235 FCFA`],
    [1234.5, "FCFA", `1${NBSP}235 FCFA`],
    [-0.4, "FCFA", "0 FCFA"],
    [0.49999999999999994, "FCFA", "0 FCFA"],
    [999, "FCFA", "999 FCFA"],
    [1000000, "CDF", `1${NBSP}000${NBSP}000 CDF`],
    ["25 000", "FCFA", `25${NBSP}000 FCFA`],
    [1e21, "FCFA", `1${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000 FCFA`],
  ])("%j en %s donne %j", (valeur, devise, attendu) => {
    expect(formater_montant(valeur, devise)).toBe(attendu);
  });
});

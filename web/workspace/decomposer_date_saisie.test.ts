import { expect, test } from "vitest";
import { decomposer_date_saisie } from "./decomposer_date_saisie";

const AUJOURDHUI = new Date(2026, 11, 13);

test.each([
  ["05/03/2026", { annee: 2026, mois: 2, jour: 5 }],
  [" 29/02/2024 ", { annee: 2024, mois: 1, jour: 29 }],
  ["31/12/1999", { annee: 1999, mois: 11, jour: 31 }],
  ["31/02/2026", { annee: 2026, mois: 11, jour: 13 }],
  ["05/03", { annee: 2026, mois: 11, jour: 13 }],
  ["", { annee: 2026, mois: 11, jour: 13 }],
])("%j gives %j", (texte, attendu) => {
  expect(decomposer_date_saisie(texte, AUJOURDHUI)).toEqual(attendu);
});

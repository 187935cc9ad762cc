import { describe, expect, it } from "vitest";
import { montant_en_lettres } from "./montant_en_lettres";

describe("montant en lettres", () => {
  it.each([
    [0, "Zéro franc CFA"],
    [1, "Un franc CFA"],
    [2, "Deux francs CFA"],
    [16, "Seize francs CFA"],
    [17, "Dix-sept francs CFA"],
    [21, "Vingt et un francs CFA"],
    [22, "Vingt-deux francs CFA"],
    [30, "Trente francs CFA"],
    [61, "Soixante et un francs CFA"],
    [70, "Soixante-dix francs CFA"],
    [71, "Soixante et onze francs CFA"],
    [72, "Soixante-douze francs CFA"],
    [79, "Soixante-dix-neuf francs CFA"],
    [80, "Quatre-vingts francs CFA"],
    [81, "Quatre-vingt-un francs CFA"],
    [90, "Quatre-vingt-dix francs CFA"],
    [91, "Quatre-vingt-onze francs CFA"],
    [99, "Quatre-vingt-dix-neuf francs CFA"],
    [100, "Cent francs CFA"],
    [101, "Cent un francs CFA"],
    [180, "Cent quatre-vingts francs CFA"],
    [200, "Deux cents francs CFA"],
    [201, "Deux cent un francs CFA"],
    [280, "Deux cent quatre-vingts francs CFA"],
    [1000, "Mille francs CFA"],
    [1001, "Mille un francs CFA"],
    [1234, "Mille deux cent trente-quatre francs CFA"],
    [2000, "Deux mille francs CFA"],
    [71000, "Soixante et onze mille francs CFA"],
    [80000, "Quatre-vingt mille francs CFA"],
    [100000, "Cent mille francs CFA"],
    [200000, "Deux cent mille francs CFA"],
    [1000000, "Un million francs CFA"],
    [2000000, "Deux millions francs CFA"],
    [100000000, "Cent millions francs CFA"],
    [300000000, "Trois cents millions francs CFA"],
    [80000000, "Quatre-vingts millions francs CFA"],
    [1000000000, "Un milliard francs CFA"],
    [1200000000, "Un milliard deux cents millions francs CFA"],
    [2000000001, "Deux milliards un francs CFA"],
    [
      999999999999,
      "Neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf francs CFA",
    ],
    [1000000000000, "Mille milliards francs CFA"],
    [-5, "Moins cinq francs CFA"],
    [-1, "Moins un franc CFA"],
    [1.5, "Deux francs CFA"],
    [1.4, "Un franc CFA"],
    ["abc", "Zéro franc CFA"],
  ])("%j s'écrit %j", (valeur, attendu) => {
    expect(montant_en_lettres(valeur, "FCFA")).toBe(attendu);
  });

  it.each([
    ["CDF", 2, "Deux francs congolais"],
    ["cdf", 1, "Un franc congolais"],
    ["EUR", 3, "Trois euros"],
    ["€", 1, "Un euro"],
    ["USD", 5, "Cinq dollars américains"],
    ["$", 1, "Un dollar américain"],
    ["XOF", 10, "Dix francs CFA"],
    [undefined, 10, "Dix francs CFA"],
  ])("devise %j : %i s'écrit %j", (devise, valeur, attendu) => {
    expect(montant_en_lettres(valeur, devise)).toBe(attendu);
  });
});

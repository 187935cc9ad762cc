import { describe, expect, it } from "vitest";
import { module5 } from "../data/modules";
import { calculer_champs } from "../data/modules/valeurs_fiche";
import type { ValeursFiche } from "../data/modules/types";
import { cartes_indicateurs, ligne_compte } from "./indicateurs_module";

const exemples: ValeursFiche[] = module5.exemples.map((e, i) => ({
  ...calculer_champs(module5, { ...e }),
  id: `ex-module5-${i + 1}`,
  est_exemple: true,
}));

describe("chiffres clés", () => {
  it("les exemples du module 5 donnent 46 000 FCFA, 5 000 FCFA, 2 et 3 (espace insécable)", () => {
    expect(cartes_indicateurs(module5, exemples, "FCFA").map((c) => c.valeur)).toEqual([
      "46\u00a0000 FCFA",
      "5\u00a0000 FCFA",
      "2",
      "3",
    ]);
  });

  it("une vraie fiche parmi les exemples est seule comptée", () => {
    const reelle = { ...exemples[2], id: "vraie", est_exemple: false };
    expect(cartes_indicateurs(module5, [...exemples, reelle], "FCFA").map((c) => c.valeur)).toEqual([
      "15\u00a0000 FCFA",
      "5\u00a0000 FCFA",
      "0",
      "1",
    ]);
  });

  it("suivent la liste montrée (recherche, filtre)", () => {
    expect(cartes_indicateurs(module5, exemples.slice(0, 1), "CDF").map((c) => c.valeur)).toEqual([
      "6\u00a0000 CDF",
      "0 CDF",
      "1",
      "1",
    ]);
  });
});

describe("ligne de compte", () => {
  it.each([
    [[], true, "0 élément"],
    [[{ est_exemple: false }], true, "1 élément"],
    [[{ est_exemple: false }, { est_exemple: true }], true, "2 éléments"],
    [[{ est_exemple: true }, { est_exemple: true }], true, "2 éléments (exemples)"],
    [[{ est_exemple: true }], false, "1 élément (exemples) · Lecture seule"],
  ] as const)("%j, écriture %s → %s", (fiches, peutEcrire, attendu) => {
    expect(ligne_compte(fiches as unknown as ValeursFiche[], peutEcrire)).toBe(attendu);
  });
});

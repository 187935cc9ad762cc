import { describe, expect, test } from "vitest";
import { modules_metier } from "../data/modules/modules_metier";
import { compter_fiches_tables } from "./compteurs_fiches";

describe("record counts from received tables", () => {
  test("training records are left out, samples counted, a missing table counts 0", () => {
    const [m1, m2] = modules_metier;
    const compteurs = compter_fiches_tables({
      [m1.table]: [{ est_formation: false }, { est_formation: true }, { est_exemple: true }, {}],
      [m2.table]: undefined,
    });
    expect(compteurs[m1.id]).toBe(3);
    expect(compteurs[m2.id]).toBe(0);
    expect(Object.keys(compteurs)).toEqual(modules_metier.map((m) => m.id));
  });
});

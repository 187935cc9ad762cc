import { describe, expect, it } from "vitest";
import { module1 } from "../data/modules";
import type { Module } from "../data/modules/types";
import { largeurs_items_fiche } from "./disposition_fiche";

const m = (cles: string[]): Module => ({
  ...module1,
  champs: cles.map((cle) => ({ cle, libelle: cle, type: cle.startsWith("obs") ? "textarea" : "texte" })),
});

describe("disposition de la fiche", () => {
  it.each([
    [["a", "b", "c", "obs"], ["half", "half", "full", "full"]],
    [["a", "b"], ["half", "half"]],
    [["a"], ["full"]],
    [["a", "obs", "b", "c"], ["full", "full", "half", "half"]],
    [["a", "long", "b"], ["full", "full", "full"]],
  ])("%j → %j", (cles, attendu) => {
    const fiche = { a: "court", b: "court", c: "court", obs: "x", long: "un texte nettement plus long que vingt-six" };
    expect(largeurs_items_fiche(m(cles), fiche, "FCFA")).toEqual(attendu);
  });
});

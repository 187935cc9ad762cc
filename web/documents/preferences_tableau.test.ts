// @vitest-environment jsdom
import { beforeEach, describe, expect, test } from "vitest";
import {
  CLE_PREFERENCES_TABLEAUX,
  aligner_cellule,
  aligner_colonne,
  alignement_effectif,
  alignement_par_defaut,
  changer_densite,
  lire_preferences_tableaux,
  marges_densite,
  marges_densite_pdf,
  memoriser_preferences_tableau,
  nombre_reglages_alignement,
  normaliser_preferences_tableau,
  preferences_tableau_defaut,
  preferences_tableau_module,
  reinitialiser_preferences_tableau,
} from "./preferences_tableau";

beforeEach(() => localStorage.clear());

describe("default alignment of a column from its key and type", () => {
  test.each([
    ["montant_total", "calcule", "right"],
    ["reste_a_payer", "calcule", "right"],
    ["libelle_calcule", "calcule", "left"],
    ["nb_enfants", "entier", "right"],
    ["poids", "decimal", "right"],
    ["tarif_convenu", "montant", "right"],
    ["salaire_du_mois", "texte", "right"],
    ["num_recu", "texte", "center"],
    ["reference_achat", "texte", "center"],
    ["id", "texte", "center"],
    ["id_enfant", "texte", "center"],
    ["idee_jeu", "texte", "left"],
    ["date_jour", "texte", "center"],
    ["arrivee", "date", "center"],
    ["situation", "statut", "center"],
    ["etat_sante", "texte", "center"],
    ["nom_enfant", "texte", "left"],
    ["Montant_Verse", undefined, "right"],
  ])("%s (%s) is %s", (cle, type, attendu) => {
    expect(alignement_par_defaut(cle, type)).toBe(attendu);
  });
});

describe("normalising stored table preferences", () => {
  test.each([
    ["not an object", "texte", preferences_tableau_defaut()],
    ["an array", [1, 2], preferences_tableau_defaut()],
    ["an unknown density", { densiteGlobale: "large" }, preferences_tableau_defaut()],
    [
      "an invalid word in an override",
      { densiteGlobale: "compact", colonnes: { a: { h: "justify", v: "top" } } },
      { densiteGlobale: "compact", colonnes: { a: { v: "top" } }, cellules: {} },
    ],
    [
      "an override left without keys",
      { colonnes: { a: { h: "justify" }, b: "x" }, cellules: { "r::a": {} } },
      preferences_tableau_defaut(),
    ],
    [
      "maps that are not objects",
      { densiteGlobale: "confort", colonnes: [], cellules: 3 },
      { densiteGlobale: "confort", colonnes: {}, cellules: {} },
    ],
    [
      "valid overrides",
      { colonnes: { a: { h: "right", pad: "compact" } }, cellules: { "r1::a": { h: "center", v: "bottom" } } },
      {
        densiteGlobale: "normal",
        colonnes: { a: { h: "right", pad: "compact" } },
        cellules: { "r1::a": { h: "center", v: "bottom" } },
      },
    ],
  ])("%s", (_nom, valeur, attendu) => {
    expect(normaliser_preferences_tableau(valeur)).toEqual(attendu);
  });
});

describe("effective alignment of a cell", () => {
  const base = aligner_colonne(changer_densite(preferences_tableau_defaut(), "confort"), "nom", { h: "right" });
  const prefs = aligner_cellule(base, "r1", "nom", { v: "top" });

  test("the cell override wins over the column, which wins over the default", () => {
    expect(alignement_effectif(prefs, "r1", "nom", "texte")).toEqual({ h: "right", v: "top", pad: "confort" });
    expect(alignement_effectif(prefs, "r2", "nom", "texte")).toEqual({ h: "right", v: "middle", pad: "confort" });
    expect(alignement_effectif(prefs, "r2", "montant", "montant")).toEqual({ h: "right", v: "middle", pad: "confort" });
    expect(alignement_effectif(prefs, "r2", "prenom", "texte").h).toBe("left");
  });

  test("a second change of the same cell merges over the first", () => {
    const deux = aligner_cellule(prefs, "r1", "nom", { h: "center" });
    expect(deux.cellules["r1::nom"]).toEqual({ v: "top", h: "center" });
    expect(prefs.cellules["r1::nom"]).toEqual({ v: "top" });
  });

  test("the header row uses its own id in cell keys", () => {
    const p = aligner_cellule(preferences_tableau_defaut(), "__header__", "nom", { h: "center" });
    expect(alignement_effectif(p, "__header__", "nom", "texte").h).toBe("center");
  });

  test("settings are counted per cell, per column and for a non-normal density", () => {
    expect(nombre_reglages_alignement(preferences_tableau_defaut())).toBe(0);
    expect(nombre_reglages_alignement(prefs)).toBe(3);
  });
});

describe("stored table preferences", () => {
  test("are kept per module under their key and read back normalised", () => {
    const p = aligner_colonne(preferences_tableau_defaut(), "nom", { h: "center" });
    expect(memoriser_preferences_tableau("module1", { ...p, densiteGlobale: "large" })).toEqual(p);
    expect(preferences_tableau_module("module1")).toEqual(p);
    expect(preferences_tableau_module("module2")).toEqual(preferences_tableau_defaut());
    expect(JSON.parse(localStorage.getItem(CLE_PREFERENCES_TABLEAUX) ?? "{}")).toEqual({ module1: p });
  });

  test("a reset stores the defaults for that module only", () => {
    memoriser_preferences_tableau("module1", changer_densite(preferences_tableau_defaut(), "compact"));
    memoriser_preferences_tableau("module2", changer_densite(preferences_tableau_defaut(), "confort"));
    expect(reinitialiser_preferences_tableau("module1")).toEqual(preferences_tableau_defaut());
    expect(lire_preferences_tableaux()).toEqual({
      module1: preferences_tableau_defaut(),
      module2: changer_densite(preferences_tableau_defaut(), "confort"),
    });
  });

  test.each([["{pas du json"], ["[1,2]"], ['"texte"']])("unreadable content %s reads as an empty map", (brut) => {
    localStorage.setItem(CLE_PREFERENCES_TABLEAUX, brut);
    expect(lire_preferences_tableaux()).toEqual({});
  });
});

test("density paddings for screen and PDF", () => {
  expect([marges_densite("compact"), marges_densite("normal"), marges_densite("confort"), marges_densite("x")]).toEqual([
    "6px 9px",
    "10px 12px",
    "14px 16px",
    "10px 12px",
  ]);
  expect([marges_densite_pdf("compact"), marges_densite_pdf("normal"), marges_densite_pdf("confort")]).toEqual([
    { h: 3.5, v: 3 },
    { h: 5, v: 4.8 },
    { h: 7.5, v: 7.2 },
  ]);
});

import { describe, expect, it } from "vitest";
import {
  depiler_historique,
  empiler_historique,
  lire_vue_module,
  meme_emplacement,
  memoriser_vue_module,
  table_ecrans,
  type CleEcran,
  type Emplacement,
} from "./navigation";

const accueil: Emplacement = { ecran: "accueil" };
const enfants: Emplacement = { ecran: "module", moduleId: "enfants" };
const paiements: Emplacement = { ecran: "module", moduleId: "paiements" };
const aide: Emplacement = { ecran: "aide" };

describe("the screen table", () => {
  it("has one row per screen, keyed by its screen", () => {
    const cles = Object.keys(table_ecrans);
    expect(cles).toEqual([
      "accueil",
      "module",
      "contrats",
      "parametres",
      "mises_a_jour",
      "equipe",
      "journal",
      "formation",
      "aide",
      "apropos",
    ]);
    for (const cle of cles) expect(table_ecrans[cle as CleEcran].ecran).toBe(cle);
  });

  it.each([
    ["accueil", "racine", "Tableau de bord", false, true, false, ["superieure", "inferieure"]],
    ["module", "module_principal", "Module métier", false, true, true, ["superieure", "inferieure"]],
    ["contrats", "secondaire", "Contrats & Documents", true, true, true, ["superieure", "contextuelle", "inferieure"]],
    ["parametres", "secondaire", "Paramètres", true, false, true, ["superieure", "contextuelle"]],
    ["mises_a_jour", "secondaire", "Mises à jour & Nouveautés", true, false, true, ["superieure", "contextuelle"]],
    ["equipe", "secondaire", "Équipe & Wi-Fi local", true, false, true, ["superieure", "contextuelle"]],
    ["journal", "secondaire", "Journal d'audit SHA-256", true, false, true, ["superieure", "contextuelle"]],
    ["formation", "secondaire", "Formation hors ligne", true, false, true, ["superieure", "contextuelle"]],
    ["aide", "secondaire", "Aide interactive", true, false, true, ["superieure", "contextuelle"]],
    ["apropos", "secondaire", "À propos", true, false, true, ["superieure", "contextuelle"]],
  ] as const)("%s: %s, titled %j", (ecran, role, titre, contextuelle, inferieure, boutonAccueil, barres) => {
    const ligne = table_ecrans[ecran];
    expect(ligne.role).toBe(role);
    expect(ligne.titreDefaut).toBe(titre);
    expect(ligne.estSecondaire).toBe(role === "secondaire");
    expect(ligne.afficherBarreContextuelle).toBe(contextuelle);
    expect(ligne.afficherBarreInferieure).toBe(inferieure);
    expect(ligne.afficherBoutonAccueil).toBe(boutonAccueil);
    expect(ligne.barresRequises).toEqual(barres);
    expect(ligne.protectionSaisie).toBe(ecran === "module");
  });

  it("states back and close behaviour in French", () => {
    expect(table_ecrans.accueil.comportementFermer).toBe("N/A (racine)");
    expect(table_ecrans.parametres.comportementRetour).toBe("Dépile l'historique réel sans perte de contexte");
    expect(table_ecrans.aide.comportementRetour).toBe("Dépile l'historique réel");
    expect(table_ecrans.apropos.comportementFermer).toBe("Revient à l'écran précédent");
    expect(table_ecrans.contrats.comportementFermer).toBe("Ferme l'aperçu PDF ou revient à l'écran précédent");
  });
});

describe("places", () => {
  it.each([
    [{ ecran: "aide" }, { ecran: "aide", moduleId: "", sousRubrique: "" }, true],
    [enfants, { ...enfants }, true],
    [enfants, paiements, false],
    [enfants, { ...enfants, sousRubrique: "x" }, false],
    [accueil, aide, false],
  ] as [Emplacement, Emplacement, boolean][])("%j and %j equal: %s", (a, b, egal) => {
    expect(meme_emplacement(a, b)).toBe(egal);
  });
});

describe("pushing onto the history", () => {
  it("records where the user was", () => {
    expect(empiler_historique([accueil], enfants, aide)).toEqual([accueil, enfants]);
  });

  it("records nothing when the target is where the user already is, whatever lies on top", () => {
    const historique = [accueil, aide];
    expect(empiler_historique(historique, enfants, { ...enfants })).toBe(historique);
  });

  it("does not compare with the top of the history", () => {
    expect(empiler_historique([enfants], enfants, aide)).toEqual([enfants, enfants]);
  });

  it("keeps only the last 40 places after 41 navigations", () => {
    let historique: Emplacement[] = [];
    let courant: Emplacement = accueil;
    for (let i = 1; i <= 41; i++) {
      const cible: Emplacement = { ecran: "module", moduleId: `m${i}` };
      historique = empiler_historique(historique, courant, cible);
      courant = cible;
    }
    expect(historique).toHaveLength(40);
    expect(historique[0]).toEqual({ ecran: "module", moduleId: "m1" });
    expect(historique[39]).toEqual({ ecran: "module", moduleId: "m40" });
  });

  it("honours a smaller limit", () => {
    expect(empiler_historique([accueil, aide], enfants, paiements, 2)).toEqual([aide, enfants]);
  });

  it("stores a copy of the current place", () => {
    const courant: Emplacement = { ecran: "module", moduleId: "enfants" };
    const historique = empiler_historique([], courant, aide);
    courant.moduleId = "autre";
    expect(historique).toEqual([enfants]);
  });
});

describe("going back", () => {
  it("returns to the last place and drops it", () => {
    expect(depiler_historique([accueil, enfants], aide)).toEqual({ emplacement: enfants, historique: [accueil] });
  });

  it("leaves a sub-section for its screen when nothing is behind", () => {
    expect(depiler_historique([], { ecran: "module", moduleId: "enfants", sousRubrique: "x" })).toEqual({
      emplacement: enfants,
      historique: [],
    });
  });

  it("goes home from any other screen when nothing is behind", () => {
    expect(depiler_historique([], aide)).toEqual({ emplacement: accueil, historique: [] });
  });

  it("stays on the home screen when nothing is behind", () => {
    expect(depiler_historique([], accueil)).toEqual({ emplacement: null, historique: [] });
  });
});

describe("the module view cache", () => {
  it("keeps a copy of each module's view, isolated from later changes", () => {
    const vue = { recherche: "Awa", tri: { cle: "nom", sens: "asc" }, page: 2 };
    memoriser_vue_module("enfants", vue);
    vue.tri.sens = "desc";
    const lue = lire_vue_module<typeof vue>("enfants")!;
    expect(lue).toEqual({ recherche: "Awa", tri: { cle: "nom", sens: "asc" }, page: 2 });
    lue.page = 9;
    expect(lire_vue_module<typeof vue>("enfants")!.page).toBe(2);
  });

  it("has nothing for a module never seen", () => {
    expect(lire_vue_module("inconnu")).toBeNull();
  });

  it("copies a view that holds a function one level deep", () => {
    const rappel = () => 1;
    memoriser_vue_module("achats", { rappel, n: 1 });
    expect(lire_vue_module<{ rappel: () => number; n: number }>("achats")).toEqual({ rappel, n: 1 });
  });
});

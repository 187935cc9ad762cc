import { describe, expect, it } from "vitest";
import { code_equipe_automatique } from "./module3_nounous";
import { module_par_id, module_par_table, modules_metier, module4, module5 } from "./modules_metier";
import type { Module } from "./types";
import { calculer_champs, valeurs_nouvelle_fiche } from "./valeurs_fiche";

function indicateur(module: Module, libelle: string) {
  const trouve = module.indicateurs.find((i) => i.libelle === libelle);
  if (!trouve) throw new Error(`indicateur absent : ${libelle}`);
  return trouve;
}

describe("définitions des modules", () => {
  it("suivent l'ordre module1..module5 avec leurs tables", () => {
    expect(modules_metier.map((m) => [m.id, m.table])).toEqual([
      ["module1", "enfants_inscrits_garderie_quartier"],
      ["module2", "pointage_presences_remises_garderie"],
      ["module3", "nounous_taties_planning_garderie"],
      ["module4", "repas_bouillies_hygiene_eveil_garderie"],
      ["module5", "cotisations_journalieres_forfaits_garderie"],
    ]);
    expect(module_par_id("module3")?.nomCourt).toBe("Nounous");
    expect(module_par_table("cotisations_journalieres_forfaits_garderie")?.id).toBe("module5");
    expect(module_par_id("module9")).toBeUndefined();
  });

  it.each(modules_metier.map((m) => [m.id, m] as const))(
    "%s : colonnes, tri et exemples cohérents avec ses champs",
    (_id, module) => {
      const cles = module.champs.map((c) => c.cle);
      expect(module.colonnes).toHaveLength(6);
      for (const colonne of module.colonnes) expect(cles).toContain(colonne);
      expect(cles).toContain(module.triDefaut.colonne);
      expect(module.exemples).toHaveLength(3);
      expect(module.documents).toHaveLength(1);
      expect(module.parametres).toEqual([]);
      for (const exemple of module.exemples) {
        for (const champ of module.champs) {
          const valeur = exemple[champ.cle];
          if (champ.type === "calcule") {
            expect(valeur, champ.cle).toBeUndefined();
            continue;
          }
          if (champ.obligatoire) expect(valeur, champ.cle).not.toBeUndefined();
          if (champ.options) expect(champ.options, champ.cle).toContain(valeur);
        }
      }
    },
  );
});

describe("champs calculés", () => {
  it("calcule le montant total des exemples du module 4", () => {
    expect(module4.exemples.map((e) => calculer_champs(module4, e).montant_total)).toEqual([45000, 72000, 44000]);
  });

  it("calcule le reste à solder des exemples du module 5", () => {
    expect(module5.exemples.map((e) => calculer_champs(module5, e).reste_a_payer)).toEqual([0, 0, 5000]);
  });

  it.each([
    ["prix vide", { quantite: 3, prix_unitaire: "" }, 0],
    ["valeurs saisies en texte", { quantite: "4", prix_unitaire: "2 500" }, 10000],
    ["valeur non numérique", { quantite: "beaucoup", prix_unitaire: 100 }, 0],
    ["produit négatif ramené à 0", { quantite: -2, prix_unitaire: 100 }, 0],
    ["valeurs absentes", {}, 0],
  ])("montant total avec %s", (_cas, valeurs, attendu) => {
    expect(calculer_champs(module4, valeurs).montant_total).toBe(attendu);
  });

  it.each([
    ["trop-perçu ramené à 0", { montant_attendu: 5000, montant_verse: 8000 }, 0],
    ["versement partiel", { montant_attendu: "20000", montant_verse: 15000 }, 5000],
    ["rien versé", { montant_attendu: 6000 }, 6000],
  ])("reste à solder avec %s", (_cas, valeurs, attendu) => {
    expect(calculer_champs(module5, valeurs).reste_a_payer).toBe(attendu);
  });
});

describe("indicateurs", () => {
  const cotisations = [
    { montant_verse: 6000, reste_a_payer: 0, statut: "Réglé & Reçu remis" },
    { montant_verse: "15000", reste_a_payer: 5000, statut: "Avance semaine encaissée" },
    { montant_verse: 9000, reste_a_payer: 1000, statut: "Annulée" },
    { montant_verse: "", statut: "Réglé & Reçu remis" },
  ];

  it("une cotisation annulée compte dans le total mais pas dans l'encaissé", () => {
    expect(indicateur(module5, "Total encaissé").formule(cotisations)).toBe(21000);
    expect(indicateur(module5, "Reste à recouvrer").formule(cotisations)).toBe(5000);
    expect(indicateur(module5, "Cotisations (Réglé & Reçu remis)").formule(cotisations)).toBe(2);
    expect(indicateur(module5, "Total cotisations").formule(cotisations)).toBe(4);
    expect(indicateur(module5, "Total encaissé").estMontant).toBe(true);
  });

  it.each(modules_metier.map((m) => [m.id, m] as const))("%s : indicateurs à 0 sur une liste vide", (_id, module) => {
    for (const i of module.indicateurs) expect(i.formule([])).toBe(0);
  });
});

describe("nouvelle fiche", () => {
  it("démarre avec la première option, la date du jour et un code NOU automatique", () => {
    const valeurs = valeurs_nouvelle_fiche(module_par_id("module3")!);
    expect(valeurs.role_garderie).toBe("Gérante & responsable accueil familles");
    expect(valeurs.statut).toBe("En poste actif");
    expect(valeurs.date_periode).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    expect(valeurs.code_equipe).toMatch(new RegExp(`^NOU-${new Date().getFullYear()}-\\d{4}$`));
    expect(valeurs.jours_assures).toBe("");
  });

  it("code équipe : année puis quatre derniers chiffres du temps en ms", () => {
    expect(code_equipe_automatique(new Date(2026, 10, 29, 10, 0, 0, 123))).toMatch(/^NOU-2026-\d{4}$/);
    const instant = new Date(1764410401234);
    expect(code_equipe_automatique(instant)).toBe(`NOU-${instant.getFullYear()}-1234`);
  });

  it("montant total d'une nouvelle fiche vaut 0", () => {
    expect(valeurs_nouvelle_fiche(module4).montant_total).toBe(0);
  });
});

import "fake-indexeddb/auto";
import { beforeEach, describe, expect, it } from "vitest";
import { base_donnees_locale } from "./base_locale";
import { effacer_exemples, generer_exemples } from "./exemples";
import { supprimer_fiches } from "./fiches";
import { modules_metier } from "./modules/modules_metier";
import { lire_tombstones } from "./tombstones";

const journal = () => base_donnees_locale.journal.orderBy("horodatage").toArray();
const toutes = async () =>
  (await Promise.all(modules_metier.map((m) => base_donnees_locale.table(m.table).toArray()))).flat();

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
});

describe("generer_exemples", () => {
  it("crée 15 fiches d'exemple, puis aucune au second passage", async () => {
    expect(await generer_exemples("awa")).toBe(15);
    const fiches = await toutes();
    expect(fiches.map((f) => f.id)).toEqual(
      modules_metier.flatMap((m) => [1, 2, 3].map((p) => `ex-${m.id}-${p}`)),
    );
    for (const f of fiches) {
      expect(f).toMatchObject({ op_uuid: `op-${f.id}`, version_enregistrement: 1, est_exemple: true, est_formation: false });
      expect(f.cree_le).toBe(f.modifie_le);
    }
    expect(await generer_exemples("awa")).toBe(0);
    expect(await toutes()).toEqual(fiches);
    expect((await journal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ["GENERATION_EXEMPLES", "tous_modules", "nb=15"],
      ["GENERATION_EXEMPLES", "tous_modules", "nb=0"],
    ]);
    expect(await lire_tombstones()).toEqual([]);
  });

  it("calcule les champs calculés au chargement", async () => {
    await generer_exemples("awa");
    const repas = await base_donnees_locale.table("repas_bouillies_hygiene_eveil_garderie").toArray();
    expect(repas.map((f) => f.montant_total)).toEqual([45000, 72000, 44000]);
    const cotisations = await base_donnees_locale.table("cotisations_journalieres_forfaits_garderie").toArray();
    expect(cotisations.map((f) => f.reste_a_payer)).toEqual([0, 0, 5000]);
  });

  it("ne recrée que les exemples manquants et laisse les autres tels quels", async () => {
    await generer_exemples("awa");
    await base_donnees_locale.table("enfants_inscrits_garderie_quartier").update("ex-module1-2", { age_mois: 99 });
    await supprimer_fiches("enfants_inscrits_garderie_quartier", ["ex-module1-1"], "awa");
    expect(await generer_exemples("awa")).toBe(1);
    const f = await base_donnees_locale.table("enfants_inscrits_garderie_quartier").get("ex-module1-2");
    expect(f.age_mois).toBe(99);
  });
});

describe("effacer_exemples", () => {
  it("ne supprime que les fiches marquées exemple, sans pierre tombale", async () => {
    await generer_exemples("awa");
    const enfants = base_donnees_locale.table("enfants_inscrits_garderie_quartier");
    await enfants.bulkPut([{ id: "vraie", est_exemple: false }, { id: "sans-marque" }, { id: "texte", est_exemple: "true" }]);
    await enfants.update("ex-module1-3", { est_exemple: false });
    expect(await effacer_exemples("mado")).toBe(14);
    expect((await toutes()).map((f) => f.id).sort()).toEqual(["ex-module1-3", "sans-marque", "texte", "vraie"]);
    expect(await lire_tombstones()).toEqual([]);
    const derniere = (await journal()).at(-1);
    expect(derniere).toMatchObject({ action: "EFFACEMENT_EXEMPLES", cible: "tous_modules", details: "nb=14", utilisateur: "mado" });
  });
});

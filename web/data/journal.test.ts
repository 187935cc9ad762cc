import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { base_donnees_locale } from "./base_locale";
import {
  ajouter_entree_journal,
  hash_entree_journal,
  hash_initial_journal,
  horodatage_suivant,
  verifier_chaine_journal,
} from "./journal";

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function entrees() {
  return base_donnees_locale.journal.orderBy("horodatage").toArray();
}

describe("chaîne du journal d'audit", () => {
  it("chaîne les empreintes dans l'ordre précédent|horodatage|utilisateur|action|cible|détails", () => {
    const premier = {
      hash_precedent: hash_initial_journal,
      horodatage: "2026-01-01T00:00:00.000Z",
      utilisateur: "proprietaire",
      action: "CREATION",
      cible: "enfants_inscrits_garderie_quartier:ex-module1-1",
      details: "version=1",
    };
    const h1 = hash_entree_journal(premier);
    expect(h1).toBe("7603c19801712c4ed034bdd605a35ecc75cbb89cffbd876bfbff445e36af7e8b");
    const h2 = hash_entree_journal({
      hash_precedent: h1,
      horodatage: "2026-01-01T00:00:01.000Z",
      utilisateur: "proprietaire",
      action: "SUPPRESSION_GROUPEE",
      cible: "enfants_inscrits_garderie_quartier",
      details: "nb=1",
    });
    expect(h2).toBe("374557257937cf3f2de5bebf1f90e2d8886ace7f6e14959ce86e5b61b7252603");
  });

  it("la première entrée part de 64 zéros et chaque entrée reprend l'empreinte de la précédente", async () => {
    const a = await ajouter_entree_journal("proprietaire", "INITIALISATION", "appareil_maitre", "Crèche Les Poussins");
    const b = await ajouter_entree_journal("awa", "MAJ_PARAMETRES", "structure", "Crèche Les Poussins");
    expect(a.hash_precedent).toBe("0".repeat(64));
    expect(a.hash_courant).toBe(hash_entree_journal(a));
    expect(b.hash_precedent).toBe(a.hash_courant);
    expect(a.horodatage).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(await entrees()).toEqual([a, b]);
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 2 });
  });

  it("un journal vide est intact", async () => {
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 0 });
  });

  it.each(["utilisateur", "action", "cible", "details", "hash_courant", "hash_precedent", "horodatage"] as const)(
    "une entrée dont on a changé « %s » est signalée à sa position",
    async (champ) => {
      for (let i = 0; i < 4; i++) await ajouter_entree_journal("proprietaire", "CREATION", `t:${i}`, "version=1");
      const cible = (await entrees())[2];
      // A forged horodatage must stay between its neighbours to keep the position.
      const valeur = champ === "horodatage" ? cible.horodatage.replace(/Z$/, "1Z") : cible[champ] + "x";
      await base_donnees_locale.journal.update(cible.id, { [champ]: valeur });
      expect(await verifier_chaine_journal()).toEqual({ intact: false, total: 4, anomalieIndex: 2 });
    },
  );

  it("une entrée retirée fait signaler la suivante", async () => {
    for (let i = 0; i < 3; i++) await ajouter_entree_journal("proprietaire", "CREATION", `t:${i}`, "version=1");
    await base_donnees_locale.journal.delete((await entrees())[1].id);
    expect(await verifier_chaine_journal()).toEqual({ intact: false, total: 2, anomalieIndex: 1 });
  });

  it("des ajouts simultanés dans la même milliseconde gardent une chaîne intacte et ordonnée", async () => {
    vi.spyOn(Date, "now").mockReturnValue(Date.parse("2026-03-01T08:00:00.000Z"));
    const ecrites = await Promise.all(
      Array.from({ length: 40 }, (_, i) => ajouter_entree_journal("u", "CREATION", `t:${i}`, "version=1")),
    );
    const lues = await entrees();
    expect(lues.map((e) => e.cible)).toEqual(ecrites.map((e) => e.cible));
    expect(new Set(lues.map((e) => e.horodatage)).size).toBe(40);
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 40 });
  });

  it("un ajout depuis une transaction de l'appelant sur le journal s'y inscrit", async () => {
    await ajouter_entree_journal("u", "A", "c", "d");
    await base_donnees_locale.transaction("rw", base_donnees_locale.journal, base_donnees_locale.meta, async () => {
      await base_donnees_locale.meta.put({ cle: "x", valeur: 1 });
      await ajouter_entree_journal("u", "B", "c", "d");
    });
    expect((await entrees()).map((e) => e.action)).toEqual(["A", "B"]);
    expect((await verifier_chaine_journal()).intact).toBe(true);
  });

  it("un ajout depuis une transaction qui n'écrit pas le journal attend la fin de celle-ci", async () => {
    let b: Promise<unknown> = Promise.resolve();
    await base_donnees_locale.transaction("rw", base_donnees_locale.meta, async () => {
      await base_donnees_locale.meta.put({ cle: "x", valeur: 1 });
      b = ajouter_entree_journal("u", "B", "c", "d");
    });
    await ajouter_entree_journal("u", "C", "c", "d");
    await b;
    expect((await entrees()).map((e) => e.action)).toEqual(["B", "C"]);
  });
});

describe("horodatage strictement croissant", () => {
  it.each([
    ["journal vide", undefined, "2026-03-01T08:00:00.000Z"],
    ["horloge en avance sur la dernière entrée", "2026-03-01T07:59:59.999Z", "2026-03-01T08:00:00.000Z"],
    ["même milliseconde", "2026-03-01T08:00:00.000Z", "2026-03-01T08:00:00.001Z"],
    ["horloge reculée", "2026-03-01T09:00:00.000Z", "2026-03-01T09:00:00.001Z"],
    ["dernière entrée illisible", "n'importe quoi", "2026-03-01T08:00:00.000Z"],
  ])("%s", (_cas, dernier, attendu) => {
    expect(horodatage_suivant(dernier, Date.parse("2026-03-01T08:00:00.000Z"))).toBe(attendu);
  });
});

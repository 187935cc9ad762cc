import "fake-indexeddb/auto";
import { beforeEach, describe, expect, it } from "vitest";
import { base_donnees_locale } from "./base_locale";
import { supprimer_fiches } from "./fiches";
import { appliquer_tombstones, fusionner_tombstones, lire_tombstones, type Tombstone } from "./tombstones";

const ENFANTS = "enfants_inscrits_garderie_quartier";
const COTISATIONS = "cotisations_journalieres_forfaits_garderie";
const journal = () => base_donnees_locale.journal.orderBy("horodatage").toArray();

function tombe(table: string, id: string, deleted_at = "2026-02-01T10:00:00.000Z", deleted_by = "awa"): Tombstone {
  return { table, id, deleted_at, deleted_by };
}

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
});

describe("lire_tombstones", () => {
  it.each([
    ["absente", undefined],
    ["pas une liste", { a: 1 }],
    ["texte", "[]"],
  ])("donne une liste vide quand la clé est %s", async (_cas, valeur) => {
    if (valeur !== undefined) await base_donnees_locale.meta.put({ cle: "tombstones_sync", valeur });
    expect(await lire_tombstones()).toEqual([]);
  });
});

describe("fusionner_tombstones", () => {
  it("la valeur entrante remplace la stockée à sa place, les nouvelles vont à la fin", async () => {
    await fusionner_tombstones([tombe(ENFANTS, "a"), tombe(ENFANTS, "b")]);
    // Older deleted_at still wins: the incoming value replaces the stored one.
    const liste = await fusionner_tombstones([tombe(ENFANTS, "c"), tombe(ENFANTS, "a", "2020-01-01T00:00:00.000Z", "mado")]);
    expect(liste).toEqual([
      tombe(ENFANTS, "a", "2020-01-01T00:00:00.000Z", "mado"),
      tombe(ENFANTS, "b"),
      tombe(ENFANTS, "c"),
    ]);
    expect(await lire_tombstones()).toEqual(liste);
  });

  it("ne garde que les 2000 dernières", async () => {
    const entrantes = Array.from({ length: 2005 }, (_, i) => tombe(COTISATIONS, `r${i}`));
    const liste = await fusionner_tombstones(entrantes);
    expect(liste).toHaveLength(2000);
    expect(liste[0].id).toBe("r5");
  });

  it("une suppression validée pendant la fusion garde sa pierre tombale", async () => {
    await Promise.all([fusionner_tombstones([tombe(COTISATIONS, "importee")]), supprimer_fiches(ENFANTS, ["locale"], "awa")]);
    expect((await lire_tombstones()).map((t) => t.id).sort()).toEqual(["importee", "locale"]);
  });

  it("écarte les éléments qui ne sont pas des objets", async () => {
    expect(await fusionner_tombstones([null, 3, "x", tombe(ENFANTS, "a")])).toEqual([tombe(ENFANTS, "a")]);
  });
});

describe("appliquer_tombstones", () => {
  it("supprime les fiches nommées des tables de modules, fusionne tout et journalise le nombre", async () => {
    await base_donnees_locale.table(ENFANTS).bulkPut([{ id: "a" }, { id: "b" }]);
    await base_donnees_locale.comptes.put({ id: "a", identifiant: "awa" });
    const entrantes = [
      tombe(ENFANTS, "a"),
      tombe(ENFANTS, "absente"),
      tombe(ENFANTS, ""),
      tombe("comptes", "a"),
      tombe(COTISATIONS, "b"),
    ];
    expect(await appliquer_tombstones(entrantes, "proprietaire")).toBe(1);
    expect(await base_donnees_locale.table(ENFANTS).toArray()).toEqual([{ id: "b" }]);
    expect(await base_donnees_locale.comptes.count()).toBe(1);
    expect(await lire_tombstones()).toEqual(entrantes);
    expect((await journal()).map((e) => [e.action, e.cible, e.details, e.utilisateur])).toEqual([
      ["SYNC_TOMBSTONES", "sync_locale", "nb=1", "proprietaire"],
    ]);
  });

  it("sans fiche supprimée, fusionne sans écrire au journal", async () => {
    expect(await appliquer_tombstones([tombe(ENFANTS, "x")], "proprietaire")).toBe(0);
    expect(await lire_tombstones()).toEqual([tombe(ENFANTS, "x")]);
    expect(await journal()).toEqual([]);
  });

  it("une liste vide ne change rien", async () => {
    expect(await appliquer_tombstones([], "proprietaire")).toBe(0);
    expect(await base_donnees_locale.meta.count()).toBe(0);
  });
});

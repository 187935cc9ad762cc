import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { base_donnees_locale } from "./base_locale";
import { enregistrer_fiche, supprimer_fiches } from "./fiches";
import { verifier_chaine_journal } from "./journal";
import { compter_fiches_modules, fiches_hors_formation } from "./regle_formation";
import { lire_tombstones, max_tombstones } from "./tombstones";

// Lets a test force the next identifiers, to make a journal write collide.
const uuid = vi.hoisted(() => ({ force: undefined as string | undefined }));
vi.mock("./crypto", async (original) => {
  const reel = await original<typeof import("./crypto")>();
  return { ...reel, nouvel_uuid: () => uuid.force ?? reel.nouvel_uuid() };
});

const ENFANTS = "enfants_inscrits_garderie_quartier";
const table = () => base_donnees_locale.table(ENFANTS);
const journal = () => base_donnees_locale.journal.orderBy("horodatage").toArray();

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
});

afterEach(() => {
  uuid.force = undefined;
});

describe("enregistrer_fiche", () => {
  it("la première sauvegarde donne la version 1 et une entrée CREATION", async () => {
    const fiche = await enregistrer_fiche(
      ENFANTS,
      { nom_enfant: "Bébé Grâce Mabiala", cree_le: "1999-01-01T00:00:00.000Z" },
      "awa",
    );
    expect(fiche.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(fiche.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
    expect(fiche.version_enregistrement).toBe(1);
    expect(fiche.cree_le).toBe(fiche.modifie_le);
    expect(fiche.cree_le).not.toBe("1999-01-01T00:00:00.000Z");
    expect(fiche.est_formation).toBe(false);
    expect(await table().get(fiche.id)).toEqual(fiche);
    const [entree] = await journal();
    expect(entree).toMatchObject({
      utilisateur: "awa",
      action: "CREATION",
      cible: `${ENFANTS}:${fiche.id}`,
      details: "version=1",
    });
  });

  it("garde l'id de l'appelant sous forme de texte", async () => {
    const fiche = await enregistrer_fiche(ENFANTS, { id: 42, nom_enfant: "x" }, "awa");
    expect(fiche.id).toBe("42");
    expect(await table().get("42")).toBeDefined();
  });

  it("rejouer le même op_uuid n'écrit rien", async () => {
    const premiere = await enregistrer_fiche(ENFANTS, { id: "f1", op_uuid: "op-a", nom_enfant: "Petit Noé" }, "collab_wifi");
    const rejouee = await enregistrer_fiche(ENFANTS, { id: "f1", op_uuid: "op-a", nom_enfant: "Petit Noé" }, "collab_wifi");
    expect(rejouee).toEqual(premiere);
    expect(await table().get("f1")).toEqual(premiere);
    expect(await journal()).toHaveLength(1);
  });

  it("une modification incrémente la version et garde la date de création", async () => {
    const v1 = await enregistrer_fiche(ENFANTS, { id: "f1", nom_enfant: "Petit Noé", age_mois: 20 }, "awa");
    await new Promise((r) => setTimeout(r, 2));
    const v2 = await enregistrer_fiche(ENFANTS, { id: "f1", age_mois: 21 }, "awa");
    expect(v2).toMatchObject({ version_enregistrement: 2, nom_enfant: "Petit Noé", age_mois: 21, cree_le: v1.cree_le });
    expect(v2.modifie_le > v1.modifie_le).toBe(true);
    expect(v2.op_uuid).not.toBe(v1.op_uuid);
    const entrees = await journal();
    expect(entrees.map((e) => [e.action, e.details])).toEqual([
      ["CREATION", "version=1"],
      ["MODIFICATION", "version=2"],
    ]);
  });

  it("un formulaire qui renvoie la fiche lue, op_uuid compris, enregistre bien la modification", async () => {
    const lue = await enregistrer_fiche(ENFANTS, { id: "f1", nom_enfant: "Petit Noé", statut: "En période d'adaptation" }, "awa");
    const modifiee = await enregistrer_fiche(ENFANTS, { ...lue, statut: "Accueilli régulièrement" }, "awa");
    expect(modifiee.version_enregistrement).toBe(2);
    expect(modifiee.statut).toBe("Accueilli régulièrement");
    expect(modifiee.op_uuid).not.toBe(lue.op_uuid);
    expect((await journal()).map((e) => e.action)).toEqual(["CREATION", "MODIFICATION"]);
  });

  it("un exemple renvoyé avec est_exemple false devient une vraie fiche", async () => {
    await table().put({ id: "ex-module1-1", op_uuid: "op-ex-module1-1", version_enregistrement: 1, est_exemple: true, nom_enfant: "a" });
    const fiche = await enregistrer_fiche(ENFANTS, { id: "ex-module1-1", op_uuid: "op-ex-module1-1", est_exemple: false, nom_enfant: "a" }, "awa");
    expect(fiche).toMatchObject({ est_exemple: false, version_enregistrement: 2 });
  });

  it("une fiche sauvée à nouveau perd sa pierre tombale", async () => {
    await supprimer_fiches(ENFANTS, ["f1", "f2"], "awa");
    await enregistrer_fiche(ENFANTS, { id: "f1", nom_enfant: "x" }, "awa");
    expect((await lire_tombstones()).map((t) => t.id)).toEqual(["f2"]);
  });

  it("un échec du journal annule la sauvegarde entière : fiche, pierre tombale et journal intacts", async () => {
    const v1 = await enregistrer_fiche(ENFANTS, { id: "f1", nom_enfant: "Avant" }, "awa");
    await supprimer_fiches(ENFANTS, ["f9"], "awa");
    const avant = await journal();
    // The next journal entry takes an id already used: its add fails last in the transaction.
    uuid.force = avant[0].id;
    await expect(enregistrer_fiche(ENFANTS, { id: "f9", op_uuid: "op-x" }, "awa")).rejects.toThrow();
    await expect(enregistrer_fiche(ENFANTS, { id: "f1", op_uuid: "op-y", nom_enfant: "Après" }, "awa")).rejects.toThrow();
    await expect(supprimer_fiches(ENFANTS, ["f1"], "awa")).rejects.toThrow();
    uuid.force = undefined;
    expect(await table().get("f9")).toBeUndefined();
    expect(await table().get("f1")).toEqual(v1);
    expect((await lire_tombstones()).map((t) => t.id)).toEqual(["f9"]);
    expect(await journal()).toEqual(avant);
  });

  it("une sauvegarde refusée par le magasin ne laisse ni fiche ni entrée de journal", async () => {
    await supprimer_fiches(ENFANTS, ["f1"], "awa");
    const avant = await journal();
    // A function cannot be stored in IndexedDB: the put fails inside the transaction.
    await expect(enregistrer_fiche(ENFANTS, { id: "f1", rappel: () => 1 }, "awa")).rejects.toThrow();
    expect(await table().get("f1")).toBeUndefined();
    expect(await journal()).toEqual(avant);
    expect((await lire_tombstones()).map((t) => t.id)).toEqual(["f1"]);
  });

  it.each(["comptes", "journal", "meta", "parametres"])("refuse la table %s venue de l'extérieur", async (nom) => {
    await expect(enregistrer_fiche(nom, { id: "x", role: "proprietaire" }, "collab_wifi")).rejects.toThrow(
      "Table de module inconnue",
    );
    await expect(supprimer_fiches(nom, ["x"], "collab_wifi")).rejects.toThrow("Table de module inconnue");
    expect(await base_donnees_locale.table(nom).count()).toBe(0);
  });
});

describe("mode formation", () => {
  it("une sauvegarde de formation n'écrit pas au journal et garde la pierre tombale", async () => {
    await supprimer_fiches(ENFANTS, ["f1"], "awa");
    const fiche = await enregistrer_fiche(ENFANTS, { id: "f1", nom_enfant: "Exercice" }, "awa", true);
    expect(fiche.est_formation).toBe(true);
    expect((await journal()).map((e) => e.action)).toEqual(["SUPPRESSION_GROUPEE"]);
    expect((await lire_tombstones()).map((t) => t.id)).toEqual(["f1"]);

    const reelle = await enregistrer_fiche(ENFANTS, { id: "f1" }, "awa", false);
    expect(reelle.est_formation).toBe(false);
    expect(await lire_tombstones()).toEqual([]);
    expect((await journal()).map((e) => e.action)).toEqual(["SUPPRESSION_GROUPEE", "MODIFICATION"]);
  });

  it("les fiches de formation sont exclues des comptes", async () => {
    await enregistrer_fiche(ENFANTS, { nom_enfant: "Vraie" }, "awa");
    await enregistrer_fiche(ENFANTS, { nom_enfant: "Exercice 1" }, "awa", true);
    await enregistrer_fiche(ENFANTS, { nom_enfant: "Exercice 2" }, "awa", true);
    await enregistrer_fiche("cotisations_journalieres_forfaits_garderie", { num_recu: "C1" }, "awa", true);
    expect(await compter_fiches_modules()).toEqual({ module1: 1, module2: 0, module3: 0, module4: 0, module5: 0 });
    expect(await compter_fiches_modules(true)).toEqual({ module1: 2, module2: 0, module3: 0, module4: 0, module5: 1 });
    expect(fiches_hors_formation(await table().toArray()).map((f) => f.nom_enfant)).toEqual(["Vraie"]);
  });

  it("supprimer en formation est journalisé et laisse des pierres tombales", async () => {
    const f = await enregistrer_fiche(ENFANTS, { nom_enfant: "Exercice" }, "awa", true);
    expect(await supprimer_fiches(ENFANTS, [f.id], "awa")).toBe(1);
    expect((await journal()).map((e) => e.action)).toEqual(["SUPPRESSION_GROUPEE"]);
    expect((await lire_tombstones()).map((t) => t.id)).toEqual([f.id]);
  });
});

describe("supprimer_fiches", () => {
  it("supprimer des ids inconnus laisse quand même leurs pierres tombales et une entrée avec leur nombre", async () => {
    await enregistrer_fiche(ENFANTS, { id: "f1" }, "awa");
    expect(await supprimer_fiches(ENFANTS, ["f1", "absent-1", "absent-2"], "mado")).toBe(3);
    expect(await table().count()).toBe(0);
    const tombstones = await lire_tombstones();
    expect(tombstones.map((t) => [t.table, t.id, t.deleted_by])).toEqual([
      [ENFANTS, "f1", "mado"],
      [ENFANTS, "absent-1", "mado"],
      [ENFANTS, "absent-2", "mado"],
    ]);
    const entrees = await journal();
    expect(entrees).toHaveLength(2);
    expect(entrees[1]).toMatchObject({ action: "SUPPRESSION_GROUPEE", cible: ENFANTS, details: "nb=3", utilisateur: "mado" });
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 2 });
  });

  it("une liste vide ne fait rien", async () => {
    expect(await supprimer_fiches(ENFANTS, [], "awa")).toBe(0);
    expect(await journal()).toEqual([]);
    expect(await base_donnees_locale.meta.count()).toBe(0);
  });

  it("une pierre tombale déjà présente prend la nouvelle date sans changer de place", async () => {
    await supprimer_fiches(ENFANTS, ["a", "b"], "awa");
    const avant = await lire_tombstones();
    await new Promise((r) => setTimeout(r, 2));
    await supprimer_fiches(ENFANTS, ["a"], "mado");
    const apres = await lire_tombstones();
    expect(apres.map((t) => t.id)).toEqual(["a", "b"]);
    expect(apres[0].deleted_by).toBe("mado");
    expect(apres[0].deleted_at > avant[0].deleted_at).toBe(true);
  });

  it("au-delà de 2000 pierres tombales la plus ancienne disparaît", async () => {
    const ids = Array.from({ length: max_tombstones }, (_, i) => `f${i}`);
    await supprimer_fiches(ENFANTS, ids, "awa");
    expect(await lire_tombstones()).toHaveLength(2000);
    await supprimer_fiches(ENFANTS, ["nouvelle"], "awa");
    const liste = await lire_tombstones();
    expect(liste).toHaveLength(2000);
    expect(liste[0].id).toBe("f1");
    expect(liste[1999].id).toBe("nouvelle");
  });

  it("sauvegardes et suppressions mêlées gardent une chaîne intacte", async () => {
    await Promise.all([
      ...Array.from({ length: 20 }, (_, i) => enregistrer_fiche(ENFANTS, { id: `f${i}` }, "awa")),
      supprimer_fiches(ENFANTS, ["f3", "f4"], "awa"),
      ...Array.from({ length: 5 }, (_, i) => enregistrer_fiche(ENFANTS, { id: `g${i}` }, "awa", true)),
    ]);
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 21 });
  });
});

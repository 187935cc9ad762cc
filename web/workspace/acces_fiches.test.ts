import "fake-indexeddb/auto";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { base_donnees_locale } from "../data/base_locale";
import { module4, module5 } from "../data/modules";
import type { Fiche } from "../data/modules/types";
import { lire_csv_module, texte_csv_module } from "./csv_module";
import {
  charger_fiches_module,
  ecrire_fiche_module,
  ecrire_fiches_importees,
  supprimer_fiches_module,
  type ReponseMutation,
  type SourceFiches,
} from "./acces_fiches";

const locale: SourceFiches = { modeFormation: false, utilisateur: "awa" };
const table = () => base_donnees_locale.table<Fiche, string>(module4.table);
const journal = () => base_donnees_locale.journal.toArray();

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
});

describe("écriture locale", () => {
  it("chaque enregistrement est une nouvelle opération : la version monte même sans changement", async () => {
    const r1 = await ecrire_fiche_module(locale, module4.table, { num_achat: "N1", est_exemple: false });
    const id = String(r1.record?.id);
    const r2 = await ecrire_fiche_module(locale, module4.table, { ...r1.record, num_achat: "N1" }, 1);
    expect(r2.record?.version_enregistrement).toBe(2);
    expect(r2.record?.op_uuid).not.toBe(r1.record?.op_uuid);
    expect((await table().get(id))?.version_enregistrement).toBe(2);
  });

  it("le chargement ne montre que les fiches du mode courant, les plus récentes d'abord", async () => {
    await table().bulkPut([
      { id: "a", modifie_le: "2026-01-01T00:00:00.000Z", est_formation: false } as Fiche,
      { id: "b", modifie_le: "2026-03-01T00:00:00.000Z" } as Fiche,
      { id: "c", modifie_le: "2026-02-01T00:00:00.000Z", est_formation: true } as Fiche,
    ]);
    expect((await charger_fiches_module(module4, locale)).fiches.map((f) => f.id)).toEqual(["b", "a"]);
    expect((await charger_fiches_module(module4, { ...locale, modeFormation: true })).fiches.map((f) => f.id)).toEqual(["c"]);
  });
});

describe("import CSV dans la base locale", () => {
  const lignes = () =>
    lire_csv_module(
      module4,
      texte_csv_module(module4, [
        { num_achat: "A", quantite: 2, prix_unitaire: 100 },
        { num_achat: "B", quantite: 3, prix_unitaire: 100 },
        { num_achat: "C", quantite: 4, prix_unitaire: 100 },
      ]),
    );

  it("écrit toutes les lignes comme nouvelles fiches journalisées", async () => {
    expect(await ecrire_fiches_importees(locale, module4.table, lignes())).toBe(3);
    const fiches = await table().toArray();
    expect(fiches.map((f) => [f.num_achat, f.montant_total, f.version_enregistrement, f.est_exemple]).sort()).toEqual([
      ["A", 200, 1, false],
      ["B", 300, 1, false],
      ["C", 400, 1, false],
    ]);
    expect((await journal()).filter((e) => e.action === "CREATION")).toHaveLength(3);
  });

  it("tout ou rien : un refus du magasin au milieu laisse la base inchangée", async () => {
    await ecrire_fiche_module(locale, module4.table, { id: "deja", num_achat: "Z" });
    const avantFiches = await table().toArray();
    const avantJournal = await journal();
    const refuser = (_cle: unknown, fiche: Fiche) => {
      if (fiche.num_achat === "B") throw new Error("disque plein");
    };
    table().hook("creating", refuser);
    try {
      await expect(ecrire_fiches_importees(locale, module4.table, lignes())).rejects.toThrow("disque plein");
    } finally {
      table().hook("creating").unsubscribe(refuser);
    }
    expect(await table().toArray()).toEqual(avantFiches);
    expect(await journal()).toEqual(avantJournal);
  });
});

describe("écriture par l'appareil maître", () => {
  const maitre = (reponses: ReponseMutation[]) => {
    const envoyees: unknown[] = [];
    const source: SourceFiches = {
      ...locale,
      tablesExternes: {},
      onMutationExterne: vi.fn(async (m) => {
        envoyees.push(m);
        return reponses.shift() ?? { ok: true };
      }),
    };
    return { source, envoyees };
  };

  it.each([
    [{ conflit: true }, { ok: false, conflit: true, message: "Conflit détecté : choisissez la version dans la fenêtre de résolution." }],
    [{ horsLigne: true }, { ok: true, message: "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation." }],
    [{ ok: true, message: "OK" }, { ok: true, message: "OK" }],
    [{}, { ok: false, message: "Enregistrement refusé par l'appareil maître." }],
  ])("la réponse %j donne %j", async (reponse, attendu) => {
    const { source, envoyees } = maitre([reponse]);
    const r = await ecrire_fiche_module(source, module5.table, { id: "f1", num_recu: "R" }, 3);
    expect(r).toMatchObject(attendu);
    expect(envoyees[0]).toMatchObject({
      type: "upsert",
      table: module5.table,
      base_version: 3,
      record: { id: "f1", version_enregistrement: 4, est_formation: false },
    });
  });

  it("une nouvelle fiche part sans version de base avec un nouvel id", async () => {
    const { source, envoyees } = maitre([{ ok: true }]);
    await ecrire_fiche_module(source, module5.table, { num_recu: "R" });
    const envoi = envoyees[0] as { base_version?: number; record: { id: string; version_enregistrement: number } };
    expect(envoi).not.toHaveProperty("base_version");
    expect(envoi.record.id).toMatch(/[0-9a-f-]{36}/);
    expect(envoi.record.version_enregistrement).toBe(1);
  });

  it("la suppression s'arrête au premier refus ; les ids déjà envoyés restent supprimés", async () => {
    const { source, envoyees } = maitre([{ ok: true }, { horsLigne: true }, { message: "Refusé" }, { ok: true }]);
    expect(await supprimer_fiches_module(source, module5.table, ["a", "b", "c", "d"])).toEqual({ ok: false, message: "Refusé" });
    expect(envoyees).toHaveLength(3);
  });

  it("le chargement lit les tables reçues sans les fiches de formation", async () => {
    const source: SourceFiches = {
      ...locale,
      tablesExternes: { [module5.table]: [{ id: "x", est_formation: true }, { id: "y" }] },
    };
    expect((await charger_fiches_module(module5, source)).fiches.map((f) => f.id)).toEqual(["y"]);
  });
});

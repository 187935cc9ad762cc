import "fake-indexeddb/auto";
import { beforeEach, describe, expect, it } from "vitest";
import { base_donnees_locale } from "./base_locale";
import { enregistrer_fiche, supprimer_fiches } from "./fiches";
import { verifier_chaine_journal } from "./journal";
import { restaurer_donnees_sauvegarde } from "./restauration";
import { lire_tombstones } from "./tombstones";

const ENFANTS = "enfants_inscrits_garderie_quartier";
const PRESENCES = "pointage_presences_remises_garderie";
const NOUNOUS = "nounous_taties_planning_garderie";
const journal = () => base_donnees_locale.journal.orderBy("horodatage").toArray();

async function etat() {
  return {
    tables: await Promise.all(base_donnees_locale.tables.filter((t) => t.name !== "journal").map((t) => t.toArray())),
    journal: await journal(),
  };
}

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
  await enregistrer_fiche(ENFANTS, { id: "e1", nom_enfant: "Locale" }, "awa");
  await enregistrer_fiche(PRESENCES, { id: "p1" }, "awa");
  await enregistrer_fiche(NOUNOUS, { id: "n1" }, "awa");
  await supprimer_fiches(NOUNOUS, ["n0"], "awa");
  await base_donnees_locale.parametres.put({ cle: "structure", valeur: { nomOrganisme: "Ancienne" } });
  await base_donnees_locale.comptes.put({ id: "c1", identifiant: "awa" });
});

describe("restaurer_donnees_sauvegarde", () => {
  it("remplace les tables présentes, laisse les absentes, vide celles restaurées vides", async () => {
    const formation = { id: "e9", est_formation: true, version_enregistrement: 7, op_uuid: "op-9" };
    const resultat = await restaurer_donnees_sauvegarde(
      {
        application: "com.moltra.creche_solidaire",
        exporte_le: "2026-01-01T00:00:00.000Z",
        structure: { nomOrganisme: "Crèche Les Poussins" },
        [ENFANTS]: [{ id: "e2", nom_enfant: "Restaurée" }, formation],
        [PRESENCES]: [],
        comptes: [{ id: "intrus" }],
      },
      "mado",
    );
    expect(resultat).toEqual({ tablesRestaurees: 2, lignesRestaurees: 2, structure: { nomOrganisme: "Crèche Les Poussins" } });
    expect(await base_donnees_locale.table(ENFANTS).toArray()).toEqual([{ id: "e2", nom_enfant: "Restaurée" }, formation]);
    expect(await base_donnees_locale.table(PRESENCES).count()).toBe(0);
    expect((await base_donnees_locale.table(NOUNOUS).toArray()).map((f) => f.id)).toEqual(["n1"]);
    expect(await base_donnees_locale.parametres.get("structure")).toEqual({ cle: "structure", valeur: { nomOrganisme: "Crèche Les Poussins" } });
    expect(await base_donnees_locale.comptes.toArray()).toEqual([{ id: "c1", identifiant: "awa" }]);
    expect((await lire_tombstones()).map((t) => t.id)).toEqual(["n0"]);
    expect((await journal()).at(-1)).toMatchObject({
      action: "RESTAURATION_SAUVEGARDE",
      cible: "base_locale",
      details: "tables=2;lignes=2",
      utilisateur: "mado",
    });
    expect(await verifier_chaine_journal()).toEqual({ intact: true, total: 5 });
  });

  it("une sauvegarde sans tables ne change rien mais est journalisée avec des comptes nuls", async () => {
    const avant = await etat();
    const resultat = await restaurer_donnees_sauvegarde({ structure: "pas un objet" }, "mado");
    expect(resultat).toEqual({ tablesRestaurees: 0, lignesRestaurees: 0 });
    expect("structure" in resultat).toBe(false);
    const apres = await etat();
    expect(apres.tables).toEqual(avant.tables);
    expect(apres.journal.at(-1)?.details).toBe("tables=0;lignes=0");
  });

  it("un échec en cours de restauration laisse le magasin tel qu'il était", async () => {
    const avant = await etat();
    await expect(
      restaurer_donnees_sauvegarde(
        {
          structure: { nomOrganisme: "Nouvelle" },
          [ENFANTS]: [{ id: "e2" }],
          // A row without id cannot be stored: the restore fails after the first table.
          [PRESENCES]: [{ id: "p2" }, { sans_id: true }],
        },
        "mado",
      ),
    ).rejects.toThrow();
    expect(await etat()).toEqual(avant);
  });
});

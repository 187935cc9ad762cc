import "fake-indexeddb/auto";
import { describe, expect, it } from "vitest";
import { base_donnees_locale, index_table_module, nom_base_locale, table_module } from "./base_locale";
import { modules_metier } from "./modules/modules_metier";

describe("base locale", () => {
  it("porte le nom tiré de l'identifiant de paquet", () => {
    expect(nom_base_locale("com.moltra.creche_solidaire")).toBe("moltra_com_moltra_creche_solidaire");
    expect(nom_base_locale("a-b.c é")).toBe("moltra_a_b_c__");
    expect(nom_base_locale("a\u{1F476}b")).toBe("moltra_a_b");
    expect(base_donnees_locale.name).toBe("moltra_com_moltra_creche_solidaire");
  });

  it.each([
    ["enfants_inscrits_garderie_quartier", "id, cree_le, est_exemple, est_formation, num_inscription, nom_enfant, section_age, maman_activite"],
    ["pointage_presences_remises_garderie", "id, cree_le, est_exemple, est_formation, ref_pointage, date_jour, enfant_present, horaire_depot_retrait"],
    ["nounous_taties_planning_garderie", "id, cree_le, est_exemple, est_formation, code_equipe, date_periode, nom_tatie, role_garderie"],
    ["repas_bouillies_hygiene_eveil_garderie", "id, cree_le, est_exemple, est_formation, num_achat, date_achat, designation_besoin, poste_garderie"],
    ["cotisations_journalieres_forfaits_garderie", "id, cree_le, est_exemple, est_formation, num_recu, date_paiement, famille_enfant, formule_cotisation"],
  ])("indexe la table %s", async (table, attendu) => {
    const module = modules_metier.find((m) => m.table === table)!;
    expect(index_table_module(module)).toBe(attendu);
    await base_donnees_locale.open();
    const schema = base_donnees_locale.table(table).schema;
    expect([schema.primKey.name, ...schema.indexes.map((i) => i.name)].join(", ")).toBe(attendu);
  });

  it("saute les colonnes vides ou déjà indexées", () => {
    const module = { ...modules_metier[0], colonnes: ["cree_le", "", "nom_enfant", "nom_enfant", "x", "y"] };
    expect(index_table_module(module)).toBe("id, cree_le, est_exemple, est_formation, nom_enfant");
  });

  it("ouvre les tables communes avec leurs index", async () => {
    await base_donnees_locale.open();
    const index = (nom: string) => {
      const s = base_donnees_locale.table(nom).schema;
      return [s.primKey.name, ...s.indexes.map((i) => i.name)].join(", ");
    };
    expect(index("comptes")).toBe("id, identifiant, role, actif");
    expect(index("parametres")).toBe("cle");
    expect(index("journal")).toBe("id, horodatage, action, cible");
    expect(index("meta")).toBe("cle");
    expect(index("formation")).toBe("id, apprenant_id, module_id, etat");
    expect(base_donnees_locale.verno).toBe(1);
  });

  it.each(["comptes", "journal", "meta", "parametres", "formation", "inconnue"])(
    "refuse d'écrire des fiches dans %s",
    (nom) => {
      expect(() => table_module(nom)).toThrow("Table de module inconnue");
    },
  );
});

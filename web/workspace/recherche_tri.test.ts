import { describe, expect, it } from "vitest";
import { module2, module5 } from "../data/modules";
import type { ValeursFiche } from "../data/modules/types";
import { filtrer_fiches, normaliser_recherche, tri_apres_clic, trier_fiches } from "./recherche_tri";

const fiches: ValeursFiche[] = [
  { id: "a-1", num_recu: "R1", statut: "Réglé & Reçu remis", montant_verse: 6000, date_paiement: "29/11/2026", famille_enfant: "Élodie" },
  { id: "b-2", num_recu: "R2", statut: "Avance semaine encaissée", montant_verse: "25000", date_paiement: "05/12/2025", famille_enfant: "awa" },
  { id: "c-3", num_recu: "R10", statut: "Réglé & Reçu remis", montant_verse: "", date_paiement: "18/11/2026", famille_enfant: "Zoé" },
];

describe("recherche sans accents ni casse", () => {
  it.each([
    ["regle", ["a-1", "c-3"]],
    ["RÉGLÉ", ["a-1", "c-3"]],
    ["elodie", ["a-1"]],
    ["ÉLODIE", ["a-1"]],
    ["  zoe ", ["c-3"]],
    ["b-2", ["b-2"]],
    ["introuvable", []],
    ["", ["a-1", "b-2", "c-3"]],
  ])("« %s » montre %j", (requete, ids) => {
    expect(filtrer_fiches(module5, fiches, requete, "TOUS").map((f) => f.id)).toEqual(ids);
  });

  it("normalise en retirant les accents combinants", () => {
    expect(normaliser_recherche("Crèche Éveil")).toBe("creche eveil");
  });

  it("le filtre de statut compare le premier champ statut, et se combine à la recherche", () => {
    expect(filtrer_fiches(module5, fiches, "", "Réglé & Reçu remis").map((f) => f.id)).toEqual(["a-1", "c-3"]);
    expect(filtrer_fiches(module5, fiches, "zoe", "Réglé & Reçu remis").map((f) => f.id)).toEqual(["c-3"]);
  });
});

describe("tri par colonne", () => {
  const ids = (liste: ValeursFiche[]) => liste.map((f) => f.id);
  it.each([
    ["montant_verse", "asc", ["c-3", "a-1", "b-2"]],
    ["montant_verse", "desc", ["b-2", "a-1", "c-3"]],
    ["date_paiement", "asc", ["b-2", "c-3", "a-1"]],
    ["date_paiement", "desc", ["a-1", "c-3", "b-2"]],
    ["famille_enfant", "asc", ["b-2", "a-1", "c-3"]],
    ["num_recu", "asc", ["a-1", "c-3", "b-2"]],
  ] as const)("%s %s", (colonne, sens, attendus) => {
    expect(ids(trier_fiches(module5, fiches, colonne, sens))).toEqual(attendus);
  });

  it("sans colonne, l'ordre de chargement reste", () => {
    expect(ids(trier_fiches(module2, fiches, null, "asc"))).toEqual(["a-1", "b-2", "c-3"]);
  });

  it("un clic trie une nouvelle colonne en croissant, et inverse la colonne déjà triée", () => {
    expect(tri_apres_clic("date_paiement", "desc", "num_recu")).toEqual({ colonne: "num_recu", sens: "asc" });
    expect(tri_apres_clic("num_recu", "asc", "num_recu")).toEqual({ colonne: "num_recu", sens: "desc" });
    expect(tri_apres_clic("num_recu", "desc", "num_recu")).toEqual({ colonne: "num_recu", sens: "asc" });
  });
});

import { describe, expect, it } from "vitest";
import { module1, module4, module5 } from "../data/modules";
import { calculer_champs } from "../data/modules/valeurs_fiche";
import type { Module, ValeursFiche } from "../data/modules/types";
import { structure_par_defaut } from "../data/structure";
import { aligner_cellule, aligner_colonne, preferences_tableau_defaut } from "../documents/preferences_tableau";
import {
  colonnes_document_liste,
  construire_document_module,
  texte_resume_whatsapp,
  type ContexteDocument,
} from "./documents_module";

const ctx = (module: Module, preferences = preferences_tableau_defaut()): ContexteDocument => ({
  module,
  structure: structure_par_defaut,
  devise: "FCFA",
  preferences,
});
const exemples = (module: Module): ValeursFiche[] =>
  module.exemples.map((e, i) => ({ ...calculer_champs(module, { ...e }), id: `ex-${module.id}-${i + 1}` }));

describe("document de liste", () => {
  it("en portrait garde les six colonnes, en paysage ajoute jusqu'à trois champs hors zone de texte", () => {
    expect(colonnes_document_liste(module4, "portrait")).toEqual([...module4.colonnes]);
    expect(colonnes_document_liste(module4, "landscape")).toEqual([
      ...module4.colonnes,
      "fournisseur_marche",
      "montant_total",
      "statut",
    ]);
  });

  it("totalise les colonnes d'argent et porte les alignements effectifs", () => {
    const prefs = aligner_cellule(aligner_colonne(preferences_tableau_defaut(), "num_recu", { h: "left" }), "ex-module5-2", "montant_verse", { v: "top" });
    const doc = construire_document_module(ctx(module5, prefs), exemples(module5), "État — Cotisations", "portrait", "liste");
    expect(doc.entetes[0]).toBe("N° reçu / ticket garde");
    expect(doc.ligneTotaux).toEqual(["TOTAL (3)", "", "", "", "51\u00a0000 FCFA", "46\u00a0000 FCFA"]);
    expect(doc.alignements).toEqual(["left", "center", "left", "left", "right", "right"]);
    expect(doc.alignementsCellules?.[1][5]).toEqual({ h: "right", v: "top", pad: "normal" });
    expect(doc.lignes[0][4]).toBe("6\u00a0000 FCFA");
    expect(doc.reference).toBeUndefined();
  });

  it("sans fiche, pas de ligne de totaux", () => {
    expect(construire_document_module(ctx(module5), [], "x", "portrait", "liste").ligneTotaux).toBeUndefined();
  });
});

describe("document d'une fiche", () => {
  it("un reçu de cotisation porte la somme en lettres du montant versé", () => {
    const [fiche] = exemples(module5);
    const doc = construire_document_module(ctx(module5), [fiche], module5.objetCentral, "portrait", "fiche");
    expect(doc.reference).toBe("COT-QZT-401");
    expect(doc.sousTitre).toBe(`${module5.nom} — Document officiel Portrait (A4 vertical)`);
    expect(doc.mentionSommeEnLettres).toBe("Six mille francs CFA");
    expect(doc.pairesFiche?.find((p) => p.libelle.startsWith("Reste"))).toMatchObject({ valeur: "0 FCFA", estMontant: true });
    expect(doc.pairesFiche?.at(-1)?.pleineLargeur).toBe(true);
  });

  it("sans montant au-dessus de zéro, aucune somme en lettres ; un module sans argent n'en a jamais", () => {
    const fiche = { ...exemples(module5)[0], montant_attendu: 0, montant_verse: "", reste_a_payer: 0 };
    expect(construire_document_module(ctx(module5), [fiche], module5.objetCentral, "portrait", "fiche").mentionSommeEnLettres).toBeUndefined();
    const enfant = exemples(module1)[1];
    expect(construire_document_module(ctx(module1), [enfant], module1.objetCentral, "portrait", "fiche").mentionSommeEnLettres).toBeUndefined();
  });

  it("une fiche vierge suit la page", () => {
    const doc = construire_document_module(ctx(module4), [], "Fiche de saisie vierge", "portrait", "vierge");
    expect(doc.entetes).toHaveLength(5 + 3);
    expect(doc.lignes).toHaveLength(12);
  });
});

describe("résumé WhatsApp", () => {
  it("nomme l'organisation et l'objet, puis les champs d'argent et les valeurs présentes", () => {
    const texte = texte_resume_whatsapp(module5, { num_recu: "R1", montant_verse: 6000, observations: "  " }, "Crèche Espoir", "FCFA");
    expect(texte.split("\n")).toEqual([
      "*Crèche Espoir — Reçu de cotisation de garde*",
      "- N° reçu / ticket garde : R1",
      "- Montant prévu : 0 FCFA",
      "- Montant versé : 6\u00a0000 FCFA",
      "- Reste à solder : 0 FCFA",
    ]);
  });
});

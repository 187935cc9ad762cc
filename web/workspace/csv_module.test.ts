import { describe, expect, it } from "vitest";
import { module1, module4, module5 } from "../data/modules";
import type { Module, ValeursFiche } from "../data/modules/types";
import {
  decouper_enregistrements_csv,
  lire_csv_module,
  MESSAGE_CSV_GUILLEMET,
  MESSAGE_CSV_SANS_COLONNE,
  MESSAGE_CSV_VIDE,
  nom_fichier_csv_module,
  texte_csv_module,
} from "./csv_module";

// A small module with the types no shipped module has.
const essai: Module = {
  ...module1,
  id: "essai",
  champs: [
    { cle: "nom", libelle: "Nom", type: "texte" },
    { cle: "note", libelle: "Note", type: "textarea" },
    { cle: "poids", libelle: "Poids", type: "decimal" },
    { cle: "actif", libelle: "Actif", type: "booleen" },
    { cle: "prix", libelle: "Prix", type: "montant" },
  ],
  colonnes: ["nom", "note", "poids", "actif", "prix", "nom"],
};

describe("export CSV", () => {
  it("commence par la marque d'ordre, sépare par ; et termine les lignes par CR LF sans fin finale", () => {
    const texte = texte_csv_module(module5, [{ num_recu: "R1", montant_attendu: 6000, famille_enfant: "A; B" }]);
    expect(texte.startsWith("\uFEFFN° reçu / ticket garde;Date d'encaissement;")).toBe(true);
    const lignes = texte.slice(1).split("\r\n");
    expect(lignes).toHaveLength(2);
    expect(lignes[1].split(";").slice(0, 3)).toEqual(["R1", "", '"A']);
    expect(texte.endsWith("\r\n")).toBe(false);
  });

  it("nomme le fichier d'après le module et la date du jour", () => {
    expect(nom_fichier_csv_module(module5, "13/12/2026")).toBe("module5-13-12-2026.csv");
  });
});

describe("découpage en enregistrements", () => {
  it("garde ensemble une cellule entre guillemets qui contient des retours à la ligne", () => {
    expect(decouper_enregistrements_csv('a;"l1\r\nl2";b\r\nc;"x""y";d\ne')).toEqual(['a;"l1\r\nl2";b', 'c;"x""y";d', "e"]);
  });
});

describe("aller-retour export puis import", () => {
  it("rend les mêmes valeurs, retours à la ligne, séparateurs, guillemets, formules et booléens compris", () => {
    const fiches: ValeursFiche[] = [
      { nom: "=SOMME(A1)", note: "Ligne 1\r\nLigne 2; avec « guillemets » et \"doubles\"", poids: 12.5, actif: true, prix: 12500 },
      { nom: "+242 06 000", note: "@moi\nsuite", poids: -3.25, actif: false, prix: 0 },
      { nom: "Sans souci", note: "", poids: 0, actif: true, prix: 7 },
    ];
    const relues = lire_csv_module(essai, texte_csv_module(essai, fiches));
    expect(relues).toEqual(fiches.map((f) => ({ est_exemple: false, ...f })));
  });

  it("recalcule les champs calculés du module 4 à l'import", () => {
    const texte = texte_csv_module(module4, [{ num_achat: "N1", quantite: 3, prix_unitaire: 2500, montant_total: 1 }]);
    const [fiche] = lire_csv_module(module4, texte);
    expect(fiche.montant_total).toBe(7500);
    expect(fiche.quantite).toBe(3);
  });
});

describe("import CSV", () => {
  it("lit la virgule quand la première ligne n'a pas de ;, associe libellés et clés, ignore les colonnes inconnues", () => {
    const [fiche] = lire_csv_module(module5, "NUM_RECU,Montant prévu,Inconnue,montant_verse\nR9,12 500,x,abc\n");
    expect(fiche).toMatchObject({ num_recu: "R9", montant_attendu: 12500, montant_verse: 0, reste_a_payer: 12500 });
    expect(fiche).not.toHaveProperty("inconnue");
  });

  it("lit 12 500,5 comme 12500.5 et remplit les valeurs auto vides", () => {
    const [fiche] = lire_csv_module(module5, "num_recu;montant_attendu;date_paiement\nR1;12 500,5;\n");
    expect(fiche.montant_attendu).toBe(12500.5);
    expect(fiche.date_paiement).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
  });

  it.each([["num_recu;montant_attendu\r\n"], ["\uFEFF"], ["num_recu\n   \n\n"]])(
    "un fichier sans ligne de données est refusé (%j)",
    (texte) => {
      expect(() => lire_csv_module(module5, texte)).toThrow(MESSAGE_CSV_VIDE);
    },
  );

  it.each([
    ["un autre module", "Child;Mother;Fee\nKofi;Ama;1500\n"],
    ["des données sans en-tête", "R1;13/12/2026;Famille A\nR2;13/12/2026;Famille B\n"],
    ["des tabulations", "num_recu\tmontant_attendu\nR1\t500\n"],
  ])("refuse un fichier dont aucune colonne ne nomme un champ (%s) au lieu de créer des fiches vides", (_cas, texte) => {
    expect(() => lire_csv_module(module5, texte)).toThrow(MESSAGE_CSV_SANS_COLONNE);
  });

  it("refuse un guillemet jamais refermé plutôt que d'avaler la suite du fichier dans une cellule", () => {
    expect(() => lire_csv_module(module5, 'num_recu;famille_enfant\nR1;"Awa\nR2;Kofi\nR3;Ama\n')).toThrow(MESSAGE_CSV_GUILLEMET);
    // Quotes that pair up inside an unquoted cell stay accepted.
    expect(lire_csv_module(module5, 'num_recu;famille_enfant\nR1;Awa "la petite"\n')[0].famille_enfant).toBe("Awa la petite");
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { module1, module3, module4, module5 } from "../data/modules";
import type { Module, ValeursFiche } from "../data/modules/types";
import { date_du_jour_jjmmaaaa } from "../data/dates";
import {
  appliquer_changement_champ,
  cle_brouillon,
  ecrire_brouillon,
  effacer_brouillon,
  erreur_creation_rapide,
  lire_brouillon,
  valeurs_calculees,
  valeurs_initiales_fiche,
  valeurs_nouveau_formulaire,
  valider_formulaire,
} from "./valeurs_formulaire";

// A synthetic module for what no shipped module uses: chained computed
// fields, a field shown only for some records, a reference, a boolean.
const livraisons: Module = {
  ...module4,
  id: "essai",
  table: "essai_livraisons",
  champs: [
    { cle: "tarif_ref", libelle: "Tarif", type: "reference", reference: module5.table },
    { cle: "quantite", libelle: "Quantité", type: "entier", obligatoire: true },
    { cle: "prix_unitaire", libelle: "Prix unitaire", type: "montant" },
    { cle: "sous_total", libelle: "Sous-total", type: "calcule", calcule: (f) => Number(f.quantite || 0) * Number(f.prix_unitaire || 0) },
    { cle: "total_ttc", libelle: "Total TTC", type: "calcule", calcule: (f) => Number(f.sous_total || 0) * 2 },
    { cle: "livre", libelle: "Livré", type: "booleen" },
    { cle: "montant_attendu", libelle: "Attendu", type: "montant" },
    { cle: "motif", libelle: "Motif du retour", type: "texte", obligatoire: true, afficheSi: (f) => f.livre === false },
    { cle: "ecart", libelle: "Écart", type: "decimal" },
  ],
};

describe("valeurs initiales d'une nouvelle fiche", () => {
  it("auto, date du jour, première option, vrai pour un booléen, sinon texte vide", () => {
    const v = valeurs_initiales_fiche(module3);
    expect(v.code_equipe).toMatch(/^NOU-\d{4}-\d{4}$/);
    expect(v.date_periode).toBe(date_du_jour_jjmmaaaa());
    expect(v.role_garderie).toBe(module3.champs.find((c) => c.cle === "role_garderie")?.options?.[0]);
    expect(v.statut).toBe("En poste actif");
    expect(v.jours_assures).toBe("");
    expect(valeurs_initiales_fiche(livraisons).livre).toBe(true);
  });
});

describe("valeurs calculées", () => {
  it("chaque calcul voit les résultats des calculs qui le précèdent", () => {
    expect(valeurs_calculees(livraisons, { quantite: 3, prix_unitaire: 500 })).toMatchObject({ sous_total: 1500, total_ttc: 3000 });
  });

  it("le total du module 4 suit la quantité et le prix unitaire", () => {
    expect(valeurs_calculees(module4, { quantite: 4, prix_unitaire: 2500 }).montant_total).toBe(10000);
    expect(valeurs_calculees(module4, { quantite: 4, prix_unitaire: "" }).montant_total).toBe(0);
  });
});

describe("validation du formulaire", () => {
  const base = { ...valeurs_initiales_fiche(module1), num_inscription: "E1", nom_enfant: "B", maman_activite: "M", personne_retrait: "P", age_mois: 12, tarif_convenu: 1000 };

  it("une fiche complète passe", () => {
    expect(valider_formulaire(module1, base)).toEqual({});
  });

  it.each([
    ["nom_enfant", "  ", "Le champ « Prénom & nom de l'enfant » est obligatoire."],
    ["age_mois", -1, "Le champ « Âge (en mois) » ne peut pas être négatif."],
    ["tarif_convenu", "-5", "Le champ « Forfait ou tarif retenu » ne peut pas être négatif."],
    ["date_inscription", "31/02/2026", "La date 31/02/2026 n'existe pas dans le calendrier."],
    ["date_inscription", "1/5/2026", "Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."],
  ])("%s = %j → %s", (cle, valeur, message) => {
    expect(valider_formulaire(module1, { ...base, [cle]: valeur })).toEqual({ [cle]: message });
  });

  it("un décimal négatif est accepté ; un champ obligatoire masqué par afficheSi ne bloque pas", () => {
    expect(valider_formulaire(livraisons, { quantite: 1, livre: true, ecart: -2.5 })).toEqual({});
    expect(valider_formulaire(livraisons, { quantite: 1, livre: false })).toEqual({
      motif: "Le champ « Motif du retour » est obligatoire.",
    });
  });
});

describe("création rapide", () => {
  it("refuse un champ obligatoire hors des six champs montrés, et préfixe l'erreur de date du libellé", () => {
    const cible: Module = {
      ...module5,
      champs: [
        ...module5.champs.filter((c) => c.type !== "textarea").slice(0, 6).map((c) => ({ ...c, obligatoire: false })),
        { cle: "septieme", libelle: "Septième", type: "texte", obligatoire: true },
      ],
    };
    expect(erreur_creation_rapide(cible, { septieme: "" })).toBe("Le champ « Septième » est obligatoire.");
    expect(erreur_creation_rapide(cible, { septieme: "x", date_paiement: "32/01/2026" })).toBe(
      "Date d'encaissement : La date 32/01/2026 n'existe pas dans le calendrier.",
    );
  });
});

describe("brouillons", () => {
  const stockage = new Map<string, string>();
  beforeEach(() => {
    stockage.clear();
    vi.stubGlobal("localStorage", {
      getItem: (k: string) => stockage.get(k) ?? null,
      setItem: (k: string, v: string) => void stockage.set(k, v),
      removeItem: (k: string) => void stockage.delete(k),
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it("sont rangés par module et par mode, sans les valeurs calculées", () => {
    expect(cle_brouillon("module4", false)).toBe("moltra-draft-module4-op");
    expect(cle_brouillon("module4", true)).toBe("moltra-draft-module4-form");
    ecrire_brouillon(module4, true, { num_achat: "N1", montant_total: 99 });
    expect(JSON.parse(stockage.get("moltra-draft-module4-form") ?? "")).toEqual({ num_achat: "N1" });
    expect(lire_brouillon("module4", false)).toBeNull();
    effacer_brouillon("module4", true);
    expect(lire_brouillon("module4", true)).toBeNull();
  });

  it("une valeur vide du brouillon prend la valeur par défaut ; un brouillon illisible compte pour rien", () => {
    stockage.set("moltra-draft-module4-op", JSON.stringify({ num_achat: "N7", statut: "" }));
    const v = valeurs_nouveau_formulaire(module4, lire_brouillon("module4", false));
    expect(v.num_achat).toBe("N7");
    expect(v.statut).toBe("Payé & En cuisine / salle");
    stockage.set("moltra-draft-module4-op", "{pas du json");
    expect(lire_brouillon("module4", false)).toBeNull();
  });

  it("une erreur du stockage est ignorée", () => {
    vi.stubGlobal("localStorage", {
      getItem: () => {
        throw new Error("refus");
      },
      setItem: () => {
        throw new Error("plein");
      },
      removeItem: () => {
        throw new Error("refus");
      },
    });
    expect(() => ecrire_brouillon(module4, false, { a: 1 })).not.toThrow();
    expect(lire_brouillon("module4", false)).toBeNull();
    expect(() => effacer_brouillon("module4", false)).not.toThrow();
  });
});

describe("changement d'un champ de référence", () => {
  const listes: Record<string, ValeursFiche[]> = {
    [module5.table]: [{ id: "COT-1", prix_unitaire: "1 500", versement_attendu: 6000, chauffeur_nom: "Paul" }],
  };

  it("copie le prix unitaire et le versement attendu de la fiche nommée", () => {
    const v = appliquer_changement_champ(livraisons, { quantite: 2 }, "tarif_ref", " COT-1 ", listes);
    expect(v).toEqual({ quantite: 2, tarif_ref: " COT-1 ", prix_unitaire: 1500, montant_attendu: 6000 });
  });

  it("ne copie rien quand aucune fiche ne porte ce nom, ou pour un autre champ", () => {
    expect(appliquer_changement_champ(livraisons, {}, "tarif_ref", "COT-2", listes)).toEqual({ tarif_ref: "COT-2" });
    expect(appliquer_changement_champ(livraisons, {}, "quantite", "COT-1", listes)).toEqual({ quantite: "COT-1" });
  });
});

// Expected presentation of the five daycare modules, field by field.
import { describe, expect, it } from "vitest";
import { module_par_id, modules_metier } from "../modules/modules_metier";
import { colonnes_mobiles } from "./colonnes_mobiles";
import { largeurs_champs_formulaire } from "./largeurs_telephone";
import { libelles_champs_sans_doublon, optimiser_libelle_champ } from "./presentation_champ";
import { ranger_champs_en_lignes } from "./rangement_lignes";
import { couleur_statut, statut_court } from "./statuts";
import { libelle_entete_colonne } from "./valeurs_champs";

interface Attendu {
  libellesCourts: Record<string, string>;
  lignes: [string, number][][];
  paires: [string, string][];
  colonnesTelephone: [string, string][];
}

const ATTENDUS: Record<string, Attendu> = {
  module1: {
    libellesCourts: {
      tarif_convenu: "Forfait ou tarif retenu (FCFA)",
      observations: "Allergies alimentaires",
    },
    lignes: [
      [["num_inscription", 20], ["date_inscription", 20], ["nom_enfant", 30], ["section_age", 30]],
      [["maman_activite", 50], ["personne_retrait", 33], ["age_mois", 17]],
      [["tarif_convenu", 50], ["statut", 50]],
      [["observations", 100]],
    ],
    paires: [["num_inscription", "date_inscription"]],
    colonnesTelephone: [["num_inscription", "Réf."], ["nom_enfant", "Prénom"], ["tarif_convenu", "Forfait"]],
  },
  module2: {
    libellesCourts: {
      accompagnant_verifie: "Déposé / Récupéré",
      supplement_garde: "Frais du jour / supplément (FCFA)",
      observations: "Appétit du jour",
    },
    lignes: [
      [["ref_pointage", 20], ["date_jour", 20], ["enfant_present", 30], ["horaire_depot_retrait", 30]],
      [["accompagnant_verifie", 29], ["heures_garde", 14], ["supplement_garde", 29], ["statut", 28]],
      [["observations", 100]],
    ],
    paires: [],
    colonnesTelephone: [["ref_pointage", "Réf."], ["date_jour", "Date"], ["supplement_garde", "Frais"]],
  },
  module3: {
    libellesCourts: {
      indemnite_salaire: "Salaire / indemnité (FCFA)",
      observations: "Effectif d'enfants encadrés",
    },
    lignes: [
      [["code_equipe", 20], ["date_periode", 20], ["nom_tatie", 30], ["role_garderie", 30]],
      [["horaire_service", 38], ["jours_assures", 12], ["indemnite_salaire", 25], ["statut", 25]],
      [["observations", 100]],
    ],
    paires: [["code_equipe", "date_periode"], ["horaire_service", "jours_assures"]],
    colonnesTelephone: [["code_equipe", "Réf."], ["date_periode", "Mois"], ["nom_tatie", "Nom"]],
  },
  module4: {
    libellesCourts: {
      quantite: "Qté / lots",
      prix_unitaire: "Prix unitaire (FCFA)",
      montant_total: "Montant total (FCFA)",
      observations: "Menus couverts pour la semaine",
    },
    lignes: [
      [["num_achat", 25], ["date_achat", 25], ["designation_besoin", 50]],
      [["poste_garderie", 34], ["fournisseur_marche", 33], ["quantite", 11], ["prix_unitaire", 22]],
      [["montant_total", 50], ["statut", 50]],
      [["observations", 100]],
    ],
    paires: [],
    colonnesTelephone: [["num_achat", "Réf."], ["date_achat", "Date"], ["prix_unitaire", "Prix"]],
  },
  module5: {
    libellesCourts: {
      montant_attendu: "Montant prévu (FCFA)",
      montant_verse: "Montant versé (FCFA)",
      reste_a_payer: "Reste à solder (FCFA)",
      observations: "Jours de garde couverts",
    },
    lignes: [
      [["num_recu", 20], ["date_paiement", 20], ["famille_enfant", 30], ["formule_cotisation", 30]],
      [["mode_reglement", 43], ["montant_attendu", 29], ["montant_verse", 28]],
      [["reste_a_payer", 50], ["statut", 50]],
      [["observations", 100]],
    ],
    paires: [],
    colonnesTelephone: [["num_recu", "Réf."], ["date_paiement", "Date"], ["montant_attendu", "Montant"]],
  },
};

const ENTETES_DIFFERENTES: Record<string, string> = {
  age_mois: "Âge",
  accompagnant_verifie: "Déposé / Récupéré",
};

describe.each(Object.entries(ATTENDUS))("moteur de champs du %s", (id, attendu) => {
  const module = module_par_id(id)!;

  it("raccourcit seulement les libellés prévus, sans doublon", () => {
    const presentations = libelles_champs_sans_doublon(module.champs, "FCFA");
    const obtenus = Object.fromEntries(module.champs.map((c) => [c.cle, presentations[c.cle].label]));
    const attendus = Object.fromEntries(
      module.champs.map((c) => [c.cle, attendu.libellesCourts[c.cle] ?? c.libelle]),
    );
    expect(obtenus).toEqual(attendus);
    for (const champ of module.champs) {
      expect(presentations[champ.cle]).toEqual(optimiser_libelle_champ(champ, "FCFA"));
    }
  });

  it("range le formulaire en lignes avec les pourcentages prévus", () => {
    const placements = ranger_champs_en_lignes(module.champs);
    const lignes: [string, number][][] = [];
    for (const champ of module.champs) {
      const p = placements[champ.cle];
      (lignes[p.ligneIndex] ??= []).push([champ.cle, p.pourcentage]);
    }
    expect(lignes).toEqual(attendu.lignes);
  });

  it("associe par deux sur téléphone les seuls champs prévus", () => {
    const largeurs = largeurs_champs_formulaire(module.champs, "FCFA");
    const demis = new Set(attendu.paires.flat());
    for (const champ of module.champs) {
      expect([champ.cle, largeurs[champ.cle]]).toEqual([champ.cle, demis.has(champ.cle) ? "half" : "full"]);
    }
  });

  it("montre trois colonnes sur téléphone", () => {
    expect(colonnes_mobiles(module).map((c) => [c.cle, c.libelleCourt])).toEqual(attendu.colonnesTelephone);
  });

  it("garde les libellés complets en en-tête de colonne sauf les exceptions", () => {
    for (const champ of module.champs) {
      expect(libelle_entete_colonne(champ)).toBe(ENTETES_DIFFERENTES[champ.cle] ?? champ.libelle);
    }
  });
});

describe("aides et exemples de saisie des cinq modules", () => {
  const champs = modules_metier.flatMap((m) => m.champs);

  it("seule l'aide de l'âge vient de sa parenthèse", () => {
    const issues = champs
      .map((c) => [c.cle, optimiser_libelle_champ(c).hint] as const)
      .filter(([, hint]) => !/^(Chiffres uniquement|Calcul automatique|Choisir une option|Notes facultatives|Renseigner : )/.test(hint));
    expect(issues).toEqual([["age_mois", "En mois"]]);
  });

  it.each([
    ["module1", "num_inscription", "Saisir n° fiche enfant", "Renseigner : n° fiche enfant"],
    ["module1", "tarif_convenu", "Ex. 25 000", "Chiffres uniquement (espaces auto)"],
    ["module1", "age_mois", "Ex. 1", "En mois"],
    ["module1", "section_age", "Saisir tranche d'âge & groupe", "Choisir une option"],
    ["module1", "observations", "Précisions ou notes (facultatif)", "Notes facultatives"],
    ["module4", "montant_total", "Ex. 25 000", "Chiffres uniquement (espaces auto)"],
    ["module2", "date_jour", "Saisir date de garde", "Renseigner : date de garde"],
    ["module5", "statut", "Saisir statut", "Choisir une option"],
  ])("%s.%s : %j, %j", (id, cle, placeholder, hint) => {
    const champ = module_par_id(id)!.champs.find((c) => c.cle === cle)!;
    const p = optimiser_libelle_champ(champ, "FCFA");
    expect([p.placeholder, p.hint]).toEqual([placeholder, hint]);
    expect(p.tooltip).toBe(`${champ.libelle} — ${hint}`);
    expect(p.labelComplet).toBe(champ.libelle);
  });

  it("en CDF les libellés monétaires se terminent par (CDF)", () => {
    const champ = module_par_id("module5")!.champs.find((c) => c.cle === "montant_verse")!;
    expect(optimiser_libelle_champ(champ, "CDF").label).toBe("Montant versé (CDF)");
  });
});

describe("statuts des cinq modules", () => {
  const ATTENDUS_STATUTS: [string, string, string][] = [
    ["Accueilli régulièrement", "", "Accueilli"],
    ["Garde journalière marché", "", "Garde"],
    ["En période d'adaptation", "", "En période d'adaptation"],
    ["Suspendu temporairement", "rouge", "Annulé"],
    ["Remis à sa maman en sécurité", "", "Remis"],
    ["Présent en salle d'éveil / sieste", "", "Présent"],
    ["Remis au tiers autorisé vérifié", "", "Remis"],
    ["Absence prévenue par la famille", "", "Absence"],
    ["En poste actif", "vert", "Actif"],
    ["Salaire du mois réglé", "", "Payé"],
    ["Avance quinzaine versée", "vert", "Versée"],
    ["Repos hebdomadaire", "", "Repos"],
    ["Payé & En cuisine / salle", "vert", "Payé"],
    ["Distribué aux enfants", "", "Distribué"],
    ["Stock de sécurité complet", "", "Stock"],
    ["Don en nature de parent / ONG", "", "Don en nature de parent / ONG"],
    ["Réglé & Reçu remis", "", "Payé"],
    ["Avance semaine encaissée", "", "Versé"],
    ["Solde attendu fin de marché", "", "Versé"],
    ["Tarif social solidaire accordé", "", "Tarif"],
  ];

  it("couvrent toutes les options de statut des modules", () => {
    const options = modules_metier.flatMap((m) => m.champs.filter((c) => c.type === "statut").flatMap((c) => c.options ?? []));
    expect(ATTENDUS_STATUTS.map(([s]) => s)).toEqual(options);
  });

  it.each(ATTENDUS_STATUTS)("%j : couleur %j, texte court %j", (statut, couleur, court) => {
    expect(couleur_statut(statut)).toBe(couleur);
    expect(statut_court(statut)).toBe(court);
  });
});

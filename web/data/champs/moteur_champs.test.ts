import { describe, expect, it } from "vitest";
import type { Champ, Module } from "../modules/types";
import { cle_affichage_fiche } from "./cle_affichage_fiche";
import { colonnes_mobiles, libelle_colonne_mobile } from "./colonnes_mobiles";
import { largeurs_champs_formulaire } from "./largeurs_telephone";
import { est_champ_kilometre, est_champ_montant, est_champ_pourcentage } from "./nature_champ";
import { nettoyer_fin_libelle } from "./nettoyage_libelle";
import { largeur_em_estimee, libelles_champs_sans_doublon, optimiser_libelle_champ } from "./presentation_champ";
import { profil_largeur_champ, ranger_champs_en_lignes, repartir_pourcentages } from "./rangement_lignes";
import { couleur_statut, statut_court } from "./statuts";
import { libelle_entete_colonne, texte_valeur_champ, totaux_colonnes } from "./valeurs_champs";

const NBSP = "\u00a0";
const NNBSP = "\u202f";

function champ(cle: string, type: Champ["type"], libelle = cle, extra: Partial<Champ> = {}): Champ {
  return { cle, type, libelle, ...extra };
}

describe("champs monétaires", () => {
  it.each([
    ["tarif_convenu", "montant", true],
    ["age_mois", "montant", true],
    ["reste_a_payer", "calcule", true],
    ["montant_total", "calcule", true],
    ["salaire_base", "entier", true],
    ["frais_dossier", "decimal", true],
    ["heures_garde", "entier", false],
    ["quantite", "entier", false],
    ["montant_mois", "entier", false],
    ["taux_remise", "decimal", false],
    ["prix", "texte", false],
    ["jours_assures", "calcule", false],
  ])("%s (%s) : %s", (cle, type, attendu) => {
    expect(est_champ_montant(cle, type)).toBe(attendu);
  });

  it.each([
    [champ("kilometrage_depart", "entier"), true, false],
    [champ("distance", "entier", "Distance parcourue (km)"), true, false],
    [champ("prix_km", "montant", "Prix au km"), false, false],
    [champ("remise_pct", "decimal", "Remise"), false, true],
    [champ("remise", "decimal", "Remise (%)"), false, true],
    [champ("montant_pct", "decimal", "Part"), false, false],
    [champ("kmz", "texte", "Zone"), false, false],
  ])("kilomètres et pourcentages : %j", (c, km, pct) => {
    expect([est_champ_kilometre(c), est_champ_pourcentage(c)]).toEqual([km, pct]);
  });
});

describe("libellés courts", () => {
  it.each([
    ["Numéro d'ordre", "N° ordre"],
    ["Numéro de la pièce", "N° pièce"],
    ["Numero du contrat", "N° contrat"],
    ["Numéro de  dossier", "N° dossier"],
    ["numéro client", "N° client"],
    ["Date d'expiration du permis", "Fin permis"],
    ["Date d’expiration de l’assurance", "Fin assurance"],
    ["Date de mise en service", "Date service"],
    ["Date prévue de livraison", "Date livraison"],
    ["Montant total facturé", "Total facturé"],
    ["Montant restant a payer", "Reste à payer"],
    ["Quantité totale livrée", "Qté livrée"],
    ["Nombre total de places", "Nb places"],
    ["Nombre de visiteurs", "Nb visiteurs"],
    ["Référence du dossier", "Réf. dossier"],
    ["Reference d'article", "Réf. article"],
    ["Solde actuellement dû", "Solde dû"],
    ["Poids constaté", "Poids"],
    ["Membres concernés présents", "Membres présents"],
    ["Moyenne indicative/jour ouvré", "Moyenne / jour ouvré"],
    ["Observation (facultatif)", "Observation"],
    ["Code (auto)", "Code"],
    ["Adresse (quartier, rue, parcelle)", "Adresse"],
    ["Âge (en mois)", "Âge (en mois)"],
    ["Loyer mensuel (FCFA)", "Loyer mensuel"],
    ["Loyer ( F CFA / mois )", "Loyer"],
    ["Déposé / Récupéré par", "Déposé / Récupéré"],
    ["Service rendu à", "Service rendu à"],
    ["Montant du :", "Montant"],
    ["Liste des pièces, attestations et justificatifs à fournir", "Liste des pièces"],
    ["Courte, liste", "Courte, liste"],
    ["Bons, petits et grands cadeaux distribués aux enfants", "Bons, petits"],
    ["Sacs et cartons de farine infantile livrés au marché", "Sacs et cartons de farine infantile livrés au marché"],
    ["Cahier des visites médicales et des vaccins du quartier", "Cahier des visites médicales"],
    ["observation libre", "Observation libre"],
  ])("%j devient %j", (libelle, court) => {
    expect(optimiser_libelle_champ(champ("x", "texte", libelle)).label).toBe(court);
  });

  it("sans libellé, la clé sert de libellé", () => {
    expect(optimiser_libelle_champ({ cle: "ville", type: "texte", libelle: "" }).label).toBe("Ville");
  });

  it("ajoute la devise aux champs monétaires et retire celle déjà écrite", () => {
    expect(optimiser_libelle_champ(champ("prix", "montant", "Prix (FCFA)"), "FCFA").label).toBe("Prix (FCFA)");
    expect(optimiser_libelle_champ(champ("prix", "montant", "Prix (CDF par mois)"), "CDF").label).toBe("Prix (CDF)");
    expect(optimiser_libelle_champ(champ("prix", "montant", "Prix")).label).toBe("Prix (FCFA)");
  });

  it.each([
    ["Nom, prénom &", "Nom, prénom"],
    ["Montant - ", "Montant"],
    ["Solde ...", "Solde"],
    ["Solde…", "Solde"],
    ["Remis à la", "Remis à"],
    ["Passage à", "Passage à"],
    ["Fait par d'", "Fait par"],
    ["Date  du", "Date"],
    ["Pour", "Pour"],
    ["Prix  -  /  &  ,", "Prix"],
    ["Prix - - x", "Prix - - x"],
  ])("nettoyer la fin de %j donne %j", (texte, attendu) => {
    expect(nettoyer_fin_libelle(texte)).toBe(attendu);
  });

  it("un libellé fait de signes espacés se nettoie sans s'emballer", () => {
    const texte = `Prix${"  -  ".repeat(12)}x`;
    const debut = performance.now();
    expect(nettoyer_fin_libelle(texte)).toBe(`Prix${" -".repeat(12)} x`);
    expect(performance.now() - debut).toBeLessThan(500);
  });

  it("estime la largeur des caractères", () => {
    expect(largeur_em_estimee("MIm i-x")).toBe(3.89);
    expect(largeur_em_estimee("")).toBe(0);
    expect(optimiser_libelle_champ(champ("a", "texte", "Ab", { obligatoire: true })).largeurEmEstimee).toBe(2.05);
  });

  it("un libellé court partagé reprend le libellé complet", () => {
    const champs = [
      champ("montant_total_ht", "montant", "Montant total hors taxes (FCFA)"),
      champ("montant_total_ttc", "montant", "Montant total hors taxes (FCFA) avec TVA"),
      champ("a", "texte", "Numéro de lot"),
      champ("b", "texte", "Numéro du lot"),
    ];
    const presentations = libelles_champs_sans_doublon(champs, "FCFA");
    expect(presentations.a.label).toBe("Numéro de lot");
    expect(presentations.b.label).toBe("Numéro du lot");
    expect(presentations.a.largeurEmEstimee).toBe(largeur_em_estimee("Numéro de lot"));
    expect(presentations.a.placeholder).toBe("Saisir n° lot");
    expect(presentations.montant_total_ht.label).toBe("Total hors taxes (FCFA)");
  });
});

describe("exemples et aides de saisie", () => {
  it.each([
    [champ("km_depart", "entier", "Kilométrage"), "Ex. 1"],
    [champ("compteur", "texte", "Distance au départ (km)"), "Ex. 148 200"],
    [champ("poids", "decimal", "Poids"), "Ex. 10,5"],
    [champ("telephone_maman", "texte", "Téléphone de la maman"), "Ex. +242 06 000 00 00"],
    [champ("ville", "texte", "Ville"), "Saisir ville"],
  ])("%j : %j", (c, attendu) => {
    expect(optimiser_libelle_champ(c).placeholder).toBe(attendu);
  });

  it.each([
    [champ("x", "texte", "Loyer (FCFA)"), "Renseigner : loyer"],
    [champ("x", "texte", "Code (auto)"), "Renseigner : code"],
    [champ("x", "texte", "Code ( )"), "Renseigner : code ( )"],
    [champ("x", "calcule", "Poids total"), "Calcul automatique en temps réel"],
  ])("%j : %j", (c, attendu) => {
    expect(optimiser_libelle_champ(c).hint).toBe(attendu);
  });
});

describe("largeurs sur téléphone", () => {
  it("trois nombres du même type partagent une ligne en tiers", () => {
    const champs = [champ("a", "entier", "Lun"), champ("b", "entier", "Mar"), champ("c", "entier", "Mer"), champ("d", "entier", "Jeu")];
    expect(largeurs_champs_formulaire(champs)).toEqual({ a: "third", b: "third", c: "third", d: "full" });
  });

  it("trois parts de types différents partagent une ligne en tiers", () => {
    const champs = [champ("part_a", "entier", "A"), champ("part_b", "decimal", "B"), champ("part_c", "montant", "C")];
    expect(largeurs_champs_formulaire(champs)).toEqual({ part_a: "third", part_b: "third", part_c: "third" });
  });

  it("un champ en attente passe en pleine largeur devant un champ large", () => {
    const champs = [
      champ("date_a", "date", "Début"),
      champ("notes", "textarea", "Notes"),
      champ("date_b", "date", "Fin"),
      champ("statut", "statut", "Statut", { options: ["Actif"] }),
      champ("date_c", "date", "Suite"),
    ];
    expect(largeurs_champs_formulaire(champs)).toEqual({
      date_a: "full",
      notes: "full",
      date_b: "half",
      statut: "half",
      date_c: "full",
    });
  });

  it("un choix à options longues ou sur un pays ne partage pas sa ligne", () => {
    const longues = champ("categorie", "select", "Cat", { options: ["Une option vraiment très longue"] });
    const pays = champ("pays", "select", "Pays", { options: ["CG"] });
    expect(optimiser_libelle_champ(longues).compatibleDemiColonne).toBe(false);
    expect(optimiser_libelle_champ(pays).compatibleDemiColonne).toBe(false);
    expect(optimiser_libelle_champ(champ("sexe", "select", "Sexe", { options: ["F", "M"] })).compatibleDemiColonne).toBe(true);
  });
});

describe("lignes sur grand écran", () => {
  function lignes(champs: Champ[]): [string, number][][] {
    const placements = ranger_champs_en_lignes(champs);
    const resultat: [string, number][][] = [];
    for (const c of champs) (resultat[placements[c.cle].ligneIndex] ??= []).push([c.cle, placements[c.cle].pourcentage]);
    return resultat;
  }
  const court = (cle: string) => champ(cle, "texte", cle, { court: true });

  it("cinq champs courts : le quatrième descend avec le cinquième", () => {
    expect(lignes(["a", "b", "c", "d", "e"].map(court))).toEqual([
      [["a", 34], ["b", 33], ["c", 33]],
      [["d", 50], ["e", 50]],
    ]);
  });

  it("un champ seul remonte dans la ligne précédente quand elle le permet", () => {
    const larges = ["a", "b", "c"].map((cle) => champ(cle, "texte", cle));
    expect(lignes([...larges, court("d")])).toEqual([[["a", 28], ["b", 27], ["c", 27], ["d", 18]]]);
  });

  it("un champ pleine largeur est seul sur sa ligne", () => {
    expect(lignes([court("a"), champ("observations", "texte", "Obs"), court("b")])).toEqual([
      [["a", 100]],
      [["observations", 100]],
      [["b", 100]],
    ]);
  });

  it.each([
    [champ("note_obtenue", "decimal", "Note"), "pleine_largeur"],
    [champ("notes", "texte", "Notes"), "pleine_largeur"],
    [champ("commentaire_client", "texte", "Avis"), "pleine_largeur"],
    [champ("consignes_securite", "texte", "Sécurité", { court: true }), "pleine_largeur"],
    [champ("coefficient", "decimal", "Coef."), "compact"],
    [champ("nb_enfants", "texte", "Enfants"), "compact"],
    [champ("x", "texte", "Tranche d'age"), "compact"],
    [champ("x", "texte", "Âge du parent"), "genereux"],
    [champ("solde_du", "entier", "Solde"), "genereux"],
    [champ("code_client", "texte", "Client"), "modere"],
    [champ("nom_complet", "texte", "Nom"), "etendu"],
    [champ("x", "texte", "Nom complet du parent"), "etendu"],
    [champ("lieu_naissance", "texte", "Lieu"), "genereux"],
    [champ("x", "texte", "Adresse du domicile"), "genereux"],
    [champ("x", "texte", "Téléphone"), "modere"],
    [champ("x", "texte", "Localité"), "genereux"],
    [champ("ville", "select", "Ville", { options: ["Brazzaville"] }), "modere"],
    [champ("quartier", "select", "Quartier", { options: ["Poto-Poto"] }), "modere"],
    [champ("poste", "select", "Poste", { options: ["Caisse"] }), "genereux"],
    [champ("actif", "booleen", "Actif"), "modere"],
  ])("profil de %j : %s", (c, profil) => {
    expect(profil_largeur_champ(c)).toBe(profil);
  });

  it.each([
    [[40], [100]],
    [[20, 20, 30, 30], [20, 20, 30, 30]],
    [[30, 10, 20, 20], [38, 12, 25, 25]],
    [[20, 10, 20, 20], [29, 14, 29, 28]],
    [[10, 30, 40, 40], [10, 25, 32, 33]],
    [[10, 10, 10], [34, 33, 33]],
    [[], []],
  ])("répartition de %j : %j", (poids, attendu) => {
    expect(repartir_pourcentages(poids)).toEqual(attendu);
    if (poids.length > 0) expect(attendu.reduce((a, b) => a + b, 0)).toBe(100);
  });
});

describe("texte des valeurs", () => {
  it.each([
    [champ("tarif", "montant"), "", `0 FCFA`],
    [champ("tarif", "montant"), undefined, `0 FCFA`],
    [champ("tarif", "montant"), "12 500", `12${NBSP}500 FCFA`],
    [champ("tarif", "montant"), "abc", `0 FCFA`],
    [champ("reste_a_payer", "calcule"), 5000, `5${NBSP}000 FCFA`],
    [champ("age_mois", "entier"), 1234.9, `1${NNBSP}235`],
    [champ("age_mois", "entier"), -2.5, "-3"],
    [champ("poids", "decimal"), 1234.567, `1${NNBSP}234,57`],
    [champ("poids", "decimal"), "3,5", "3,5"],
    [champ("kilometrage", "entier"), 148200.4, `148${NNBSP}200 km`],
    [champ("remise_pct", "decimal"), 12.345, "12,35 %"],
    [champ("age_mois", "entier"), "", "—"],
    [champ("nom", "texte"), "   ", "—"],
    [champ("nom", "texte"), null, "—"],
    [champ("nom", "texte"), "  Bébé Grâce ", "Bébé Grâce"],
    [champ("date_jour", "date"), "29/11/2026", "29/11/2026"],
    [champ("age_mois", "entier"), "beaucoup", "beaucoup"],
  ])("%j avec %j : %j", (c, valeur, attendu) => {
    expect(texte_valeur_champ(c, valeur, "FCFA")).toBe(attendu);
  });

  it("en-têtes de colonne", () => {
    expect(libelle_entete_colonne(champ("kilometrage", "entier", "Kilométrage au compteur (km)"))).toBe("Kilométrage");
    expect(libelle_entete_colonne(champ("x", "texte", "Montant (FCFA) versé à"))).toBe("Montant versé à");
    expect(libelle_entete_colonne(champ("x", "texte", "(auto)"))).toBe("(auto)");
  });
});

describe("colonnes sur téléphone", () => {
  const module: Module = {
    id: "m",
    nom: "M",
    icone: "x",
    table: "t",
    objetCentral: "o",
    champs: [
      champ("numero", "texte", "Numéro de pièce"),
      champ("date_op", "date", "Date de l'opération"),
      champ("client", "texte", "Client"),
      champ("montant_verse", "montant", "Montant réellement versé (FCFA)"),
      champ("statut", "statut", "Statut", { options: ["Payé"] }),
      champ("montant_attendu", "montant", "Montant attendu"),
    ],
    colonnes: ["numero", "date_op", "client", "montant_verse", "statut", "montant_attendu"],
    triDefaut: { colonne: "date_op" },
    indicateurs: [],
    documents: [],
    parametres: [],
    exemples: [],
  };

  it("avec un statut : référence, montant, puis statut en dernier", () => {
    expect(colonnes_mobiles(module).map((c) => [c.cle, c.libelleCourt, c.align, c.estMontant])).toEqual([
      ["numero", "Réf.", "left", false],
      ["montant_verse", "Versé", "right", true],
      ["statut", "Statut", "center", false],
    ]);
  });

  it("avec quatre colonnes le montant trouve sa place", () => {
    expect(colonnes_mobiles(module, 4).map((c) => c.cle)).toEqual(["numero", "date_op", "montant_verse", "statut"]);
  });

  it("sans colonnes, les trois premiers champs servent", () => {
    expect(colonnes_mobiles({ ...module, colonnes: [] }).map((c) => c.cle)).toEqual(["numero", "date_op", "client"]);
  });

  it.each([
    ["Immatriculation du véhicule", "Véhicule"],
    ["Référence", "Réf."],
    ["Catégorie", "Cat."],
    ["Arriérés cumulés", "Arriéré"],
    ["Reste à verser", "Arriéré"],
    ["Solde du compte client", "Solde"],
    ["Coût total", "Coût"],
    ["Total général", "Montant"],
    ["Valeur estimée", "Prix"],
    ["Montant attendu", "Attendu"],
    ["Client", "Client"],
    ["Désignation complète de l'article", "Désignation"],
    ["Ma longue désignation", "Ma longue désignation"],
    ["Statut du dossier", "Statut"],
  ])("en-tête court de %j : %j", (libelle, attendu) => {
    expect(libelle_colonne_mobile(champ("x", "texte", libelle))).toBe(attendu);
  });
});

describe("statuts", () => {
  it.each([
    ["", "—", ""],
    ["Conforme", "Conforme", "vert"],
    ["En règle", "Conforme", ""],
    ["Paiement partiel", "Partiel", "orange"],
    ["Au garage", "Réparation", "orange"],
    ["Contribution versée", "Versée", "vert"],
    ["Solde reçu", "Versé", ""],
    ["Dossier clôturé", "Clos", "gris"],
    ["En attente de pièces", "En attente", "orange"],
    ["En cours", "En cours", "orange"],
    ["Impayé", "Retard", "rouge"],
    ["Rejeté", "Annulé", "rouge"],
    ["Confirmé", "Validé", "vert"],
    ["Brouillon", "Brouillon", ""],
    ["Très-longstatutsansespace", "Très", ""],
  ])("%j : court %j, couleur %j", (statut, court, couleur) => {
    expect([statut_court(statut), couleur_statut(statut)]).toEqual([court, couleur]);
  });
});

describe("totaux de colonnes", () => {
  const colonnes = [{ cle: "montant", estMontant: true }, { cle: "nom" }];

  it("additionne les colonnes monétaires, arrondi à deux décimales", () => {
    const fiches = [{ montant: 1000.111 }, { montant: "2 000,5" }, { montant: "abc" }, {}, { montant: Infinity }];
    expect(totaux_colonnes(fiches, colonnes)).toEqual({ montant: 3000.61 });
  });

  it("ne donne rien sans fiche ou sans colonne monétaire", () => {
    expect(totaux_colonnes([], colonnes)).toBeNull();
    expect(totaux_colonnes([{ nom: "a" }], [{ cle: "nom" }])).toBeNull();
  });
});

describe("nom d'une fiche", () => {
  it.each([
    [{ id: "abc", designation: "  Sacs de farine " }, "Sacs de farine"],
    [{ id: "abc", numero_contrat: "C-1", nom_complet: "Awa" }, "C-1"],
    [{ id: "", designation: "  ", code_equipe: "NOU-2026-1234" }, "NOU-2026-1234"],
    [{ id: "ex-module1-1", num_inscription: "ENF-2026-001" }, "ex-module1-1"],
    [{ reference_x: "", code_y: "Y" }, "Y"],
    [{}, ""],
  ])("%j : %j", (fiche, attendu) => {
    expect(cle_affichage_fiche(fiche)).toBe(attendu);
  });
});

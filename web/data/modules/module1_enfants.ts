// Enrolled children, their mothers and the persons allowed to collect them.
import { date_du_jour_jjmmaaaa } from "../dates";
import { compte_statut, total_fiches, total_montant } from "./indicateurs";
import type { Module } from "./types";

export const module1: Module = {
  id: "module1",
  nom: "Enfants Inscrits, Mamans & Personnes Autorisées",
  nomCourt: "Enfants",
  icone: "equipe",
  table: "enfants_inscrits_garderie_quartier",
  objetCentral: "Dossier enfant inscrit",
  champs: [
    { cle: "num_inscription", libelle: "N° fiche enfant", type: "texte", obligatoire: true, court: true },
    {
      cle: "date_inscription",
      libelle: "Date d'accueil",
      type: "date",
      obligatoire: true,
      court: true,
      auto: () => date_du_jour_jjmmaaaa(),
    },
    { cle: "nom_enfant", libelle: "Prénom & nom de l'enfant", type: "texte", obligatoire: true },
    {
      cle: "section_age",
      libelle: "Tranche d'âge & groupe",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Coin Berceaux & Nourrissons (6 à 18 mois)",
        "Petits Marcheurs & Éveil (18 à 36 mois)",
        "Grands Éveil Préscolaire (3 à 5 ans)",
        "Garde périscolaire après l'école (5 à 7 ans)",
        "Accueil ponctuel journée de marché",
      ],
    },
    { cle: "maman_activite", libelle: "Maman / Parent & activité", type: "texte", obligatoire: true },
    {
      cle: "personne_retrait",
      libelle: "Tiers autorisé au retrait + Tél.",
      type: "texte",
      obligatoire: true,
      court: true,
    },
    { cle: "age_mois", libelle: "Âge (en mois)", type: "entier", obligatoire: true, court: true },
    { cle: "tarif_convenu", libelle: "Forfait ou tarif retenu", type: "montant", obligatoire: true, court: true },
    {
      cle: "statut",
      libelle: "Statut",
      type: "statut",
      obligatoire: true,
      court: true,
      options: [
        "Accueilli régulièrement",
        "Garde journalière marché",
        "En période d'adaptation",
        "Suspendu temporairement",
      ],
    },
    {
      cle: "observations",
      libelle:
        "Allergies alimentaires, vaccins PEV à jour, doudou/couches fournis & consignes de la maman",
      type: "textarea",
    },
  ],
  colonnes: ["num_inscription", "nom_enfant", "section_age", "maman_activite", "personne_retrait", "tarif_convenu"],
  triDefaut: { colonne: "nom_enfant", sens: "asc" },
  indicateurs: [
    total_montant("Total forfait ou tarif retenu", "tarif_convenu"),
    compte_statut("Enfants (Accueilli régulièrement)", "Accueilli régulièrement"),
    total_fiches("Total enfants"),
  ],
  documents: [
    {
      id: "fiche-inscription-autorisation-retrait-garderie-a4",
      nom: "Fiche officielle d'inscription enfant et carte des personnes autorisées au retrait A4",
      format: "A4",
      signable: true,
    },
  ],
  parametres: [],
  exemples: [
    {
      num_inscription: "ENF-2026-001",
      date_inscription: "02/09/2026",
      nom_enfant: "Bébé Grâce Mabiala",
      section_age: "Coin Berceaux & Nourrissons (6 à 18 mois)",
      maman_activite: "Mireille Mabiala (étal de vivres au marché Total) · +242 06 512 34 01",
      personne_retrait: "Maman seule ou tante Odile (+242 05 478 21 09)",
      age_mois: 14,
      tarif_convenu: 1000,
      statut: "Garde journalière marché",
      observations: "Déposée dès 06h15 avant l'ouverture du marché · Vaccins PEV complets · Aucune allergie.",
    },
    {
      num_inscription: "ENF-2026-002",
      date_inscription: "15/09/2026",
      nom_enfant: "Petit Junior Okemba",
      section_age: "Petits Marcheurs & Éveil (18 à 36 mois)",
      maman_activite: "Chantal Okemba (caissière en pharmacie) · +242 06 623 45 02",
      personne_retrait: "Parents uniquement (pièce vérifiée)",
      age_mois: 28,
      tarif_convenu: 25000,
      statut: "Accueilli régulièrement",
      observations:
        "Forfait mensuel repas inclus · Allergie aux arachides signalée en cuisine (bouillie maïs-soja dédiée).",
    },
    {
      num_inscription: "ENF-2026-003",
      date_inscription: "05/10/2026",
      nom_enfant: "Petite Divine Nkounkou",
      section_age: "Grands Éveil Préscolaire (3 à 5 ans)",
      maman_activite: "Albertine Nkounkou (atelier de couture) · +242 05 734 56 03",
      personne_retrait: "Maman ou grand-mère Philomène",
      age_mois: 44,
      tarif_convenu: 20000,
      statut: "Accueilli régulièrement",
      observations:
        "Adore les chants, le coloriage et les contes · Sieste calme de 12h30 à 14h30 sous moustiquaire.",
    },
  ],
};

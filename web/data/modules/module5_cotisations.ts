// Daily or monthly fee payments.
import { date_du_jour_jjmmaaaa } from "../dates";
import { compte_statut, total_fiches, total_montant } from "./indicateurs";
import type { Module, ValeursFiche } from "./types";
import { valeur_numerique } from "./valeur_numerique";

/** What is still owed; an overpayment owes nothing. */
export function calculer_reste_a_payer(fiche: ValeursFiche): number {
  return Math.max(0, valeur_numerique(fiche.montant_attendu) - valeur_numerique(fiche.montant_verse));
}

export const module5: Module = {
  id: "module5",
  nom: "Cotisations Journalières Marché, Forfaits & Caisse",
  nomCourt: "Cotisations",
  icone: "banque",
  table: "cotisations_journalieres_forfaits_garderie",
  objetCentral: "Reçu de cotisation de garde",
  champs: [
    { cle: "num_recu", libelle: "N° reçu / ticket garde", type: "texte", obligatoire: true, court: true },
    {
      cle: "date_paiement",
      libelle: "Date d'encaissement",
      type: "date",
      obligatoire: true,
      court: true,
      auto: () => date_du_jour_jjmmaaaa(),
    },
    { cle: "famille_enfant", libelle: "Maman / Parent & enfant", type: "texte", obligatoire: true },
    {
      cle: "formule_cotisation",
      libelle: "Formule de garde",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Ticket journalier commerçante du marché",
        "Carnet 6 jours semaine commerçante",
        "Forfait mensuel mère travailleuse salariée",
        "Tarif solidaire fratrie (2 enfants gardés)",
        "Appui comité de quartier / marraine solidaire",
      ],
    },
    {
      cle: "mode_reglement",
      libelle: "Mode de paiement",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Espèces au retrait du soir",
        "Mobile Money Garderie",
        "Pointage carte prépayée 6 jours",
        "Virement / soutien associatif",
      ],
    },
    { cle: "montant_attendu", libelle: "Montant prévu", type: "montant", obligatoire: true, court: true },
    { cle: "montant_verse", libelle: "Montant versé", type: "montant", obligatoire: true, court: true },
    { cle: "reste_a_payer", libelle: "Reste à solder", type: "calcule", court: true, calcule: calculer_reste_a_payer },
    {
      cle: "statut",
      libelle: "Statut",
      type: "statut",
      obligatoire: true,
      court: true,
      options: [
        "Réglé & Reçu remis",
        "Avance semaine encaissée",
        "Solde attendu fin de marché",
        "Tarif social solidaire accordé",
      ],
    },
    {
      cle: "observations",
      libelle: "Jours de garde couverts, repas inclus & reçu WhatsApp ou papier remis à la maman",
      type: "textarea",
    },
  ],
  colonnes: ["num_recu", "date_paiement", "famille_enfant", "formule_cotisation", "montant_attendu", "montant_verse"],
  triDefaut: { colonne: "date_paiement", sens: "desc" },
  indicateurs: [
    total_montant("Total encaissé", "montant_verse"),
    total_montant("Reste à recouvrer", "reste_a_payer"),
    compte_statut("Cotisations (Réglé & Reçu remis)", "Réglé & Reçu remis"),
    total_fiches("Total cotisations"),
  ],
  documents: [
    {
      id: "recu-cotisation-garde-enfant-garderie-a4",
      nom: "Reçu officiel de cotisation de garderie et relevé de caisse communautaire A4",
      format: "A4",
      signable: true,
    },
  ],
  parametres: [],
  exemples: [
    {
      num_recu: "COT-QZT-401",
      date_paiement: "29/11/2026",
      famille_enfant: "Mireille Mabiala · Grâce (6 jours marché)",
      formule_cotisation: "Carnet 6 jours semaine commerçante",
      mode_reglement: "Espèces au retrait du soir",
      montant_attendu: 6000,
      montant_verse: 6000,
      statut: "Réglé & Reçu remis",
      observations:
        "Semaine complète du lundi au samedi réglée après la vente du samedi · Bouillies incluses.",
    },
    {
      num_recu: "COT-QZT-402",
      date_paiement: "05/11/2026",
      famille_enfant: "Chantal Okemba · Junior Okemba",
      formule_cotisation: "Forfait mensuel mère travailleuse salariée",
      mode_reglement: "Mobile Money Garderie",
      montant_attendu: 25000,
      montant_verse: 25000,
      statut: "Réglé & Reçu remis",
      observations: "Mois de novembre intégralement réglé · Reçu PDF envoyé sur le WhatsApp de la maman.",
    },
    {
      num_recu: "COT-QZT-403",
      date_paiement: "18/11/2026",
      famille_enfant: "Albertine Nkounkou · Divine Nkounkou",
      formule_cotisation: "Forfait mensuel mère travailleuse salariée",
      mode_reglement: "Espèces au retrait du soir",
      montant_attendu: 20000,
      montant_verse: 15000,
      statut: "Avance semaine encaissée",
      observations: "Complément de 5 000 FCFA prévu dès livraison de ses robes clientes samedi.",
    },
  ],
};

// Nannies and assistant educators, their rota and pay.
import { date_du_jour_jjmmaaaa } from "../dates";
import { compte_statut, total_fiches, total_montant } from "./indicateurs";
import type { Module } from "./types";

/** Staff sheet number of a new record: "NOU-", the year, "-", the last four digits of the time in ms. */
export function code_equipe_automatique(maintenant: Date = new Date()): string {
  const quatre_chiffres = String(maintenant.getTime()).slice(-4).padStart(4, "0");
  return `NOU-${maintenant.getFullYear()}-${quatre_chiffres}`;
}

export const module3: Module = {
  id: "module3",
  nom: "Nounous, Taties Éducatrices & Roulement d'Accueil",
  nomCourt: "Nounous",
  icone: "calendrier",
  table: "nounous_taties_planning_garderie",
  objetCentral: "Membre de l'équipe d'accueil",
  champs: [
    {
      cle: "code_equipe",
      libelle: "N° fiche personnel",
      type: "texte",
      obligatoire: true,
      court: true,
      auto: () => code_equipe_automatique(),
    },
    {
      cle: "date_periode",
      libelle: "Mois / Quinzaine",
      type: "date",
      obligatoire: true,
      court: true,
      auto: () => date_du_jour_jjmmaaaa(),
    },
    { cle: "nom_tatie", libelle: "Nom de la tatie ou aide", type: "texte", obligatoire: true },
    {
      cle: "role_garderie",
      libelle: "Responsabilité confiée",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Gérante & responsable accueil familles",
        "Nounou référente Coin Berceaux (6-18 mois)",
        "Tatie éducatrice Éveil & Préscolaire",
        "Cuisinière bouillies nutritives & hygiène",
        "Aide tournante ouverture 06h00 / soir",
      ],
    },
    { cle: "horaire_service", libelle: "Tranche horaire", type: "texte", obligatoire: true, court: true },
    { cle: "jours_assures", libelle: "Jours travaillés", type: "entier", obligatoire: true, court: true },
    { cle: "indemnite_salaire", libelle: "Salaire / indemnité", type: "montant", obligatoire: true, court: true },
    {
      cle: "statut",
      libelle: "Statut",
      type: "statut",
      obligatoire: true,
      court: true,
      options: ["En poste actif", "Salaire du mois réglé", "Avance quinzaine versée", "Repos hebdomadaire"],
    },
    {
      cle: "observations",
      libelle: "Effectif d'enfants encadrés, certificat médical d'aptitude & consignes d'hygiène",
      type: "textarea",
    },
  ],
  colonnes: ["code_equipe", "date_periode", "nom_tatie", "role_garderie", "horaire_service", "jours_assures"],
  triDefaut: { colonne: "date_periode", sens: "desc" },
  indicateurs: [
    total_montant("Total salaire / indemnité", "indemnite_salaire"),
    compte_statut("Nounous (En poste actif)", "En poste actif"),
    total_fiches("Total nounous"),
  ],
  documents: [
    {
      id: "planning-nounous-taties-garderie-a4",
      nom: "Planning officiel des nounous, taties éducatrices et états d'indemnités A4",
      format: "A4",
      signable: true,
    },
  ],
  parametres: [],
  exemples: [
    {
      code_equipe: "TAT-2026-01",
      date_periode: "29/11/2026",
      nom_tatie: "Tatie Clarisse Loemba",
      role_garderie: "Nounou référente Coin Berceaux (6-18 mois)",
      horaire_service: "Ouverture marché 05h50 → 15h00",
      jours_assures: 26,
      indemnite_salaire: 85000,
      statut: "Salaire du mois réglé",
      observations: "Encadre 8 nourrissons avec douceur · Certificat de secourisme petite enfance à jour.",
    },
    {
      code_equipe: "TAT-2026-02",
      date_periode: "29/11/2026",
      nom_tatie: "Tatie Nadège Bouanga",
      role_garderie: "Tatie éducatrice Éveil & Préscolaire",
      horaire_service: "Journée 08h00 → 18h30 (fermeture)",
      jours_assures: 26,
      indemnite_salaire: 90000,
      statut: "Salaire du mois réglé",
      observations:
        "Anime les ateliers langage, chants, lavage des mains et contrôle strict des retraits du soir.",
    },
    {
      code_equipe: "TAT-2026-03",
      date_periode: "29/11/2026",
      nom_tatie: "Maman Joséphine Ngoma",
      role_garderie: "Cuisinière bouillies nutritives & hygiène",
      horaire_service: "06h30 → 15h30 (Lundi au Samedi)",
      jours_assures: 25,
      indemnite_salaire: 75000,
      statut: "En poste actif",
      observations:
        "Prépare les bouillies enrichies fraîches, le repas chaud de 11h45 et la désinfection quotidienne des nattes.",
    },
  ],
};

// Purchases of porridge flour, meals, hygiene and early-learning material.
import { date_du_jour_jjmmaaaa } from "../dates";
import { compte_statut, total_fiches, total_montant } from "./indicateurs";
import type { Module, ValeursFiche } from "./types";
import { valeur_numerique } from "./valeur_numerique";

export function calculer_montant_total(fiche: ValeursFiche): number {
  return Math.max(0, valeur_numerique(fiche.quantite) * valeur_numerique(fiche.prix_unitaire));
}

export const module4: Module = {
  id: "module4",
  nom: "Bouillies Nutritives, Goûters, Hygiène & Jeux d'Éveil",
  nomCourt: "Repas & Éveil",
  icone: "formation",
  table: "repas_bouillies_hygiene_eveil_garderie",
  objetCentral: "Dépense nutritive, hygiène ou matériel d'éveil",
  champs: [
    { cle: "num_achat", libelle: "N° bon / menu", type: "texte", obligatoire: true, court: true },
    {
      cle: "date_achat",
      libelle: "Date d'approvisionnement",
      type: "date",
      obligatoire: true,
      court: true,
      auto: () => date_du_jour_jjmmaaaa(),
    },
    { cle: "designation_besoin", libelle: "Aliments, hygiène ou jeux achetés", type: "texte", obligatoire: true },
    {
      cle: "poste_garderie",
      libelle: "Catégorie de dépense",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Farines bouillies enrichies (maïs, soja, lait)",
        "Vivres frais repas de midi & fruits goûter",
        "Eau potable, savon antiseptique & javel douce",
        "Nattes lavables, moustiquaires & pots",
        "Jouets éducatifs, ardoises & livres d'images",
      ],
    },
    { cle: "fournisseur_marche", libelle: "Marché / Fournisseur", type: "texte", obligatoire: true, court: true },
    { cle: "quantite", libelle: "Quantité / lots", type: "entier", obligatoire: true, court: true },
    { cle: "prix_unitaire", libelle: "Prix unitaire", type: "montant", obligatoire: true, court: true },
    { cle: "montant_total", libelle: "Montant total", type: "calcule", court: true, calcule: calculer_montant_total },
    {
      cle: "statut",
      libelle: "Statut",
      type: "statut",
      obligatoire: true,
      court: true,
      options: [
        "Payé & En cuisine / salle",
        "Distribué aux enfants",
        "Stock de sécurité complet",
        "Don en nature de parent / ONG",
      ],
    },
    {
      cle: "observations",
      libelle: "Menus couverts pour la semaine, conservation propre & portion spéciale sans allergène",
      type: "textarea",
    },
  ],
  colonnes: ["num_achat", "date_achat", "designation_besoin", "poste_garderie", "quantite", "prix_unitaire"],
  triDefaut: { colonne: "date_achat", sens: "desc" },
  indicateurs: [
    total_montant("Total montant total", "montant_total"),
    compte_statut("Repas & Éveil (Payé & En cuisine / salle)", "Payé & En cuisine / salle"),
    total_fiches("Total repas & éveil"),
  ],
  documents: [
    {
      id: "fiche-menus-hygiene-approvisionnements-garderie-a4",
      nom: "État officiel des menus infantiles, de l'hygiène et des achats de la garderie A4",
      format: "A4",
      signable: true,
    },
  ],
  parametres: [],
  exemples: [
    {
      num_achat: "NUT-2026-104",
      date_achat: "25/11/2026",
      designation_besoin:
        "Sacs de farine infantile torréfiée maïs-soja + boîtes de lait pour bouillies de 08h30",
      poste_garderie: "Farines bouillies enrichies (maïs, soja, lait)",
      fournisseur_marche: "Coopérative Nutrition Maman Congo",
      quantite: 10,
      prix_unitaire: 4500,
      statut: "Payé & En cuisine / salle",
      observations: "Couvre 2 semaines de bouillies chaudes pour 32 enfants · Sans arachide dans la marmite dédiée.",
    },
    {
      num_achat: "NUT-2026-105",
      date_achat: "27/11/2026",
      designation_besoin:
        "Panier hebdomadaire légumes frais, poisson sans arêtes, riz, bananes douces et papayes",
      poste_garderie: "Vivres frais repas de midi & fruits goûter",
      fournisseur_marche: "Groupement des mamans maraîchères",
      quantite: 6,
      prix_unitaire: 12000,
      statut: "Distribué aux enfants",
      observations: "Purées tendres pour les berceaux et assiettes complètes équilibrées à midi.",
    },
    {
      num_achat: "NUT-2026-106",
      date_achat: "28/11/2026",
      designation_besoin: "Lot de 8 tapis-mousse lavables colorés, cubes d'empilement et savon liquide doux",
      poste_garderie: "Nattes lavables, moustiquaires & pots",
      fournisseur_marche: "Dépôt Équipement Quartier",
      quantite: 8,
      prix_unitaire: 5500,
      statut: "Stock de sécurité complet",
      observations: "Installés dans le coin marcheurs pour protéger les tout-petits de l'humidité du sol.",
    },
  ],
};

// The field engine: what screens and documents show for each field of a module.
export { est_champ_kilometre, est_champ_montant, est_champ_pourcentage } from "./nature_champ";
export { libelle_avec_devise, nettoyer_fin_libelle } from "./nettoyage_libelle";
export {
  largeur_em_estimee,
  libelles_champs_sans_doublon,
  optimiser_libelle_champ,
  type PresentationChamp,
} from "./presentation_champ";
export { largeurs_champs_formulaire, type LargeurTelephone } from "./largeurs_telephone";
export {
  profil_largeur_champ,
  ranger_champs_en_lignes,
  repartir_pourcentages,
  type PlacementChamp,
  type ProfilLargeur,
} from "./rangement_lignes";
export { libelle_entete_colonne, texte_valeur_champ, totaux_colonnes, type ColonneTotalisable } from "./valeurs_champs";
export { colonnes_mobiles, libelle_colonne_mobile, type ColonneMobile } from "./colonnes_mobiles";
export { couleur_statut, statut_court, type CouleurStatut } from "./statuts";
export { cle_affichage_fiche } from "./cle_affichage_fiche";
export { ajuster_taille_texte, type OptionsAjustement } from "./ajuster_taille_texte";

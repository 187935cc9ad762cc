// Business module definitions: types, the five modules and record value helpers.
export type { Champ, DocumentModule, Fiche, Indicateur, Module, TriDefaut, TypeChamp, ValeursFiche } from "./types";
export {
  module1,
  module2,
  module3,
  module4,
  module5,
  module_par_id,
  module_par_table,
  modules_metier,
  tables_metier,
} from "./modules_metier";
export { calculer_champs, valeur_par_defaut_champ, valeurs_nouvelle_fiche } from "./valeurs_fiche";
export { calculer_montant_total } from "./module4_repas";
export { calculer_reste_a_payer } from "./module5_cotisations";
export { code_equipe_automatique } from "./module3_nounous";
export { valeur_numerique } from "./valeur_numerique";

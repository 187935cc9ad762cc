// Values a record gets from its definition: defaults of a new record and computed fields.
import { date_du_jour_jjmmaaaa } from "../dates";
import type { Champ, Module, ValeursFiche } from "./types";

/** The value a field starts with in a new record. */
export function valeur_par_defaut_champ(champ: Champ): unknown {
  switch (champ.type) {
    case "texte":
    case "reference":
      return champ.auto ? champ.auto() : "";
    case "date":
      return champ.auto ? champ.auto() : date_du_jour_jjmmaaaa();
    case "select":
    case "statut":
      return champ.options?.[0] ?? "";
    case "booleen":
      return true;
    default:
      return "";
  }
}

/** A copy of the values with every computed field recomputed from the others. */
export function calculer_champs(module: Module, valeurs: ValeursFiche): ValeursFiche {
  const resultat: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === "calcule" && champ.calcule) resultat[champ.cle] = champ.calcule(resultat);
  }
  return resultat;
}

/** The field values of a new record: defaults first, then computed fields. */
export function valeurs_nouvelle_fiche(module: Module): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.type !== "calcule") valeurs[champ.cle] = valeur_par_defaut_champ(champ);
  }
  return calculer_champs(module, valeurs);
}

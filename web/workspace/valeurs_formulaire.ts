// Values of the record form: defaults of a new record, computed fields,
// visibility, validation, drafts and the copy of values from a referenced record.
import { cle_affichage_fiche } from "../data/champs/cle_affichage_fiche";
import { date_du_jour_jjmmaaaa, valider_date_jjmmaaaa } from "../data/dates";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";
import { nombre_lu } from "../data/nombres";
import {
  cle_brouillon_fiche,
  ecrire_json_stockage,
  lire_json_stockage,
  retirer_stockage,
} from "../shell/stockage_navigateur";

export function valeurs_initiales_fiche(module: Module): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.auto) valeurs[champ.cle] = champ.auto();
    else if (champ.type === "date") valeurs[champ.cle] = date_du_jour_jjmmaaaa();
    else if ((champ.type === "statut" || champ.type === "select") && champ.options && champ.options.length > 0)
      valeurs[champ.cle] = champ.options[0];
    else if (champ.type === "booleen") valeurs[champ.cle] = true;
    else valeurs[champ.cle] = "";
  }
  return valeurs;
}

/** The values with every computed field applied in field order, each seeing those before it. */
export function valeurs_calculees(module: Module, valeurs: ValeursFiche): ValeursFiche {
  const resultat: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === "calcule" && champ.calcule) resultat[champ.cle] = champ.calcule(resultat);
  }
  return resultat;
}

export function champ_affiche(champ: Champ, calculees: ValeursFiche): boolean {
  return !champ.afficheSi || champ.afficheSi(calculees);
}

function est_vide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || String(valeur).trim() === "";
}

/** Error text per field key; an empty object when the form can be saved. */
export function valider_formulaire(module: Module, calculees: ValeursFiche): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of module.champs) {
    if (!champ_affiche(champ, calculees)) continue;
    const valeur = calculees[champ.cle];
    if (champ.obligatoire && est_vide(valeur)) {
      erreurs[champ.cle] = `Le champ « ${champ.libelle} » est obligatoire.`;
    } else if (champ.type === "date" && !est_vide(valeur)) {
      const v = valider_date_jjmmaaaa(String(valeur));
      if (!v.valide) erreurs[champ.cle] = v.erreur ?? "";
    } else if ((champ.type === "entier" || champ.type === "montant") && !est_vide(valeur)) {
      const nombre = nombre_lu(valeur);
      if (nombre !== null && nombre < 0) erreurs[champ.cle] = `Le champ « ${champ.libelle} » ne peut pas être négatif.`;
    }
  }
  return erreurs;
}

/** First error of the quick creation, which checks every field of the referenced module. */
export function erreur_creation_rapide(module: Module, calculees: ValeursFiche): string {
  for (const champ of module.champs) {
    const valeur = calculees[champ.cle];
    if (champ.obligatoire && est_vide(valeur)) return `Le champ « ${champ.libelle} » est obligatoire.`;
    if (champ.type === "date" && !est_vide(valeur)) {
      const v = valider_date_jjmmaaaa(String(valeur));
      if (!v.valide) return `${champ.libelle} : ${v.erreur ?? ""}`;
    }
  }
  return "";
}

// ---- Drafts of a new record, one per module and mode ----

export function cle_brouillon(moduleId: string, modeFormation: boolean): string {
  return cle_brouillon_fiche(moduleId, modeFormation);
}

export function lire_brouillon(moduleId: string, modeFormation: boolean): ValeursFiche | null {
  const valeur = lire_json_stockage("local", cle_brouillon(moduleId, modeFormation));
  return valeur && typeof valeur === "object" && !Array.isArray(valeur) ? (valeur as ValeursFiche) : null;
}

/** The draft's values without the computed fields. */
export function ecrire_brouillon(module: Module, modeFormation: boolean, valeurs: ValeursFiche): void {
  const sansCalcul: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) if (champ.type === "calcule") delete sansCalcul[champ.cle];
  // A full or unavailable storage only loses the draft.
  ecrire_json_stockage("local", cle_brouillon(module.id, modeFormation), sansCalcul);
}

export function effacer_brouillon(moduleId: string, modeFormation: boolean): void {
  retirer_stockage("local", cle_brouillon(moduleId, modeFormation));
}

/** Values of a new form: the draft, each missing or empty value taking its default. */
export function valeurs_nouveau_formulaire(module: Module, brouillon: ValeursFiche | null): ValeursFiche {
  const defauts = valeurs_initiales_fiche(module);
  const valeurs: ValeursFiche = { ...(brouillon ?? {}) };
  for (const champ of module.champs) {
    const v = valeurs[champ.cle];
    if (v === undefined || v === null || v === "") valeurs[champ.cle] = defauts[champ.cle];
  }
  return valeurs;
}

/** Values of the form opened on a stored record: its field values and its id. */
export function valeurs_fiche_existante(module: Module, fiche: ValeursFiche): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    const v = fiche[champ.cle];
    valeurs[champ.cle] = v === undefined || v === null ? "" : v;
  }
  valeurs.id = fiche.id;
  return valeurs;
}

/**
 * A field change. A reference field naming a known record copies its unit
 * price, driver and expected payment into the same-named fields of this module.
 */
export function appliquer_changement_champ(
  module: Module,
  valeurs: ValeursFiche,
  cle: string,
  valeur: unknown,
  listesReference: Readonly<Record<string, readonly ValeursFiche[]>>,
): ValeursFiche {
  const suivantes: ValeursFiche = { ...valeurs, [cle]: valeur };
  const champ = module.champs.find((c) => c.cle === cle);
  if (!champ?.reference || typeof valeur !== "string" || valeur.trim() === "") return suivantes;
  const cible = valeur.trim();
  const liee = (listesReference[champ.reference] ?? []).find((fiche) => cle_affichage_fiche(fiche) === cible);
  if (!liee) return suivantes;
  const aChamp = (k: string) => module.champs.some((c) => c.cle === k);
  const present = (v: unknown) => v !== undefined && v !== null && v !== "";
  if (aChamp("prix_unitaire") && present(liee.prix_unitaire)) suivantes.prix_unitaire = nombre_lu(liee.prix_unitaire) ?? 0;
  if (aChamp("chauffeur_nom") && present(liee.chauffeur_nom)) suivantes.chauffeur_nom = String(liee.chauffeur_nom);
  if (aChamp("montant_attendu") && present(liee.versement_attendu))
    suivantes.montant_attendu = nombre_lu(liee.versement_attendu) ?? 0;
  return suivantes;
}

/** Tables the module's reference fields point to, each once. */
export function tables_referencees(module: Module): string[] {
  const tables: string[] = [];
  for (const champ of module.champs) if (champ.reference && !tables.includes(champ.reference)) tables.push(champ.reference);
  return tables;
}

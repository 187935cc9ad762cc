// Where the page can be (the screen table), how the history of places moves,
// and the per-module view cache kept for the page's lifetime.

export type CleEcran =
  | "accueil"
  | "module"
  | "contrats"
  | "parametres"
  | "mises_a_jour"
  | "equipe"
  | "journal"
  | "formation"
  | "aide"
  | "apropos";

export interface Emplacement {
  ecran: CleEcran;
  moduleId?: string;
  sousRubrique?: string;
}

export type RoleEcran = "racine" | "module_principal" | "secondaire";
export type Barre = "superieure" | "contextuelle" | "inferieure";

export interface LigneEcran {
  ecran: CleEcran;
  role: RoleEcran;
  titreDefaut: string;
  estSecondaire: boolean;
  pointsEntree: string[];
  destinationsSortie: string[];
  comportementRetour: string;
  comportementFermer: string;
  protectionSaisie: boolean;
  barresRequises: Barre[];
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
}

const RETOUR_SIMPLE = "Dépile l'historique réel";
const FERMER_SIMPLE = "Revient à l'écran précédent";
const ENTREE_MENUS = ["menu_modules", "menu_plus"];
const BARRES_SECONDAIRES: Barre[] = ["superieure", "contextuelle"];

function secondaire(
  ecran: CleEcran,
  titreDefaut: string,
  pointsEntree: string[],
  destinationsSortie: string[],
  comportementRetour = RETOUR_SIMPLE,
): LigneEcran {
  return {
    ecran,
    role: "secondaire",
    titreDefaut,
    estSecondaire: true,
    pointsEntree,
    destinationsSortie,
    comportementRetour,
    comportementFermer: FERMER_SIMPLE,
    protectionSaisie: false,
    barresRequises: [...BARRES_SECONDAIRES],
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
  };
}

export const table_ecrans: Readonly<Record<CleEcran, Readonly<LigneEcran>>> = {
  accueil: {
    ecran: "accueil",
    role: "racine",
    titreDefaut: "Tableau de bord",
    estSecondaire: false,
    pointsEntree: ["demarrage", "menu_modules", "menu_plus", "bouton_accueil"],
    destinationsSortie: [
      "module",
      "contrats",
      "parametres",
      "mises_a_jour",
      "equipe",
      "journal",
      "formation",
      "aide",
      "apropos",
    ],
    comportementRetour: "Reste sur l'écran d'accueil sans éjection sur l'écran d'accueil du téléphone",
    comportementFermer: "N/A (racine)",
    protectionSaisie: false,
    barresRequises: ["superieure", "inferieure"],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
  },
  module: {
    ecran: "module",
    role: "module_principal",
    titreDefaut: "Module métier",
    estSecondaire: false,
    pointsEntree: ["barre_inferieure", "menu_modules", "menu_plus", "accueil"],
    destinationsSortie: ["formulaire", "fiche", "apercu_pdf", "accueil", "precedent"],
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: "Ferme la sous-vue active sans perte silencieuse",
    protectionSaisie: true,
    barresRequises: ["superieure", "inferieure"],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
  },
  contrats: {
    ecran: "contrats",
    role: "secondaire",
    titreDefaut: "Contrats & Documents",
    estSecondaire: true,
    pointsEntree: ["accueil", ...ENTREE_MENUS],
    destinationsSortie: ["precedent", "accueil", "apercu_pdf"],
    comportementRetour: "Dépile l'historique réel vers l'écran d'origine",
    comportementFermer: "Ferme l'aperçu PDF ou revient à l'écran précédent",
    protectionSaisie: false,
    barresRequises: ["superieure", "contextuelle", "inferieure"],
    afficherBarreContextuelle: true,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
  },
  parametres: secondaire(
    "parametres",
    "Paramètres",
    [...ENTREE_MENUS, "barre_superieure"],
    ["precedent", "accueil", "mises_a_jour"],
    "Dépile l'historique réel sans perte de contexte",
  ),
  mises_a_jour: secondaire(
    "mises_a_jour",
    "Mises à jour & Nouveautés",
    [...ENTREE_MENUS, "parametres", "apropos", "accueil"],
    ["precedent", "accueil"],
  ),
  equipe: secondaire("equipe", "Équipe & Wi-Fi local", [...ENTREE_MENUS], ["precedent", "accueil"]),
  journal: secondaire("journal", "Journal d'audit SHA-256", [...ENTREE_MENUS], ["precedent", "accueil"]),
  formation: secondaire(
    "formation",
    "Formation hors ligne",
    [...ENTREE_MENUS, "module"],
    ["precedent", "accueil", "apercu_pdf"],
  ),
  aide: secondaire("aide", "Aide interactive", [...ENTREE_MENUS, "accueil"], ["precedent", "accueil", "mises_a_jour"]),
  apropos: secondaire("apropos", "À propos", [...ENTREE_MENUS], ["precedent", "accueil", "mises_a_jour"]),
};

export const LIMITE_HISTORIQUE = 40;

export function meme_emplacement(a: Emplacement, b: Emplacement): boolean {
  return (
    a.ecran === b.ecran && (a.moduleId ?? "") === (b.moduleId ?? "") && (a.sousRubrique ?? "") === (b.sousRubrique ?? "")
  );
}

function copie_emplacement(e: Emplacement): Emplacement {
  const copie: Emplacement = { ecran: e.ecran };
  if (e.moduleId !== undefined) copie.moduleId = e.moduleId;
  if (e.sousRubrique !== undefined) copie.sousRubrique = e.sousRubrique;
  return copie;
}

/** Staying in place records nothing; the top of the history is not compared. */
export function empiler_historique(
  historique: readonly Emplacement[],
  courant: Emplacement,
  cible: Emplacement,
  limite = LIMITE_HISTORIQUE,
): Emplacement[] {
  if (meme_emplacement(courant, cible)) return historique as Emplacement[];
  const suivant = [...historique, copie_emplacement(courant)];
  return suivant.length > limite ? suivant.slice(suivant.length - limite) : suivant;
}

export interface Depilement {
  emplacement: Emplacement | null;
  historique: Emplacement[];
}

/** Back never leaves the page: from home with nothing behind, there is no place. */
export function depiler_historique(historique: readonly Emplacement[], courant: Emplacement): Depilement {
  if (historique.length > 0) {
    return { emplacement: historique[historique.length - 1], historique: historique.slice(0, -1) };
  }
  if (courant.sousRubrique) {
    const parent: Emplacement = { ecran: courant.ecran };
    if (courant.moduleId !== undefined) parent.moduleId = courant.moduleId;
    return { emplacement: parent, historique: [] };
  }
  if (courant.ecran !== "accueil") return { emplacement: { ecran: "accueil" }, historique: [] };
  return { emplacement: null, historique: [] };
}

// Lives as long as the page: each module screen finds its list as it left it.
const vues_modules = new Map<string, unknown>();

function copier<T>(valeur: T): T {
  try {
    return structuredClone(valeur);
  } catch {
    // A view state holding something uncloneable is copied one level deep.
    if (Array.isArray(valeur)) return [...valeur] as T;
    if (valeur && typeof valeur === "object") return { ...valeur };
    return valeur;
  }
}

export function memoriser_vue_module<T>(moduleId: string, vue: T): void {
  vues_modules.set(moduleId, copier(vue));
}

export function lire_vue_module<T>(moduleId: string): T | null {
  return vues_modules.has(moduleId) ? copier(vues_modules.get(moduleId) as T) : null;
}

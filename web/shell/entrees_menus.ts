// Which navigation entries the menus offer: a screen that is not mounted,
// that the role may not open, or that a secondary device never opens has no
// entry at all.
import type { Droits } from "../team/roles";
import type { CleEcran } from "./navigation";

export interface EntreeMenu {
  ecran: CleEcran;
  /** Text in the modules drawer. */
  libelle: string;
  /** Text in the "Plus" drawer. */
  libellePlus: string;
  /** Text in the sidebar, full and short (null: no sidebar entry). */
  libelleBarre: { complet: string; court: string } | null;
  icone: string;
  /** Shows the update-reminder dot. */
  pastilleMaj: boolean;
}

const ENTREES: readonly EntreeMenu[] = [
  { ecran: "parametres", libelle: "Paramètres", libellePlus: "Paramètres", libelleBarre: null, icone: "parametres", pastilleMaj: false },
  {
    ecran: "mises_a_jour",
    libelle: "Mises à jour & Nouveautés",
    libellePlus: "Mises à jour & Nouveautés",
    libelleBarre: { complet: "Mises à jour", court: "MAJ" },
    icone: "rafraichir",
    pastilleMaj: true,
  },
  {
    ecran: "equipe",
    libelle: "Équipe & Wi-Fi",
    libellePlus: "Équipe & Wi-Fi",
    libelleBarre: { complet: "Équipe", court: "Équipe" },
    icone: "equipe",
    pastilleMaj: false,
  },
  {
    ecran: "journal",
    libelle: "Journal SHA-256",
    libellePlus: "Audit SHA-256",
    libelleBarre: { complet: "Audit", court: "Audit" },
    icone: "journal",
    pastilleMaj: false,
  },
  {
    ecran: "formation",
    libelle: "Formation",
    libellePlus: "Formation",
    libelleBarre: { complet: "Formation", court: "Formation" },
    icone: "formation",
    pastilleMaj: false,
  },
  {
    ecran: "aide",
    libelle: "Aide interactive",
    libellePlus: "Aide",
    libelleBarre: { complet: "Aide", court: "Aide" },
    icone: "aide",
    pastilleMaj: false,
  },
  {
    ecran: "apropos",
    libelle: "À propos",
    libellePlus: "À propos",
    libelleBarre: { complet: "À propos", court: "À propos" },
    icone: "info",
    pastilleMaj: false,
  },
];

/** Whether the signed-in account may open a screen on this device. */
export function ecran_autorise(ecran: CleEcran, droits: Droits, secondaire: boolean): boolean {
  switch (ecran) {
    case "equipe":
      return droits.peutGererEquipe && !secondaire;
    case "journal":
      return droits.peutVoirAudit && !secondaire;
    case "parametres":
      return droits.peutGererParametres && !secondaire;
    case "mises_a_jour":
      // Updates are the principal's business: no entry on a secondary.
      return !secondaire;
    case "contrats":
      return false;
    default:
      return true;
  }
}

/** Entries of the "Compte, Outils & Administration" sections, in menu order. */
export function entrees_administration(
  droits: Droits,
  secondaire: boolean,
  monte: (ecran: CleEcran) => boolean,
): EntreeMenu[] {
  return ENTREES.filter((e) => monte(e.ecran) && ecran_autorise(e.ecran, droits, secondaire));
}

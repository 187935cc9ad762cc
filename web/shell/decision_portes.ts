// Which gate the shell shows, tested in this order at every render.

export type Porte = "erreur_demarrage" | "chargement" | "rejoindre" | "premier_demarrage" | "deverrouillage" | "cadre";

export interface EtatPortes {
  application_prete: boolean;
  /** Set when start-up could not read the local data: shown instead of an endless loading text. */
  erreur_demarrage: string;
  mode_secondaire: boolean;
  compte_connecte: boolean;
  session_verrouillee: boolean;
}

export function porte_active(etat: EtatPortes): Porte {
  if (!etat.application_prete) return etat.erreur_demarrage ? "erreur_demarrage" : "chargement";
  if (etat.mode_secondaire && !etat.compte_connecte) return "rejoindre";
  if (!etat.compte_connecte) return "premier_demarrage";
  if (etat.session_verrouillee && !etat.mode_secondaire) return "deverrouillage";
  return "cadre";
}

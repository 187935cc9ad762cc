// Team roles: what each may do, and how each is named on screen.

export type Role = "proprietaire" | "gestionnaire" | "operateur" | "lecteur";

export interface Droits {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

const DROITS: Record<Role, Droits> = {
  proprietaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: true,
    peutGererParametres: true,
    peutVoirAudit: true,
  },
  gestionnaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: true,
  },
  operateur: {
    peutEcrire: true,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
  lecteur: {
    peutEcrire: false,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
};

/** Any text other than the three writing roles reads as "lecteur". */
export function role_normalise(role: unknown): Role {
  return role === "proprietaire" || role === "gestionnaire" || role === "operateur" ? role : "lecteur";
}

export function droits_du_role(role: unknown): Droits {
  return { ...DROITS[role_normalise(role)] };
}

const LIBELLES: Record<Role, string> = {
  proprietaire: "Propriétaire",
  gestionnaire: "Gestionnaire",
  operateur: "Opérateur",
  lecteur: "Lecteur",
};

export function libelle_role(role: unknown): string {
  return LIBELLES[role_normalise(role)];
}

/** Idle limit of a secondary device's LAN session. */
export const delai_inactivite_wifi_ms = 300_000;

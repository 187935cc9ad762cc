// Organisation settings and their defaults.
import { pays_par_code } from "./pays";

export interface Structure {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

export const structure_par_defaut: Readonly<Structure> = Object.freeze({
  nomOrganisme: "Mon Entreprise",
  niveaux: [],
  paysCode: "CG",
  devise: "FCFA",
  mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
  villeSignature: "Brazzaville",
  signataireTitre: "",
  signataireNom: "",
  signataireFonction: "Le Responsable",
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
});

/** The settings as read: the defaults overlaid by the stored object, key by key. */
export function structure_avec_defauts(stockee: unknown): Structure {
  const base: Structure = { ...structure_par_defaut, niveaux: [...structure_par_defaut.niveaux] };
  if (!stockee || typeof stockee !== "object" || Array.isArray(stockee)) return base;
  return { ...base, ...(stockee as Partial<Structure>) };
}

/** The three keys that choosing a country writes together. */
export function reglages_pays(code: string): Pick<Structure, "paysCode" | "devise" | "mentionsDroite"> {
  const pays = pays_par_code(code);
  return {
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`,
  };
}

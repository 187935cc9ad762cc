// A team account, as the `comptes` table stores it.

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: string;
  actif: boolean;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  premier_acces?: boolean;
  express_wifi?: boolean;
  reconnect_secret?: string;
  telephone_whatsapp?: string;
  cree_le: string;
}

function texte(valeur: unknown): string {
  return typeof valeur === "string" ? valeur : "";
}

/**
 * A stored row read as an account: text fields that are missing or of another
 * type read as "", and only `actif` true counts as active.
 */
export function lire_compte(ligne: Record<string, unknown>): Compte {
  const compte: Compte = {
    ...(ligne as Partial<Compte>),
    id: texte(ligne.id),
    identifiant: texte(ligne.identifiant),
    nom_affiche: texte(ligne.nom_affiche),
    nom_complet: texte(ligne.nom_complet),
    role: texte(ligne.role),
    actif: ligne.actif === true,
    sel_hex: texte(ligne.sel_hex),
    pin_hash_hex: texte(ligne.pin_hash_hex),
    cree_le: texte(ligne.cree_le),
  };
  return compte;
}

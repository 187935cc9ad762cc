// First run: the owner's account, the first organisation settings and the
// first journal entry, written together or not at all.
import { base_donnees_locale } from "../data/base_locale";
import { hacher_secret_pbkdf2, nouvel_uuid, sel_aleatoire_hex } from "../data/crypto";
import { ajouter_entree_journal } from "../data/journal";
import { reglages_pays, structure_par_defaut, type Structure } from "../data/structure";
import type { Compte } from "../team/compte";

/** What the setup wizard asks for, the PIN apart. */
export interface SaisieAssistant {
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export const saisie_assistant_initiale: Readonly<SaisieAssistant> = Object.freeze({
  identifiant: "proprietaire",
  nomOrganisme: "",
  paysCode: "CG",
  villeSignature: "Brazzaville",
  signataireNom: "",
  signataireFonction: "Le Directeur",
});

export function structure_depuis_assistant(saisie: SaisieAssistant): Structure {
  return {
    nomOrganisme: saisie.nomOrganisme.trim() || structure_par_defaut.nomOrganisme,
    niveaux: [],
    ...reglages_pays(saisie.paysCode),
    villeSignature: saisie.villeSignature.trim() || structure_par_defaut.villeSignature,
    signataireTitre: "",
    signataireNom: saisie.signataireNom.trim(),
    signataireFonction: saisie.signataireFonction.trim() || structure_par_defaut.signataireFonction,
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}

export const PIN_VALIDE = /^\d{6}$/;

/** Only digits, at most six: what a PIN field keeps of what is typed. */
export function filtrer_pin(saisie: string): string {
  return saisie.replace(/\D/g, "").slice(0, 6);
}

export async function construire_compte_proprietaire(
  identifiant: string,
  pin: string,
  structure: Structure,
  maintenant: Date = new Date(),
): Promise<Compte> {
  const propre = identifiant.trim();
  const sel_hex = sel_aleatoire_hex(16);
  const pin_hash_hex = await hacher_secret_pbkdf2(pin, sel_hex);
  return {
    id: nouvel_uuid(),
    identifiant: propre,
    nom_affiche: propre,
    nom_complet: structure.signataireNom.trim() || propre,
    role: "proprietaire",
    sel_hex,
    pin_hash_hex,
    actif: true,
    cree_le: maintenant.toISOString(),
  };
}

export const MESSAGE_COMPTE_EXISTANT =
  "Un compte existe déjà sur cet appareil : rechargez la page pour le déverrouiller avec son code PIN.";

/**
 * One transaction over the accounts, the settings and the journal: a failure
 * part-way leaves no account without settings or journal entry behind.
 * A second owner is refused (a double submission, another tab).
 */
export async function enregistrer_compte_proprietaire(compte: Compte, structure: Structure): Promise<void> {
  const base = base_donnees_locale;
  await base.transaction("rw", [base.comptes, base.parametres, base.journal], async () => {
    if ((await base.comptes.count()) > 0) throw new Error(MESSAGE_COMPTE_EXISTANT);
    await base.comptes.add({ ...compte });
    await base.parametres.put({ cle: "structure", valeur: structure });
    await ajouter_entree_journal(compte.identifiant, "INITIALISATION", "appareil_maitre", structure.nomOrganisme);
  });
}

/** Hashes the PIN, then writes everything at once; returns the stored account. */
export async function creer_compte_proprietaire_local(
  identifiant: string,
  pin: string,
  structure: Structure,
): Promise<Compte> {
  const compte = await construire_compte_proprietaire(identifiant, pin, structure);
  await enregistrer_compte_proprietaire(compte, structure);
  return compte;
}

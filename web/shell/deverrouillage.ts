// The rules of the local unlock: which accounts are offered, what is checked
// before hashing, and the status line under the PIN dots.
import { hacher_secret_pbkdf2 } from "../data/crypto";
import type { Compte } from "../team/compte";
import { PIN_VALIDE } from "./compte_proprietaire";

/** The active accounts, the owner's first, the others by identifier. */
export function comptes_proposes(comptes: readonly Compte[]): Compte[] {
  const actifs = comptes.filter((c) => c.actif === true);
  const proprietaires = actifs.filter((c) => c.role === "proprietaire");
  const autres = actifs
    .filter((c) => c.role !== "proprietaire")
    .sort((a, b) => a.identifiant.localeCompare(b.identifiant));
  return [...proprietaires, ...autres];
}

export function identifiant_initial(comptes: readonly Compte[]): string {
  return comptes_proposes(comptes)[0]?.identifiant ?? comptes[0]?.identifiant ?? "";
}

export type ControleDeverrouillage = { message: string } | { compte: Compte };

/** Everything that can be refused before the (slow) PIN hash. */
export function controler_avant_hachage(
  comptes: readonly Compte[],
  identifiant: string,
  pin: string,
): ControleDeverrouillage {
  const cherche = identifiant.trim().toLowerCase();
  if (!cherche) return { message: "Sélectionnez ou saisissez votre identifiant." };
  if (!PIN_VALIDE.test(pin)) return { message: "Saisissez votre code PIN personnel à 6 chiffres." };
  const compte = comptes.find((c) => c.identifiant.toLowerCase() === cherche);
  if (!compte) return { message: "Identifiant introuvable sur cet appareil." };
  if (compte.actif !== true) return { message: "Ce compte a été révoqué par le Propriétaire." };
  return { compte };
}

export async function pin_correct(compte: Compte, pin: string): Promise<boolean> {
  return (await hacher_secret_pbkdf2(pin, compte.sel_hex)) === compte.pin_hash_hex;
}

export const MESSAGE_PIN_INCORRECT = "Code PIN incorrect. Veuillez réessayer.";

export function ligne_statut_pin(occupe: boolean, pinFaux: boolean, chiffres: number): string {
  if (occupe) return "Vérification sécurisée…";
  if (pinFaux) return "Code PIN erroné — saisissez vos 6 chiffres";
  if (chiffres === 0) return "Saisissez vos 6 chiffres";
  if (chiffres < 6) return `Saisie en cours : ${chiffres} / 6 chiffres`;
  return "6 / 6 chiffres saisis — prêt à déverrouiller";
}

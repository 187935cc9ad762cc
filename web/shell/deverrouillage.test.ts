import { describe, expect, test } from "vitest";
import { hacher_secret_pbkdf2 } from "../data/crypto";
import type { Compte } from "../team/compte";
import { comptes_proposes, controler_avant_hachage, identifiant_initial, ligne_statut_pin, pin_correct } from "./deverrouillage";

function compte(identifiant: string, role = "operateur", actif = true): Compte {
  return {
    id: `id-${identifiant}`,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identifiant,
    role,
    actif,
    sel_hex: "00112233445566778899aabbccddeeff",
    pin_hash_hex: "",
    cree_le: "2026-01-01T00:00:00.000Z",
  };
}

const patronne = compte("Patronne", "proprietaire");
const awa = compte("awa");
const bintou = compte("bintou", "gestionnaire");
const revoque = compte("revoque", "lecteur", false);

describe("accounts offered on the unlock screen", () => {
  test("active accounts only, the owner first, the others by identifier", () => {
    expect(comptes_proposes([bintou, revoque, awa, patronne]).map((c) => c.identifiant)).toEqual([
      "Patronne",
      "awa",
      "bintou",
    ]);
  });

  test.each<[string, Compte[], string]>([
    ["the first offered account", [bintou, patronne], "Patronne"],
    ["the first stored account when none is active", [revoque], "revoque"],
    ["empty without any account", [], ""],
  ])("the initial identifier is %s", (_n, comptes, attendu) => {
    expect(identifiant_initial(comptes)).toBe(attendu);
  });
});

describe("checks made before the PIN is hashed", () => {
  const comptes = [patronne, awa, revoque];
  test.each<[string, string, string, string]>([
    ["an empty identifier", "   ", "123456", "Sélectionnez ou saisissez votre identifiant."],
    ["a PIN of five digits", "awa", "12345", "Saisissez votre code PIN personnel à 6 chiffres."],
    ["a PIN with a letter", "awa", "12345a", "Saisissez votre code PIN personnel à 6 chiffres."],
    ["an unknown identifier", "fatou", "123456", "Identifiant introuvable sur cet appareil."],
    ["a revoked account typed by hand", "Revoque", "123456", "Ce compte a été révoqué par le Propriétaire."],
  ])("%s is refused", (_n, identifiant, pin, message) => {
    expect(controler_avant_hachage(comptes, identifiant, pin)).toEqual({ message });
  });

  test("the identifier is matched without regard to case and surrounding spaces", () => {
    expect(controler_avant_hachage(comptes, "  PATRONNE ", "123456")).toEqual({ compte: patronne });
  });
});

describe("PIN comparison and status line", () => {
  test("only the PIN whose hash is stored opens the account", async () => {
    const c = { ...awa, pin_hash_hex: await hacher_secret_pbkdf2("482913", awa.sel_hex) };
    expect(await pin_correct(c, "482913")).toBe(true);
    expect(await pin_correct(c, "482914")).toBe(false);
  });

  test.each<[boolean, boolean, number, string]>([
    [true, false, 6, "Vérification sécurisée…"],
    [false, true, 0, "Code PIN erroné — saisissez vos 6 chiffres"],
    [false, false, 0, "Saisissez vos 6 chiffres"],
    [false, false, 1, "Saisie en cours : 1 / 6 chiffres"],
    [false, false, 5, "Saisie en cours : 5 / 6 chiffres"],
    [false, false, 6, "6 / 6 chiffres saisis — prêt à déverrouiller"],
  ])("busy %s, wrong %s, %i digits: %s", (occupe, faux, n, texte) => {
    expect(ligne_statut_pin(occupe, faux, n)).toBe(texte);
  });
});

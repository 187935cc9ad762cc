// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { base_donnees_locale } from "../data/base_locale";
import { hacher_secret_pbkdf2 } from "../data/crypto";
import type { Compte } from "../team/compte";
import {
  MESSAGE_COMPTE_EXISTANT,
  creer_compte_proprietaire_local,
  filtrer_pin,
  saisie_assistant_initiale,
  structure_depuis_assistant,
} from "./compte_proprietaire";
import { RAISON_PIN_DEMARRAGE, lire_donnees_demarrage, session_depuis_comptes } from "./demarrage";

async function vider_base() {
  const b = base_donnees_locale;
  await Promise.all([b.comptes.clear(), b.parametres.clear(), b.journal.clear(), b.meta.clear()]);
}

beforeEach(async () => {
  await vider_base();
  sessionStorage.clear();
});
afterEach(() => vi.restoreAllMocks());

describe("organisation settings built by the setup wizard", () => {
  test("blank texts take the defaults and the country row fills the currency", () => {
    const s = structure_depuis_assistant({
      ...saisie_assistant_initiale,
      nomOrganisme: "   ",
      villeSignature: "",
      signataireFonction: " ",
    });
    expect(s).toEqual({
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
  });

  test("typed texts are trimmed and the Congolese franc country sets CDF", () => {
    const s = structure_depuis_assistant({
      identifiant: "x",
      nomOrganisme: "  Crèche Maman Awa ",
      paysCode: "CD",
      villeSignature: " Kinshasa ",
      signataireNom: " Awa Diallo ",
      signataireFonction: " La Gérante ",
    });
    expect(s).toMatchObject({
      nomOrganisme: "Crèche Maman Awa",
      paysCode: "CD",
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
      villeSignature: "Kinshasa",
      signataireNom: "Awa Diallo",
      signataireFonction: "La Gérante",
    });
  });

  test("an unknown country code gives the Republic of the Congo", () => {
    expect(structure_depuis_assistant({ ...saisie_assistant_initiale, paysCode: "FR" }).paysCode).toBe("CG");
  });

  test.each([
    ["12ab34", "1234"],
    ["1234567", "123456"],
    ["١٢٣", ""],
    [" 12 34 56 ", "123456"],
  ])("the PIN field keeps only digits, at most six: %j", (saisie, attendu) => {
    expect(filtrer_pin(saisie)).toBe(attendu);
  });
});

describe("creating the owner's account", () => {
  test("writes the account, the settings and the first journal entry", async () => {
    const structure = structure_depuis_assistant({ ...saisie_assistant_initiale, nomOrganisme: "Crèche du Marché" });
    const compte = await creer_compte_proprietaire_local("  Patronne ", "482913", structure);

    const stocke = (await base_donnees_locale.comptes.toArray()) as unknown as Compte[];
    expect(stocke).toEqual([compte]);
    expect(Object.keys(compte).sort()).toEqual(
      ["actif", "cree_le", "id", "identifiant", "nom_affiche", "nom_complet", "pin_hash_hex", "role", "sel_hex"],
    );
    expect(compte).toMatchObject({
      identifiant: "Patronne",
      nom_affiche: "Patronne",
      nom_complet: "Patronne",
      role: "proprietaire",
      actif: true,
    });
    expect(compte.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(compte.pin_hash_hex).toBe(await hacher_secret_pbkdf2("482913", compte.sel_hex));
    expect(compte.cree_le).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);

    expect(await base_donnees_locale.parametres.get("structure")).toEqual({ cle: "structure", valeur: structure });
    const journal = await base_donnees_locale.journal.toArray();
    expect(journal).toHaveLength(1);
    expect(journal[0]).toMatchObject({
      utilisateur: "Patronne",
      action: "INITIALISATION",
      cible: "appareil_maitre",
      details: "Crèche du Marché",
      hash_precedent: "0".repeat(64),
    });
  });

  test("the signatory's name becomes the owner's full name", async () => {
    const structure = structure_depuis_assistant({ ...saisie_assistant_initiale, signataireNom: "Awa Diallo" });
    const compte = await creer_compte_proprietaire_local("proprietaire", "000000", structure);
    expect(compte.nom_complet).toBe("Awa Diallo");
  });

  test("a failure while writing leaves no account, no settings and no journal entry", async () => {
    vi.spyOn(base_donnees_locale.journal, "add").mockRejectedValue(new Error("Disque plein"));
    const structure = structure_depuis_assistant(saisie_assistant_initiale);
    await expect(creer_compte_proprietaire_local("proprietaire", "123456", structure)).rejects.toThrow("Disque plein");
    expect(await base_donnees_locale.comptes.count()).toBe(0);
    expect(await base_donnees_locale.parametres.get("structure")).toBeUndefined();
    expect(await base_donnees_locale.journal.count()).toBe(0);
  });

  test("a second owner is refused and the first stays alone", async () => {
    const structure = structure_depuis_assistant(saisie_assistant_initiale);
    await creer_compte_proprietaire_local("proprietaire", "123456", structure);
    await expect(creer_compte_proprietaire_local("autre", "654321", structure)).rejects.toThrow(MESSAGE_COMPTE_EXISTANT);
    expect((await base_donnees_locale.comptes.toArray()).map((c) => c.identifiant)).toEqual(["proprietaire"]);
    expect(await base_donnees_locale.journal.count()).toBe(1);
  });
});

function compte(id: string, actif: unknown = true): Compte {
  return {
    id,
    identifiant: id,
    nom_affiche: id,
    nom_complet: id,
    role: "operateur",
    actif: actif as boolean,
    sel_hex: "",
    pin_hash_hex: "",
    cree_le: "",
  };
}

describe("who is signed in at start-up", () => {
  const a = compte("a");
  const b = compte("b");
  const revoque = compte("r", false);
  const cas: [string, Compte[], string | null, string | null, boolean][] = [
    ["no account: nobody, not locked (setup follows)", [], "a", null, false],
    ["the remembered active account is signed in and unlocked", [a, b], "b", "b", false],
    ["no remembered account: the first one, locked", [a, b], null, "a", true],
    ["a remembered id that names no account: the first one, locked", [a, b], "zz", "a", true],
    ["a remembered revoked account: the first one, locked", [a, revoque], "r", "a", true],
  ];
  test.each(cas)("%s", (_n, comptes, uid, attendu, verrouille) => {
    const s = session_depuis_comptes(comptes, uid);
    expect(s.compte_connecte?.id ?? null).toBe(attendu);
    expect(s.session_verrouillee).toBe(verrouille);
    expect(s.raison_verrouillage).toBe(verrouille ? RAISON_PIN_DEMARRAGE : "");
  });

  test("an account whose actif is not exactly true is not remembered", () => {
    expect(session_depuis_comptes([compte("x", "oui")], "x").session_verrouillee).toBe(true);
  });

  test("start-up reads the accounts, the settings over their defaults and the invitations", async () => {
    await base_donnees_locale.comptes.bulkAdd([{ ...a }, { ...b }]);
    await base_donnees_locale.parametres.put({ cle: "structure", valeur: { nomOrganisme: "Crèche Awa", paysCode: "SN" } });
    await base_donnees_locale.meta.put({ cle: "invitations_equipe", valeur: [{ code: "123456" }] });
    sessionStorage.setItem("moltra-session-uid", "b");
    const d = await lire_donnees_demarrage();
    expect(d.comptes.map((c) => c.id)).toEqual(["a", "b"]);
    expect(d.compte_connecte?.id).toBe("b");
    expect(d.structure).toMatchObject({ nomOrganisme: "Crèche Awa", paysCode: "SN", signataireFonction: "Le Responsable" });
    expect(d.indicatif_invitation).toBe("+221 ");
    expect(d.invitations).toEqual([{ code: "123456" }]);
  });

  test("start-up without stored settings keeps the defaults in use", async () => {
    await base_donnees_locale.meta.put({ cle: "invitations_equipe", valeur: "pas une liste" });
    const d = await lire_donnees_demarrage();
    expect(d.structure).toBeNull();
    expect(d.indicatif_invitation).toBeNull();
    expect(d.invitations).toBeNull();
    expect(d.compte_connecte).toBeNull();
  });
});

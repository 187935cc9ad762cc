import { describe, expect, it } from "vitest";
import {
  date_du_jour_jjmmaaaa,
  iso_vers_jjmmaaaa,
  masque_saisie_date,
  segment_date_curseur,
  valider_date_en_saisie,
  valider_date_jjmmaaaa,
} from "./dates";

const FORMAT = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
const MOIS = "Le mois doit être compris entre 01 et 12.";
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const JOUR = "Le jour doit être compris entre 01 et 31.";

describe("validation stricte JJ/MM/AAAA", () => {
  it.each([
    ["05/03/2026", "2026-03-05"],
    ["  05/03/2026 ", "2026-03-05"],
    ["29/02/2028", "2028-02-29"],
    ["29/02/2000", "2000-02-29"],
    ["31/12/2100", "2100-12-31"],
    ["01/01/1900", "1900-01-01"],
  ])("%s est valide (iso %s)", (texte, iso) => {
    expect(valider_date_jjmmaaaa(texte)).toEqual({ valide: true, iso });
  });

  it.each([
    ["1/5/2026", FORMAT],
    ["", FORMAT],
    ["05-03-2026", FORMAT],
    ["05/03/26", FORMAT],
    ["05/03/2026x", FORMAT],
    ["12/13/2026", MOIS],
    ["99/13/1800", MOIS],
    ["12/00/2026", MOIS],
    ["12/12/1899", ANNEE],
    ["01/01/2101", ANNEE],
    ["31/04/2026", "La date 31/04/2026 n'existe pas dans le calendrier."],
    ["29/02/2027", "La date 29/02/2027 n'existe pas dans le calendrier."],
    ["29/02/1900", "La date 29/02/1900 n'existe pas dans le calendrier."],
    ["00/05/2026", "La date 00/05/2026 n'existe pas dans le calendrier."],
    [" 32/01/2026 ", "La date 32/01/2026 n'existe pas dans le calendrier."],
  ])("%j est refusée : %s", (texte, erreur) => {
    expect(valider_date_jjmmaaaa(texte)).toEqual({ valide: false, erreur });
  });

  it("ne lève rien sur une valeur qui n'est pas du texte", () => {
    expect(valider_date_jjmmaaaa(undefined as unknown as string)).toEqual({ valide: false, erreur: FORMAT });
  });
});

describe("validation en cours de saisie", () => {
  it.each([
    ["", false, { valide: true }],
    ["   ", false, { valide: true }],
    ["", true, { valide: false, erreur: "La date est obligatoire (format JJ/MM/AAAA)." }],
    ["3", false, { valide: true }],
    ["32", false, { valide: false, erreur: JOUR }],
    ["00", false, { valide: false, erreur: JOUR }],
    ["1213", false, { valide: false, erreur: MOIS }],
    ["12/1", false, { valide: true }],
    ["12/12/20", false, { valide: true }],
    ["31/04/2026", false, { valide: false, erreur: "La date 31/04/2026 n'existe pas dans le calendrier." }],
    ["12/12/1899", false, { valide: false, erreur: ANNEE }],
    ["05/03/2026", true, { valide: true }],
  ])("%j (obligatoire %s)", (texte, obligatoire, attendu) => {
    expect(valider_date_en_saisie(texte, obligatoire)).toEqual(attendu);
  });
});

describe("masque de saisie", () => {
  it.each([
    ["", ""],
    ["0", "0"],
    ["05", "05"],
    ["050", "05/0"],
    ["0503", "05/03"],
    ["05032", "05/03/2"],
    ["05032026", "05/03/2026"],
    ["050320261", "05/03/2026"],
    ["05/03/2026", "05/03/2026"],
    ["05/03/20269", "05/03/2026"],
    ["ab0c5", "05"],
    ["2026-03-05T10:00:00Z", "05/03/2026"],
    ["  2026-03-05  ", "05/03/2026"],
  ])("%j s'affiche %j", (saisi, affiche) => {
    expect(masque_saisie_date(saisi)).toBe(affiche);
  });
});

describe("segments du curseur", () => {
  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])("position %i sélectionne %j", (position, segment) => {
    expect(segment_date_curseur(position)).toEqual(segment);
  });
});

describe("conversion ISO", () => {
  it.each([
    ["2026-03-05", "05/03/2026"],
    [" 2026-03-05T10:00:00.000Z", "05/03/2026"],
    ["05/03/2026", "05/03/2026"],
    [" pas une date ", " pas une date "],
    ["", ""],
  ])("%j donne %j", (texte, attendu) => {
    expect(iso_vers_jjmmaaaa(texte)).toBe(attendu);
  });
});

describe("date du jour", () => {
  it("écrit la date locale sur deux chiffres", () => {
    expect(date_du_jour_jjmmaaaa(new Date(2026, 2, 5, 23, 59))).toBe("05/03/2026");
    expect(date_du_jour_jjmmaaaa()).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    expect(valider_date_jjmmaaaa(date_du_jour_jjmmaaaa()).valide).toBe(true);
  });
});

import { describe, expect, it } from "vitest";
import { est_document_monetaire } from "./document_monetaire";
import { modules_metier } from "./modules/modules_metier";

describe("document monétaire", () => {
  it("seul le reçu de cotisation parle d'argent parmi les modules", () => {
    expect(modules_metier.map((m) => est_document_monetaire(m.objetCentral, m.table))).toEqual([
      false, false, false, false, true,
    ]);
  });

  it.each([
    ["Recu de caisse", "", true],
    ["Bulletin de PAIE", "", true],
    ["Fiche", "decharge", true],
    ["Planning", "indemnités", true],
    ["Fiche d'inscription", "enfants", false],
  ])("%j / %j : %s", (titre, genre, attendu) => {
    expect(est_document_monetaire(titre, genre)).toBe(attendu);
  });
});

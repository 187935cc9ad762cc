import { describe, expect, test } from "vitest";
import { droits_du_role, libelle_role } from "./roles";

describe("role rights", () => {
  test.each([
    ["proprietaire", [true, true, true, true, true], "Propriétaire"],
    ["gestionnaire", [true, true, false, false, true], "Gestionnaire"],
    ["operateur", [true, false, false, false, false], "Opérateur"],
    ["lecteur", [false, false, false, false, false], "Lecteur"],
    ["Proprietaire", [false, false, false, false, false], "Lecteur"],
    [undefined, [false, false, false, false, false], "Lecteur"],
    ["", [false, false, false, false, false], "Lecteur"],
  ])("%s", (role, attendu, libelle) => {
    const d = droits_du_role(role);
    expect([d.peutEcrire, d.peutSupprimer, d.peutGererEquipe, d.peutGererParametres, d.peutVoirAudit]).toEqual(attendu);
    expect(libelle_role(role)).toBe(libelle);
  });

  test("a caller cannot widen the shared table by changing its copy", () => {
    droits_du_role("lecteur").peutEcrire = true;
    expect(droits_du_role("lecteur").peutEcrire).toBe(false);
  });
});

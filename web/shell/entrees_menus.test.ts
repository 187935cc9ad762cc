import { describe, expect, test } from "vitest";
import { droits_du_role } from "../team/roles";
import { ecran_autorise, entrees_administration } from "./entrees_menus";
import type { CleEcran } from "./navigation";

const tout_monte = () => true;
const ecrans = (role: string, secondaire: boolean, monte: (e: CleEcran) => boolean = tout_monte) =>
  entrees_administration(droits_du_role(role), secondaire, monte).map((e) => e.ecran);

describe("menu entries by role, device and mounted screens", () => {
  test("the owner on the principal sees every tool in menu order", () => {
    expect(ecrans("proprietaire", false)).toEqual([
      "parametres",
      "mises_a_jour",
      "equipe",
      "journal",
      "formation",
      "aide",
      "apropos",
    ]);
  });

  test("a manager sees the audit journal but neither the team nor the settings", () => {
    expect(ecrans("gestionnaire", false)).toEqual(["mises_a_jour", "journal", "formation", "aide", "apropos"]);
  });

  test("a reader sees only the shared tools", () => {
    expect(ecrans("lecteur", false)).toEqual(["mises_a_jour", "formation", "aide", "apropos"]);
  });

  test("on a secondary even the owner's role opens no team, journal, settings or updates", () => {
    expect(ecrans("proprietaire", true)).toEqual(["formation", "aide", "apropos"]);
  });

  test("screens that are not mounted have no entry at all", () => {
    expect(ecrans("proprietaire", false, (e) => e === "aide")).toEqual(["aide"]);
    expect(ecrans("proprietaire", false, () => false)).toEqual([]);
  });

  test.each<[CleEcran, string, boolean, boolean]>([
    ["equipe", "proprietaire", false, true],
    ["equipe", "gestionnaire", false, false],
    ["equipe", "proprietaire", true, false],
    ["journal", "gestionnaire", false, true],
    ["journal", "operateur", false, false],
    ["journal", "gestionnaire", true, false],
    ["parametres", "proprietaire", false, true],
    ["parametres", "gestionnaire", false, false],
    ["parametres", "proprietaire", true, false],
    ["contrats", "proprietaire", false, false],
    ["accueil", "lecteur", true, true],
    ["module", "lecteur", true, true],
  ])("%s for %s (secondary %s) allowed: %s", (ecran, role, secondaire, attendu) => {
    expect(ecran_autorise(ecran, droits_du_role(role), secondaire)).toBe(attendu);
  });
});

import { describe, expect, test } from "vitest";
import { porte_active, type EtatPortes, type Porte } from "./decision_portes";

const base: EtatPortes = {
  application_prete: true,
  erreur_demarrage: "",
  mode_secondaire: false,
  compte_connecte: true,
  session_verrouillee: false,
};

describe("gate shown by the shell", () => {
  const cas: [string, Partial<EtatPortes>, Porte][] = [
    ["start-up still running shows the loading text", { application_prete: false }, "chargement"],
    [
      "start-up still running hides everything else, even a signed-in secondary",
      { application_prete: false, mode_secondaire: true, session_verrouillee: true },
      "chargement",
    ],
    [
      "a start-up that could not read the local data shows its error instead of loading forever",
      { application_prete: false, erreur_demarrage: "Base indisponible" },
      "erreur_demarrage",
    ],
    ["a secondary without account shows the join screen", { mode_secondaire: true, compte_connecte: false }, "rejoindre"],
    [
      "a secondary without account shows the join screen even when a lock is pending",
      { mode_secondaire: true, compte_connecte: false, session_verrouillee: true },
      "rejoindre",
    ],
    ["a principal without account shows the first-run setup", { compte_connecte: false }, "premier_demarrage"],
    [
      "a principal without account shows the setup even when locked",
      { compte_connecte: false, session_verrouillee: true },
      "premier_demarrage",
    ],
    ["a locked principal shows the unlock screen", { session_verrouillee: true }, "deverrouillage"],
    ["a locked flag never shows the PIN screen on a secondary", { mode_secondaire: true, session_verrouillee: true }, "cadre"],
    ["a signed-in, unlocked principal shows the frame", {}, "cadre"],
    ["a signed-in secondary shows the frame", { mode_secondaire: true }, "cadre"],
  ];

  test.each(cas)("%s", (_nom, changements, attendu) => {
    expect(porte_active({ ...base, ...changements })).toBe(attendu);
  });
});

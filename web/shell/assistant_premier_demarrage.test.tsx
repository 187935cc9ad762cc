// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { Structure } from "../data/structure";
import { AssistantPremierDemarrage } from "./assistant_premier_demarrage";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let conteneur: HTMLDivElement;
let racine: Root;

beforeEach(() => {
  localStorage.clear();
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});

afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
});

function saisir(libelle: string, valeur: string) {
  const label = [...conteneur.querySelectorAll("label")].find((l) => l.querySelector("span")?.textContent === libelle);
  const champ = label?.querySelector("input, select") as HTMLInputElement;
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;
  act(() => {
    setter?.call(champ, valeur);
    champ.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

async function creer() {
  const b = [...conteneur.querySelectorAll("button")].find((x) => x.textContent === "Créer le compte et démarrer");
  await act(async () => b?.click());
}

describe("setup wizard submission", () => {
  test("the owner's identifier, PIN and built settings go to onTerminer, then the draft is removed", async () => {
    const onTerminer = vi.fn(async (_i: string, _p: string, _s: Structure) => undefined);
    act(() => racine.render(<AssistantPremierDemarrage onTerminer={onTerminer} />));
    saisir("Identifiant du Propriétaire *", "  Patronne ");
    saisir("Code PIN personnel (6 chiffres) *", "48a2913");
    expect(localStorage.getItem("moltra-assistant-draft-v1")).toContain("Patronne");
    expect(localStorage.getItem("moltra-assistant-draft-v1")).not.toContain("482913");
    await creer();
    expect(onTerminer).toHaveBeenCalledTimes(1);
    const [identifiant, pin, structure] = onTerminer.mock.calls[0];
    expect([identifiant, pin]).toEqual(["Patronne", "482913"]);
    expect(structure).toMatchObject({ nomOrganisme: "Mon Entreprise", signataireFonction: "Le Directeur", paysCode: "CG" });
    expect(localStorage.getItem("moltra-assistant-draft-v1")).toBeNull();
  });

  test("a failed creation says why, keeps the wizard and its draft", async () => {
    const onTerminer = vi.fn(async () => {
      throw new Error("QuotaExceededError.");
    });
    act(() => racine.render(<AssistantPremierDemarrage onTerminer={onTerminer} />));
    saisir("Code PIN personnel (6 chiffres) *", "123456");
    await creer();
    expect(conteneur.querySelector('[data-testid="message-assistant"]')?.textContent).toBe(
      "Création du compte impossible (QuotaExceededError). Rien n'a été enregistré : vous pouvez réessayer.",
    );
    expect(localStorage.getItem("moltra-assistant-draft-v1")).not.toBeNull();
    const bouton = [...conteneur.querySelectorAll("button")].find((x) => x.textContent === "Créer le compte et démarrer");
    expect(bouton?.disabled).toBe(false);
  });
});

// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { base_donnees_locale } from "../data/base_locale";
import { CoquilleApplication } from "./coquille_application";
import { RAISON_PIN_DEMARRAGE } from "./demarrage";
import type { ProprietesRejoindre } from "./ecrans_montes";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// A stand-in join screen: the shell offers the way there only once it exists.
vi.mock("./ecrans_montes", async (importOriginal) => {
  const original = await importOriginal<typeof import("./ecrans_montes")>();
  return {
    ...original,
    ecran_rejoindre_monte: (p: ProprietesRejoindre) => (
      <div data-testid="ecran-rejoindre-essai">
        {p.onQuitterModeSecondaire ? (
          <button type="button" onClick={p.onQuitterModeSecondaire}>
            Quitter le mode équipe
          </button>
        ) : null}
      </div>
    ),
  };
});

let conteneur: HTMLDivElement;
let racine: Root;

const trouver = (id: string) => conteneur.querySelector(`[data-testid="${id}"]`);

function bouton(nom: string): HTMLButtonElement {
  const b = [...conteneur.querySelectorAll("button")].find((x) => x.textContent?.trim() === nom);
  if (!b) throw new Error(`bouton introuvable : ${nom}`);
  return b;
}

async function attendre(id: string) {
  for (let i = 0; i < 300 && !trouver(id); i++) {
    await act(async () => {
      await new Promise((ok) => setTimeout(ok, 20));
    });
  }
  expect(trouver(id)).not.toBeNull();
}

beforeEach(async () => {
  localStorage.clear();
  sessionStorage.clear();
  // Nothing answers on the network: no principal is found.
  vi.stubGlobal("fetch", vi.fn(async () => Promise.reject(new TypeError("réseau absent"))));
  await base_donnees_locale.comptes.clear();
  await base_donnees_locale.comptes.add({
    id: "u1",
    identifiant: "patronne",
    nom_affiche: "patronne",
    nom_complet: "Patronne",
    role: "proprietaire",
    actif: true,
    sel_hex: "00",
    pin_hash_hex: "00",
    cree_le: "2026-01-01T00:00:00.000Z",
  });
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});

afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
  vi.unstubAllGlobals();
});

describe("leaving secondary mode on a device that has its own accounts", () => {
  test("from the unlock screen, the join screen and back lead to the PIN again, never to the setup wizard", async () => {
    await act(async () => racine.render(<CoquilleApplication />));
    await attendre("ecran-connexion");

    await act(async () => bouton("Rejoindre mon équipe").click());
    await attendre("ecran-rejoindre-essai");
    expect(localStorage.getItem("moltra-wifi-mode-secondaire")).toBe("1");

    await act(async () => bouton("Quitter le mode équipe").click());
    await attendre("ecran-connexion");
    expect(trouver("assistant-premier-demarrage")).toBeNull();
    expect(trouver("ecran-connexion")?.textContent).toContain(RAISON_PIN_DEMARRAGE);
    expect(localStorage.getItem("moltra-wifi-mode-secondaire")).toBeNull();
  });

  test("a device that started as a secondary finds its own accounts when it leaves", async () => {
    localStorage.setItem("moltra-wifi-mode-secondaire", "1");
    await act(async () => racine.render(<CoquilleApplication />));
    await attendre("ecran-rejoindre-essai");

    await act(async () => bouton("Quitter le mode équipe").click());
    await attendre("ecran-connexion");
    expect(trouver("assistant-premier-demarrage")).toBeNull();
  });
});

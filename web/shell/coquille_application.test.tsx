// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import { base_donnees_locale } from "../data/base_locale";
import { modules_metier } from "../data/modules/modules_metier";
import { CoquilleApplication } from "./coquille_application";
import type { ContexteEcran } from "./contexte_ecran";
import { ecrans_montes } from "./ecrans_montes";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Stand-in screens: the home screen shows its name, the module screen has a
// form that can be changed and keeps a counter of its own.
function EcranModuleEssai({ c }: { c: ContexteEcran }) {
  const [frappes, setFrappes] = useState(0);
  return (
    <div data-testid="ecran-module">
      <span data-testid="module-ouvert">{c.module_courant}</span>
      <span data-testid="frappes">{frappes}</span>
      <button
        type="button"
        onClick={() => {
          setFrappes((n) => n + 1);
          c.definir_formulaire_modifie(true);
        }}
      >
        Modifier la fiche
      </button>
    </div>
  );
}

let conteneur: HTMLDivElement;
let racine: Root;

const originaux = { ...ecrans_montes };

const orientationsDemandees: string[] = [];

function EcranAccueilEssai({ c }: { c: ContexteEcran }) {
  return (
    <div data-testid="ecran-accueil">
      <input data-testid="champ-texte" />
      <button
        type="button"
        onClick={() =>
          c.ouvrir_rapport({
            nomBaseFichier: "Synthese-qzt",
            orientation: "portrait",
            construireOptions: (orientation) => {
              orientationsDemandees.push(orientation);
              return {
                titre: `Synthèse ${orientation}`,
                dateDocument: "01/02/2026",
                structure: {},
                entetes: ["Module", "Fiches"],
                lignes: [["Enfants", "3"]],
                signable: false,
              };
            },
          })
        }
      >
        Ouvrir le rapport
      </button>
    </div>
  );
}

beforeAll(() => {
  ecrans_montes.accueil = (c) => <EcranAccueilEssai c={c} />;
  ecrans_montes.module = (c) => <EcranModuleEssai c={c} />;
  ecrans_montes.aide = () => <div data-testid="ecran-aide">Aide</div>;
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});

afterAll(() => {
  delete ecrans_montes.accueil;
  delete ecrans_montes.aide;
  ecrans_montes.module = originaux.module;
});

beforeEach(async () => {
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
  sessionStorage.setItem("moltra-session-uid", "u1");
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
  await act(async () => racine.render(<CoquilleApplication />));
  // Start-up reads the store after the first render: let it run inside act.
  for (let i = 0; i < 300 && !trouver("ecran-accueil"); i++) {
    await act(async () => {
      await new Promise((ok) => setTimeout(ok, 20));
    });
  }
  expect(trouver("ecran-accueil")).not.toBeNull();
});

afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
});

const trouver = (id: string) => conteneur.querySelector(`[data-testid="${id}"]`);
const texte = (id: string) => trouver(id)?.textContent ?? null;

function bouton(nom: string, dans: ParentNode = conteneur): HTMLButtonElement {
  const tous = [...dans.querySelectorAll("button")].filter(
    (b) => b.textContent?.trim() === nom || b.getAttribute("aria-label") === nom,
  );
  if (tous.length === 0) throw new Error(`bouton introuvable : ${nom}`);
  return tous[0];
}

async function cliquer(b: HTMLElement) {
  await act(async () => b.click());
}

async function retour() {
  await act(async () => {
    window.__moltraBackHandled = false;
    window.dispatchEvent(new Event("moltra-back"));
  });
}

async function ouvrir_menu_modules() {
  await cliquer(bouton("Menu principal"));
  return trouver("menu-modules") as HTMLElement;
}

const [m1, m2] = modules_metier;

function bouton_module_barre(nom: string): HTMLButtonElement {
  const barre = conteneur.querySelector(".moltra-sidebar") as HTMLElement;
  return [...barre.querySelectorAll("button")].find((b) => b.title === nom) as HTMLButtonElement;
}

describe("navigation in the frame", () => {
  test("a remembered session opens on the home screen", () => {
    expect(trouver("cadre-application")).not.toBeNull();
    expect(trouver("ecran-accueil")).not.toBeNull();
  });

  test("only mounted screens have menu entries", async () => {
    const menu = await ouvrir_menu_modules();
    const textes = [...menu.querySelectorAll(".moltra-menu-item")].map((b) => b.textContent);
    expect(textes).toEqual([
      "Tableau de bord",
      ...modules_metier.map((m) => m.nom),
      "Aide interactive",
      "Mode sombre",
      "Verrouiller la session",
    ]);
  });

  test("a back press with a drawer open only closes the drawer", async () => {
    await cliquer(bouton_module_barre(m1.nom));
    await ouvrir_menu_modules();
    await retour();
    expect(trouver("menu-modules")).toBeNull();
    expect(texte("module-ouvert")).toBe(m1.id);
  });

  test("back walks the history and does nothing on the home screen", async () => {
    await cliquer(bouton_module_barre(m1.nom));
    await cliquer(bouton_module_barre(m1.nom));
    await cliquer(bouton_module_barre(m2.nom));
    await cliquer(bouton("Aide", conteneur.querySelector(".moltra-sidebar") as HTMLElement));
    expect(trouver("ecran-aide")).not.toBeNull();
    await retour();
    expect(texte("module-ouvert")).toBe(m2.id);
    await retour();
    // Opening the module already open added nothing.
    expect(texte("module-ouvert")).toBe(m1.id);
    await retour();
    expect(trouver("ecran-accueil")).not.toBeNull();
    await retour();
    expect(trouver("ecran-accueil")).not.toBeNull();
    expect(trouver("cadre-application")).not.toBeNull();
  });

  test("going home empties the history", async () => {
    await cliquer(bouton_module_barre(m1.nom));
    await cliquer(bouton_module_barre(m2.nom));
    await cliquer(bouton("Accueil", conteneur.querySelector(".moltra-sidebar") as HTMLElement));
    await retour();
    expect(trouver("ecran-accueil")).not.toBeNull();
  });
});

describe("leave-form guard", () => {
  test("an unsaved form holds the navigation until the user chooses", async () => {
    await cliquer(bouton_module_barre(m1.nom));
    await cliquer(bouton("Modifier la fiche"));
    const menu = await ouvrir_menu_modules();
    await cliquer(bouton("Tableau de bord", menu));
    const dialogue = trouver("dialogue-quitter-formulaire");
    expect(dialogue?.textContent).toContain("Modifications non enregistrées");
    expect(trouver("menu-modules")).toBeNull();

    // "Continuer la saisie" keeps the form untouched.
    await cliquer(bouton("Continuer la saisie"));
    expect(trouver("dialogue-quitter-formulaire")).toBeNull();
    expect(texte("frappes")).toBe("1");

    // A back press with the dialog open only closes the dialog.
    await cliquer(bouton("Accueil", conteneur.querySelector(".moltra-sidebar") as HTMLElement));
    expect(trouver("dialogue-quitter-formulaire")).not.toBeNull();
    await retour();
    expect(trouver("dialogue-quitter-formulaire")).toBeNull();
    expect(texte("frappes")).toBe("1");

    // Leaving without saving runs the held navigation.
    await cliquer(bouton_module_barre(m2.nom));
    await cliquer(bouton("Quitter sans enregistrer"));
    expect(texte("module-ouvert")).toBe(m2.id);
    expect(trouver("dialogue-quitter-formulaire")).toBeNull();
    await cliquer(bouton("Accueil", conteneur.querySelector(".moltra-sidebar") as HTMLElement));
    expect(trouver("ecran-accueil")).not.toBeNull();
  });
});

describe("lock", () => {
  test("the lock button forgets the session and shows the unlock screen with its reason", async () => {
    await cliquer(trouver("btn-verrouiller") as HTMLElement);
    expect(trouver("ecran-connexion")?.textContent).toContain("Session verrouillée manuellement.");
    expect(sessionStorage.getItem("moltra-session-uid")).toBeNull();
  });
});

describe("report viewer", () => {
  test("a screen's report request opens the A4 viewer, rebuilt on orientation change, closed by back", async () => {
    orientationsDemandees.length = 0;
    await cliquer(bouton("Ouvrir le rapport"));
    await vi.waitFor(() => expect(conteneur.querySelector(".moltra-doc-viewer-bg")).not.toBeNull());
    expect(conteneur.querySelector(".moltra-doc-v-title")?.textContent).toBe("Synthèse portrait");
    expect(orientationsDemandees).toContain("portrait");

    const paysage = [...conteneur.querySelectorAll(".moltra-doc-v-ori button")].find((b) =>
      /paysage/i.test(b.textContent ?? ""),
    ) as HTMLButtonElement;
    await cliquer(paysage);
    expect(conteneur.querySelector(".moltra-doc-v-title")?.textContent).toBe("Synthèse landscape");

    await retour();
    expect(conteneur.querySelector(".moltra-doc-viewer-bg")).toBeNull();
    expect(trouver("ecran-accueil")).not.toBeNull();
  });
});

describe("display preferences", () => {
  test("the theme button switches the theme and remembers it for the account", async () => {
    expect(document.documentElement.getAttribute("data-theme")).toBe("clair");
    await cliquer(bouton("Changer de thème"));
    expect(document.documentElement.getAttribute("data-theme")).toBe("sombre");
    expect(localStorage.getItem("moltra-theme")).toBe("sombre");
    expect(localStorage.getItem("moltra-theme-u1")).toBe("sombre");
    await cliquer(bouton("Changer de thème"));
    expect(localStorage.getItem("moltra-theme-u1")).toBe("clair");
  });

  test("on a phone, focusing a text field marks the on-screen keyboard as open until focus leaves", async () => {
    const largeur = window.innerWidth;
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 390 });
    try {
      const champ = trouver("champ-texte") as HTMLInputElement;
      await act(async () => champ.focus());
      expect(document.documentElement.classList.contains("moltra-kb-open")).toBe(true);
      await act(async () => champ.blur());
      await vi.waitFor(() => expect(document.documentElement.classList.contains("moltra-kb-open")).toBe(false));
    } finally {
      Object.defineProperty(window, "innerWidth", { configurable: true, value: largeur });
    }
  });
});

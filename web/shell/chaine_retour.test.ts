// @vitest-environment jsdom
import { afterEach, describe, expect, test, vi } from "vitest";
import { depiler_historique, type Emplacement } from "./navigation";
import {
  chaine_retour,
  declencher_retour,
  poser_gardes_historique,
  reposer_garde_historique,
  type ContexteRetour,
  type EtapeRetour,
} from "./chaine_retour";

type Situation = {
  rapport?: boolean;
  visionneuse?: "annule" | "laisse";
  calendrier?: boolean;
  action?: boolean;
  sauvegarde?: boolean;
  conflits?: boolean;
  tiroir?: boolean;
  module_annule?: boolean;
};

const nettoyages: (() => void)[] = [];
afterEach(() => {
  nettoyages.splice(0).forEach((f) => f());
  document.body.innerHTML = "";
});

function ecouter(nom: string, annuler: boolean) {
  const vus: string[] = [];
  const f = (e: Event) => {
    vus.push(nom);
    if (annuler) e.preventDefault();
  };
  window.addEventListener(nom, f);
  nettoyages.push(() => window.removeEventListener(nom, f));
  return vus;
}

function preparer(s: Situation) {
  const appels: string[] = [];
  if (s.visionneuse) {
    const fond = document.createElement("div");
    fond.className = "moltra-doc-viewer-bg";
    document.body.appendChild(fond);
  }
  if (s.calendrier) {
    const cal = document.createElement("div");
    cal.className = "moltra-cal-popover";
    document.body.appendChild(cal);
  }
  const evenements = {
    viewer: ecouter("moltra-back-viewer", s.visionneuse === "annule"),
    cal: ecouter("moltra-back-cal", false),
    module: ecouter("moltra-back-module", !!s.module_annule),
  };
  const ctx: ContexteRetour = {
    fenetre: window,
    rapport_ouvert: !!s.rapport,
    fermer_rapport: () => appels.push("fermer_rapport"),
    action_en_attente: !!s.action,
    abandonner_action: () => appels.push("abandonner_action"),
    dialogue_sauvegarde_ouvert: !!s.sauvegarde,
    fermer_dialogue_sauvegarde: () => appels.push("fermer_sauvegarde"),
    conflits_en_attente: !!s.conflits,
    vider_conflits: () => appels.push("vider_conflits"),
    tiroir_ouvert: !!s.tiroir,
    fermer_tiroirs: () => appels.push("fermer_tiroirs"),
    revenir_historique: () => appels.push("revenir"),
  };
  return { ctx, appels, evenements };
}

describe("one back press closes the innermost thing open, and only that", () => {
  const cas: [string, Situation, EtapeRetour, string[]][] = [
    ["an open report request is cleared first", { rapport: true, tiroir: true, action: true }, "rapport", ["fermer_rapport"]],
    ["an A4 viewer that handles the press stops the chain", { visionneuse: "annule", tiroir: true }, "visionneuse", []],
    ["an A4 viewer that lets the press through passes it on", { visionneuse: "laisse", tiroir: true }, "tiroir", ["fermer_tiroirs"]],
    ["an open calendar is told to close", { calendrier: true, action: true }, "calendrier", []],
    [
      "the leave-form dialog only closes, keeping the form and the drawers",
      { action: true, tiroir: true, conflits: true },
      "formulaire",
      ["abandonner_action"],
    ],
    ["the backup passphrase dialog closes", { sauvegarde: true, conflits: true }, "sauvegarde", ["fermer_sauvegarde"]],
    ["pending conflicts are dismissed", { conflits: true, tiroir: true }, "conflits", ["vider_conflits"]],
    ["an open drawer only closes the drawers", { tiroir: true }, "tiroir", ["fermer_tiroirs"]],
    ["a module screen that closed one of its views stops the chain", { module_annule: true }, "module", []],
    ["with nothing open the history steps back", {}, "historique", ["revenir"]],
  ];

  test.each(cas)("%s", (_nom, situation, etape, appels) => {
    const p = preparer(situation);
    window.__moltraBackHandled = false;
    expect(chaine_retour(p.ctx)).toBe(etape);
    expect(p.appels).toEqual(appels);
    expect(window.__moltraBackHandled).toBe(true);
  });

  test("the calendar and module events are fired only when their step is reached", () => {
    const p = preparer({ calendrier: true });
    chaine_retour(p.ctx);
    expect(p.evenements.cal).toEqual(["moltra-back-cal"]);
    expect(p.evenements.module).toEqual([]);
    document.body.innerHTML = "";
    const q = preparer({});
    chaine_retour(q.ctx);
    expect(q.evenements.module).toEqual(["moltra-back-module"]);
  });
});

describe("back buttons and browser history", () => {
  test("a back button clears the handled flag and fires moltra-back", () => {
    const vus: (boolean | undefined)[] = [];
    const f = () => vus.push(window.__moltraBackHandled);
    window.addEventListener("moltra-back", f);
    nettoyages.push(() => window.removeEventListener("moltra-back", f));
    window.__moltraBackHandled = true;
    declencher_retour(window);
    expect(vus).toEqual([false]);
  });

  test("on the home screen with an empty history there is nowhere to go back to", () => {
    const accueil: Emplacement = { ecran: "accueil" };
    expect(depiler_historique([], accueil).emplacement).toBeNull();
  });

  test("guard entries keep the browser's back inside the page", () => {
    window.history.replaceState(null, "", "/index.html");
    const pousse = vi.spyOn(window.history, "pushState");
    const remplace = vi.spyOn(window.history, "replaceState");
    poser_gardes_historique(window);
    expect(remplace).toHaveBeenCalledWith({ moltraGuard: 1 }, "");
    expect(pousse).toHaveBeenCalledWith({ moltraGuard: 1 }, "");
    expect(window.history.state).toEqual({ moltraGuard: 1 });
    reposer_garde_historique(window);
    expect(pousse).toHaveBeenCalledTimes(2);
    pousse.mockRestore();
    remplace.mockRestore();
  });

  test("the join page adds no history entries, so the browser's back leaves it", () => {
    window.history.replaceState(null, "", "/rejoindre-equipe?invite=123456");
    const pousse = vi.spyOn(window.history, "pushState");
    const remplace = vi.spyOn(window.history, "replaceState");
    poser_gardes_historique(window);
    reposer_garde_historique(window);
    expect(pousse).not.toHaveBeenCalled();
    expect(remplace).not.toHaveBeenCalled();
    pousse.mockRestore();
    remplace.mockRestore();
  });

  test("a view that refuses history changes does not break the page", () => {
    window.history.replaceState(null, "", "/");
    const pousse = vi.spyOn(window.history, "pushState").mockImplementation(() => {
      throw new DOMException("refusé", "SecurityError");
    });
    expect(() => poser_gardes_historique(window)).not.toThrow();
    pousse.mockRestore();
  });
});

// @vitest-environment jsdom
import { act, createRef } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { modules_metier } from "../data/modules/modules_metier";
import { lire_compte } from "../team/compte";
import { droits_du_role } from "../team/roles";
import { CadreApplication, type ActionsCadre } from "./cadre_application";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let conteneur: HTMLDivElement;
let racine: Root;

beforeEach(() => {
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});

afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
});

const rien = () => undefined;
const actions: ActionsCadre = {
  naviguer_vers_ecran: rien,
  ouvrir_module: rien,
  declencher_retour: rien,
  basculer_menu_modules: rien,
  basculer_menu_plus: rien,
  fermer_tiroirs: rien,
  basculer_barre_laterale: rien,
  basculer_theme: rien,
  verrouiller_ou_deconnecter: rien,
};

function afficher(role: string, secondaire: boolean) {
  act(() =>
    racine.render(
      <CadreApplication
        compte={lire_compte({ id: "u1", identifiant: "patronne", role })}
        droits={droits_du_role(role)}
        secondaire={secondaire}
        theme="clair"
        ecran="accueil"
        moduleCourant={modules_metier[0].id}
        vueModule="liste"
        menuModulesOuvert
        menuPlusOuvert
        barreLateraleRepliee={false}
        rappelMaj={false}
        monte={() => true}
        titreRef={createRef<HTMLHeadingElement>()}
        actions={actions}
      />,
    ),
  );
}

// Full label of each sidebar button (the short one is only a narrower rendering).
function libelles_barre(): string[] {
  const barre = conteneur.querySelector(".moltra-sidebar") as HTMLElement;
  return [...barre.querySelectorAll("button")].map(
    (b) => (b.querySelector(".nav-label-full") ?? b.querySelector(".nav-label"))?.textContent ?? "",
  );
}

function items(testid: string): string[] {
  const panneau = conteneur.querySelector(`[data-testid="${testid}"]`) as HTMLElement;
  return [...panneau.querySelectorAll(".moltra-menu-item")].map((b) => b.textContent ?? "");
}

describe("order of the navigation entries once every screen is mounted", () => {
  test.each<[string, boolean, string[]]>([
    ["proprietaire", false, ["Équipe", "Audit", "Formation", "Aide", "Mises à jour", "À propos"]],
    ["gestionnaire", false, ["Audit", "Formation", "Aide", "Mises à jour", "À propos"]],
    ["proprietaire", true, ["Formation", "Aide", "À propos"]],
  ])("sidebar for %s (secondary %s): home, the modules, then the tools", (role, secondaire, outils) => {
    afficher(role, secondaire);
    expect(libelles_barre()).toEqual(["Accueil", ...modules_metier.map((m) => m.nom), ...outils]);
  });

  test("the modules drawer and the Plus drawer list the tools in their own order", () => {
    afficher("proprietaire", false);
    expect(items("menu-modules")).toEqual([
      "Tableau de bord",
      ...modules_metier.map((m) => m.nom),
      "Paramètres",
      "Mises à jour & Nouveautés",
      "Équipe & Wi-Fi",
      "Journal SHA-256",
      "Formation",
      "Aide interactive",
      "À propos",
      "Mode sombre",
      "Verrouiller la session",
    ]);
    expect(items("menu-plus")).toEqual([
      ...modules_metier.slice(3).map((m) => m.nom),
      "Tableau de bord",
      "Paramètres",
      "Mises à jour & Nouveautés",
      "Équipe & Wi-Fi",
      "Audit SHA-256",
      "Formation",
      "Aide",
      "À propos",
      "Mode sombre",
      "Verrouiller",
    ]);
  });
});

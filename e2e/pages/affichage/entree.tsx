// Browser test page: the real stylesheet, icons and display preferences,
// wired the way the shell wires them, and reachable from the test.
import "../../../web/assets/styles.css";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { appliquer_affichage_telephone } from "../../../web/shell/affichage_telephone";
import { element_icone } from "../../../web/shell/icone";
import { appliquer_theme, lire_theme, type Theme } from "../../../web/shell/theme";

appliquer_theme(lire_theme());
appliquer_affichage_telephone();
window.addEventListener("resize", () => appliquer_affichage_telephone());

const racine = createRoot(document.getElementById("root")!);

function afficher_icones(noms: string[]) {
  flushSync(() =>
    racine.render(
      <div className="moltra-shell">
        <header className="moltra-header">
          <div>
            <h1 className="moltra-header-title">Essai</h1>
          </div>
        </header>
        <div className="moltra-layout">
          <main className="moltra-main">
            <div className="moltra-ctx-bar" data-testid="barre-contextuelle">
              <span className="moltra-ctx-title">Paramètres</span>
            </div>
            <div data-testid="icones">{noms.map((nom) => <span key={nom}>{element_icone(nom, 24)}</span>)}</div>
          </main>
        </div>
        <nav className="moltra-bottom-nav" aria-label="Navigation mobile">
          <button className="moltra-bottom-btn actif">{element_icone("equipe")}Enfants</button>
          <button className="moltra-bottom-btn">{element_icone("bouton-plus")}Plus</button>
        </nav>
      </div>,
    ),
  );
}

afficher_icones([]);

Object.assign(window, {
  essai: { afficher_icones, appliquer_theme: (t: Theme) => appliquer_theme(t), lire_theme: () => lire_theme() },
});

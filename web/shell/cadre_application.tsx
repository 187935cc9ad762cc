// The application frame: header, modules drawer, sidebar, contextual bar,
// "Plus" drawer and bottom navigation around the current screen.
import type { ReactNode, Ref } from "react";
import { config_application } from "../data/config_application";
import { modules_metier } from "../data/modules/modules_metier";
import type { Module } from "../data/modules/types";
import type { Compte } from "../team/compte";
import type { Droits } from "../team/roles";
import { LogoApplication, PuceLogoEditeur } from "./cadre_porte";
import { entrees_administration, type EntreeMenu } from "./entrees_menus";
import { element_icone } from "./icone";
import { table_ecrans, type CleEcran } from "./navigation";
import type { Theme } from "./theme";

export interface ActionsCadre {
  naviguer_vers_ecran(cible: CleEcran, reinitialiser?: boolean): void;
  ouvrir_module(moduleId: string): void;
  declencher_retour(): void;
  basculer_menu_modules(): void;
  basculer_menu_plus(): void;
  fermer_tiroirs(): void;
  basculer_barre_laterale(): void;
  basculer_theme(fermerTiroirs: boolean): void;
  verrouiller_ou_deconnecter(): void;
}

export interface ProprietesCadre {
  compte: Compte;
  droits: Droits;
  secondaire: boolean;
  theme: Theme;
  ecran: CleEcran;
  moduleCourant: string;
  vueModule: string;
  menuModulesOuvert: boolean;
  menuPlusOuvert: boolean;
  barreLateraleRepliee: boolean;
  rappelMaj: boolean;
  monte: (ecran: CleEcran) => boolean;
  titreRef: Ref<HTMLHeadingElement>;
  actions: ActionsCadre;
  bannieres?: ReactNode;
  contenu?: ReactNode;
  dialogues?: ReactNode;
}

// The sidebar lists the tools in its own order, not the drawers' one.
const ORDRE_BARRE_LATERALE: readonly CleEcran[] = ["equipe", "journal", "formation", "aide", "mises_a_jour", "apropos"];

const Pastille = () => <span className="moltra-maj-dot" aria-label="Nouveauté à consulter" />;

function ItemMenu(props: { icone: string; actif?: boolean; destructif?: boolean; onClick: () => void; children: ReactNode }) {
  const classes = ["moltra-menu-item", props.actif ? "actif" : "", props.destructif ? "destructif" : ""].filter(Boolean);
  return (
    <button type="button" className={classes.join(" ")} onClick={props.onClick}>
      {element_icone(props.icone)}
      <span>{props.children}</span>
    </button>
  );
}

function Section({ titre, children }: { titre: string; children: ReactNode[] }) {
  if (children.length === 0) return null;
  return (
    <>
      <div className="moltra-menu-section-lbl">{titre}</div>
      {children}
    </>
  );
}

function BarreTiroir({ titre, onFermer }: { titre: string; onFermer: () => void }) {
  return (
    <div className="moltra-drawer-bar">
      <button type="button" className="moltra-drawer-bar-btn" aria-label="Retour" onClick={onFermer}>
        {element_icone("chevron-gauche")}
      </button>
      <span className="moltra-drawer-bar-title">{titre}</span>
      <button type="button" className="moltra-drawer-bar-btn" aria-label="Fermer" onClick={onFermer}>
        {element_icone("fermer")}
      </button>
    </div>
  );
}

export function CadreApplication(p: ProprietesCadre) {
  const { actions: a, droits, secondaire, theme } = p;
  const modulesMontes = p.monte("module");
  const administration = entrees_administration(droits, secondaire, p.monte);
  const ligne = table_ecrans[p.ecran];
  const moduleActif = (m: Module) => p.ecran === "module" && p.moduleCourant === m.id;
  const peutParametres = droits.peutGererParametres && !secondaire && p.monte("parametres");
  const libelleTheme = theme === "clair" ? "Mode sombre" : "Mode clair";
  const iconeTheme = theme === "clair" ? "mode-sombre" : "mode-clair";
  const barreBasCachee = !ligne.afficherBarreInferieure || (p.ecran === "module" && p.vueModule !== "liste");

  const itemsAdministration = (plus: boolean) =>
    administration.map((e: EntreeMenu) => (
      <ItemMenu key={e.ecran} icone={e.icone} actif={p.ecran === e.ecran} onClick={() => a.naviguer_vers_ecran(e.ecran)}>
        {plus ? e.libellePlus : e.libelle}
        {e.pastilleMaj && p.rappelMaj ? <Pastille /> : null}
      </ItemMenu>
    ));

  const itemTableauDeBord = (
    <ItemMenu key="accueil" icone="accueil" actif={p.ecran === "accueil"} onClick={() => a.naviguer_vers_ecran("accueil", true)}>
      Tableau de bord
    </ItemMenu>
  );

  return (
    <div className="moltra-shell" data-testid="cadre-application">
      {p.bannieres}
      <header className="moltra-header">
        <div>
          {p.ecran !== "accueil" ? (
            <button type="button" className="moltra-tablet-only" aria-label="Retour" onClick={a.declencher_retour}>
              {element_icone("chevron-gauche")}
            </button>
          ) : null}
          <button
            type="button"
            className="moltra-hdr-menu-btn moltra-mobile-tablet-only"
            aria-label="Menu principal"
            aria-expanded={p.menuModulesOuvert}
            onClick={a.basculer_menu_modules}
          >
            {element_icone("menu")}
            <span className="moltra-header-menu-txt">Modules</span>
          </button>
          <button type="button" className="moltra-desktop-only" onClick={a.basculer_barre_laterale}>
            {p.barreLateraleRepliee ? "Afficher menu" : "Masquer menu"}
          </button>
          <LogoApplication />
          <PuceLogoEditeur alt="Logo officiel MOLTRA" />
          <h1 className="moltra-header-title" ref={p.titreRef}>
            {config_application.nom}
          </h1>
        </div>
        <div>
          <button type="button" className="moltra-hide-phone" aria-label="Changer de thème" onClick={() => a.basculer_theme(false)}>
            {element_icone(iconeTheme)}
          </button>
          {peutParametres ? (
            <button type="button" className="moltra-hide-phone" aria-label="Paramètres" onClick={() => a.naviguer_vers_ecran("parametres")}>
              {element_icone("parametres")}
            </button>
          ) : null}
          <button
            type="button"
            className="moltra-hdr-lock-btn"
            data-testid="btn-verrouiller"
            aria-label={secondaire ? "Déconnecter la session Wi-Fi" : "Verrouiller la session"}
            title={`${secondaire ? "Déconnexion (" : "Verrouiller ("}${p.compte.identifiant})`}
            onClick={a.verrouiller_ou_deconnecter}
          >
            {element_icone("cadenas")}
          </button>
        </div>
      </header>

      {p.menuModulesOuvert ? (
        <nav className="moltra-menu-panel modules" aria-label="Menu principal" data-testid="menu-modules">
          <BarreTiroir titre="Modules" onFermer={a.fermer_tiroirs} />
          <Section titre="Navigation">{[itemTableauDeBord]}</Section>
          <Section titre="Modules métier">
            {modulesMontes
              ? modules_metier.map((m) => (
                  <ItemMenu key={m.id} icone={m.icone} actif={moduleActif(m)} onClick={() => a.ouvrir_module(m.id)}>
                    {m.nom}
                  </ItemMenu>
                ))
              : []}
          </Section>
          <Section titre="Compte, Outils & Administration">{itemsAdministration(false)}</Section>
          <Section titre="Session & Affichage">
            {[
              <ItemMenu key="theme" icone={iconeTheme} onClick={() => a.basculer_theme(true)}>
                {libelleTheme}
              </ItemMenu>,
              <ItemMenu key="verrou" icone="cadenas" destructif onClick={a.verrouiller_ou_deconnecter}>
                {secondaire ? "Déconnexion Wi-Fi" : "Verrouiller la session"}
              </ItemMenu>,
            ]}
          </Section>
        </nav>
      ) : null}

      <div className="moltra-layout">
        <nav className={`moltra-sidebar${p.barreLateraleRepliee ? " replie" : ""}`} aria-label="Navigation principale">
          <button
            type="button"
            className={`moltra-nav-btn${p.ecran === "accueil" ? " actif" : ""}`}
            onClick={() => a.naviguer_vers_ecran("accueil", true)}
          >
            {element_icone("accueil")}
            <span className="nav-label">Accueil</span>
          </button>
          {modulesMontes
            ? modules_metier.map((m) => (
                <button
                  key={m.id}
                  type="button"
                  className={`moltra-nav-btn${moduleActif(m) ? " actif" : ""}`}
                  title={m.nom}
                  onClick={() => a.ouvrir_module(m.id)}
                >
                  {element_icone(m.icone)}
                  <span className="nav-label nav-label-full">{m.nom}</span>
                  <span className="nav-label nav-label-short">{m.nomCourt ?? m.nom}</span>
                </button>
              ))
            : null}
          {ORDRE_BARRE_LATERALE.map((ecran) => administration.find((e) => e.ecran === ecran && e.libelleBarre))
            .filter((e): e is EntreeMenu => e !== undefined)
            .map((e) => (
              <button
                key={e.ecran}
                type="button"
                className={`moltra-nav-btn${p.ecran === e.ecran ? " actif" : ""}`}
                onClick={() => a.naviguer_vers_ecran(e.ecran)}
              >
                {element_icone(e.icone)}
                {e.libelleBarre && e.libelleBarre.complet !== e.libelleBarre.court ? (
                  <>
                    <span className="nav-label nav-label-full">{e.libelleBarre.complet}</span>
                    <span className="nav-label nav-label-short">{e.libelleBarre.court}</span>
                  </>
                ) : (
                  <span className="nav-label">{e.libelleBarre?.complet}</span>
                )}
                {e.pastilleMaj && p.rappelMaj ? <Pastille /> : null}
              </button>
            ))}
        </nav>

        <main className="moltra-main">
          {ligne.afficherBarreContextuelle ? (
            <div className="moltra-ctx-bar moltra-no-print">
              <button type="button" className="moltra-ctx-back" onClick={a.declencher_retour}>
                {element_icone("chevron-gauche")}
                Retour
              </button>
              <div className="moltra-ctx-title">{ligne.titreDefaut}</div>
              {ligne.afficherBoutonAccueil ? (
                <button type="button" className="moltra-ctx-back moltra-ctx-end" onClick={() => a.naviguer_vers_ecran("accueil", true)}>
                  {element_icone("accueil")}
                  Accueil
                </button>
              ) : (
                <span className="moltra-ctx-end" style={{ width: 56 }} />
              )}
            </div>
          ) : null}
          {p.contenu}
        </main>
      </div>

      {p.dialogues}

      {p.menuPlusOuvert ? (
        <nav className="moltra-menu-panel plus" aria-label="Menu Plus" data-testid="menu-plus">
          <BarreTiroir titre="Plus" onFermer={a.fermer_tiroirs} />
          <Section titre="Autres modules">
            {modulesMontes
              ? modules_metier.slice(3).map((m) => (
                  <ItemMenu key={m.id} icone={m.icone} actif={moduleActif(m)} onClick={() => a.ouvrir_module(m.id)}>
                    {m.nom}
                  </ItemMenu>
                ))
              : []}
          </Section>
          <Section titre="Compte, Outils & Administration">{[itemTableauDeBord, ...itemsAdministration(true)]}</Section>
          <Section titre="Affichage & Session">
            {[
              <ItemMenu key="theme" icone={iconeTheme} onClick={() => a.basculer_theme(true)}>
                {libelleTheme}
              </ItemMenu>,
              <ItemMenu key="verrou" icone="cadenas" destructif onClick={a.verrouiller_ou_deconnecter}>
                {secondaire ? "Déconnexion Wi-Fi" : "Verrouiller"}
              </ItemMenu>,
            ]}
          </Section>
        </nav>
      ) : null}

      <nav className={`moltra-bottom-nav${barreBasCachee ? " moltra-bnav-hidden" : ""}`} aria-label="Navigation mobile">
        {modulesMontes
          ? modules_metier.slice(0, 3).map((m) => (
              <button
                key={m.id}
                type="button"
                className={`moltra-bottom-btn${moduleActif(m) ? " actif" : ""}`}
                onClick={() => a.ouvrir_module(m.id)}
              >
                {element_icone(m.icone)}
                <span>{m.nomCourt ?? m.nom}</span>
              </button>
            ))
          : null}
        <button
          type="button"
          className={`moltra-bottom-btn${p.menuPlusOuvert ? " actif" : ""}`}
          aria-expanded={p.menuPlusOuvert}
          onClick={a.basculer_menu_plus}
        >
          {element_icone("bouton-plus")}
          <span>Plus</span>
        </button>
      </nav>
    </div>
  );
}

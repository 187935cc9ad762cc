// @vitest-environment jsdom
// The page, its stylesheet and its pictures as they ship.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { config_application } from "../data/config_application";
import { modules_metier } from "../data/modules/modules_metier";

const ICI = path.dirname(fileURLToPath(import.meta.url));
const PUBLIC = path.join(ICI, "public");
const lire = (fichier: string) => readFileSync(path.join(ICI, fichier), "utf8");

const NOMS_ICONES = [
  "accueil", "aide", "ajouter", "alerte", "annuler", "apercu", "archive", "balance", "banque", "billet",
  "bouton-plus", "cadenas", "calendrier", "camion", "carte", "categorie", "certificat", "check", "chevron-bas",
  "chevron-droite", "chevron-gauche", "cle", "client", "cloche", "code-qr", "colis", "compte", "copier",
  "corbeille", "crayon", "dashboard", "deconnexion", "diplome", "document", "dossier", "entrepot", "equipe",
  "exporter", "facture", "fermer", "filtre", "formation", "horloge", "importer", "imprimer", "info", "inventaire",
  "journal", "liste", "menu", "mode-clair", "mode-sombre", "paiement", "parametres", "partage", "rafraichir",
  "recherche",
];

describe("index.html", () => {
  const doc = new DOMParser().parseFromString(lire("index.html"), "text/html");
  const head = [...doc.head.children];

  it("is a French page in the light theme whose body holds only the root", () => {
    expect(doc.documentElement.getAttribute("lang")).toBe("fr");
    expect(doc.documentElement.getAttribute("data-theme")).toBe("clair");
    expect([...doc.body.children].map((e) => e.outerHTML)).toEqual(['<div id="root"></div>']);
  });

  it("lists its head in the expected order", () => {
    const resume = head.map((e) => {
      const a = (n: string) => e.getAttribute(n) ?? "";
      if (e.tagName === "META") return a("charset") ? "charset" : a("http-equiv") || a("name");
      if (e.tagName === "LINK") return `${a("rel")} ${a("href")}`;
      return e.tagName.toLowerCase();
    });
    expect(resume).toEqual([
      "charset",
      "Content-Security-Policy",
      "viewport",
      "theme-color",
      "description",
      "icon ./favicon.svg",
      "icon ./favicon-48x48.png",
      "icon ./favicon-32x32.png",
      "icon ./favicon-16x16.png",
      "shortcut icon ./favicon.ico",
      "apple-touch-icon ./apple-touch-icon.png",
      "manifest data:application/manifest+json,%7B%20%7D",
      "title",
      "script",
    ]);
  });

  it("carries the content-security policy", () => {
    const csp = doc.querySelector('meta[http-equiv="Content-Security-Policy"]')!.getAttribute("content")!;
    const directives = Object.fromEntries(
      csp.split("; ").map((d) => {
        const [nom, ...sources] = d.split(" ");
        return [nom, sources];
      }),
    );
    expect(Object.keys(directives)).toEqual(["default-src", "img-src", "font-src", "connect-src"]);
    expect(directives["default-src"]).toEqual(["'self'", "'unsafe-inline'", "'unsafe-eval'", "data:", "blob:"]);
    expect(directives["img-src"]).toEqual(["'self'", "data:", "blob:"]);
    expect(directives["font-src"]).toEqual(["'self'", "data:"]);
    expect(directives["connect-src"]).toEqual(
      expect.arrayContaining([
        "'self'",
        "https://moltra-apps.example",
        "https://www.moltra-apps.example",
        "http://127.0.0.1:*",
        "ws://127.0.0.1:*",
        "http://localhost:*",
        "ws://localhost:*",
        "ipc:",
        "moltra://app",
      ]),
    );
    expect(directives["connect-src"][0]).toBe("'self'");
  });

  it("describes the product with its purpose and names it in the title", () => {
    expect(doc.querySelector('meta[name="description"]')!.getAttribute("content")).toBe(config_application.finalite);
    expect(doc.querySelector('meta[name="viewport"]')!.getAttribute("content")).toBe(
      "width=device-width, initial-scale=1.0, viewport-fit=cover",
    );
    expect(doc.querySelector('meta[name="theme-color"]')!.getAttribute("content")).toBe("#1D3F91");
    expect(doc.title).toBe("MOLTRA Crèche Solidaire Pro — Application hors ligne MOLTRA");
  });

  it("gives an empty JSON object as its web-app manifest", () => {
    const href = doc.querySelector('link[rel="manifest"]')!.getAttribute("href")!;
    const [entete, donnees] = href.split(",");
    expect(entete).toBe("data:application/manifest+json");
    expect(JSON.parse(decodeURIComponent(donnees))).toEqual({});
  });

  it("refers only to icon files that exist, with their sizes", () => {
    for (const lien of doc.querySelectorAll('link[rel*="icon"]')) {
      expect(existsSync(path.join(PUBLIC, lien.getAttribute("href")!))).toBe(true);
    }
    expect(doc.querySelector('link[href="./favicon-48x48.png"]')!.getAttribute("sizes")).toBe("48x48");
    expect(doc.querySelector('link[href="./favicon.svg"]')!.getAttribute("type")).toBe("image/svg+xml");
    expect(doc.querySelector('link[rel="apple-touch-icon"]')!.getAttribute("sizes")).toBe("180x180");
  });
});

function taille_png(fichier: string): [number, number] {
  const o = readFileSync(path.join(PUBLIC, fichier));
  expect(o.subarray(1, 4).toString("latin1")).toBe("PNG");
  return [o.readUInt32BE(16), o.readUInt32BE(20)];
}

describe("icons", () => {
  it("holds exactly the named icon set", () => {
    const fichiers = readdirSync(path.join(PUBLIC, "icones")).sort();
    expect(fichiers).toEqual(NOMS_ICONES.map((n) => `${n}.svg`).sort());
  });

  it.each(NOMS_ICONES)("%s is a 24 x 24 line drawing: 2 px dark strokes, round ends, no fill", (nom) => {
    const svg = new DOMParser()
      .parseFromString(readFileSync(path.join(PUBLIC, "icones", `${nom}.svg`), "utf8"), "image/svg+xml")
      .documentElement;
    expect(svg.tagName).toBe("svg");
    expect(svg.getAttribute("viewBox")).toBe("0 0 24 24");
    expect(svg.getAttribute("fill")).toBe("none");
    expect(svg.getAttribute("stroke-width")).toBe("2");
    expect(svg.getAttribute("stroke-linecap")).toBe("round");
    expect(svg.getAttribute("stroke-linejoin")).toBe("round");
    expect(svg.getAttribute("stroke")).toBe("#111318");
    expect(svg.querySelectorAll("[fill]:not([fill='none']), [stroke-width], script, image")).toHaveLength(0);
    expect(svg.children.length).toBeGreaterThan(0);
  });

  it("has an icon for every business module", () => {
    for (const module of modules_metier) expect(NOMS_ICONES).toContain(module.icone);
  });

  it.each([
    ["favicon-16x16.png", 16],
    ["favicon-32x32.png", 32],
    ["favicon-48x48.png", 48],
    ["apple-touch-icon.png", 180],
    ["icon-192.png", 192],
    ["icon-256.png", 256],
    ["icon-512.png", 512],
    ["medias/logos/logo-creche-solidaire-512.png", 512],
  ])("application icon %s is %i px square", (fichier, cote) => {
    expect(taille_png(fichier)).toEqual([cote, cote]);
  });

  it("ships the logo as a 64 x 64 SVG and a three-size ICO", () => {
    const logo = readFileSync(path.join(PUBLIC, "favicon.svg"), "utf8");
    expect(logo).toMatch(/width="64" height="64" viewBox="0 0 64 64"/);
    for (const f of ["medias/logos/favicon.svg", "medias/logos/logo-creche-solidaire-hdr.svg"]) {
      expect(existsSync(path.join(PUBLIC, f))).toBe(true);
    }
    const ico = readFileSync(path.join(PUBLIC, "favicon.ico"));
    expect([ico.readUInt16LE(0), ico.readUInt16LE(2), ico.readUInt16LE(4)]).toEqual([0, 1, 3]);
  });
});

describe("the stylesheet", () => {
  const css = lire("styles.css").replace(/\/\*[\s\S]*?\*\//g, "");
  const classes = new Set([...css.matchAll(/\.(-?[_a-zA-Z][\w-]*)/g)].map((m) => m[1]));

  const COMPOSANTS = `shell header header-title header-menu-txt app-hdr-logo hdr-menu-btn hdr-lock-btn layout sidebar main
    bottom-nav bnav-hidden bottom-btn nav-btn menu-panel menu-item menu-section-lbl drawer-bar drawer-bar-btn
    drawer-bar-title ctx-bar ctx-back ctx-title ctx-end mod-ctx-bar maj-dot banner-formation session-chips chip
    quick-mod-btn kb-open icone btn btn-compact btn-add input select textarea input-auto input-calcule checkbox field
    field-hint field-row-plus help-dot form-grid form-actions error date-box date-cal-btn cal-popover cal-nav-row
    cal-select cal-step cal-weekdays cal-days cal-day cal-foot pin-dots pin-dot param-tabs param-tab card alert-info
    kpi-grid kpi-label kpi-value list-bar badge badge-mob table table-wrap table-mobile table-wrap-mobile col-chk
    col-act td-ref-mob cell-mob-txt ex-tag row-menu-btn fiche-grid fiche-item align-bar align-target align-group
    align-lbl align-seg align-btn mod-hdr mod-tools-wrap mod-tools-toggle mod-tools-drawer sticky-bottom-bar
    action-sheet action-sheet-list modal-backdrop modal-sheet doc-preview doc-header-3col doc-signataire
    doc-viewer-bg doc-viewer-box doc-v-hdr doc-v-hdr-left doc-v-back doc-v-title doc-v-ori doc-v-zoombar doc-v-grp
    doc-v-pct doc-v-page doc-v-stage doc-v-frame doc-v-status doc-v-ftr doc-v-actions doc-a4-sheet doc-a4-stripe
    doc-a4-hdr doc-a4-title-box doc-a4-title doc-a4-sub doc-a4-table doc-a4-section doc-a4-sec-title
    doc-a4-sec-box doc-a4-sign-single doc-a4-double-sign doc-a4-sign-box doc-a4-ftr desktop-only
    mobile-tablet-only tablet-only phone-only hide-phone no-print`
    .split(/\s+/)
    .filter(Boolean);

  const MODIFICATEURS = `actif ouvert replie primaire destructif court centre num vert orange rouge gris accent paysage
    modules plus filled is-fs juridique alerte mode-alignement cell-align-active nav-label nav-label-full
    nav-label-short`
    .split(/\s+/)
    .filter(Boolean);

  it.each(COMPOSANTS)("styles the component class moltra-%s", (nom) => {
    expect(classes.has(`moltra-${nom}`)).toBe(true);
  });

  it.each(MODIFICATEURS)("styles the modifier %s", (nom) => {
    expect(classes.has(nom)).toBe(true);
  });

  it("prefixes every component class, the navigation labels and modifiers apart", () => {
    const sans_prefixe = [...classes].filter((c) => !c.startsWith("moltra-") && !MODIFICATEURS.includes(c));
    expect(sans_prefixe).toEqual([]);
    const variables = [...css.matchAll(/--([\w-]+)/g)].map((m) => m[1]);
    expect(variables.filter((v) => !v.startsWith("moltra-"))).toEqual([]);
  });

  function bloc(selecteur: string): string {
    const debut = css.indexOf(`${selecteur} {`);
    expect(debut).toBeGreaterThanOrEqual(0);
    return css.slice(debut, css.indexOf("}", debut));
  }

  it.each([
    ["page", "#f6f7f9", "#141417"],
    ["surface", "#ffffff", "#1e1e22"],
    ["border", "#e4e7ec", "#2e2e34"],
    ["table-grid", "#cbd5e1", "#3f4452"],
    ["table-frame", "#94a3b8", "#52586a"],
    ["text", "#111318", "#f2f3f5"],
    ["text-muted", "#5a6070", "#a2a8b4"],
    ["accent", "#1d3f91", "#1d3f91"],
    ["gold", "#e8a808", "#e8a808"],
  ])("token --moltra-%s is %s in the light theme and %s in the dark one", (nom, clair, sombre) => {
    expect(bloc(':root[data-theme="clair"]')).toContain(`--moltra-${nom}: ${clair};`);
    expect(bloc(':root[data-theme="sombre"]')).toContain(`--moltra-${nom}: ${sombre};`);
  });

  it("gives the status colours and the field sizes", () => {
    const clair = bloc(':root[data-theme="clair"]');
    for (const [nom, valeur] of [
      ["green", "#15803d"],
      ["orange", "#b45309"],
      ["blue", "#2563eb"],
      ["red", "#dc2626"],
      ["gray", "#6b7280"],
    ]) {
      expect(clair).toContain(`--moltra-status-${nom}: ${valeur};`);
    }
    expect(css).toMatch(/:root \{\s*--moltra-field-height: 44px;\s*--moltra-label-gap: 8px;/);
    expect(css).toMatch(
      /@media \(max-width: 639px\) \{\s*:root \{\s*--moltra-field-height: 40px;\s*--moltra-label-gap: 2px;/,
    );
  });
});

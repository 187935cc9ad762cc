// Phone layout, dark theme and icons in Chromium, on the real stylesheet.
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import react from "@vitejs/plugin-react";
import { build } from "vite";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { ouvrirNavigateur, RACINE_PROJET, type Navigateur } from "./outils/navigateur";

const NOMS_ICONES = readdirSync(path.join(RACINE_PROJET, "web/assets/public/icones"))
  .filter((f) => f.endsWith(".svg"))
  .map((f) => f.slice(0, -4));

type Essai = {
  afficher_icones(noms: string[]): void;
  appliquer_theme(t: "clair" | "sombre"): void;
  lire_theme(): string;
};

let sortie: string;
let nav: Navigateur;

beforeAll(async () => {
  sortie = mkdtempSync(path.join(tmpdir(), "moltra-affichage-"));
  await build({
    configFile: false,
    logLevel: "error",
    root: path.join(RACINE_PROJET, "e2e/pages/affichage"),
    base: "./",
    publicDir: path.join(RACINE_PROJET, "web/assets/public"),
    plugins: [react()],
    build: { outDir: sortie, emptyOutDir: true },
  });
  nav = await ouvrirNavigateur({ racine: sortie, largeur: 1200, hauteur: 800 });
});

afterAll(async () => {
  await nav?.fermer();
  if (sortie) rmSync(sortie, { recursive: true, force: true });
});

const classeTelephone = () =>
  nav.page.evaluate(() => document.documentElement.classList.contains("moltra-apk-phone"));
const affichageBarreBas = () =>
  nav.page.evaluate(() => getComputedStyle(document.querySelector(".moltra-bottom-nav")!).display);

describe("display in the browser", () => {
  test("the phone layout starts below 640 px wide", async () => {
    await nav.page.goto(nav.url);
    await nav.page.setViewportSize({ width: 639, height: 800 });
    await expect.poll(classeTelephone).toBe(true);
    expect(await affichageBarreBas()).toBe("grid");

    await nav.page.setViewportSize({ width: 640, height: 800 });
    await expect.poll(classeTelephone).toBe(false);
    expect(await affichageBarreBas()).toBe("none");
  });

  test("the dark theme sets data-theme, recolours the page and icons, and survives a reload", async () => {
    await nav.page.goto(nav.url);
    await nav.page.evaluate(() => (window as unknown as { essai: Essai }).essai.afficher_icones(["menu"]));
    const etat = () =>
      nav.page.evaluate(() => ({
        theme: document.documentElement.getAttribute("data-theme"),
        fond: getComputedStyle(document.body).backgroundColor,
        filtre: getComputedStyle(document.querySelector('[data-testid="icones"] img')!).filter,
      }));
    expect(await etat()).toEqual({ theme: "clair", fond: "rgb(246, 247, 249)", filtre: "none" });

    await nav.page.evaluate(() => (window as unknown as { essai: Essai }).essai.appliquer_theme("sombre"));
    const sombre = await etat();
    expect(sombre.theme).toBe("sombre");
    expect(sombre.fond).toBe("rgb(20, 20, 23)");
    expect(sombre.filtre).toContain("invert");

    await nav.page.reload();
    await nav.page.evaluate(() => (window as unknown as { essai: Essai }).essai.afficher_icones(["menu"]));
    expect((await etat()).theme).toBe("sombre");
    await nav.page.evaluate(() => (window as unknown as { essai: Essai }).essai.appliquer_theme("clair"));
  });

  test("every icon loads as a 24 px drawing without a console error", async () => {
    nav.erreursConsole.length = 0;
    await nav.page.goto(nav.url);
    await nav.page.evaluate(
      (noms) => (window as unknown as { essai: Essai }).essai.afficher_icones(noms),
      NOMS_ICONES,
    );
    const images = nav.page.locator('[data-testid="icones"] img');
    await expect.poll(() => images.count()).toBe(NOMS_ICONES.length);
    const chargees = await nav.page.evaluate(async () => {
      const imgs = [...document.querySelectorAll<HTMLImageElement>('[data-testid="icones"] img')];
      await Promise.all(imgs.map((i) => i.decode().catch(() => undefined)));
      return imgs.filter((i) => i.complete && i.naturalWidth === 24).length;
    });
    expect(chargees).toBe(NOMS_ICONES.length);
    expect(nav.erreursConsole).toEqual([]);
  });

  test.each([
    [915, 412],
    [568, 320],
  ])("a touch phone held sideways at %i x %i px is in the phone layout, with short bars edge to edge", async (largeur, hauteur) => {
    const cdp = await nav.contexte.newCDPSession(nav.page);
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
    try {
      await nav.page.setViewportSize({ width: largeur, height: hauteur });
      await nav.page.goto(nav.url);
      const mesures = await nav.page.evaluate(() => {
        const boite = (s: string) => document.querySelector(s)!.getBoundingClientRect();
        const barre = boite('[data-testid="barre-contextuelle"]');
        return {
          tactile: matchMedia("(pointer: coarse)").matches,
          telephone: document.documentElement.classList.contains("moltra-apk-phone"),
          entete: boite(".moltra-header").height,
          barreBas: [getComputedStyle(document.querySelector(".moltra-bottom-nav")!).display, boite(".moltra-bottom-nav").height],
          barre: { haut: barre.top, gauche: barre.left, largeur: barre.width, hauteur: barre.height },
        };
      });
      expect(mesures).toEqual({
        tactile: true,
        telephone: true,
        entete: 48,
        barreBas: ["grid", 50],
        barre: { haut: 48, gauche: 0, largeur, hauteur: 42 },
      });
    } finally {
      await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });
      await cdp.detach();
      await nav.page.setViewportSize({ width: 1200, height: 800 });
    }
  });
});

describe("the built page", () => {
  let reel: Navigateur;
  beforeAll(async () => {
    reel = await ouvrirNavigateur();
  });
  afterAll(async () => {
    await reel?.fermer();
  });

  test("serves its favicons, application icons and icon set", async () => {
    await reel.page.goto(reel.url);
    const statuts = await reel.page.evaluate(async (noms) => {
      const liens = [...document.querySelectorAll<HTMLLinkElement>('link[rel*="icon"]')].map((l) => l.href);
      const autres = ["icon-192.png", "icon-256.png", "icon-512.png", ...noms.map((n) => `icones/${n}.svg`)].map(
        (f) => new URL(f, location.href).href,
      );
      const reponses = await Promise.all([...liens, ...autres].map((u) => fetch(u).then((r) => r.status)));
      return { nombre: liens.length, enEchec: reponses.filter((s) => s !== 200).length };
    }, NOMS_ICONES);
    expect(statuts).toEqual({ nombre: 6, enEchec: 0 });
    expect(await reel.page.evaluate(() => document.documentElement.getAttribute("data-theme"))).toBe("clair");
    expect(reel.erreursConsole).toEqual([]);
  });
});

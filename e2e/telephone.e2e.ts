// The real application on a touch phone (360 x 740), a phone held sideways and
// a tablet: dates, calendar, record sheet, A4 viewer and the side rail stay
// whole and inside the screen. Needs dist/ (npx vite build).
import type { CDPSession, Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, test } from "vitest";
import { ouvrirNavigateur, type Navigateur } from "./outils/navigateur";

// PBKDF2 with 600,000 iterations takes a noticeable time in the browser.
const DELAI_HACHAGE_MS = 30_000;

const CSV_ENFANTS = [
  "N° fiche enfant;Date d'accueil;Prénom & nom de l'enfant;Tranche d'âge & groupe;Maman / Parent & activité;Tiers autorisé au retrait + Tél.;Âge (en mois);Forfait ou tarif retenu;Statut",
  "ENF-2026-002;02/09/2026;Exaucé Nkounkou Mabiala;Coin Berceaux & Nourrissons (6 à 18 mois);Mme Bernadette Mabiala, vendeuse de légumes;Grand-mère Honorine — 06 655 21 09;11;20000;En période d'adaptation",
  "ENF-2026-003;15/09/2026;Merveille Okemba Ngouabi;Grands Éveil Préscolaire (3 à 5 ans);Mme Clémentine Ngouabi, couturière;Oncle Arsène — 05 530 44 17;48;12500;Accueilli régulièrement",
  "ENF-2026-004;01/10/2026;Divine Massamba-Débat Kimpouni;Garde périscolaire après l'école (5 à 7 ans);M. Jean-Baptiste Kimpouni, tailleur;Ruth Kimpouni — 06 901 77 88;70;8000;Garde journalière marché",
  "ENF-2026-005;20/10/2026;Bienvenu Tchicaya;Accueil ponctuel journée de marché;Mme Albertine Tchicaya, revendeuse de manioc;Tante Odile — 06 444 10 10;30;1000;Suspendu temporairement",
  "ENF-2026-006;03/11/2026;Christ-Roi Mavoungou Loemba;Petits Marcheurs & Éveil (18 à 36 mois);Mme Félicité Loemba, vendeuse de beignets;Papa Serge — 05 722 63 90;22;15000;Accueilli régulièrement",
  "ENF-2026-007;04/11/2026;Grâce Mbemba Loubaki;Petits Marcheurs & Éveil (18 à 36 mois);Mme Nadège Loubaki, vendeuse de poisson fumé;Tante Prisca — 06 612 34 56;26;15000;Accueilli régulièrement",
].join("\r\n");

let nav: Navigateur;
let cdp: CDPSession;
const page = (): Page => nav.page;

async function taille(largeur: number, hauteur: number): Promise<void> {
  await page().setViewportSize({ width: largeur, height: hauteur });
  await page().waitForTimeout(150);
}

async function ouvrir_enfants(): Promise<void> {
  await page().locator(".moltra-bottom-nav").getByRole("button", { name: /Enfants/ }).click();
  await page().locator('[data-module-id="module1"]').waitFor();
}

async function retour_liste(): Promise<void> {
  while ((await page().locator(".moltra-mod-ctx-bar").count()) > 0) {
    await page().locator(".moltra-mod-ctx-bar .moltra-ctx-end").click();
    const abandon = page().getByRole("button", { name: "Abandonner" });
    if (await abandon.count()) await abandon.click();
  }
}

/** How far anything of the page sticks out of the screen on the right. */
const debord_page = () =>
  page().evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);

beforeAll(async () => {
  nav = await ouvrirNavigateur({ largeur: 360, hauteur: 740 });
  cdp = await nav.contexte.newCDPSession(nav.page);
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  await page().goto(nav.url);
  await page().locator('[data-testid="assistant-premier-demarrage"]').waitFor();
  await page().getByLabel("Identifiant du Propriétaire *", { exact: true }).fill("Mama Clarisse");
  await page().getByLabel("Code PIN personnel (6 chiffres) *", { exact: true }).fill("482913");
  await page().getByRole("button", { name: "Créer le compte et démarrer" }).click();
  await page().locator('[data-testid="cadre-application"]').waitFor({ timeout: DELAI_HACHAGE_MS });
  await ouvrir_enfants();
  await page().getByRole("button", { name: /Outils/ }).click();
  await page()
    .locator('input[type="file"]')
    .setInputFiles({ name: "enfants.csv", mimeType: "text/csv", buffer: Buffer.from(CSV_ENFANTS) });
  await page().locator(".moltra-alert-info", { hasText: "6 ligne(s) importée(s) depuis le fichier CSV." }).waitFor();
  if ((await page().locator(".moltra-mod-tools-drawer.ouvert").count()) > 0) await page().getByRole("button", { name: /Outils/ }).click();
});

// Each case starts from the list at phone size, whatever the previous one left open.
beforeEach(async () => {
  if (!nav) return;
  await taille(360, 740);
  const viewer = page().getByRole("button", { name: "Fermer le visualiseur documentaire" });
  if (await viewer.count()) await viewer.click();
  await page().keyboard.press("Escape");
  await retour_liste();
});

afterAll(async () => {
  await cdp?.detach().catch(() => undefined);
  await nav?.fermer();
});

describe("on a 360 px touch phone", () => {
  test("a date in a half-row field shows all ten characters and its calendar stays on the screen, under the date", async () => {
    await taille(360, 740);
    await page().getByRole("button", { name: /^Ajouter / }).click();
    const date = page().locator("#date_inscription");
    await expect.poll(() => date.inputValue()).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    // One pixel of rounding, never a cut character.
    expect(await date.evaluate((e) => e.scrollWidth - e.clientWidth)).toBeLessThanOrEqual(1);

    await page().getByRole("button", { name: "Ouvrir le calendrier pour Date d'accueil" }).click();
    const calendrier = page().getByRole("dialog", { name: "Calendrier Date d'accueil" });
    const cadre = (await calendrier.boundingBox())!;
    const boite = (await page().locator(".moltra-date-box").first().boundingBox())!;
    expect(cadre.x).toBeGreaterThanOrEqual(0);
    expect(cadre.x + cadre.width).toBeLessThanOrEqual(360);
    expect(cadre.y).toBeGreaterThanOrEqual(boite.y + boite.height);
    expect(cadre.y).toBeLessThan(boite.y + boite.height + 20);
    // The decade steps show their whole label.
    for (const pas of await calendrier.locator(".moltra-cal-step").all()) {
      expect(await pas.evaluate((e) => e.scrollWidth - e.clientWidth)).toBeLessThanOrEqual(0);
    }
    await calendrier.getByRole("button", { name: "Fermer" }).click();
    await retour_liste();
  });

  test("a sheet, and the form opened from it, start at their top even when the list was scrolled down", async () => {
    await taille(360, 740);
    await page().evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page().waitForTimeout(100);
    expect(await page().evaluate(() => window.scrollY)).toBeGreaterThan(150);
    await page().locator(".moltra-table-mobile tbody tr", { hasText: "Tchicaya" }).locator("td").nth(1).click();
    await page().locator(".moltra-fiche-grid").waitFor();
    await expect.poll(() => page().evaluate(() => window.scrollY)).toBe(0);

    await page().getByRole("button", { name: "Modifier", exact: true }).click();
    await page().locator("#f-num_inscription").waitFor();
    await expect.poll(() => page().evaluate(() => window.scrollY)).toBe(0);
    await retour_liste();
  });

  test("saving an incomplete form from its bottom brings the first refused field into view", async () => {
    await page().getByRole("button", { name: /^Ajouter / }).click();
    await page().evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page().getByRole("button", { name: "Enregistrer", exact: true }).click();
    const erreur = page().getByText("Le champ « N° fiche enfant » est obligatoire.");
    await erreur.waitFor();
    await expect
      .poll(() =>
        erreur.evaluate((e) => {
          const r = e.getBoundingClientRect();
          const barre = document.querySelector(".moltra-mod-ctx-bar")!.getBoundingClientRect();
          return r.top >= barre.bottom && r.bottom <= window.innerHeight;
        }),
      )
      .toBe(true);
  });

  test("a long status on the record sheet wraps inside the screen instead of widening the page", async () => {
    await taille(360, 740);
    await page().locator(".moltra-table-mobile tbody tr", { hasText: "Tchicaya" }).locator("td").nth(1).click();
    await page().locator(".moltra-fiche-grid").waitFor();
    const badges = page().locator(".moltra-fiche-grid .moltra-badge", { hasText: "Suspendu temporairement" });
    const cadre = (await badges.first().boundingBox())!;
    expect(cadre.x + cadre.width).toBeLessThanOrEqual(360);
    expect(await debord_page()).toBe(0);
    await retour_liste();
  });

  test("the A4 viewer keeps its top bar on one line and every control inside the screen", async () => {
    await taille(360, 740);
    await page().locator(".moltra-table-mobile tbody tr", { hasText: "Tchicaya" }).locator("td").nth(1).click();
    await page().getByRole("button", { name: "Aperçu & PDF A4" }).click();
    const viewer = page().getByRole("dialog", { name: /^Visualiseur PDF A4 : / });
    await viewer.locator(".moltra-doc-v-stage").waitFor();
    const retour = (await viewer.getByRole("button", { name: "Retour à l'écran précédent" }).boundingBox())!;
    const fermer = (await viewer.getByRole("button", { name: "Fermer le visualiseur documentaire" }).boundingBox())!;
    expect(fermer.y).toBe(retour.y);
    const horsEcran = await viewer.evaluate((v) =>
      [...v.querySelectorAll("button")]
        .filter((b) => {
          const r = b.getBoundingClientRect();
          return r.width > 0 && (r.left < 0 || r.right > document.documentElement.clientWidth);
        })
        .map((b) => b.textContent),
    );
    expect(horsEcran).toEqual([]);
    // Every control is big enough for a fingertip.
    const petits = await viewer.evaluate((v) =>
      [...v.querySelectorAll("button")]
        .filter((b) => {
          const r = b.getBoundingClientRect();
          return r.width > 0 && (r.width < 36 || r.height < 36);
        })
        .map((b) => b.getAttribute("aria-label") ?? b.textContent),
    );
    expect(petits).toEqual([]);
    await viewer.getByRole("button", { name: "Fermer le visualiseur documentaire" }).click();
    await retour_liste();
  });
});

describe("on a phone held sideways and on a tablet", () => {
  test("at 844 x 390 the side rail ends above the bottom bar and no entry is squeezed", async () => {
    await taille(844, 390);
    const mesures = await page().evaluate(() => {
      const rail = document.querySelector(".moltra-sidebar")!.getBoundingClientRect();
      const barre = document.querySelector(".moltra-bottom-nav")!.getBoundingClientRect();
      const ecrasees = [...document.querySelectorAll<HTMLElement>(".moltra-sidebar .moltra-nav-btn")]
        .filter((b) => b.scrollHeight > b.clientHeight + 1)
        .map((b) => b.textContent);
      return { basRail: rail.bottom, hautBarre: barre.top, ecrasees };
    });
    expect(mesures.basRail).toBeLessThanOrEqual(mesures.hautBarre);
    expect(mesures.ecrasees).toEqual([]);
    // In the form the bottom bar steps aside and the rail goes down to the bottom again.
    await page().getByRole("button", { name: /^Ajouter / }).click();
    await page().locator("#date_inscription").waitFor();
    expect(await page().evaluate(() => document.querySelector(".moltra-sidebar")!.getBoundingClientRect().bottom)).toBe(390);
    await retour_liste();
    await taille(360, 740);
  });

  test.each([
    [768, 1024],
    [844, 390],
  ])("at %i x %i px the date of a crowded form row shows all ten characters", async (largeur, hauteur) => {
    await taille(largeur, hauteur);
    await page().getByRole("button", { name: /^Ajouter / }).click();
    const date = page().locator("#date_inscription");
    await expect.poll(() => date.inputValue()).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    // One pixel of rounding, never a cut character.
    expect(await date.evaluate((e) => e.scrollWidth - e.clientWidth)).toBeLessThanOrEqual(1);
    await retour_liste();
    await taille(360, 740);
    expect(nav.erreursConsole).toEqual([]);
  });
});

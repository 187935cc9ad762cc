// The module workspace in Chromium on the real store and stylesheet: samples,
// key figures, search, sort, form with a computed field, sheet, bulk delete,
// CSV round trip and PDF export.
import { readFileSync, rmSync } from "node:fs";
import type { Download } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { ouvrirNavigateur, type Navigateur } from "./outils/navigateur";
import { construire_page_espace } from "./pages/espace/construire";

let nav: Navigateur;
let dossier: string;

beforeAll(async () => {
  dossier = await construire_page_espace();
  nav = await ouvrirNavigateur({ racine: dossier, largeur: 1280, hauteur: 900 });
});
afterAll(async () => {
  await nav?.fermer();
  if (dossier) rmSync(dossier, { recursive: true, force: true });
});

const page = () => nav.page;
const lignes = () => page().locator(".moltra-table tbody tr");
const valeursKpi = () => page().locator(".moltra-kpi-value").allTextContents();
const message = () => page().locator(".moltra-alert-info span").first().textContent();
const premiereColonne = () => page().locator(".moltra-table tbody tr td:nth-child(2)").allTextContents();

async function ouvrirModule(id: string) {
  await page().getByRole("button", { name: id, exact: true }).click();
  await expect.poll(() => page().locator(`[data-module-id="${id}"]`).count()).toBe(1);
}

async function telecharger(action: () => Promise<void>): Promise<{ nom: string; contenu: Buffer }> {
  const [telechargement] = (await Promise.all([page().waitForEvent("download"), action()])) as [Download, void];
  const chemin = await telechargement.path();
  return { nom: telechargement.suggestedFilename(), contenu: readFileSync(chemin) };
}

const NBSP = "\u00a0";

describe("module workspace", () => {
  test("every module lists its samples with its key figures", async () => {
    await page().goto(`${nav.url}index.html`);
    await expect.poll(() => page().getByText("Aucun élément enregistré dans").count()).toBe(1);
    await page().getByRole("button", { name: "Charger les exemples" }).click();
    const attendus: Record<string, string[]> = {
      module1: [`46${NBSP}000 FCFA`, "2", "3"],
      module2: [`1${NBSP}500 FCFA`, "2", "3"],
      module3: [`250${NBSP}000 FCFA`, "1", "3"],
      module4: [`161${NBSP}000 FCFA`, "1", "3"],
      module5: [`46${NBSP}000 FCFA`, `5${NBSP}000 FCFA`, "2", "3"],
    };
    for (const [id, kpi] of Object.entries(attendus)) {
      await ouvrirModule(id);
      await expect.poll(() => lignes().count()).toBe(3);
      expect(await page().locator(".moltra-mod-hdr-info").textContent()).toContain("3 éléments (exemples)");
      expect(await valeursKpi()).toEqual(kpi);
      expect(await page().locator(".moltra-badge.gris", { hasText: "EXEMPLE" }).count()).toBe(3);
    }
    expect(nav.erreursConsole).toEqual([]);
  });

  test("search ignores accents and case, key figures follow it; sort by header both ways", async () => {
    await ouvrirModule("module5");
    const recherche = page().getByRole("searchbox", { name: /^Rechercher dans Cotisations/ });
    await recherche.fill("regle");
    await expect.poll(() => lignes().count()).toBe(2);
    expect(await valeursKpi()).toEqual([`31${NBSP}000 FCFA`, "0 FCFA", "2", "2"]);
    await recherche.fill("");
    await expect.poll(() => lignes().count()).toBe(3);

    // Default sort: payment date, newest first.
    expect((await premiereColonne()).map((t) => t.replace("EXEMPLE ", ""))).toEqual(["COT-QZT-401", "COT-QZT-403", "COT-QZT-402"]);
    const entete = page().locator("th[data-col-key=num_recu]");
    await entete.click();
    await expect.poll(() => entete.textContent()).toBe("N° reçu / ticket garde [A-Z]");
    expect((await premiereColonne()).map((t) => t.replace("EXEMPLE ", ""))).toEqual(["COT-QZT-401", "COT-QZT-402", "COT-QZT-403"]);
    await entete.click();
    await expect.poll(() => entete.textContent()).toBe("N° reçu / ticket garde [Z-A]");
    expect((await premiereColonne()).map((t) => t.replace("EXEMPLE ", ""))).toEqual(["COT-QZT-403", "COT-QZT-402", "COT-QZT-401"]);
  });

  test("a record with a computed total is created, edited to version 2 and shown on its sheet", async () => {
    await ouvrirModule("module4");
    await page().getByRole("button", { name: /^Ajouter Dépense/ }).click();
    await page().locator("#f-num_achat").fill("NUT-2026-900");
    await page().locator("#f-designation_besoin").fill("Sacs de farine de maïs");
    await page().locator("#f-fournisseur_marche").fill("Marché Total");
    await page().locator("#f-quantite").fill("4");
    await page().locator("#f-prix_unitaire").fill("2500");
    await expect.poll(() => page().locator("#f-montant_total").inputValue()).toBe(`10${NBSP}000 FCFA`);
    await page().getByRole("button", { name: "Enregistrer", exact: true }).click();
    await expect.poll(message).toBe("Enregistrement créé avec succès.");
    await expect.poll(() => lignes().count()).toBe(4);
    expect(await valeursKpi()).toEqual([`10${NBSP}000 FCFA`, "1", "1"]);

    const ligne = lignes().filter({ hasText: "NUT-2026-900" });
    await ligne.getByRole("button", { name: "Modifier" }).click();
    await page().locator("#f-quantite").fill("5");
    await expect.poll(() => page().locator("#f-montant_total").inputValue()).toBe(`12${NBSP}500 FCFA`);
    await page().getByRole("button", { name: "Mettre à jour" }).click();
    await expect.poll(message).toBe("Modifications enregistrées.");

    await lignes().filter({ hasText: "NUT-2026-900" }).getByRole("button", { name: "Ouvrir" }).click();
    const fiche = page().locator(".moltra-card", { has: page().locator(".moltra-fiche-grid") });
    await expect.poll(() => fiche.locator(".moltra-fiche-header").textContent()).toContain("Version 2");
    expect(await fiche.textContent()).toContain(`12${NBSP}500 FCFA`);
    expect(await page().locator(".moltra-ctx-title").textContent()).toBe(`Fiche · Dépense nutritive, hygiène ou matériel d'éveil`);
    await page().getByRole("button", { name: "Fermer", exact: true }).click();
    await expect.poll(() => lignes().count()).toBe(4);
  });

  test("two records are deleted after the confirmation", async () => {
    await ouvrirModule("module4");
    await page().getByRole("checkbox", { name: "Sélectionner NUT-2026-104" }).check();
    await page().getByRole("checkbox", { name: "Sélectionner NUT-2026-105" }).check();
    await page().getByRole("button", { name: "Supprimer (2)" }).click();
    const dialogue = page().getByRole("dialog", { name: "Confirmer la suppression" });
    expect(await dialogue.textContent()).toContain("Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ?");
    await dialogue.getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(message).toBe("2 élément(s) supprimé(s) définitivement.");
    await expect.poll(() => lignes().count()).toBe(2);
    expect((await premiereColonne()).join(" ")).not.toMatch(/NUT-2026-10[45]/);
  });

  test("CSV export then import gives the same values back", async () => {
    await ouvrirModule("module5");
    const exporte = await telecharger(() => page().getByRole("button", { name: "CSV", exact: true }).click());
    expect(exporte.nom).toMatch(/^module5-\d{2}-\d{2}-\d{4}\.csv$/);
    const texte = exporte.contenu.toString("utf8");
    expect(texte.charCodeAt(0)).toBe(0xfeff);
    expect(texte.split("\r\n")).toHaveLength(4);
    expect(texte.split("\r\n")[0].startsWith("\uFEFFN° reçu / ticket garde;Date d'encaissement;")).toBe(true);
    await expect.poll(message).toMatch(/^3 ligne\(s\) CSV exportée\(s\)\. /);

    await page().locator('input[type="file"]').setInputFiles({ name: exporte.nom, mimeType: "text/csv", buffer: exporte.contenu });
    await expect.poll(message).toBe("3 ligne(s) importée(s) depuis le fichier CSV.");
    await expect.poll(() => lignes().count()).toBe(6);

    const reexporte = await telecharger(() => page().getByRole("button", { name: "CSV", exact: true }).click());
    const donnees = (t: string) => t.replace(/^\uFEFF/, "").split("\r\n").slice(1).sort();
    const avant = donnees(texte);
    expect(donnees(reexporte.contenu.toString("utf8"))).toEqual([...avant, ...avant].sort());
  });

  test("the list document is exported as a PDF file", async () => {
    await ouvrirModule("module5");
    await page().getByRole("button", { name: "PDF / Imprimer la liste" }).click();
    const viewer = page().getByRole("dialog", { name: "Visualiseur PDF A4 : État — Cotisations Journalières Marché, Forfaits & Caisse" });
    await expect.poll(() => viewer.count()).toBe(1);
    // The signature lines stand one under the other, not squeezed side by side.
    const lignesSignature = await viewer
      .locator(".moltra-doc-a4-sign-single > div")
      .evaluateAll((lignes) => lignes.map((l) => [l.getBoundingClientRect().top, l.getBoundingClientRect().bottom]));
    expect(lignesSignature.length).toBeGreaterThanOrEqual(3);
    lignesSignature.slice(1).forEach(([haut], i) => expect(haut).toBeGreaterThanOrEqual(lignesSignature[i][1]));
    const pdf = await telecharger(() => viewer.getByRole("button", { name: "Enregistrer PDF" }).click());
    expect(pdf.nom).toMatch(/^module5-landscape-\d+\.pdf$/);
    expect(pdf.contenu.subarray(0, 5).toString("latin1")).toBe("%PDF-");
    await expect.poll(() => viewer.locator(".moltra-doc-v-status").textContent()).toMatch(/Paysage \(A4 horizontal\)\)$/);
    await viewer.getByRole("button", { name: "Fermer le visualiseur documentaire" }).click();
    expect(await viewer.count()).toBe(0);
    expect(nav.erreursConsole).toEqual([]);
  });

  test("the calendar of a date field opens right under its own field", async () => {
    await ouvrirModule("module5");
    await page().getByRole("button", { name: /^Ajouter / }).click();
    await page().getByRole("button", { name: "Ouvrir le calendrier pour Date d'encaissement" }).click();
    const calendrier = page().getByRole("dialog", { name: "Calendrier Date d'encaissement" });
    const boite = (await page().locator(".moltra-date-box").first().boundingBox())!;
    const cadre = (await calendrier.boundingBox())!;
    expect(cadre.y).toBeGreaterThanOrEqual(boite.y + boite.height);
    expect(cadre.y).toBeLessThan(boite.y + boite.height + 80);
    expect(Math.abs(cadre.x - boite.x)).toBeLessThan(40);
    await calendrier.getByRole("button", { name: "Fermer" }).click();
    await page().getByRole("button", { name: "Annuler" }).last().click();
  });

  test("back from a sheet opened far down a long list, the list is at the same place", async () => {
    await ouvrirModule("module2");
    const csv = ["ref_pointage;enfant_present", ...Array.from({ length: 150 }, (_, i) => `P-${String(i).padStart(3, "0")};Enfant ${i}`)];
    await page().locator('input[type="file"]').setInputFiles({ name: "longue.csv", mimeType: "text/csv", buffer: Buffer.from(csv.join("\r\n")) });
    await expect.poll(message).toBe("150 ligne(s) importée(s) depuis le fichier CSV.");
    // Rows are drawn in steps as the end of the table comes near.
    for (let i = 0; i < 20 && (await lignes().count()) < 153; i++) {
      await page().evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await page().waitForTimeout(100);
    }
    expect(await lignes().count()).toBe(153);
    await page().evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight - 1500));
    const avant = await page().evaluate(() => window.scrollY);
    expect(avant).toBeGreaterThan(3000);

    // A click in the page's own coordinates, so that nothing scrolls the row into view first.
    await page().evaluate(() => {
      const ligne = document.elementFromPoint(640, 450)?.closest("tbody tr");
      ligne?.querySelector<HTMLButtonElement>("button")?.click();
    });
    await page().locator(".moltra-fiche-grid").waitFor();
    await page().locator(".moltra-ctx-end").click();
    await expect.poll(() => page().evaluate(() => window.scrollY)).toBe(avant);
    expect(await lignes().count()).toBe(153);

    // Deleting the open record returns to the list, reloads it, and keeps the place.
    await page().evaluate(() => {
      const ligne = document.elementFromPoint(640, 450)?.closest("tbody tr");
      ligne?.querySelector<HTMLButtonElement>("button")?.click();
    });
    await page().locator(".moltra-fiche-grid").waitFor();
    await page().locator(".moltra-fiche-grid").locator("..").getByRole("button", { name: "Supprimer" }).click();
    await page().getByRole("dialog", { name: "Confirmer la suppression" }).getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(message).toBe("1 élément(s) supprimé(s) définitivement.");
    await expect.poll(() => lignes().count()).toBe(152);
    await page().waitForTimeout(300);
    expect(await page().evaluate(() => window.scrollY)).toBe(avant);
  });
});

describe("module workspace inside the application (needs dist/: npx vite build)", () => {
  test("the owner creates a record, the shell guards the unsaved form, the sheet shows version 2", async () => {
    const app = await ouvrirNavigateur({ largeur: 1280, hauteur: 900 });
    try {
      const p = app.page;
      await p.goto(app.url);
      await p.locator('[data-testid="assistant-premier-demarrage"]').waitFor();
      await p.getByLabel("Code PIN personnel (6 chiffres) *", { exact: true }).fill("482913");
      await p.getByRole("button", { name: "Créer le compte et démarrer" }).click();
      await p.locator('[data-testid="cadre-application"]').waitFor({ timeout: 60_000 });

      await p.locator(".moltra-sidebar").getByRole("button", { name: /Bouillies Nutritives/ }).click();
      await p.getByText("Aucun élément enregistré dans Bouillies Nutritives").waitFor();
      await p.getByRole("button", { name: "Créer le premier élément" }).click();
      // Training mode has no banner to leave it yet, so the form does not offer it.
      expect(await p.getByRole("button", { name: /S'entraîner sur ce formulaire/ }).count()).toBe(0);
      await p.locator("#f-num_achat").fill("NUT-APP-1");
      await p.locator("#f-designation_besoin").fill("Savon doux");
      await p.locator("#f-fournisseur_marche").fill("Dépôt du quartier");
      await p.locator("#f-quantite").fill("3");
      await p.locator("#f-prix_unitaire").fill("1 500");
      await expect.poll(() => p.locator("#f-montant_total").inputValue()).toBe(`4${NBSP}500 FCFA`);

      // Leaving through the shell with unsaved input asks first; staying keeps the form.
      await p.locator(".moltra-sidebar").getByRole("button", { name: "Accueil", exact: true }).click();
      await p.getByRole("dialog", { name: "Quitter le formulaire en cours" }).waitFor();
      await p.getByRole("button", { name: "Continuer la saisie" }).click();
      expect(await p.locator("#f-num_achat").inputValue()).toBe("NUT-APP-1");

      await p.getByRole("button", { name: "Enregistrer", exact: true }).click();
      await expect.poll(() => p.locator(".moltra-alert-info span").first().textContent()).toBe("Enregistrement créé avec succès.");
      expect(await p.locator(".moltra-mod-hdr-info").textContent()).toContain("1 élément");
      expect(await p.locator(".moltra-kpi-value").allTextContents()).toEqual([`4${NBSP}500 FCFA`, "1", "1"]);

      await p.locator(".moltra-table tbody tr").first().getByRole("button", { name: "Modifier" }).click();
      await p.locator("#f-quantite").fill("4");
      await p.getByRole("button", { name: "Mettre à jour" }).click();
      await expect.poll(() => p.locator(".moltra-alert-info span").first().textContent()).toBe("Modifications enregistrées.");
      await p.locator(".moltra-table tbody tr").first().getByRole("button", { name: "Ouvrir" }).click();
      await expect.poll(() => p.locator(".moltra-fiche-header").textContent()).toContain("Version 2");
      expect(await p.locator(".moltra-fiche-grid").textContent()).toContain(`6${NBSP}000 FCFA`);
      expect(app.erreursConsole).toEqual([]);
    } finally {
      await app.fermer();
    }
  });
});

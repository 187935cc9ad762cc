// The A4 viewer and the date field in Chromium, on a test page that mounts them alone.
import { rmSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { ouvrirNavigateur, type Navigateur } from "./outils/navigateur";
import { construire_page_essai } from "./pages/visionneuse/construire";

let nav: Navigateur;
let dossier: string;

beforeAll(async () => {
  dossier = await construire_page_essai();
  nav = await ouvrirNavigateur({ racine: dossier, largeur: 1200, hauteur: 800 });
});
afterAll(async () => {
  await nav?.fermer();
  if (dossier) rmSync(dossier, { recursive: true, force: true });
});

const viewer = () => nav.page.getByRole("dialog", { name: "Visualiseur PDF A4 : Présences du jour" });
const libellePage = () => nav.page.locator(".moltra-doc-v-page span").textContent();
const lignesCorps = () => nav.page.locator(".moltra-doc-a4-table tbody tr[data-ligne]");
const premiereEtDerniere = async () => {
  const numeros = await lignesCorps().locator("td:first-child").allTextContents();
  return [numeros.length, numeros[0], numeros[numeros.length - 1]];
};

describe("A4 viewer", () => {
  test("30 rows are paged 18 + 12 in portrait and 12 + 12 + 6 in landscape, totals and signature on the last page", async () => {
    await nav.page.goto(`${nav.url}index.html?n=30`);
    await expect.poll(libellePage).toBe("Page 1 sur 2");
    expect(await premiereEtDerniere()).toEqual([18, "1", "18"]);
    expect(await nav.page.locator("tr.tot").count()).toBe(0);
    expect(await nav.page.locator(".moltra-doc-a4-sign-single").count()).toBe(0);
    await expect.poll(() => nav.page.locator(".moltra-doc-a4-ftr").textContent()).toBe("Crèche Les ColombesA4 Portrait · Page 1 sur 2");
    expect(await nav.page.getByRole("button", { name: "Préc." }).isDisabled()).toBe(true);

    await nav.page.getByRole("button", { name: "Suiv." }).click();
    await expect.poll(libellePage).toBe("Page 2 sur 2");
    expect(await premiereEtDerniere()).toEqual([12, "19", "30"]);
    expect(await nav.page.locator("tr.tot td").first().textContent()).toBe("Total");
    expect(await nav.page.locator(".moltra-doc-a4-sign-single").textContent()).toContain("Fait à Brazzaville, le 05/03/2026");
    expect(await nav.page.getByRole("button", { name: "Suiv." }).isDisabled()).toBe(true);

    await nav.page.getByRole("radio", { name: "Paysage" }).click();
    await expect.poll(libellePage).toBe("Page 1 sur 3");
    expect(await nav.page.locator(".moltra-doc-a4-sheet").getAttribute("class")).toContain("paysage");
    const pages: unknown[] = [await premiereEtDerniere()];
    for (let i = 0; i < 2; i++) {
      await nav.page.getByRole("button", { name: "Suiv." }).click();
      pages.push(await premiereEtDerniere());
    }
    expect(pages).toEqual([
      [12, "1", "12"],
      [12, "13", "24"],
      [6, "25", "30"],
    ]);
    expect(await libellePage()).toBe("Page 3 sur 3");
    expect(await nav.page.locator("tr.tot").count()).toBe(1);
    expect(nav.erreursConsole).toEqual([]);
  });

  test("zoom: fit never enlarges, + stops at 200 %, − stops at 20 %", async () => {
    await nav.page.goto(`${nav.url}index.html?n=30`);
    const pct = () => nav.page.locator(".moltra-doc-v-pct").textContent();
    await expect.poll(pct).toBe("100 %");
    await nav.page.getByRole("button", { name: "Page", exact: true }).click();
    await expect.poll(pct).not.toBe("100 %");
    const ajustePage = Number((await pct())?.replace(" %", ""));
    expect(ajustePage).toBeLessThan(100);
    expect(ajustePage).toBeGreaterThanOrEqual(20);

    for (let i = 0; i < 20; i++) await nav.page.getByRole("button", { name: "Zoom avant" }).click();
    await expect.poll(pct).toBe("200 %");
    const cadre = await nav.page.locator(".moltra-doc-v-frame").boundingBox();
    expect(cadre?.width).toBe(794 * 2);
    for (let i = 0; i < 30; i++) await nav.page.getByRole("button", { name: "Zoom arrière" }).click();
    await expect.poll(pct).toBe("20 %");
    await nav.page.getByRole("button", { name: "Largeur" }).click();
    await expect.poll(pct).toBe("100 %");
  });

  test("Escape closes the menu first, then the viewer", async () => {
    await nav.page.goto(`${nav.url}index.html?n=5`);
    await nav.page.getByRole("button", { name: "Autres options PDF" }).click();
    await expect.poll(() => nav.page.getByRole("menuitem", { name: "Ouvrir dans lecteur externe" }).count()).toBe(1);
    await nav.page.keyboard.press("Escape");
    await expect.poll(() => nav.page.getByRole("menuitem").count()).toBe(0);
    expect(await viewer().count()).toBe(1);
    await nav.page.keyboard.press("Escape");
    await expect.poll(() => viewer().count()).toBe(0);
    expect(await nav.page.getByTestId("journal").textContent()).toBe("fermer");
  });

  test("the shell's back event is taken and closes the viewer", async () => {
    await nav.page.goto(`${nav.url}index.html?n=5`);
    await expect.poll(() => viewer().count()).toBe(1);
    const reponse = await nav.page.evaluate(() => {
      const w = window as unknown as { __moltraBackHandled?: boolean };
      w.__moltraBackHandled = false;
      const e = new Event("moltra-back-viewer", { cancelable: true });
      window.dispatchEvent(e);
      return { annule: e.defaultPrevented, traite: w.__moltraBackHandled };
    });
    expect(reponse).toEqual({ annule: true, traite: true });
    await expect.poll(() => viewer().count()).toBe(0);
  });

  test("print and save report their status and call the caller", async () => {
    await nav.page.goto(`${nav.url}index.html?n=5&o=landscape`);
    await nav.page.getByRole("button", { name: "Imprimer" }).click();
    await nav.page.getByRole("button", { name: "Enregistrer PDF" }).click();
    await expect.poll(() => nav.page.getByTestId("journal").textContent()).toBe("imprimer,pdf");
    expect(await nav.page.locator(".moltra-doc-v-status").count()).toBe(0);
  });
});

describe("PDF library loading", () => {
  test("the library and its fonts are fetched on the first PDF only, once", async () => {
    const demandes: string[] = [];
    const ecouter = (r: { url(): string }) => demandes.push(r.url());
    nav.page.on("request", ecouter);
    try {
      await nav.page.goto(`${nav.url}index.html?n=3`);
      await expect.poll(libellePage).toBe("Page 1 sur 1");
      const bibliotheque = () => demandes.filter((u) => /\/(pdfmake|vfs_fonts)-[^/]*\.js$/.test(u));
      expect(bibliotheque()).toEqual([]);
      const mesurer = () => nav.page.evaluate(() => (window as unknown as { mesurerPdf(n: number): Promise<number> }).mesurerPdf(3));
      await mesurer();
      await mesurer();
      expect(bibliotheque().map((u) => u.replace(/^.*\/(pdfmake|vfs_fonts)-.*$/, "$1")).sort()).toEqual(["pdfmake", "vfs_fonts"]);
    } finally {
      nav.page.off("request", ecouter);
    }
  });
});

describe("date field", () => {
  const saisie = () => nav.page.getByLabel("Date d'arrivée *");
  const valeur = () => nav.page.getByTestId("valeur").textContent();
  const erreur = () => nav.page.locator(".moltra-error").textContent();

  test("typing eight digits shows JJ/MM/AAAA", async () => {
    await nav.page.goto(`${nav.url}index.html?vue=date`);
    await saisie().pressSequentially("05032026");
    await expect.poll(valeur).toBe("05/03/2026");
    expect(await saisie().inputValue()).toBe("05/03/2026");
    expect(await nav.page.locator(".moltra-error").count()).toBe(0);
  });

  test("a day that does not exist shows the calendar message; an empty required field says so on leaving", async () => {
    await nav.page.goto(`${nav.url}index.html?vue=date`);
    await saisie().pressSequentially("31022026");
    await expect.poll(erreur).toBe("La date 31/02/2026 n'existe pas dans le calendrier.");
    expect(await saisie().getAttribute("aria-invalid")).toBe("true");
    await saisie().fill("");
    await nav.page.getByRole("button", { name: "Ailleurs" }).click();
    await expect.poll(erreur).toBe("La date est obligatoire (format JJ/MM/AAAA).");
  });

  test("a double click selects the day, month or year under the caret", async () => {
    await nav.page.goto(`${nav.url}index.html?vue=date&v=05/03/2026`);
    const selection = async (caret: number) => {
      await saisie().evaluate((e, c) => (e as HTMLInputElement).setSelectionRange(c, c), caret);
      await saisie().dispatchEvent("dblclick");
      return saisie().evaluate((e) => [(e as HTMLInputElement).selectionStart, (e as HTMLInputElement).selectionEnd]);
    };
    expect([await selection(1), await selection(4), await selection(8)]).toEqual([
      [0, 2],
      [3, 5],
      [6, 10],
    ]);
  });

  test("the calendar picks a date, 29 February of a leap year included", async () => {
    await nav.page.goto(`${nav.url}index.html?vue=date&v=15/06/2045`);
    const bouton = nav.page.getByRole("button", { name: "Ouvrir le calendrier pour Date d'arrivée" });
    await bouton.click();
    const calendrier = nav.page.getByRole("dialog", { name: "Calendrier Date d'arrivée" });
    expect(await bouton.getAttribute("aria-expanded")).toBe("true");
    expect(await calendrier.locator(".moltra-cal-day.actif").textContent()).toBe("15");
    await calendrier.getByRole("button", { name: "+10a" }).click();
    expect(await calendrier.getByLabel("Année").inputValue()).toBe("2050");
    await calendrier.getByRole("button", { name: "+10a" }).click();
    expect(await calendrier.getByLabel("Année").inputValue()).toBe("2050");

    await calendrier.getByLabel("Année").selectOption("2024");
    await calendrier.getByLabel("Mois").selectOption({ label: "Février" });
    // February 2024 starts on a Thursday: three empty cells, then 29 days.
    expect(await calendrier.locator(".moltra-cal-empty").count()).toBe(3);
    expect(await calendrier.locator(".moltra-cal-day").count()).toBe(29);
    await calendrier.getByRole("button", { name: "29", exact: true }).click();
    await expect.poll(valeur).toBe("29/02/2024");
    expect(await calendrier.count()).toBe(0);
    expect(await nav.page.locator(".moltra-error").count()).toBe(0);
  });

  test("the calendar closes on Escape, on the back event and on a press outside", async () => {
    await nav.page.goto(`${nav.url}index.html?vue=date`);
    const bouton = nav.page.getByRole("button", { name: "Ouvrir le calendrier pour Date d'arrivée" });
    const ouvert = () => nav.page.locator(".moltra-cal-popover").count();
    await bouton.click();
    await nav.page.keyboard.press("Escape");
    await expect.poll(ouvert).toBe(0);
    await bouton.click();
    await nav.page.evaluate(() => window.dispatchEvent(new Event("moltra-back-cal")));
    await expect.poll(ouvert).toBe(0);
    await bouton.click();
    await nav.page.getByRole("button", { name: "Ailleurs" }).click();
    await expect.poll(ouvert).toBe(0);
    await bouton.click();
    await nav.page.getByRole("button", { name: "Aujourd'hui" }).click();
    await expect.poll(valeur).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    expect(nav.erreursConsole).toEqual([]);
  });
});

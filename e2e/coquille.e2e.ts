// The shell in Chromium: first-run setup, PIN lock and unlock, reload, idle
// and background lock on a fake clock, and a local store that cannot open.
// Needs dist/ (npx vite build).
import { mkdirSync } from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, test } from "vitest";
import { ouvrirNavigateur, RACINE_PROJET, type Navigateur } from "./outils/navigateur";

const ARTEFACTS = path.join(RACINE_PROJET, "e2e/artefacts");
mkdirSync(ARTEFACTS, { recursive: true });

// PBKDF2 with 600,000 iterations takes a noticeable time in the browser.
const DELAI_HACHAGE_MS = 30_000;
const PIN = "482913";

const TAILLES = [
  { nom: "bureau", width: 1200, height: 800 },
  { nom: "telephone", width: 390, height: 844 },
];

let nav: Navigateur | undefined;
afterEach(async () => {
  await nav?.fermer();
  nav = undefined;
});

const parTestId = (page: Page, id: string) => page.locator(`[data-testid="${id}"]`);

async function captures(page: Page, nom: string): Promise<void> {
  for (const t of TAILLES) {
    await page.setViewportSize({ width: t.width, height: t.height });
    await page.waitForTimeout(150);
    await page.screenshot({ path: path.join(ARTEFACTS, `coquille-${nom}-${t.width}x${t.height}.png`), fullPage: true });
  }
  await page.setViewportSize({ width: 1200, height: 800 });
}

function champ(page: Page, libelle: string) {
  return page.getByLabel(libelle, { exact: true });
}

async function creer_proprietaire(page: Page, identifiant = "Patronne", pin = PIN): Promise<void> {
  await parTestId(page, "assistant-premier-demarrage").waitFor();
  await champ(page, "Identifiant du Propriétaire *").fill(identifiant);
  await champ(page, "Code PIN personnel (6 chiffres) *").fill(pin);
  await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
  await parTestId(page, "cadre-application").waitFor({ timeout: DELAI_HACHAGE_MS });
}

async function taper_pin(page: Page, pin: string): Promise<void> {
  const clavier = page.getByRole("group", { name: "Clavier numérique PIN" });
  for (const chiffre of pin) await clavier.getByRole("button", { name: chiffre, exact: true }).click();
}

describe("first run, lock and unlock", () => {
  test("setup refuses bad input, creates the owner, then the PIN guards the data across reloads", async () => {
    nav = await ouvrirNavigateur();
    const { page } = nav;
    await page.goto(nav.url);

    const assistant = parTestId(page, "assistant-premier-demarrage");
    await assistant.waitFor();
    await expect(page.title()).resolves.toBe("MOLTRA Crèche Solidaire Pro — Application hors ligne MOLTRA");
    await expect(champ(page, "Identifiant du Propriétaire *").inputValue()).resolves.toBe("proprietaire");
    await captures(page, "assistant");

    const pin = champ(page, "Code PIN personnel (6 chiffres) *");
    const message = parTestId(page, "message-assistant");
    const creer = page.getByRole("button", { name: "Créer le compte et démarrer" });

    // Letters are dropped and a seventh digit is cut off.
    await pin.pressSequentially("ab12c34567");
    await expect(pin.inputValue()).resolves.toBe("123456");

    for (const court of ["", "1", "12345"]) {
      await pin.fill(court);
      await creer.click();
      await expect(message.textContent()).resolves.toBe("Le code PIN doit comporter exactement 6 chiffres.");
    }
    await pin.fill(PIN);
    await champ(page, "Identifiant du Propriétaire *").fill("   ");
    await creer.click();
    await expect(message.textContent()).resolves.toBe("L'identifiant Propriétaire est obligatoire.");
    await expect(
      page.evaluate(() => new Promise<number>((ok) => {
        const r = indexedDB.open("moltra_com_moltra_creche_solidaire");
        r.onsuccess = () => {
          const db = r.result;
          if (!db.objectStoreNames.contains("comptes")) return ok(0);
          const c = db.transaction("comptes").objectStore("comptes").count();
          c.onsuccess = () => ok(c.result);
        };
      })),
    ).resolves.toBe(0);

    // Step 2 and its draft survive a reload; the PIN does not.
    await champ(page, "Identifiant du Propriétaire *").fill("Patronne");
    await page.getByRole("button", { name: "Configurer ma structure" }).click();
    await champ(page, "Nom de votre structure").fill("Crèche du Marché Total");
    await champ(page, "Nom complet du signataire").fill("Awa Diallo");
    await page.reload();
    await assistant.waitFor();
    await expect(champ(page, "Nom de votre structure").inputValue()).resolves.toBe("Crèche du Marché Total");
    await page.getByRole("button", { name: "Précédent" }).click();
    await expect(champ(page, "Identifiant du Propriétaire *").inputValue()).resolves.toBe("Patronne");
    await expect(champ(page, "Code PIN personnel (6 chiffres) *").inputValue()).resolves.toBe("");

    await creer_proprietaire(page, "Patronne");
    await expect(page.locator(".moltra-header-title").textContent()).resolves.toBe("MOLTRA Crèche Solidaire Pro");
    await expect(page.evaluate(() => localStorage.getItem("moltra-assistant-draft-v1"))).resolves.toBeNull();
    await captures(page, "cadre");

    // Manual lock.
    await parTestId(page, "btn-verrouiller").click();
    const connexion = parTestId(page, "ecran-connexion");
    await connexion.waitFor();
    await expect(connexion.getByText("Session verrouillée manuellement.").count()).resolves.toBe(1);
    await expect(page.evaluate(() => sessionStorage.getItem("moltra-session-uid"))).resolves.toBeNull();
    // A single account: a text input prefilled with its identifier.
    await expect(champ(page, "Compte *").inputValue()).resolves.toBe("Patronne");
    await captures(page, "deverrouillage");

    const statut = parTestId(page, "statut-pin");
    await expect(statut.textContent()).resolves.toBe("Saisissez vos 6 chiffres");
    await page.getByRole("button", { name: "Déverrouiller l'application" }).click();
    await expect(page.getByRole("alert").textContent()).resolves.toBe("Saisissez votre code PIN personnel à 6 chiffres.");
    await taper_pin(page, "111");
    await expect(statut.textContent()).resolves.toBe("Saisie en cours : 3 / 6 chiffres");
    await taper_pin(page, "111");
    await expect(statut.textContent()).resolves.toBe("6 / 6 chiffres saisis — prêt à déverrouiller");
    await page.getByRole("button", { name: "OK", exact: true }).click();
    await page.getByRole("alert").filter({ hasText: "Code PIN incorrect. Veuillez réessayer." }).waitFor({ timeout: DELAI_HACHAGE_MS });
    await expect(statut.textContent()).resolves.toBe("Code PIN erroné — saisissez vos 6 chiffres");
    await expect(champ(page, "Code PIN (6 chiffres) *").inputValue()).resolves.toBe("");
    // The next digit clears the message and starts a new entry.
    await taper_pin(page, "4");
    await expect(page.getByRole("alert").count()).resolves.toBe(0);
    await page.getByRole("button", { name: "Effacer le dernier chiffre" }).click();

    // The identifier is matched without regard to case and spaces.
    await champ(page, "Compte *").fill("  PATRONNE ");
    await taper_pin(page, PIN);
    await page.getByRole("button", { name: "Déverrouiller l'application" }).click();
    await parTestId(page, "cadre-application").waitFor({ timeout: DELAI_HACHAGE_MS });

    // A reload of the same tab keeps the session and the data.
    await page.reload();
    await parTestId(page, "cadre-application").waitFor();

    // A new tab has no session: the stored account asks for its PIN.
    const onglet = await nav.contexte.newPage();
    await onglet.goto(nav.url);
    await parTestId(onglet, "ecran-connexion").waitFor();
    await expect(
      parTestId(onglet, "ecran-connexion")
        .getByText("Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.")
        .count(),
    ).resolves.toBe(1);
    await taper_pin(onglet, PIN);
    await onglet.getByRole("button", { name: "OK", exact: true }).click();
    await parTestId(onglet, "cadre-application").waitFor({ timeout: DELAI_HACHAGE_MS });
    expect(nav.erreursConsole).toEqual([]);
  });
});

describe("browser back inside the page", () => {
  test("browser back leaves a module for home, and on home the browser stays on the page", async () => {
    nav = await ouvrirNavigateur();
    const { page } = nav;
    await page.goto(nav.url);
    await creer_proprietaire(page);

    const barre = page.locator(".moltra-sidebar");
    await barre.locator("button.moltra-nav-btn").nth(1).click();
    await page.locator(".moltra-mod-hdr").waitFor();
    await captures(page, "module");

    await page.goBack();
    await expect.poll(() => page.locator(".moltra-mod-hdr").count()).toBe(0);
    await expect(barre.locator("button.moltra-nav-btn.actif").textContent()).resolves.toBe("Accueil");

    for (let i = 0; i < 3; i++) {
      await page.goBack();
      await page.waitForTimeout(100);
    }
    expect(page.url().startsWith(nav.url)).toBe(true);
    await expect(parTestId(page, "cadre-application").count()).resolves.toBe(1);
    await expect(page.evaluate(() => window.history.state)).resolves.toEqual({ moltraGuard: 1 });
  });
});

describe("idle and background lock", () => {
  test("an idle session locks after 15 minutes and not at 14", async () => {
    nav = await ouvrirNavigateur();
    const { page } = nav;
    await page.clock.install();
    await page.goto(nav.url);
    await creer_proprietaire(page);

    await page.locator(".moltra-header-title").click();
    await page.clock.runFor(14 * 60_000);
    await expect(parTestId(page, "cadre-application").count()).resolves.toBe(1);

    // Activity restarts the count.
    await page.locator(".moltra-header-title").click();
    await page.clock.runFor(14 * 60_000);
    await expect(parTestId(page, "cadre-application").count()).resolves.toBe(1);

    await page.clock.runFor(60_000 + 15_000);
    await parTestId(page, "ecran-connexion").waitFor();
    await expect(
      page.getByText("Verrouillage automatique après 15 minutes d'inactivité.").count(),
    ).resolves.toBe(1);
  });

  test("a page hidden for 15 minutes locks as soon as it shows again, one hidden for 14 does not", async () => {
    nav = await ouvrirNavigateur();
    const { page } = nav;
    await page.clock.install();
    await page.goto(nav.url);
    await creer_proprietaire(page);

    const visibilite = (etat: "hidden" | "visible") =>
      page.evaluate((e) => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => e });
        document.dispatchEvent(new Event("visibilitychange"));
      }, etat);

    await visibilite("hidden");
    await page.clock.fastForward(14 * 60_000);
    await visibilite("visible");
    await expect(parTestId(page, "cadre-application").count()).resolves.toBe(1);

    await page.locator(".moltra-header-title").click();
    await visibilite("hidden");
    // Jumped over without the 15-second check running on the way.
    const maintenant = await page.evaluate(() => Date.now());
    await page.clock.setSystemTime(maintenant + 15 * 60_000 + 1_000);
    await visibilite("visible");
    await parTestId(page, "ecran-connexion").waitFor();
    await expect(
      page.getByText("Verrouillage automatique après 15 minutes en arrière-plan.").count(),
    ).resolves.toBe(1);
  });
});

describe("start-up failures", () => {
  test("a local database that cannot be opened shows what happened and what to do", async () => {
    nav = await ouvrirNavigateur();
    const { page } = nav;
    await page.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException("Stockage refusé par le navigateur", "SecurityError");
      };
    });
    await page.goto(nav.url);
    const erreur = parTestId(page, "porte-erreur-demarrage");
    await erreur.waitFor({ timeout: 30_000 });
    const texte = (await erreur.textContent()) ?? "";
    expect(texte).toContain("Impossible d'ouvrir les données locales de MOLTRA Crèche Solidaire Pro");
    expect(texte).toContain("Réessayer");
    await expect(parTestId(page, "porte-chargement").count()).resolves.toBe(0);
  });
});

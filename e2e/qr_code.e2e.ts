// Invitation QR codes as the web view really draws them (200 pixels, like the
// team screen), photographed and read back by a standard reader.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, expect, test } from "vitest";
import { qr_code_svg } from "../web/team/qr_code";
import { ouvrirNavigateur, type Navigateur } from "./outils/navigateur";

let nav: Navigateur;
let dossier: string;
beforeAll(async () => {
  dossier = mkdtempSync(path.join(tmpdir(), "moltra-qr-e2e-"));
  nav = await ouvrirNavigateur({ racine: dossier, largeur: 400, hauteur: 400 });
});
afterAll(async () => {
  await nav?.fermer();
  if (dossier) rmSync(dossier, { recursive: true, force: true });
});

const LIEN = "http://192.168.1.20:47820/rejoindre-equipe?invite=123456";

test.each([
  ["lien d'invitation", LIEN],
  ["texte accentué", "Crèche Solidaire — reçu n°12 à Pointe-Noire"],
  ["192 octets (version 8)", (LIEN + "&x=").repeat(4).slice(0, 192)],
])("%s: le code dessiné à 200 pixels se lit avec un lecteur standard", async (_, texte) => {
  await nav.page.setContent(
    `<body style="margin:0;background:#fff"><img id="qr" alt="" src="${qr_code_svg(texte, 200)}"></body>`,
  );
  const image = nav.page.locator("#qr");
  await expect.poll(() => image.evaluate((i: HTMLImageElement) => i.complete && i.naturalWidth)).toBe(200);
  // A little white around it, as on the screen, so that the reader sees the quiet zone whole.
  const capture = await nav.page.screenshot({ clip: { x: 0, y: 0, width: 240, height: 240 } });
  const fichier = path.join(dossier, "capture.png");
  writeFileSync(fichier, capture);
  const lu = execFileSync("zbarimg", ["--quiet", "--raw", "-Sbinary", fichier], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  expect(lu.toString("utf8")).toBe(texte);
});

// Benchmark, not a test: time to build the PDF of a 500-row list in Chromium,
// first call (fetching and preparing the PDF library and its fonts) and warm.
// Run: npx vite-node bench/documents/pdf_liste_chromium.ts
import { rmSync } from "node:fs";
import { ouvrirNavigateur } from "../../e2e/outils/navigateur";
import { construire_page_essai } from "../../e2e/pages/visionneuse/construire";

const LIGNES = 500;
const TOURS_CHAUDS = 5;

const dossier = await construire_page_essai();
const nav = await ouvrirNavigateur({ racine: dossier });
try {
  await nav.page.goto(`${nav.url}index.html?n=1`);
  const mesurer = () => nav.page.evaluate((n) => (window as unknown as { mesurerPdf(n: number): Promise<number> }).mesurerPdf(n), LIGNES);
  const premier = await mesurer();
  const chauds: number[] = [];
  for (let i = 0; i < TOURS_CHAUDS; i++) chauds.push(await mesurer());
  chauds.sort((a, b) => a - b);
  const mediane = chauds[Math.floor(chauds.length / 2)];
  console.log(`PDF liste ${LIGNES} lignes (Chromium) : premier appel ${premier.toFixed(0)} ms ; à chaud médiane ${mediane.toFixed(0)} ms (min ${chauds[0].toFixed(0)}, max ${chauds[chauds.length - 1].toFixed(0)}, ${TOURS_CHAUDS} tours)`);
} finally {
  await nav.fermer();
  rmSync(dossier, { recursive: true, force: true });
}

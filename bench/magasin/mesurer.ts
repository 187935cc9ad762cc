// Times the local store in Debian's Chromium: 10,000 saves one by one and
// all at once, a 10,000-row restore in one transaction, a check of a
// 10,000-entry journal, and one PBKDF2 hash on each of its two paths.
// Run: npx vite-node bench/magasin/mesurer.ts [nombre]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { ouvrirNavigateur } from "../../e2e/outils/navigateur";

const ici = path.dirname(fileURLToPath(import.meta.url));
const nombre = Number(process.argv[2] ?? 10000);

const sortie = mkdtempSync(path.join(tmpdir(), "moltra-bench-magasin-"));
try {
  await build({ root: ici, base: "./", logLevel: "warn", build: { outDir: sortie, emptyOutDir: true } });
  const navigateur = await ouvrirNavigateur({ racine: sortie });
  try {
    await navigateur.page.goto(navigateur.url);
    await navigateur.page.waitForFunction(() => "mesurer_magasin" in window);
    const resultats = await navigateur.page.evaluate(
      (n) => (window as unknown as { mesurer_magasin(n: number): Promise<Record<string, number>> }).mesurer_magasin(n),
      nombre,
    );
    console.log(`Magasin local, ${nombre} fiches, Chromium headless :`);
    for (const [cle, valeur] of Object.entries(resultats)) console.log(`  ${cle.padEnd(32)} ${valeur}`);
    if (navigateur.erreursConsole.length) console.log("Erreurs console :", navigateur.erreursConsole);
  } finally {
    await navigateur.fermer();
  }
} finally {
  rmSync(sortie, { recursive: true, force: true });
}

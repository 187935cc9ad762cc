// Benchmark, not a test: the module screen with 5,000 records of one module in
// Debian's Chromium: time to open it (load and first full list), to filter on
// each keystroke of a search, and to sort by a column both ways.
// Run: npx vite-node bench/espace/mesurer.ts [nombre]
import react from "@vitejs/plugin-react";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { ouvrirNavigateur } from "../../e2e/outils/navigateur";

const ici = path.dirname(fileURLToPath(import.meta.url));
const nombre = Number(process.argv[2] ?? 5000);

const sortie = mkdtempSync(path.join(tmpdir(), "moltra-bench-espace-"));
try {
  await build({
    configFile: false,
    root: ici,
    base: "./",
    publicDir: path.join(ici, "../../web/assets/public"),
    plugins: [react()],
    logLevel: "warn",
    build: { outDir: sortie, emptyOutDir: true },
  });
  const navigateur = await ouvrirNavigateur({ racine: sortie, largeur: 1280, hauteur: 900 });
  try {
    await navigateur.page.goto(navigateur.url);
    await navigateur.page.waitForFunction(() => "mesurer_espace" in window);
    const resultats = await navigateur.page.evaluate(
      (n) =>
        (window as unknown as { mesurer_espace(n: number): Promise<Record<string, number>> }).mesurer_espace(n),
      nombre,
    );
    console.log(`Écran de module, ${nombre} fiches (module5), Chromium headless :`);
    for (const [cle, valeur] of Object.entries(resultats)) console.log(`  ${cle.padEnd(24)} ${valeur}`);
    if (navigateur.erreursConsole.length) console.log("Erreurs console :", navigateur.erreursConsole);
  } finally {
    await navigateur.fermer();
  }
} finally {
  rmSync(sortie, { recursive: true, force: true });
}

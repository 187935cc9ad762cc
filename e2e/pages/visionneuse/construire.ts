// Builds the test page with Vite into a temporary folder served by the browser harness.
import react from "@vitejs/plugin-react";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { build } from "vite";
import { RACINE_PROJET } from "../../outils/navigateur";

export async function construire_page_essai(): Promise<string> {
  const sortie = mkdtempSync(path.join(tmpdir(), "moltra-page-essai-"));
  await build({
    configFile: false,
    root: path.join(RACINE_PROJET, "e2e/pages/visionneuse"),
    base: "./",
    publicDir: path.join(RACINE_PROJET, "web/assets/public"),
    plugins: [react()],
    logLevel: "warn",
    build: { outDir: sortie, emptyOutDir: true, target: "es2020", chunkSizeWarningLimit: 4096, rollupOptions: { input: path.join(RACINE_PROJET, "e2e/pages/visionneuse/index.html") } },
  });
  return sortie;
}

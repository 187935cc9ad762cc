// Builds the workspace test page with Vite into a temporary folder.
import react from "@vitejs/plugin-react";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { build } from "vite";
import { RACINE_PROJET } from "../../outils/navigateur";

export async function construire_page_espace(): Promise<string> {
  const sortie = mkdtempSync(path.join(tmpdir(), "moltra-page-espace-"));
  const racine = path.join(RACINE_PROJET, "e2e/pages/espace");
  await build({
    configFile: false,
    root: racine,
    base: "./",
    publicDir: path.join(RACINE_PROJET, "web/assets/public"),
    plugins: [react()],
    logLevel: "warn",
    build: {
      outDir: sortie,
      emptyOutDir: true,
      target: "es2020",
      chunkSizeWarningLimit: 4096,
      rollupOptions: { input: path.join(racine, "index.html") },
    },
  });
  return sortie;
}

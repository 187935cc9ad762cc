import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

const racine = fileURLToPath(new URL("./web/assets", import.meta.url));
const sortie = fileURLToPath(new URL("./dist", import.meta.url));

export default defineConfig({
  root: racine,
  base: "./",
  publicDir: "public",
  plugins: [react()],
  build: {
    outDir: sortie,
    emptyOutDir: true,
    target: "es2020",
    chunkSizeWarningLimit: 4096,
  },
});

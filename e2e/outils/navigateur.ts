// Browser harness for end-to-end tests: serves a built folder on 127.0.0.1,
// starts Debian's Chromium with a fresh profile, and can back the page's host
// bridge with the real C++ commands through moltra-commands.
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { mkdtempSync, rmSync, existsSync, readFileSync, statSync } from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

export const RACINE_PROJET = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const DOSSIER_DIST = path.join(RACINE_PROJET, "dist");

const CHROMIUM = process.env.MOLTRA_CHROMIUM ?? "/usr/bin/chromium";
const ARGUMENTS_CHROMIUM = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "application/javascript; charset=utf-8",
  ".mjs": "application/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".json": "application/json",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
};

export interface OptionsNavigateur {
  /** Back window.__MOLTRA__ / __MOLTRA_INTERNALS__ with build/moltra-commands. */
  hote?: boolean;
  /** Extra environment for moltra-commands (e.g. LOCALAPPDATA). */
  envHote?: Record<string, string>;
  largeur?: number;
  hauteur?: number;
  /** Folder served at the root URL; dist/ by default. */
  racine?: string;
}

export interface Navigateur {
  url: string;
  page: Page;
  contexte: BrowserContext;
  erreursConsole: string[];
  /** Sends one command to moltra-commands directly (hote: true only). */
  commande(nom: string, args?: unknown): Promise<{ ok: boolean; value?: string | null; error?: string }>;
  fermer(): Promise<void>;
}

export function cheminOutilCommandes(): string {
  const candidats = [process.env.MOLTRA_COMMANDES, path.join(RACINE_PROJET, "build/moltra-commands")];
  for (const c of candidats) if (c && existsSync(c)) return c;
  throw new Error("moltra-commands introuvable : construire l'hôte d'abord (scripts/construire.sh)");
}

/** Serves a folder over HTTP on 127.0.0.1 with an ephemeral port. */
export async function servirDossier(racine: string): Promise<{ url: string; fermer(): Promise<void> }> {
  const serveur = http.createServer((requete, reponse) => {
    const brut = decodeURIComponent(new URL(requete.url ?? "/", "http://x").pathname);
    const relatif = brut === "/" ? "index.html" : brut.replace(/^\/+/, "");
    const fichier = path.resolve(racine, relatif);
    if (!fichier.startsWith(path.resolve(racine) + path.sep) || !existsSync(fichier) || !statSync(fichier).isFile()) {
      reponse.writeHead(404).end();
      return;
    }
    reponse.writeHead(200, { "Content-Type": TYPES[path.extname(fichier)] ?? "application/octet-stream" });
    reponse.end(readFileSync(fichier));
  });
  await new Promise<void>((ok) => serveur.listen(0, "127.0.0.1", ok));
  const { port } = serveur.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    fermer: () => new Promise<void>((ok) => serveur.close(() => ok())),
  };
}

class OutilCommandes {
  private processus: ChildProcessWithoutNullStreams;
  private suivant = 1;
  private attentes = new Map<number, (r: { ok: boolean; value?: string | null; error?: string }) => void>();

  constructor(env: Record<string, string>) {
    this.processus = spawn(cheminOutilCommandes(), [], { env: { ...process.env, ...env } });
    createInterface({ input: this.processus.stdout }).on("line", (ligne) => {
      const reponse = JSON.parse(ligne) as { id: number; ok: boolean; value?: string | null; error?: string };
      this.attentes.get(reponse.id)?.(reponse);
      this.attentes.delete(reponse.id);
    });
  }

  envoyer(nom: string, args?: unknown): Promise<{ ok: boolean; value?: string | null; error?: string }> {
    const id = this.suivant++;
    return new Promise((resoudre) => {
      this.attentes.set(id, resoudre);
      this.processus.stdin.write(JSON.stringify(args === undefined ? { id, name: nom } : { id, name: nom, args }) + "\n");
    });
  }

  async fermer(): Promise<void> {
    this.processus.stdin.end();
    await new Promise((ok) => this.processus.once("exit", ok));
  }
}

export async function ouvrirNavigateur(options: OptionsNavigateur = {}): Promise<Navigateur> {
  const profil = mkdtempSync(path.join(tmpdir(), "moltra-chromium-"));
  const serveur = await servirDossier(options.racine ?? DOSSIER_DIST);
  const contexte = await chromium.launchPersistentContext(profil, {
    executablePath: CHROMIUM,
    headless: true,
    args: ARGUMENTS_CHROMIUM,
    viewport: { width: options.largeur ?? 1200, height: options.hauteur ?? 800 },
  });
  const outil = options.hote ? new OutilCommandes(options.envHote ?? {}) : null;
  if (outil) {
    await contexte.exposeBinding("__moltraCommande", (_source, nom: string, args: unknown) => outil.envoyer(nom, args));
    await contexte.addInitScript(() => {
      type Reponse = { ok: boolean; value?: string | null; error?: string };
      const w = window as unknown as Record<string, unknown> & {
        __moltraCommande(nom: string, args: unknown): Promise<Reponse>;
      };
      const invoke = async (nom: string, args?: unknown) => {
        const r = await w.__moltraCommande(nom, args);
        if (!r.ok) throw r.error;
        return r.value ?? null;
      };
      w.__MOLTRA_INTERNALS__ = { invoke };
      w.__MOLTRA__ = { core: { invoke } };
    });
  }
  const page = contexte.pages()[0] ?? (await contexte.newPage());
  const erreursConsole: string[] = [];
  page.on("console", (m) => {
    if (m.type() === "error") erreursConsole.push(m.text());
  });
  page.on("pageerror", (e) => erreursConsole.push(String(e)));
  return {
    url: serveur.url,
    page,
    contexte,
    erreursConsole,
    commande: (nom, args) => {
      if (!outil) throw new Error("navigateur ouvert sans hôte");
      return outil.envoyer(nom, args);
    },
    fermer: async () => {
      await contexte.close();
      await outil?.fermer();
      await serveur.fermer();
      rmSync(profil, { recursive: true, force: true });
    },
  };
}

// The real desktop program under Xvfb: the window opens at 1200 x 800 with its
// minimum size, the embedded page loads from moltra://app, and commands are
// answered through the bridge (moltra-fumee: the same sources plus a page
// script that reports on stdout). No display: exit code 101 and the message.
import { spawn, execFile, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { RACINE_PROJET } from "./outils/navigateur";

const executer = promisify(execFile);
const DOSSIER_BUILD =
  process.env.MOLTRA_BUILD ?? path.join(RACINE_PROJET, "build");
const MOLTRA = path.join(DOSSIER_BUILD, "moltra");
const FUMEE = path.join(DOSSIER_BUILD, "moltra-fumee");
const TITRE = "MOLTRA Crèche Solidaire Pro";
const POLITIQUE =
  "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; " +
  "img-src 'self' data: blob:; font-src 'self' data:; " +
  "connect-src 'self' https://moltra-apps.example https://www.moltra-apps.example " +
  "moltra: moltra://app http://127.0.0.1:* http://localhost:*";
const REFUS = "Appel refusé : cette page n'est pas celle de l'application.";

interface Resultat {
  ok: boolean;
  valeur?: string | null;
  erreur?: string;
  type?: string;
}

interface Rapport {
  arreter: Resultat;
  inconnue: Resultat;
  arreter_extra: Resultat;
  indexeddb: true | string;
  localstorage_avant: string | null;
  hors_liste: string;
  boucle_locale: string;
  violations: string[];
  sans_secret: Resultat;
  cadre_etranger: string;
  titre: string;
  url: string;
  racine_remplie: boolean;
  entetes: { csp: string | null; type: string | null; absent: number };
  scripts: string[];
  feuilles: (string | null)[];
  internes: string;
  meme_fonction: boolean;
  largeur: number;
  hauteur: number;
}

interface Serveur {
  display: string;
  arreter(): Promise<void>;
}

// Xvfb picks a free display itself and writes its number on descriptor 3.
async function demarrerXvfb(): Promise<Serveur> {
  const args = [
    "-displayfd",
    "3",
    "-screen",
    "0",
    "1600x1200x24",
    "-nolisten",
    "tcp",
  ];
  const xvfb = spawn("Xvfb", args, {
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  const numero = await new Promise<string>((resolve, reject) => {
    let lu = "";
    const flux = xvfb.stdio[3] as NodeJS.ReadableStream;
    flux.on("data", (d: Buffer) => {
      lu += d.toString();
      if (lu.includes("\n")) resolve(lu.trim());
    });
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code})`)));
    setTimeout(() => reject(new Error("Xvfb did not start")), 15000);
  });
  return {
    display: `:${numero}`,
    arreter: () => arreterProcessus(xvfb),
  };
}

function arreterProcessus(p: ChildProcess): Promise<void> {
  if (p.exitCode !== null || p.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    p.once("exit", () => resolve());
    p.kill("SIGTERM");
  });
}

// A loopback page that any origin may read: connect-src allows 127.0.0.1:*.
async function demarrerBoucleLocale(): Promise<{
  port: number;
  fermer(): Promise<void>;
}> {
  const serveur = http.createServer((_requete, reponse) => {
    reponse.writeHead(200, {
      "Access-Control-Allow-Origin": "*",
      "Content-Type": "text/plain",
    });
    reponse.end("bonjour");
  });
  await new Promise<void>((resolve) => serveur.listen(0, "127.0.0.1", resolve));
  return {
    port: (serveur.address() as AddressInfo).port,
    fermer: () => new Promise((resolve) => serveur.close(() => resolve())),
  };
}

async function x11(
  display: string,
  commande: string,
  args: string[],
): Promise<string> {
  const { stdout } = await executer(commande, args, {
    env: { ...process.env, DISPLAY: display },
    timeout: 30000,
  });
  return stdout;
}

async function fenetreApplication(display: string): Promise<string> {
  const sortie = await x11(display, "xdotool", [
    "search",
    "--sync",
    "--onlyvisible",
    "--name",
    `^${TITRE}$`,
  ]);
  const ids = sortie.trim().split(/\s+/).filter(Boolean);
  expect(ids).toHaveLength(1);
  return ids[0];
}

async function geometrie(
  display: string,
  id: string,
): Promise<{ largeur: number; hauteur: number }> {
  const info = await x11(display, "xwininfo", ["-id", id]);
  return {
    largeur: Number(/Width: (\d+)/.exec(info)?.[1]),
    hauteur: Number(/Height: (\d+)/.exec(info)?.[1]),
  };
}

interface Execution {
  rapport: Rapport;
  largeur: number;
  hauteur: number;
  indices: string;
  nom: string;
  apresDestruction: string | null;
  code: number | null;
}

// One run of moltra-fumee: waits for its report and inspects the window while
// it is open. Then either asks it to destroy its web view while an answer is
// still pending (it prints "survie" if it lived through it, then closes), or
// just closes stdin, which closes the window.
async function executerFumee(
  display: string,
  donnees: string,
  port: number,
  detruireVue: boolean,
): Promise<Execution> {
  const programme = spawn(FUMEE, [], {
    env: {
      ...process.env,
      DISPLAY: display,
      WAYLAND_DISPLAY: "",
      LOCALAPPDATA: donnees,
      HOME: donnees,
      NO_AT_BRIDGE: "1",
      MOLTRA_FUMEE_PORT: String(port),
    },
    stdio: ["pipe", "pipe", "pipe"],
  });
  let erreurs = "";
  programme.stderr.on("data", (d: Buffer) => (erreurs += d.toString()));
  const fin = new Promise<number | null>((resolve) =>
    programme.on("exit", (code) => resolve(code)),
  );
  const lignes: string[] = [];
  const attentes: Array<() => void> = [];
  createInterface({ input: programme.stdout }).on("line", (l) => {
    lignes.push(l);
    attentes.splice(0).forEach((f) => f());
  });
  const ligne = (rang: number) =>
    new Promise<string>((resolve, reject) => {
      const verifier = () => {
        if (lignes.length > rang) resolve(lignes[rang]);
        else attentes.push(verifier);
      };
      verifier();
      programme.once("exit", (code) =>
        reject(new Error(`moltra-fumee ended (${code}): ${erreurs}`)),
      );
      setTimeout(
        () => reject(new Error(`moltra-fumee said nothing: ${erreurs}`)),
        60000,
      );
    });
  try {
    const rapport = JSON.parse(await ligne(0)) as Rapport;
    const id = await fenetreApplication(display);
    const { largeur, hauteur } = await geometrie(display, id);
    const indices = await x11(display, "xprop", ["-id", id, "WM_NORMAL_HINTS"]);
    const nom = await x11(display, "xprop", ["-id", id, "_NET_WM_NAME"]);
    let apresDestruction: string | null = null;
    if (detruireVue) {
      programme.stdin.write("detruire\n");
      apresDestruction = await ligne(1);
    }
    programme.stdin.end();
    return {
      rapport,
      largeur,
      hauteur,
      indices,
      nom,
      apresDestruction,
      code: await fin,
    };
  } finally {
    await arreterProcessus(programme);
  }
}

describe("desktop window", () => {
  let x: Serveur;
  let boucle: { port: number; fermer(): Promise<void> };
  let donnees: string;
  let premiere: Execution;

  beforeAll(async () => {
    for (const p of [MOLTRA, FUMEE])
      if (!existsSync(p))
        throw new Error(
          `${p} is missing: build the host first (scripts/construire.sh)`,
        );
    x = await demarrerXvfb();
    boucle = await demarrerBoucleLocale();
    donnees = mkdtempSync(path.join(tmpdir(), "moltra-fenetre-"));
    premiere = await executerFumee(x.display, donnees, boucle.port, true);
  });

  afterAll(async () => {
    await boucle?.fermer();
    await x?.arreter();
    if (donnees) rmSync(donnees, { recursive: true, force: true });
  });

  it("opens the window main at 1200 x 800, titled, with a 360 x 560 minimum", () => {
    expect(premiere.largeur).toBe(1200);
    expect(premiere.hauteur).toBe(800);
    expect(premiere.indices).toContain(
      "program specified minimum size: 360 by 560",
    );
    expect(premiere.nom).toContain(`"${TITRE}"`);
    expect(premiere.rapport.largeur).toBe(1200);
    expect(premiere.rapport.hauteur).toBe(800);
    expect(premiere.code).toBe(0);
  });

  it("loads the embedded index.html from moltra://app and runs the interface", () => {
    const r = premiere.rapport;
    expect(r.url).toBe("moltra://app/index.html");
    expect(r.titre.startsWith(TITRE)).toBe(true);
    expect(r.scripts.length).toBeGreaterThan(0);
    // A stylesheet is only listed once it was served as text/css.
    expect(r.feuilles.some((f) => f?.startsWith("moltra://app/assets/"))).toBe(
      true,
    );
    // The interface's script ran: it rendered into #root.
    expect(r.racine_remplie).toBe(true);
  });

  it("answers commands through both published invoke functions", () => {
    const r = premiere.rapport;
    expect(r.internes).toBe("function");
    expect(r.meme_fonction).toBe(true);
    expect(r.arreter).toEqual({ ok: true, valeur: null });
    expect(r.arreter_extra).toEqual({ ok: true, valeur: null });
    expect(r.inconnue).toEqual({
      ok: false,
      erreur: "Command inconnue not found",
      type: "string",
    });
  });

  it("lives through its web view being destroyed while an answer is pending", () => {
    expect(premiere.apresDestruction).toBe("survie");
    expect(premiere.code).toBe(0);
  });

  it("refuses calls that do not come from the page's own top-frame script", () => {
    expect(premiere.rapport.sans_secret).toEqual({ ok: false, erreur: REFUS });
    const cadre = premiere.rapport.cadre_etranger;
    // A frame of another origin gets a refusal, or no channel at all.
    if (cadre !== "absent")
      expect(JSON.parse(cadre)).toEqual({ ok: false, erreur: REFUS });
  });

  it("serves HTML with the declared policy header and unknown files as 404", () => {
    expect(premiere.rapport.entetes).toEqual({
      csp: POLITIQUE,
      type: "text/html; charset=utf-8",
      absent: 404,
    });
  });

  it("applies connect-src: loopback on any port allowed, any other address refused", () => {
    expect(premiere.rapport.boucle_locale).toBe("bonjour");
    expect(premiere.rapport.hors_liste).toBe("refuse");
    expect(premiere.rapport.violations).toContain(
      "connect-src https://192.0.2.1/",
    );
  });

  it("keeps IndexedDB and localStorage under the brand folder across restarts", async () => {
    expect(premiere.rapport.indexeddb).toBe(true);
    expect(premiere.rapport.localstorage_avant).toBeNull();
    expect(
      existsSync(path.join(donnees, "com.moltra.creche-solidaire", "webview")),
    ).toBe(true);
    const seconde = await executerFumee(x.display, donnees, boucle.port, false);
    expect(seconde.code).toBe(0);
    expect(seconde.rapport.localstorage_avant).toBe("1");
  });

  it("the shipped program opens the same window", async () => {
    const programme = spawn(MOLTRA, [], {
      env: {
        ...process.env,
        DISPLAY: x.display,
        LOCALAPPDATA: donnees,
        HOME: donnees,
        NO_AT_BRIDGE: "1",
      },
      stdio: "ignore",
    });
    try {
      const id = await fenetreApplication(x.display);
      expect(await geometrie(x.display, id)).toEqual({
        largeur: 1200,
        hauteur: 800,
      });
    } finally {
      await arreterProcessus(programme);
    }
  });

  it("without a display, ends with code 101 and the start-up error", async () => {
    const programme = spawn(MOLTRA, [], {
      env: {
        ...process.env,
        DISPLAY: "",
        WAYLAND_DISPLAY: "",
        LOCALAPPDATA: donnees,
        HOME: donnees,
      },
      stdio: ["ignore", "ignore", "pipe"],
    });
    let erreurs = "";
    programme.stderr.on("data", (d: Buffer) => (erreurs += d.toString()));
    const code = await new Promise<number | null>((resolve) =>
      programme.on("exit", (c) => resolve(c)),
    );
    expect(code).toBe(101);
    expect(erreurs).toContain("Erreur au démarrage de l'application MOLTRA: ");
  });
});

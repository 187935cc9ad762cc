// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  enregistrer_fichier_appareil,
  nom_dossier_application,
  nom_dossier_depuis,
  partager_fichier,
} from "./fichiers_appareil";

const CONTENU = "JVBERi0xLjQK"; // "%PDF-1.4\n"

let liensCliques: { download: string; href: string }[];

beforeEach(() => {
  liensCliques = [];
  vi.useFakeTimers();
  URL.createObjectURL = vi.fn(() => "blob:moltra/1");
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    liensCliques.push({ download: this.download, href: this.href });
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.__MOLTRA__;
  delete window.Capacitor;
});

function hote(invoke: (nom: string, args?: Record<string, unknown>) => Promise<unknown>) {
  const espion = vi.fn(invoke);
  window.__MOLTRA__ = { core: { invoke: espion } };
  return espion;
}

function mobile(methodes: Record<string, (...a: never[]) => unknown>) {
  const plugin = Object.fromEntries(Object.entries(methodes).map(([k, f]) => [k, vi.fn(f)]));
  window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: plugin } };
  return plugin as Record<string, ReturnType<typeof vi.fn>>;
}

describe("the application's folder name", () => {
  it.each([
    ["MOLTRA Crèche Solidaire Pro", "MOLTRA Creche Solidaire Pro"],
    ["  Été_2026-bis ! ", "Ete_2026-bis"],
    ["«»!!/\\", "MOLTRA"],
    ["日本", "MOLTRA"],
  ])("%j gives %j", (nom, attendu) => {
    expect(nom_dossier_depuis(nom)).toBe(attendu);
  });

  it("comes from the product name", () => {
    expect(nom_dossier_application()).toBe("MOLTRA Creche Solidaire Pro");
  });
});

describe("saving a file on the device", () => {
  it("asks the desktop host to write it under the application's folder", async () => {
    const invoke = hote(async () => "C:\\Users\\Awa\\Documents\\MOLTRA Creche Solidaire Pro\\liste.pdf");
    const r = await enregistrer_fichier_appareil("liste.pdf", "application/pdf", CONTENU, true);
    expect(invoke).toHaveBeenCalledWith("enregistrer_fichier_local", {
      dossierApp: "MOLTRA Creche Solidaire Pro",
      nomFichier: "liste.pdf",
      contenuBase64: CONTENU,
      ouvrirApres: true,
    });
    expect(r).toEqual({
      ok: true,
      chemin: "C:\\Users\\Awa\\Documents\\MOLTRA Creche Solidaire Pro\\liste.pdf",
      message: "Fichier enregistré dans : C:\\Users\\Awa\\Documents\\MOLTRA Creche Solidaire Pro\\liste.pdf",
    });
  });

  it("does not open the file unless asked", async () => {
    const invoke = hote(async () => "/tmp/a.csv");
    await enregistrer_fichier_appareil("a.csv", "text/csv", "");
    expect(invoke.mock.calls[0][1]).toMatchObject({ ouvrirApres: false });
  });

  it("reports a desktop failure and does not fall back to a download", async () => {
    hote(async () => {
      throw "Caractère base64 invalide";
    });
    mobile({ saveFile: async () => ({ path: "/sdcard/x" }) });
    const r = await enregistrer_fichier_appareil("a.pdf", "application/pdf", CONTENU);
    expect(r).toEqual({ ok: false, chemin: "", message: "Échec d'enregistrement Windows : Caractère base64 invalide" });
    expect(window.Capacitor!.Plugins!.MoltraNative!.saveFile).not.toHaveBeenCalled();
    expect(liensCliques).toEqual([]);
  });

  it("uses the mobile plugin when there is no desktop host", async () => {
    const plugin = mobile({ saveFile: async () => ({ path: "/storage/Documents/MOLTRA/a.pdf" }) });
    const r = await enregistrer_fichier_appareil("a.pdf", "application/pdf", CONTENU, true);
    expect(plugin.saveFile).toHaveBeenCalledWith({
      filename: "a.pdf",
      mimeType: "application/pdf",
      base64: CONTENU,
      folder: "MOLTRA Creche Solidaire Pro",
      openAfter: true,
    });
    expect(r).toEqual({
      ok: true,
      chemin: "/storage/Documents/MOLTRA/a.pdf",
      message: "Fichier enregistré dans : /storage/Documents/MOLTRA/a.pdf",
    });
  });

  it("reports a mobile failure with its text", async () => {
    mobile({
      saveFile: async () => {
        throw new Error("Stockage plein");
      },
    });
    const r = await enregistrer_fichier_appareil("a.pdf", "application/pdf", CONTENU);
    expect(r).toEqual({ ok: false, chemin: "", message: "Échec d'enregistrement Android : Stockage plein" });
    expect(liensCliques).toEqual([]);
  });

  it("downloads through the browser without a host, then releases the link", async () => {
    const r = await enregistrer_fichier_appareil("Reçu n°12.pdf", "application/pdf", CONTENU, true);
    expect(r).toEqual({ ok: true, chemin: "Reçu n°12.pdf", message: "Fichier « Reçu n°12.pdf » téléchargé." });
    expect(liensCliques).toEqual([{ download: "Reçu n°12.pdf", href: "blob:moltra/1" }]);
    const blob = vi.mocked(URL.createObjectURL).mock.calls[0][0] as Blob;
    expect(blob.type).toBe("application/pdf");
    expect(blob.size).toBe("%PDF-1.4\n".length);
    expect(document.querySelector("a")).toBeNull();
    vi.advanceTimersByTime(1499);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:moltra/1");
  });

  it("answers the decoder's error for base64 that does not decode", async () => {
    let erreurDecodeur = "";
    try {
      atob("%%%");
    } catch (e) {
      erreurDecodeur = (e as Error).message;
    }
    const r = await enregistrer_fichier_appareil("a.pdf", "application/pdf", "%%%");
    expect(r).toEqual({ ok: false, chemin: "", message: `Échec du téléchargement : ${erreurDecodeur}` });
    expect(liensCliques).toEqual([]);
  });
});

describe("sharing a file", () => {
  it("opens the phone's share sheet with the file name as default title", async () => {
    const plugin = mobile({ shareFile: async () => undefined });
    const r = await partager_fichier("fiche.pdf", "application/pdf", CONTENU);
    expect(plugin.shareFile).toHaveBeenCalledWith({
      filename: "fiche.pdf",
      mimeType: "application/pdf",
      base64: CONTENU,
      title: "fiche.pdf",
      folder: "MOLTRA Creche Solidaire Pro",
    });
    expect(r).toEqual({ ok: true, message: "Fenêtre de partage Android ouverte." });
  });

  it("reports a share failure", async () => {
    mobile({
      shareFile: async () => {
        throw new Error("Aucune application");
      },
    });
    expect(await partager_fichier("f.pdf", "application/pdf", CONTENU, "Fiche")).toEqual({
      ok: false,
      message: "Partage Android impossible : Aucune application",
    });
  });

  it("saves the file (without opening it) where there is nothing to share with", async () => {
    const invoke = hote(async () => "D:\\Docs\\f.pdf");
    expect(await partager_fichier("f.pdf", "application/pdf", CONTENU, "Fiche")).toEqual({
      ok: true,
      message: "Fichier prêt à partager : D:\\Docs\\f.pdf",
    });
    expect(invoke.mock.calls[0][1]).toMatchObject({ ouvrirApres: false });
  });

  it("passes on the saving failure", async () => {
    expect(await partager_fichier("f.pdf", "application/pdf", "%%%")).toMatchObject({
      ok: false,
      message: expect.stringMatching(/^Échec du téléchargement : /),
    });
  });
});

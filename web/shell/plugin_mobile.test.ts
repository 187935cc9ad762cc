// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { ecouter_bouton_retour_mobile, telecharger_et_installer_maj_mobile, type PluginMoltraNative } from "./plugin_mobile";

afterEach(() => {
  delete window.Capacitor;
});

const demande = { url: "https://moltra-apps.example/maj/app.apk", filename: "maj.apk", expectedSha256: "ab".repeat(32) };

function plugin_avec_journal(installer: () => Promise<unknown>, poigneeAsynchrone: boolean) {
  const journal: string[] = [];
  let gestionnaire: ((p: unknown) => void) | undefined;
  const plugin = {
    addListener: vi.fn((evenement: string, g: (p: unknown) => void) => {
      journal.push(`ajout ${evenement}`);
      gestionnaire = g;
      const poignee = { remove: () => journal.push(`retrait ${evenement}`) };
      return poigneeAsynchrone ? Promise.resolve(poignee) : poignee;
    }),
    downloadAndInstallUpdate: vi.fn(async (a: unknown) => {
      journal.push("installation");
      gestionnaire?.({ receivedBytes: 50, totalBytes: 100, pct: 50 });
      void a;
      return installer();
    }),
  };
  return { plugin: plugin as unknown as PluginMoltraNative & typeof plugin, journal };
}

describe("update download with progress on the phone", () => {
  it.each([false, true])("listens to updateProgress only during the call (promised handle: %s)", async (asynchrone) => {
    const { plugin, journal } = plugin_avec_journal(async () => ({ ok: true, launched: true }), asynchrone);
    const progres = vi.fn();
    await expect(telecharger_et_installer_maj_mobile(plugin, demande, progres)).resolves.toEqual({
      ok: true,
      launched: true,
    });
    expect(plugin.downloadAndInstallUpdate).toHaveBeenCalledWith(demande);
    expect(progres).toHaveBeenCalledWith({ receivedBytes: 50, totalBytes: 100, pct: 50 });
    expect(journal).toEqual(["ajout updateProgress", "installation", "retrait updateProgress"]);
  });

  it("removes the listener when the download fails, and passes the failure on", async () => {
    const { plugin, journal } = plugin_avec_journal(async () => {
      throw new Error("Empreinte SHA-256 différente");
    }, true);
    await expect(telecharger_et_installer_maj_mobile(plugin, demande, vi.fn())).rejects.toThrow(
      "Empreinte SHA-256 différente",
    );
    expect(journal).toEqual(["ajout updateProgress", "installation", "retrait updateProgress"]);
  });

  it.each([
    ["throws", () => {
      throw new Error("Écouteur refusé");
    }],
    ["answers a rejected handle", () => Promise.reject(new Error("Écouteur refusé"))],
  ])("still installs the update when adding the progress listener %s", async (_nom, ajout) => {
    const downloadAndInstallUpdate = vi.fn(async () => ({ ok: true, launched: true }));
    const plugin = { addListener: vi.fn(ajout), downloadAndInstallUpdate } as unknown as PluginMoltraNative;
    await expect(telecharger_et_installer_maj_mobile(plugin, demande, vi.fn())).resolves.toEqual({
      ok: true,
      launched: true,
    });
    expect(downloadAndInstallUpdate).toHaveBeenCalledWith(demande);
  });

  it("adds no listener when no progress is wanted", async () => {
    const { plugin, journal } = plugin_avec_journal(async () => ({ ok: true }), false);
    await telecharger_et_installer_maj_mobile(plugin, demande);
    expect(journal).toEqual(["installation"]);
  });
});

describe("the phone's back button", () => {
  it("registers the back chain with the App plugin and removes it once", async () => {
    const remove = vi.fn();
    const addListener = vi.fn(() => Promise.resolve({ remove }));
    window.Capacitor = { isNativePlatform: () => true, Plugins: { App: { addListener } } };
    const chaine = vi.fn();
    const retirer = ecouter_bouton_retour_mobile(chaine);
    expect(addListener).toHaveBeenCalledWith("backButton", chaine);
    retirer();
    retirer();
    await Promise.resolve();
    await Promise.resolve();
    expect(remove).toHaveBeenCalledOnce();
  });

  it.each([
    ["no wrapper", undefined],
    ["a wrapper without App", { isNativePlatform: () => true, Plugins: {} }],
    ["an App plugin without addListener", { isNativePlatform: () => true, Plugins: { App: {} } }],
  ])("does nothing with %s", (_nom, capacitor) => {
    window.Capacitor = capacitor;
    expect(() => ecouter_bouton_retour_mobile(vi.fn())()).not.toThrow();
  });
});

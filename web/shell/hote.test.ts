// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { hote_bureau, hote_natif_present, plateforme_hote, plugin_natif_android, texte_erreur } from "./hote";

function nettoyer() {
  delete window.__MOLTRA__;
  delete window.__MOLTRA_INTERNALS__;
  delete window.Capacitor;
}
afterEach(nettoyer);

const invokeCoeur = vi.fn(async () => "coeur");
const invokeInterne = vi.fn(async () => "interne");
const plugin = { saveFile: vi.fn() };

type Cas = {
  nom: string;
  installer: () => void;
  bureau: "coeur" | "interne" | null;
  mobile: boolean;
  plateforme: "android" | "windows" | "web";
};

const cas: Cas[] = [
  { nom: "a plain browser", installer: () => undefined, bureau: null, mobile: false, plateforme: "web" },
  {
    nom: "the desktop host's public object",
    installer: () => (window.__MOLTRA__ = { core: { invoke: invokeCoeur } }),
    bureau: "coeur",
    mobile: false,
    plateforme: "windows",
  },
  {
    nom: "only the internal object",
    installer: () => (window.__MOLTRA_INTERNALS__ = { invoke: invokeInterne }),
    bureau: "interne",
    mobile: false,
    plateforme: "windows",
  },
  {
    nom: "both objects: the public one first",
    installer: () => {
      window.__MOLTRA__ = { core: { invoke: invokeCoeur } };
      window.__MOLTRA_INTERNALS__ = { invoke: invokeInterne };
    },
    bureau: "coeur",
    mobile: false,
    plateforme: "windows",
  },
  {
    nom: "a public object without invoke",
    installer: () => {
      window.__MOLTRA__ = { core: { invoke: "pas une fonction" } };
      window.__MOLTRA_INTERNALS__ = { invoke: invokeInterne };
    },
    bureau: "interne",
    mobile: false,
    plateforme: "windows",
  },
  {
    nom: "the mobile wrapper",
    installer: () => (window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: plugin } }),
    bureau: null,
    mobile: true,
    plateforme: "android",
  },
  {
    nom: "the mobile wrapper beside a desktop host object: android wins",
    installer: () => {
      window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: plugin } };
      window.__MOLTRA__ = { core: { invoke: invokeCoeur } };
    },
    bureau: "coeur",
    mobile: true,
    plateforme: "android",
  },
  {
    nom: "Capacitor in a browser (not native)",
    installer: () => (window.Capacitor = { isNativePlatform: () => false, Plugins: { MoltraNative: plugin } }),
    bureau: null,
    mobile: false,
    plateforme: "web",
  },
  {
    nom: "Capacitor without the plugin",
    installer: () => (window.Capacitor = { isNativePlatform: () => true, Plugins: {} }),
    bureau: null,
    mobile: false,
    plateforme: "web",
  },
  {
    nom: "Capacitor without isNativePlatform",
    installer: () => (window.Capacitor = { Plugins: { MoltraNative: plugin } }),
    bureau: null,
    mobile: false,
    plateforme: "web",
  },
];

describe("finding the native host", () => {
  it.each(cas)("$nom", async ({ installer, bureau, mobile, plateforme }) => {
    installer();
    const hote = hote_bureau();
    if (bureau === null) expect(hote).toBeNull();
    else await expect(hote!.invoke("x", { a: 1 })).resolves.toBe(bureau);
    expect(plugin_natif_android()).toBe(mobile ? plugin : null);
    expect(hote_natif_present()).toBe(bureau !== null || mobile);
    expect(plateforme_hote()).toBe(plateforme);
  });

  it("passes the command name and arguments through the internal object", async () => {
    window.__MOLTRA_INTERNALS__ = { invoke: invokeInterne };
    await hote_bureau()!.invoke("etat_serveur_wifi", { port: 47820 });
    expect(invokeInterne).toHaveBeenLastCalledWith("etat_serveur_wifi", { port: 47820 });
  });

  it("counts a throwing isNativePlatform as no mobile wrapper", () => {
    window.Capacitor = {
      isNativePlatform: () => {
        throw new Error("boom");
      },
      Plugins: { MoltraNative: plugin },
    };
    expect(plugin_natif_android()).toBeNull();
    expect(plateforme_hote()).toBe("web");
  });
});

describe("failure texts", () => {
  it.each([
    ["a host's French text", "Caractère base64 invalide", "Caractère base64 invalide"],
    ["an Error", new Error("Accès refusé"), "Accès refusé"],
    ["a plugin rejection object", { message: "Permission refusée" }, "Permission refusée"],
    ["anything else", 42, "42"],
  ])("%s", (_nom, erreur, attendu) => {
    expect(texte_erreur(erreur)).toBe(attendu);
  });
});

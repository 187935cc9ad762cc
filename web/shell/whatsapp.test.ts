// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { telephone_support_chiffres } from "../data/config_application";
import { envoyer_whatsapp, lien_whatsapp, ouvrir_whatsapp } from "./whatsapp";

const OUVERT = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

afterEach(() => {
  vi.restoreAllMocks();
  delete window.__MOLTRA__;
  delete window.Capacitor;
});

describe("the click-to-chat link", () => {
  it.each([
    ["+242 06 123 45 67", "242061234567"],
    ["(00221) 77-000.11.22", "00221770001122"],
    ["", telephone_support_chiffres],
    ["  + - ", telephone_support_chiffres],
    [undefined, telephone_support_chiffres],
  ])("sends to %j as %s", (telephone, chiffres) => {
    expect(lien_whatsapp("Bonjour", telephone)).toBe(`https://wa.me/${chiffres}?text=Bonjour`);
  });

  it("percent-encodes the message so the link holds no space", () => {
    const lien = lien_whatsapp("Fiche n°3 : Awa & Moussa\n5 000 FCFA ?", "242");
    expect(lien).toBe("https://wa.me/242?text=Fiche%20n%C2%B03%20%3A%20Awa%20%26%20Moussa%0A5%20000%20FCFA%20%3F");
    expect(lien).not.toMatch(/\s/);
  });

  it.each([
    ["a summary cut in the middle of an emoji", "Awa 👶🏾".slice(0, -1), "Awa%20%F0%9F%91%B6%EF%BF%BD"],
    ["a stray low half", "\uDC00x", "%EF%BF%BDx"],
  ])("sends %s with a replacement sign instead of failing", async (_nom, texte, encode) => {
    expect(lien_whatsapp(texte, "242")).toBe(`https://wa.me/242?text=${encode}`);
    vi.spyOn(window, "open").mockReturnValue({ opener: null } as Window);
    await expect(ouvrir_whatsapp(texte, "242")).resolves.toMatchObject({ ok: true });
  });

  it("takes a number stored as a number in an imported account", () => {
    expect(lien_whatsapp("Bonjour", 242061234567 as unknown as string)).toBe("https://wa.me/242061234567?text=Bonjour");
  });
});

describe("opening WhatsApp", () => {
  const url = `https://wa.me/${telephone_support_chiffres}?text=Salut`;

  it("asks the desktop host to open the link in the system browser", async () => {
    const invoke = vi.fn(async () => null);
    window.__MOLTRA__ = { core: { invoke } };
    const ouvrir = vi.spyOn(window, "open");
    expect(await ouvrir_whatsapp("Salut")).toEqual({ ok: true, url, message: OUVERT });
    expect(invoke).toHaveBeenCalledWith("ouvrir_url_externe", { url });
    expect(ouvrir).not.toHaveBeenCalled();
  });

  it("falls through a desktop failure to the mobile plugin", async () => {
    window.__MOLTRA__ = { core: { invoke: vi.fn(async () => Promise.reject("Lien non autorisé")) } };
    const openWhatsApp = vi.fn(async () => undefined);
    window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: { openWhatsApp } } };
    expect(await ouvrir_whatsapp("Salut")).toEqual({ ok: true, url, message: OUVERT });
    expect(openWhatsApp).toHaveBeenCalledWith({ url });
  });

  it("falls through host and plugin failures to a new browser window, cut from this page", async () => {
    window.__MOLTRA__ = { core: { invoke: vi.fn(async () => Promise.reject("refus")) } };
    window.Capacitor = {
      isNativePlatform: () => true,
      Plugins: { MoltraNative: { openWhatsApp: vi.fn(async () => Promise.reject(new Error("absent"))) } },
    };
    const nouvelle = { opener: window as unknown } as Window;
    const ouvrir = vi.spyOn(window, "open").mockReturnValue(nouvelle);
    expect(await ouvrir_whatsapp("Salut")).toEqual({ ok: true, url, message: OUVERT });
    expect(ouvrir).toHaveBeenCalledWith(url, "_blank");
    expect(nouvelle.opener).toBeNull();
  });

  it("reports a failure when the browser blocks the new window", async () => {
    vi.spyOn(window, "open").mockReturnValue(null);
    const r = await ouvrir_whatsapp("Salut", "+242 06 111 22 33");
    expect(r.ok).toBe(false);
    expect(r.url).toBe("https://wa.me/242061112233?text=Salut");
    expect(r.message).toBe(
      "WhatsApp n'a pas pu s'ouvrir : autorisez l'ouverture de nouvelles fenêtres pour cette page, puis réessayez.",
    );
  });

  it("never throws, even when opening a window throws", async () => {
    vi.spyOn(window, "open").mockImplementation(() => {
      throw new Error("interdit");
    });
    await expect(ouvrir_whatsapp("Salut")).resolves.toMatchObject({ ok: false });
  });

  it("sends without waiting for the result", async () => {
    const invoke = vi.fn(async () => null);
    window.__MOLTRA__ = { core: { invoke } };
    expect(envoyer_whatsapp("Invitation", "06 55")).toBeUndefined();
    await Promise.resolve();
    expect(invoke).toHaveBeenCalledWith("ouvrir_url_externe", { url: "https://wa.me/0655?text=Invitation" });
  });
});

// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PluginMoltraNative } from "./plugin_mobile";
import { rendre_pages_pdf_natif, rendu_pdf_natif_disponible } from "./rendu_pdf_natif";

afterEach(() => {
  delete window.Capacitor;
  delete window.__MOLTRA__;
});

function mobile(renderPdfPages?: (a: unknown) => Promise<unknown>) {
  const plugin = renderPdfPages ? { renderPdfPages: vi.fn(renderPdfPages) } : {};
  window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: plugin as PluginMoltraNative } };
  return plugin as { renderPdfPages: ReturnType<typeof vi.fn> };
}

const page = { dataUrl: "data:image/png;base64,iVBORw0KGgo=", widthPx: 1200, heightPx: 1697 };

describe("native PDF page rendering", () => {
  it("is unavailable outside the mobile wrapper, even on the desktop", async () => {
    window.__MOLTRA__ = { core: { invoke: vi.fn() } };
    expect(rendu_pdf_natif_disponible()).toBe(false);
    expect(await rendre_pages_pdf_natif("JVBERi0=")).toEqual({
      ok: false,
      pages: [],
      message: "Rendu PDF natif indisponible hors Android.",
    });
  });

  it("is unavailable with a plugin that cannot render", async () => {
    mobile();
    expect(rendu_pdf_natif_disponible()).toBe(false);
    expect((await rendre_pages_pdf_natif("JVBERi0=")).message).toBe("Rendu PDF natif indisponible hors Android.");
  });

  it("asks for 1200 px wide pages by default and gives them back", async () => {
    const plugin = mobile(async () => ({ pages: [page, page] }));
    expect(rendu_pdf_natif_disponible()).toBe(true);
    const r = await rendre_pages_pdf_natif("JVBERi0=");
    expect(plugin.renderPdfPages).toHaveBeenCalledWith({ base64: "JVBERi0=", maxWidth: 1200 });
    expect(r.ok).toBe(true);
    expect(r.pages).toEqual([page, page]);
  });

  it("passes the landscape width", async () => {
    const plugin = mobile(async () => ({ pages: [page] }));
    await rendre_pages_pdf_natif("JVBERi0=", 1400);
    expect(plugin.renderPdfPages).toHaveBeenCalledWith({ base64: "JVBERi0=", maxWidth: 1400 });
  });

  it.each([
    ["no list", { pages: "nope" }],
    ["an empty list", { pages: [] }],
    ["nothing at all", undefined],
    ["only non-image data URLs", { pages: [{ dataUrl: "data:text/html,<script>x</script>" }, { dataUrl: "javascript:x" }] }],
  ])("answers no page for %s", async (_nom, reponse) => {
    mobile(async () => reponse);
    const r = await rendre_pages_pdf_natif("JVBERi0=");
    expect(r.ok).toBe(false);
    expect(r.pages).toEqual([]);
  });

  it("keeps only the image pages", async () => {
    mobile(async () => ({ pages: [{ dataUrl: "data:text/html,x", widthPx: 1, heightPx: 1 }, page] }));
    expect((await rendre_pages_pdf_natif("JVBERi0=")).pages).toEqual([page]);
  });

  it("reports the renderer's failure", async () => {
    mobile(async () => {
      throw new Error("PDF illisible");
    });
    expect(await rendre_pages_pdf_natif("JVBERi0=")).toEqual({
      ok: false,
      pages: [],
      message: "Échec rendu PDF natif : PDF illisible",
    });
  });
});

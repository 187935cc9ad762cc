// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { lancer_impression } from "./impression";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.Capacitor;
  delete window.__MOLTRA__;
  document.body.innerHTML = "";
});

function mobile(printPdf: (a: unknown) => Promise<unknown>) {
  const espion = vi.fn(printPdf);
  window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: { printPdf: espion } } };
  return espion;
}

describe("printing inside the mobile wrapper", () => {
  it.each([
    ["portrait", "Service d'impression Android ouvert (Portrait)."],
    ["landscape", "Service d'impression Android ouvert (Paysage)."],
  ] as const)("sends the PDF to the print service in %s", async (orientation, message) => {
    const printPdf = mobile(async () => undefined);
    const r = await lancer_impression("JVBERi0=", "<p>x</p>", "Liste des enfants", orientation);
    expect(r).toEqual({ ok: true, message });
    const [args] = printPdf.mock.calls[0] as [Record<string, unknown>];
    expect(args).toMatchObject({ base64: "JVBERi0=", jobName: "Liste des enfants", orientation });
    expect(args.filename).toMatch(/^print-\d+\.pdf$/);
    expect(document.querySelector("iframe")).toBeNull();
  });

  it("defaults to portrait", async () => {
    const printPdf = mobile(async () => undefined);
    await lancer_impression("JVBERi0=", "", "Fiche");
    expect(printPdf.mock.calls[0][0]).toMatchObject({ orientation: "portrait" });
  });

  it("reports the print service's failure", async () => {
    mobile(async () => {
      throw new Error("Aucune imprimante");
    });
    expect(await lancer_impression("JVBERi0=", "", "Fiche")).toEqual({
      ok: false,
      message: "Impression Android impossible : Aucune imprimante",
    });
  });
});

describe("printing through a hidden frame (desktop and browser)", () => {
  it("writes the print page into a hidden frame, prints it after 180 ms and removes it 3 s later", async () => {
    window.__MOLTRA__ = { core: { invoke: vi.fn() } };
    const r = await lancer_impression("", "<html><body><h1>Liste</h1></body></html>", "Liste");
    expect(r).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
    const cadre = document.querySelector("iframe")!;
    expect(cadre.style.visibility).toBe("hidden");
    expect(cadre.style.width).toBe("0px");
    expect(cadre.contentDocument!.querySelector("h1")!.textContent).toBe("Liste");
    vi.spyOn(cadre.contentWindow!, "focus").mockImplementation(() => undefined);
    const imprimerCadre = vi.spyOn(cadre.contentWindow!, "print").mockImplementation(() => undefined);
    const imprimerPage = vi.spyOn(window, "print").mockImplementation(() => undefined);
    vi.advanceTimersByTime(179);
    expect(imprimerCadre).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(imprimerCadre).toHaveBeenCalledOnce();
    expect(imprimerPage).not.toHaveBeenCalled();
    vi.advanceTimersByTime(2999);
    expect(document.querySelector("iframe")).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.querySelector("iframe")).toBeNull();
    expect(window.__MOLTRA__!.core!.invoke).not.toHaveBeenCalled();
  });

  it("prints the page itself when the frame refuses to print", async () => {
    await lancer_impression("", "<p>x</p>", "Liste");
    const cadre = document.querySelector("iframe")!;
    vi.spyOn(cadre.contentWindow!, "focus").mockImplementation(() => undefined);
    vi.spyOn(cadre.contentWindow!, "print").mockImplementation(() => {
      throw new Error("bloqué");
    });
    const imprimerPage = vi.spyOn(window, "print").mockImplementation(() => undefined);
    vi.advanceTimersByTime(180);
    expect(imprimerPage).toHaveBeenCalledOnce();
  });

  it("prints the page when the frame has no document", async () => {
    const imprimerPage = vi.spyOn(window, "print").mockImplementation(() => undefined);
    vi.spyOn(HTMLIFrameElement.prototype, "contentDocument", "get").mockReturnValue(null);
    vi.spyOn(HTMLIFrameElement.prototype, "contentWindow", "get").mockReturnValue(null);
    expect(await lancer_impression("", "<p>x</p>", "Liste")).toEqual({ ok: true, message: "Fenêtre d'impression ouverte." });
    expect(imprimerPage).toHaveBeenCalledOnce();
    expect(document.querySelector("iframe")).toBeNull();
  });
});

import { beforeEach, describe, expect, test, vi } from "vitest";
import type { DocumentA4 } from "./document_a4";

const enregistrer = vi.fn();
const imprimer = vi.fn();
vi.mock("../shell/fichiers_appareil", () => ({ enregistrer_fichier_appareil: (...a: unknown[]) => enregistrer(...a) }));
vi.mock("../shell/impression", () => ({ lancer_impression: (...a: unknown[]) => imprimer(...a) }));

const { exporter_pdf_a4, imprimer_document_a4, nom_fichier_pdf } = await import("./services_document_a4");

const DOC: DocumentA4 = {
  titre: "Reçu <n°1>",
  dateDocument: "05/03/2026",
  structure: { nomOrganisme: "Crèche" },
  entetes: ["A"],
  lignes: [["1"]],
  signable: false,
};

beforeEach(() => {
  enregistrer.mockReset();
  imprimer.mockReset();
});

test.each([
  ["recu", "recu.pdf"],
  ["recu.pdf", "recu.pdf"],
  ["recu.PDF", "recu.PDF.pdf"],
  ["liste-landscape", "liste-landscape.pdf"],
])("file name %s is saved as %s", (nom, attendu) => {
  expect(nom_fichier_pdf(nom)).toBe(attendu);
});

describe("saving a PDF", () => {
  test("hands the real PDF to the device and returns its answer with the definition", async () => {
    enregistrer.mockResolvedValue({ ok: true, chemin: "/docs/recu.pdf", message: "Fichier enregistré dans : /docs/recu.pdf" });
    const r = await exporter_pdf_a4(DOC, "recu");
    const [nom, type, base64, ouvrir] = enregistrer.mock.calls[0];
    expect([nom, type, ouvrir]).toEqual(["recu.pdf", "application/pdf", true]);
    expect(Buffer.from(base64, "base64").subarray(0, 5).toString()).toBe("%PDF-");
    expect(r).toMatchObject({ ok: true, chemin: "/docs/recu.pdf", message: "Fichier enregistré dans : /docs/recu.pdf" });
    expect(r.definition.pageSize).toBe("A4");
  });

  test("a failed save comes back as not ok with its message", async () => {
    enregistrer.mockResolvedValue({ ok: false, chemin: "", message: "Échec d'enregistrement Windows : disque plein" });
    const r = await exporter_pdf_a4(DOC, "recu", false);
    expect(enregistrer.mock.calls[0][3]).toBe(false);
    expect(r).toMatchObject({ ok: false, message: "Échec d'enregistrement Windows : disque plein" });
  });
});

describe("printing", () => {
  test("sends the PDF and the escaped print page in portrait by default", async () => {
    imprimer.mockResolvedValue({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
    const r = await imprimer_document_a4(DOC);
    const [base64, html, titre, orientation] = imprimer.mock.calls[0];
    expect(base64.startsWith("JVBER")).toBe(true);
    expect(html).toContain("<title>Reçu &lt;n°1&gt;</title>");
    expect(html).toContain("size: A4 portrait");
    expect([titre, orientation]).toEqual(["Reçu <n°1>", "portrait"]);
    expect(r).toMatchObject({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
  });

  test("a print that could not start is reported as a failure", async () => {
    imprimer.mockResolvedValue({ ok: false, message: "Impression Android impossible : pas d'imprimante" });
    const r = await imprimer_document_a4({ ...DOC, orientation: "landscape" });
    expect(imprimer.mock.calls[0][3]).toBe("landscape");
    expect(r).toMatchObject({ ok: false, message: "Impression Android impossible : pas d'imprimante" });
  });
});

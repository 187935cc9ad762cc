// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { ProprietesVisionneuse } from "./visionneuse_document_a4";
import { VisionneuseDocumentA4 } from "./visionneuse_document_a4";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let conteneur: HTMLDivElement;
let racine: Root;

beforeEach(() => {
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});
afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
  delete window.Capacitor;
});

function proprietes(autres: Partial<ProprietesVisionneuse> = {}): ProprietesVisionneuse {
  return {
    titre: "Présences",
    dateDocument: "05/03/2026",
    structure: { nomOrganisme: "Crèche" },
    typeDocument: "liste",
    entetes: ["N°", "Enfant"],
    lignes: Array.from({ length: 30 }, (_, i) => [String(i + 1), `Enfant ${i + 1}`]),
    onChangerOrientation: () => undefined,
    onImprimer: async () => undefined,
    onTelechargerPdf: async () => undefined,
    onFermer: () => undefined,
    ...autres,
  };
}

async function afficher(p: ProprietesVisionneuse) {
  await act(async () => racine.render(<VisionneuseDocumentA4 {...p} />));
}

const texte = (selecteur: string) => conteneur.querySelector(selecteur)?.textContent ?? null;
const bouton = (libelle: string) =>
  [...conteneur.querySelectorAll("button")].find((b) => b.textContent?.trim() === libelle || b.getAttribute("aria-label") === libelle)!;

describe("viewer paging", () => {
  test("a document with field pairs holds every row on one page", async () => {
    await afficher(proprietes({ pairesFiche: [{ libelle: "Famille", valeur: "A" }] }));
    expect(texte(".moltra-doc-v-page span")).toBe("Page 1 sur 1");
    expect(conteneur.querySelectorAll("tbody tr[data-ligne]")).toHaveLength(30);
  });

  test("the official mode is one page with the maker's signature block", async () => {
    await afficher(
      proprietes({
        modeOfficielMoltra: { apprenant: "Awa Ngoma", corpsTexte: "MOLTRA certifie que Awa Ngoma a réussi.", dateReussite: "01/03/2026" },
        typeDocument: "fiche",
        entetes: [],
        lignes: [],
      }),
    );
    expect(texte(".moltra-doc-v-page span")).toBe("Page 1 sur 1");
    expect(conteneur.textContent).toContain("Décerné à");
    expect(conteneur.textContent).toContain("Réussite : 01/03/2026");
    expect(texte(".moltra-doc-a4-sign-single")).toContain("POUR MOLTRA");
    expect(texte(".moltra-doc-a4-ftr")).toBe("MOLTRA — Les applications qui font avancer les entrepreneurs.A4 Portrait · Page 1 sur 1");
  });

  test.each([
    [{ signataireTitre: "Dr", signataireNom: "Mavoungou" }, "Dr Mavoungou"],
    [{ signataireTitre: "Dr", signataireNom: "" }, null],
  ])("the name line of the signature needs a name (%j)", async (signataire, attendu) => {
    await afficher(proprietes({ lignes: [["1", "A"]], structure: { nomOrganisme: "Crèche", ...signataire } }));
    const bloc = conteneur.querySelector(".moltra-doc-a4-sign-single");
    expect(bloc?.textContent).toContain("Signature et cachet");
    const lignes = [...(bloc?.children ?? [])].map((e) => e.textContent);
    expect(lignes.includes("Dr Mavoungou")).toBe(attendu !== null);
    expect(lignes).not.toContain("Dr");
  });

  test.each([
    [{ apposerSignature: true, signatureDataUrl: "data:image/png;base64,iVBORw0KGgo=" }, 1, "Signature importée"],
    [{ apposerSignature: true, signatureDataUrl: "https://pisteur.exemple/sig.png" }, 0, "Signature et cachet"],
    [{ apposerCachet: true, cachetDataUrl: "javascript:alert(1)" }, 0, "Signature et cachet"],
  ])("signature images %j on the sheet: %i image(s) and %s", async (signature, images, attendu) => {
    await afficher(proprietes({ lignes: [["1", "A"]], structure: { nomOrganisme: "Crèche", ...signature } }));
    const bloc = conteneur.querySelector(".moltra-doc-a4-sign-single");
    expect(bloc?.querySelectorAll("img")).toHaveLength(images);
    expect(bloc?.textContent).toContain(attendu);
  });

  test("the colour stripe is 5 px high, as on the print page", async () => {
    await afficher(proprietes());
    expect(conteneur.querySelector<HTMLElement>(".moltra-doc-a4-stripe")?.style.height).toBe("5px");
  });

  test("an image address that is not an inline image is not shown", async () => {
    await afficher(
      proprietes({
        lignes: [["1", "A"]],
        structure: { afficherLogo: true, logoDataUrl: "https://pisteur.exemple/l.png", apposerCachet: true, cachetDataUrl: "data:image/png;base64,iVBORw0KGgo=" },
      }),
    );
    expect(conteneur.querySelector('img[alt="Logo entreprise"]')).toBeNull();
    expect(conteneur.querySelector('img[alt="Cachet"]')?.getAttribute("src")).toBe("data:image/png;base64,iVBORw0KGgo=");
  });
});

describe("viewer sharing", () => {
  test("without the caller's sharing and without a PDF, the PDF is saved instead", async () => {
    const telecharger = vi.fn(async () => undefined);
    await afficher(proprietes({ genererPdfBase64: async () => ({ ok: false }), onTelechargerPdf: telecharger }));
    await act(async () => bouton("Partager").click());
    expect(telecharger).toHaveBeenCalledTimes(1);
    expect(conteneur.querySelector(".moltra-doc-v-status")).toBeNull();
  });

  test("a failure while sharing says so", async () => {
    await afficher(proprietes({ genererPdfBase64: async () => Promise.reject(new Error("panne")) }));
    await act(async () => bouton("Partager").click());
    expect(texte(".moltra-doc-v-status")).toBe("Partage PDF impossible.");
  });

  test("the caller's own sharing is used when given", async () => {
    const partager = vi.fn();
    const generer = vi.fn(async () => ({ ok: true, base64: "JVBER" }));
    await afficher(proprietes({ onPartager: partager, genererPdfBase64: generer }));
    await act(async () => bouton("Partager").click());
    expect(partager).toHaveBeenCalledTimes(1);
    expect(generer).not.toHaveBeenCalled();
  });
});

test("inside the mobile wrapper the real PDF's page images replace the sheet", async () => {
  const renderPdfPages = vi.fn(async () => ({
    pages: [
      { dataUrl: "data:image/png;base64,AAAA", widthPx: 1200, heightPx: 1697 },
      { dataUrl: "data:image/png;base64,BBBB", widthPx: 1200, heightPx: 1697 },
      { dataUrl: "data:image/png;base64,CCCC", widthPx: 1200, heightPx: 1697 },
    ],
  }));
  window.Capacitor = { isNativePlatform: () => true, Plugins: { MoltraNative: { renderPdfPages } } };
  await afficher(proprietes({ genererPdfBase64: async () => ({ ok: true, base64: "JVBERi0=" }) }));
  await act(async () => undefined);
  expect(renderPdfPages).toHaveBeenCalledWith({ base64: "JVBERi0=", maxWidth: 1200 });
  expect(conteneur.querySelector("[data-pdf-source]")?.getAttribute("data-pdf-source")).toBe("native-pdfrenderer");
  expect(texte(".moltra-doc-v-page span")).toBe("Page 1 sur 3");
  expect(conteneur.querySelector(".moltra-doc-a4-sheet")?.classList.contains("is-pdf-natif")).toBe(true);
});

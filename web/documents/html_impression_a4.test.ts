// @vitest-environment jsdom
import { describe, expect, test } from "vitest";
import type { DocumentA4 } from "./document_a4";
import { echapper_html, url_image_pdf, url_image_sure } from "./echapper_html";
import { html_impression_a4 } from "./html_impression_a4";

describe("escaping text for HTML", () => {
  test.each([
    [undefined, ""],
    [null, ""],
    ["", ""],
    ["Crèche « Les Petits » d'Ouenzé", "Crèche « Les Petits » d'Ouenzé"],
    ["<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"],
    ['" onmouseover="alert(1)', "&quot; onmouseover=&quot;alert(1)"],
    ["<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"],
    ["Tom & Jerry &amp;", "Tom &amp; Jerry &amp;amp;"],
    ["</title><body onload=x>", "&lt;/title&gt;&lt;body onload=x&gt;"],
    ["]]><!--", "]]&gt;&lt;!--"],
    [12500, "12500"],
  ])("%j becomes %j", (entree, attendu) => {
    expect(echapper_html(entree)).toBe(attendu);
  });
});

describe("image addresses accepted in documents", () => {
  test.each([
    ["data:image/png;base64,iVBORw0KGgo=", true, true],
    ["data:image/jpeg;base64,/9j/4AAQ", true, true],
    ["data:image/svg+xml;base64,PHN2Zz4=", true, false],
    ["https://exemple.org/logo.png", false, false],
    ["javascript:alert(1)", false, false],
    ['data:image/png;base64,AAA" onerror="alert(1)', false, false],
    ["data:text/html;base64,PHNjcmlwdD4=", false, false],
    [undefined, false, false],
  ])("%s: page %s, PDF %s", (url, page, pdf) => {
    expect(url_image_sure(url) !== null).toBe(page);
    expect(url_image_pdf(url) !== null).toBe(pdf);
  });
});

const HOSTILE = '<img src=x onerror="alert(1)">';

function document_hostile(): DocumentA4 {
  return {
    titre: `Liste ${HOSTILE}`,
    sousTitre: HOSTILE,
    reference: HOSTILE,
    dateDocument: HOSTILE,
    structure: {
      nomOrganisme: `<b>Crèche</b> ${HOSTILE}`,
      mentionsDroite: `République du Congo\n${HOSTILE}`,
      afficherLogo: true,
      logoDataUrl: 'javascript:alert(1)" onload="alert(2)',
      apposerSignature: true,
      signatureDataUrl: "https://pisteur.exemple/sig.png",
      villeSignature: HOSTILE,
      signataireFonction: HOSTILE,
      signataireTitre: HOSTILE,
      signataireNom: HOSTILE,
    },
    orientation: "landscape",
    pairesFiche: [{ libelle: HOSTILE, valeur: HOSTILE, estMontant: true }],
    mentionSommeEnLettres: HOSTILE,
    entetes: [HOSTILE, "B"],
    lignes: [[HOSTILE, "</td></tr></table><script>alert(3)</script>"]],
    ligneTotaux: [HOSTILE, "x"],
    alignements: ['left;background:url(javascript:alert(1))' as "left", "right"],
    alignementsCellules: [[{ h: "center", v: "bottom", pad: "compact" }, { h: '"><script>' as "left" }]],
    sections: [{ titre: HOSTILE, encadre: "juridique", paragraphes: [HOSTILE], points: [HOSTILE] }],
    signable: true,
  };
}

describe("print page", () => {
  test("record text from outside never becomes markup, image addresses included", () => {
    const html = html_impression_a4(document_hostile());
    const page = new DOMParser().parseFromString(html, "text/html");
    expect(page.querySelectorAll("script")).toHaveLength(0);
    expect(page.querySelectorAll("img")).toHaveLength(0);
    expect(page.querySelectorAll("b")).toHaveLength(0);
    expect(page.querySelectorAll("[onerror],[onload],[onmouseover]")).toHaveLength(0);
    expect(page.querySelectorAll("table")).toHaveLength(1);
    expect(page.title).toBe(`Liste ${HOSTILE}`);
    expect(page.querySelector("td")?.textContent).toBe(HOSTILE);
    expect(page.querySelector("td")?.getAttribute("style")).toBe("text-align:center;vertical-align:bottom;padding:6px 9px");
    // An alignment word that is not one of the three falls back to the column's, then left.
    expect(page.querySelectorAll("td")[1].getAttribute("style")).toContain("text-align:right;");
    expect(page.querySelector("tr.tot td")?.getAttribute("style")).toContain("text-align:left;");
  });

  test.each([
    [{ apposerSignature: true, signatureDataUrl: "data:image/png;base64,iVBORw0KGgo=" }, 1, "Signature importée"],
    [{ apposerCachet: true, cachetDataUrl: "data:image/svg+xml;base64,PHN2Zz4=" }, 1, "Signature importée"],
    [{ apposerSignature: true, signatureDataUrl: "https://pisteur.exemple/sig.png" }, 0, "Signature et cachet"],
    [{ apposerCachet: true, cachetDataUrl: "javascript:alert(1)" }, 0, "Signature et cachet"],
  ])("signature images %j: %i image(s) and %s", (structure, images, attendu) => {
    const doc: DocumentA4 = { titre: "T", dateDocument: "05/03/2026", structure, entetes: [], lignes: [], signable: true };
    const page = new DOMParser().parseFromString(html_impression_a4(doc), "text/html");
    expect(page.querySelectorAll(".sign img")).toHaveLength(images);
    expect(page.querySelector(".sign")?.textContent).toContain(attendu);
  });

  test("a plain document: header, table, totals, amount, signature and footer", () => {
    const doc: DocumentA4 = {
      titre: "Cotisations du mois",
      dateDocument: "05/03/2026",
      structure: {
        nomOrganisme: "Crèche Les Colombes",
        niveaux: ["Ligne non imprimée"],
        mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
        afficherLogo: true,
        logoDataUrl: "data:image/png;base64,iVBORw0KGgo=",
        villeSignature: "",
        signataireTitre: "Mme",
        signataireNom: "",
      },
      entetes: ["Famille", "Montant"],
      lignes: [["A", "1 000 FCFA"]],
      ligneTotaux: ["Total", "1 000 FCFA"],
      alignements: ["left", "right"],
      mentionSommeEnLettres: "Mille francs CFA",
      signable: true,
    };
    const page = new DOMParser().parseFromString(html_impression_a4(doc), "text/html");
    expect(page.documentElement.lang).toBe("fr");
    expect(page.querySelector("style")?.textContent).toContain("size: A4 portrait; margin: 12mm;");
    expect(page.querySelector(".right")?.textContent).toBe("République du Congo\nDevise : FCFA (XAF)\nDate : 05/03/2026");
    expect(page.body.textContent).not.toContain("Réf. :");
    expect(page.body.textContent).not.toContain("Ligne non imprimée");
    expect(page.querySelector("img.logo")?.getAttribute("alt")).toBe("Logo");
    expect(page.querySelectorAll("thead th")).toHaveLength(2);
    expect(page.querySelector("tr.tot strong")?.textContent).toBe("Total");
    expect(page.querySelector(".amount")?.textContent).toBe(
      "Arrêté le présent document à la somme de : Mille francs CFA.",
    );
    expect(page.querySelector(".sign")?.textContent).toBe(
      "Fait à ________, le 05/03/2026Le ResponsableSignature et cachetMme",
    );
    expect(page.querySelector(".ftr")?.textContent).toBe("A4 Portrait · Page 1 sur 1");
  });
});

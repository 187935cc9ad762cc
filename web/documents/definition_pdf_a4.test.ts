// Real PDFs made with the PDF library, checked with poppler's command-line tools.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Content, ContentCanvas, ContentColumns, ContentTable } from "pdfmake/interfaces";
import { afterAll, describe, expect, test } from "vitest";
import { montant_en_lettres } from "../data/montant_en_lettres";
import { definition_pdf_a4, grille_paires_pdf, marge_cellule_pdf } from "./definition_pdf_a4";
import type { DocumentA4, StructureDocument } from "./document_a4";
import { construire_fiche_vierge } from "./fiche_vierge";
import { pdf_en_base64 } from "./moteur_pdf";
import type { OrientationA4 } from "./orientation_document";
import { generer_pdf_base64 } from "./services_document_a4";

const dossier = mkdtempSync(path.join(tmpdir(), "moltra-pdf-"));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

const STRUCTURE: StructureDocument = {
  nomOrganisme: "Crèche Solidaire Les Colombes",
  niveaux: ["Marché Total, Bacongo"],
  mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
  villeSignature: "Brazzaville",
  signataireFonction: "La Directrice",
  signataireTitre: "Mme",
  signataireNom: "Mavoungou",
};

let numero = 0;
async function fichier_pdf(doc: DocumentA4): Promise<string> {
  const { base64 } = await generer_pdf_base64(doc);
  const chemin = path.join(dossier, `doc-${++numero}.pdf`);
  writeFileSync(chemin, Buffer.from(base64, "base64"));
  return chemin;
}

const outil = (nom: string, ...args: string[]) => execFileSync(nom, args, { encoding: "utf8" });
const texte_page = (chemin: string, page: number) =>
  outil("pdftotext", "-layout", "-f", String(page), "-l", String(page), chemin, "-");
const nombre_pages = (chemin: string) => Number(/Pages:\s+(\d+)/.exec(outil("pdfinfo", chemin))?.[1]);

function liste(orientation: OrientationA4, lignes: number): DocumentA4 {
  return {
    titre: "Cotisations des familles",
    sousTitre: "Mois de novembre",
    reference: "COT-QZT-2026-11",
    dateDocument: "30/11/2026",
    structure: STRUCTURE,
    orientation,
    entetes: ["N° reçu", "Famille", "Formule", "Montant versé"],
    lignes: Array.from({ length: lignes }, (_, i) => [
      `COT-${String(i + 1).padStart(3, "0")}`,
      `Famille ${i + 1}`,
      "Carnet 6 jours",
      "6 000 FCFA",
    ]),
    ligneTotaux: ["Total", "", "", `${lignes * 6} 000 FCFA`],
    alignements: ["center", "left", "left", "right"],
    signable: true,
  };
}

const FORMATS: [OrientationA4, string][] = [
  ["portrait", "595.28 x 841.89 pts (A4)"],
  ["landscape", "841.89 x 595.28 pts (A4)"],
];

describe.each(FORMATS)("list document in %s", (orientation, taille) => {
  test("spans pages with the header row repeated, totals at the end and numbered footers", async () => {
    const chemin = await fichier_pdf(liste(orientation, 70));
    expect(outil("pdfinfo", chemin)).toContain(`Page size:       ${taille}`);
    const pages = nombre_pages(chemin);
    expect(pages).toBeGreaterThanOrEqual(2);

    const premiere = texte_page(chemin, 1);
    expect(premiere).toContain("COTISATIONS DES FAMILLES");
    expect(premiere).not.toContain("Cotisations des familles");
    expect(premiere).toContain("Réf. : COT-QZT-2026-11");
    expect(premiere).toContain("Date : 30/11/2026");
    expect(premiere).toContain("Crèche Solidaire Les Colombes");
    expect(premiere).toContain("Marché Total, Bacongo");
    const format = orientation === "landscape" ? "A4 Paysage" : "A4 Portrait";
    expect(premiere).toContain(`${format} · Page 1 sur ${pages}`);

    const deuxieme = texte_page(chemin, 2);
    expect(deuxieme).toMatch(/N° reçu\s+Famille\s+Formule\s+Montant versé/);
    expect(deuxieme).toContain(`${format} · Page 2 sur ${pages}`);
    expect(deuxieme).not.toContain("COTISATIONS DES FAMILLES");

    const derniere = texte_page(chemin, pages);
    expect(derniere).toMatch(/Total\s+420 000 FCFA/);
    expect(derniere).toContain("Fait à Brazzaville, le 30/11/2026");
    expect(derniere).toContain("Mme Mavoungou");
    expect(outil("pdftotext", "-layout", chemin, "-").match(/Total\s+420 000 FCFA/g)).toHaveLength(1);

    const polices = outil("pdffonts", chemin);
    expect(polices).toMatch(/Roboto-Regular\s+(CID )?TrueType.*\byes\b/);
    expect(polices).toMatch(/Roboto-Medium\s+(CID )?TrueType.*\byes\b/);
  });
});

describe.each(FORMATS)("record sheet in %s", (orientation, taille) => {
  test("one page with the pairs, the amount in words and the signature", async () => {
    const chemin = await fichier_pdf({
      titre: "Reçu de cotisation",
      reference: "COT-QZT-401",
      dateDocument: "29/11/2026",
      structure: { ...STRUCTURE, signataireNom: "" },
      orientation,
      pairesFiche: [
        { libelle: "N° reçu", valeur: "COT-QZT-401" },
        { libelle: "Date", valeur: "29/11/2026" },
        { libelle: "Montant versé", valeur: "6 000 FCFA", estMontant: true },
        { libelle: "Observations", valeur: "Semaine complète réglée", pleineLargeur: true },
      ],
      mentionSommeEnLettres: montant_en_lettres(6000, "FCFA"),
      entetes: [],
      lignes: [],
      sections: [{ titre: "Conditions", encadre: "juridique", paragraphes: ["Reçu valable pour la semaine."], points: ["Bouillies incluses"] }],
      signable: true,
    });
    expect(outil("pdfinfo", chemin)).toContain(`Page size:       ${taille}`);
    expect(nombre_pages(chemin)).toBe(1);
    const t = outil("pdftotext", chemin, "-");
    expect(t).toContain("REÇU DE COTISATION");
    expect(t).toContain("Réf. : COT-QZT-401");
    expect(t).toContain("MONTANT VERSÉ");
    expect(t).toContain("6 000 FCFA");
    expect(t).toContain("Semaine complète réglée");
    expect(t.replace(/\s+/g, " ")).toContain("Arrêté le présent document à la somme de : Six mille francs CFA.");
    expect(t).toContain("Bouillies incluses");
    expect(t).toContain("Signature et cachet");
    expect(t).toContain("La Directrice");
    // A title alone is still printed in the PDF name line.
    expect(t).toContain("Mme");
    expect(t).toContain(`${orientation === "landscape" ? "A4 Paysage" : "A4 Portrait"} · Page 1 sur 1`);
  });
});

describe.each(FORMATS)("blank form in %s", (orientation, taille) => {
  test("numbered rows and the module's first fields", async () => {
    const module = {
      nom: "Cotisations",
      champs: [
        { cle: "num_recu", libelle: "N° reçu", type: "texte" as const },
        { cle: "date", libelle: "Date", type: "date" as const },
        { cle: "famille", libelle: "Famille", type: "texte" as const },
        { cle: "reste", libelle: "Reste", type: "calcule" as const },
        { cle: "formule", libelle: "Formule", type: "select" as const },
        { cle: "mode", libelle: "Mode", type: "select" as const },
        { cle: "attendu", libelle: "Attendu", type: "montant" as const },
        { cle: "verse", libelle: "Versé", type: "montant" as const },
        { cle: "statut", libelle: "Statut", type: "statut" as const },
        { cle: "obs", libelle: "Observations", type: "textarea" as const },
      ],
    };
    const doc = construire_fiche_vierge(module, STRUCTURE, orientation);
    const chemin = await fichier_pdf(doc);
    expect(outil("pdfinfo", chemin)).toContain(`Page size:       ${taille}`);
    const t = outil("pdftotext", "-layout", chemin, "-");
    expect(t).toContain("FICHE DE SAISIE VIERGE — COTISATIONS");
    expect(t).toContain("Registre papier de terrain à reporter sans doublon dans l'application");
    expect(t).not.toContain("Reste");
    expect(t).toMatch(/Repère\s+N° reçu\s+Date\s+Famille\s+Formule/);
    expect(t).not.toContain("Fait à");
    const derniere = orientation === "landscape" ? "10" : "12";
    // pdftotext drops the space inside "[ ]".
    expect(t).toMatch(new RegExp(`\\n\\s*${derniere}\\s+\\[ ?\\]`));
    expect(t).not.toMatch(new RegExp(`\\n\\s*${Number(derniere) + 1}\\s+\\[`));
  });
});

describe("blank form contents", () => {
  const champs = Array.from({ length: 10 }, (_, i) => ({ cle: `c${i}`, libelle: `Champ ${i}`, type: "texte" as const }));
  test.each([
    ["portrait", 5, 12],
    ["landscape", 8, 10],
  ] as const)("in %s: %i field columns and %i rows", (orientation, nbChamps, nbLignes) => {
    const doc = construire_fiche_vierge({ nom: "M", champs }, {}, orientation);
    expect(doc.entetes).toEqual(["Repère", ...champs.slice(0, nbChamps).map((c) => c.libelle), "Reporté", "Réf. app"]);
    expect(doc.lignes).toHaveLength(nbLignes);
    expect(doc.lignes[nbLignes - 1]).toEqual([String(nbLignes), ...Array(nbChamps).fill(""), "[ ]", ""]);
    expect(doc.signable).toBe(false);
    expect(doc.alignements).toBeUndefined();
  });
});

describe("PDF definition details", () => {
  const tableau = (doc: DocumentA4) =>
    definition_pdf_a4(doc).content instanceof Array
      ? ((definition_pdf_a4(doc).content as unknown[]).find((c) => (c as ContentTable).table?.headerRows === 1) as ContentTable)
      : undefined;
  const base = (n: number, orientation: OrientationA4): DocumentA4 => ({
    titre: "T",
    dateDocument: "01/01/2026",
    structure: {},
    orientation,
    entetes: Array.from({ length: n }, (_, i) => `C${i}`),
    lignes: [Array.from({ length: n }, () => "x")],
    signable: false,
  });

  test.each([
    ["portrait", 6, 8.2],
    ["portrait", 5, 9],
    ["landscape", 8, 8],
    ["landscape", 7, 8.5],
  ] as const)("table font in %s with %i headers is %f", (orientation, n, taille) => {
    expect(tableau(base(n, orientation))?.fontSize).toBe(taille);
  });

  test("stripe widths follow the usable width", () => {
    const bande = (o: OrientationA4) => (definition_pdf_a4(base(1, o)).content as ContentCanvas[])[0].canvas;
    expect(bande("portrait").map((r) => ("w" in r ? r.w : 0))).toEqual([399, 140]);
    expect(bande("landscape").map((r) => ("w" in r ? r.w : 0))).toEqual([582, 204]);
  });

  test("no logo leaves the header centre empty; an external logo address is refused", () => {
    const centre = (s: StructureDocument) =>
      JSON.stringify(((definition_pdf_a4({ ...base(1, "portrait"), structure: s }).content as ContentColumns[])[1]).columns[1]);
    expect(centre({ afficherLogo: true })).not.toContain("image");
    expect(centre({ afficherLogo: true, logoDataUrl: "https://exemple.org/l.png" })).not.toContain("image");
    expect(centre({ afficherLogo: false, logoDataUrl: "data:image/png;base64,AA" })).not.toContain("image");
    expect(centre({ afficherLogo: true, logoDataUrl: "data:image/png;base64,AA" })).toContain('"fit":[96,54]');
  });

  test.each([
    [{ v: "top" }, [0, 0, 0, 5]],
    [{ v: "bottom", pad: "confort" }, [0, 8, 0, 0]],
    [{ v: "top", pad: "compact" }, [0, 0, 0, 3]],
    [{ pad: "confort" }, [0, 4, 0, 4]],
    [{ v: "middle", pad: "compact" }, undefined],
    [{}, undefined],
  ] as const)("cell margin for %j", (alignement, attendu) => {
    expect(marge_cellule_pdf(alignement)).toEqual(attendu);
  });

  test("pairs fill rows of 2 in portrait, a full-width pair closes the open row", () => {
    const p = (libelle: string, pleineLargeur = false) => ({ libelle, valeur: "v", pleineLargeur });
    const grille = grille_paires_pdf([p("a"), p("b"), p("c"), p("d", true), p("e")], "portrait");
    const forme = (g: unknown) => (g as Partial<ContentColumns>).columns?.length ?? "pleine";
    expect(grille.map(forme)).toEqual([2, 2, "pleine", 2]);
    expect(grille_paires_pdf([p("a"), p("b")], "landscape").map(forme)).toEqual([3]);
  });

  test.each([
    ["a PNG signature", { apposerSignature: true, signatureDataUrl: "data:image/png;base64,iVBORw0KGgo=" }, "Signature importée"],
    ["a JPEG stamp", { apposerCachet: true, cachetDataUrl: "data:image/jpeg;base64,/9j/4AAQ" }, "Signature importée"],
    ["an SVG signature the PDF cannot hold", { apposerSignature: true, signatureDataUrl: "data:image/svg+xml;base64,PHN2Zz4=" }, "Signature et cachet"],
    ["an external stamp address", { apposerCachet: true, cachetDataUrl: "https://exemple.org/c.png" }, "Signature et cachet"],
    ["a signature not asked for", { apposerSignature: false, signatureDataUrl: "data:image/png;base64,iVBORw0KGgo=" }, "Signature et cachet"],
  ] as const)("signature block with %s (%j) reads %s", (_cas, structure, attendu) => {
    const definition = definition_pdf_a4({ ...base(1, "portrait"), structure, signable: true });
    const bloc = JSON.stringify((definition.content as Content[]).at(-1));
    expect(bloc).toContain(attendu);
    expect(bloc).not.toContain(attendu === "Signature importée" ? "Signature et cachet" : "Signature importée");
  });

  test("a broken image rejects instead of hanging", async () => {
    const doc = { ...base(1, "portrait"), structure: { afficherLogo: true, logoDataUrl: "data:image/png;base64,AAAA" } };
    await expect(pdf_en_base64(definition_pdf_a4(doc))).rejects.toBeInstanceOf(Error);
  });
});

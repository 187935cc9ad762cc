// Layout of an A4 document for the PDF library: stripe, organisation header,
// title, field pairs, table, sections, amount in words, signature and footer.
import type { Column, Content, ContentTable, CustomTableLayout, TDocumentDefinitions } from "pdfmake/interfaces";
import type { DocumentA4, PaireFiche, SectionDocument, StructureDocument } from "./document_a4";
import { images_signature, libelle_format_a4, texte } from "./document_a4";
import { url_image_pdf } from "./echapper_html";
import { gabarit_page_a4 } from "./gabarit_page_a4";
import { police_pdf } from "./moteur_pdf";
import type { OrientationA4 } from "./orientation_document";
import type { AlignementCellule, AlignementH } from "./preferences_tableau";
import { marges_densite_pdf } from "./preferences_tableau";

const BLEU = "#1D3F91";
const OR = "#E8A808";
const ENCRE = "#111318";

const ALIGNEMENTS_H: readonly string[] = ["left", "center", "right"];

function alignement_h(...candidats: unknown[]): AlignementH {
  for (const c of candidats) if (typeof c === "string" && ALIGNEMENTS_H.includes(c)) return c as AlignementH;
  return "left";
}

/** One-cell box with coloured lines, fill and padding. */
function boite(
  contenu: Content,
  options: { trait: number; couleurTrait: string; fond: string; padH: number; padV: number; marge?: [number, number, number, number] },
): ContentTable {
  const disposition: CustomTableLayout = {
    hLineWidth: () => options.trait,
    vLineWidth: () => options.trait,
    hLineColor: () => options.couleurTrait,
    vLineColor: () => options.couleurTrait,
    paddingLeft: () => options.padH,
    paddingRight: () => options.padH,
    paddingTop: () => options.padV,
    paddingBottom: () => options.padV,
  };
  return {
    table: { widths: ["*"], body: [[{ stack: [contenu], fillColor: options.fond }]] },
    layout: disposition,
    ...(options.marge ? { margin: options.marge } : {}),
  };
}

/** The margin that stands for a cell's vertical alignment or comfortable padding. */
export function marge_cellule_pdf(
  alignement: Partial<AlignementCellule> | undefined,
): [number, number, number, number] | undefined {
  if (!alignement) return undefined;
  const l = alignement.pad === "confort" ? 4 : alignement.pad === "compact" ? 1.5 : 2.5;
  if (alignement.v === "top") return [0, 0, 0, l * 2];
  if (alignement.v === "bottom") return [0, l * 2, 0, 0];
  if (alignement.pad === "confort") return [0, l, 0, l];
  return undefined;
}

function contenu_paire(paire: PaireFiche, tailleValeur: number, gras: boolean, couleur: string, alignement: AlignementH): Content {
  return {
    stack: [
      { text: texte(paire.libelle).toUpperCase(), fontSize: 7.5, bold: true, color: "#475569", margin: [0, 0, 0, 2] },
      { text: texte(paire.valeur), fontSize: tailleValeur, bold: gras, color: couleur, alignment: alignement },
    ],
  };
}

export function grille_paires_pdf(paires: readonly PaireFiche[], orientation: OrientationA4): Content[] {
  const parLigne = orientation === "landscape" ? 3 : 2;
  const sortie: Content[] = [];
  let ligne: Content[] = [];
  const emettre = () => {
    if (ligne.length === 0) return;
    const colonnes = [...ligne];
    while (colonnes.length < parLigne) colonnes.push({ text: "" });
    sortie.push({ columns: colonnes.map((c) => ({ width: "*", stack: [c] })), columnGap: 8, margin: [0, 0, 0, 6] });
    ligne = [];
  };
  for (const paire of paires) {
    if (paire.pleineLargeur) {
      emettre();
      sortie.push(
        boite(contenu_paire(paire, 9.2, false, ENCRE, "left"), {
          trait: 0.65, couleurTrait: "#CBD5E1", fond: "#F8FAFC", padH: 7, padV: 5, marge: [0, 0, 0, 6],
        }),
      );
      continue;
    }
    const argent = !!paire.estMontant;
    ligne.push(
      boite(contenu_paire(paire, 9.5, argent, argent ? BLEU : ENCRE, argent ? "right" : "left"), {
        trait: 0.65, couleurTrait: "#CBD5E1", fond: argent ? "#EEF2FF" : "#F8FAFC", padH: 6, padV: 5,
      }),
    );
    if (ligne.length === parLigne) emettre();
  }
  emettre();
  return sortie;
}

function taille_police_tableau(orientation: OrientationA4, colonnes: number): number {
  if (orientation === "landscape") return colonnes >= 8 ? 8 : 8.5;
  return colonnes >= 6 ? 8.2 : 9;
}

function tableau_pdf(doc: DocumentA4, orientation: OrientationA4): ContentTable {
  const n = doc.entetes.length;
  const marges = marges_densite_pdf(doc.densiteTableau);
  const padH = orientation === "landscape" ? marges.h : Math.max(3.5, marges.h - 0.5);
  const cellule = (valeur: unknown, alignement: Partial<AlignementCellule> | undefined, col: number) => {
    const marge = marge_cellule_pdf(alignement);
    return {
      text: texte(valeur),
      alignment: alignement_h(alignement?.h, doc.alignements?.[col]),
      ...(marge ? { margin: marge } : {}),
    };
  };
  const entete = doc.entetes.map((t, col) => ({
    ...cellule(t, doc.alignementsEntetes?.[col], col),
    bold: true,
    color: "#FFFFFF",
    fillColor: BLEU,
  }));
  const corps = doc.lignes.map((ligne, indice) =>
    Array.from({ length: n }, (_, col) => ({
      ...cellule(ligne[col], doc.alignementsCellules?.[indice]?.[col], col),
      ...(indice % 2 === 1 ? { fillColor: "#F8FAFC" } : {}),
    })),
  );
  const lignes = [entete, ...corps];
  if (doc.ligneTotaux && doc.ligneTotaux.length > 0) {
    const totaux = doc.ligneTotaux;
    lignes.push(
      Array.from({ length: n }, (_, col) => ({
        text: texte(totaux[col]),
        bold: true,
        fillColor: "#E4E7EC",
        alignment: alignement_h(doc.alignements?.[col]),
      })),
    );
  }
  const disposition: CustomTableLayout = {
    hLineWidth: (i, noeud) => (i === 0 || i === 1 || i === noeud.table.body.length ? 0.9 : 0.65),
    hLineColor: (i, noeud) => (i === 0 || i === noeud.table.body.length ? "#64748B" : "#94A3B8"),
    vLineWidth: (i, noeud) => (i === 0 || i === (noeud.table.widths?.length ?? n) ? 0.9 : 0.65),
    vLineColor: (i, noeud) => (i === 0 || i === (noeud.table.widths?.length ?? n) ? "#64748B" : "#94A3B8"),
    paddingLeft: () => padH,
    paddingRight: () => padH,
    paddingTop: () => marges.v,
    paddingBottom: () => marges.v,
  };
  return {
    table: { headerRows: 1, dontBreakRows: true, widths: Array.from({ length: n }, () => "*"), body: lignes },
    layout: disposition,
    fontSize: taille_police_tableau(orientation, n),
    margin: [0, 0, 0, 8],
  };
}

function section_pdf(section: SectionDocument): Content {
  const pile: Content[] = [
    { text: texte(section.titre), bold: true, fontSize: 10.5, color: BLEU, margin: [0, 0, 0, 4] },
    ...(section.paragraphes ?? []).map(
      (p): Content => ({ text: texte(p), fontSize: 9, lineHeight: 1.35, margin: [0, 0, 0, 4] }),
    ),
  ];
  if (section.points && section.points.length > 0) {
    pile.push({ ul: section.points.map(texte), fontSize: 8.8, lineHeight: 1.3, margin: [8, 2, 0, 4] });
  }
  const marge: [number, number, number, number] = [0, 3, 0, 7];
  if (section.encadre === "simple" || section.encadre === "juridique") {
    const juridique = section.encadre === "juridique";
    return boite(
      { stack: pile },
      { trait: 0.75, couleurTrait: juridique ? OR : "#CBD5E1", fond: juridique ? "#FFFBEB" : "#F8FAFC", padH: 8, padV: 6, marge },
    );
  }
  return { stack: pile, margin: marge };
}

function bloc_signature(doc: DocumentA4, s: StructureDocument): Content {
  const { signature, cachet } = images_signature(s);
  const imageSignature = url_image_pdf(signature);
  const imageCachet = url_image_pdf(cachet);
  const pile: Content[] = [
    {
      text: `Fait à ${texte(s.villeSignature) || "________"}, le ${texte(doc.dateDocument)}`,
      fontSize: 8.5,
      color: "#475569",
      margin: [0, 0, 0, 5],
    },
    { text: texte(s.signataireFonction) || "Le Responsable", bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
  ];
  // An image the PDF cannot hold does not count as applied: the placeholder
  // then leaves room to sign by hand.
  if (imageSignature || imageCachet) {
    const images: Column[] = [];
    if (imageSignature) images.push({ width: "auto", stack: [{ image: imageSignature, fit: [105, 64] }] });
    if (imageCachet) images.push({ width: "auto", stack: [{ image: imageCachet, fit: [72, 72] }] });
    pile.push({
      columns: [{ width: "*", text: "" }, ...images, { width: "*", text: "" }],
      columnGap: 8,
      margin: [0, 2, 0, 6],
    });
    pile.push({ text: "Signature importée", fontSize: 7, color: "#64748B", italics: true, margin: [0, 0, 0, 4] });
  } else {
    pile.push({ text: "Signature et cachet", color: "#5A6070", fontSize: 8, margin: [0, 18, 0, 32] });
  }
  const nom = [texte(s.signataireTitre), texte(s.signataireNom)].filter((v) => v !== "").join(" ");
  if (nom) pile.push({ text: nom, bold: true, fontSize: 10, color: BLEU });
  return {
    columns: [
      { width: "*", text: "" },
      { width: 240, stack: pile, alignment: "center" },
    ],
    margin: [0, 18, 0, 0],
    unbreakable: true,
  };
}

export function definition_pdf_a4(doc: DocumentA4): TDocumentDefinitions {
  const orientation: OrientationA4 = doc.orientation === "landscape" ? "landscape" : "portrait";
  const m = gabarit_page_a4(orientation);
  const W = m.largeurUtilePt;
  const s: StructureDocument = doc.structure ?? {};
  const bleu = Math.round(W * 0.74);
  const logo = s.afficherLogo ? url_image_pdf(s.logoDataUrl) : null;
  const lignesGauche = [texte(s.nomOrganisme), ...(s.niveaux ?? []).map(texte)].filter((l) => l.trim() !== "");
  const lignesDroite = [
    ...texte(s.mentionsDroite).split(/\r?\n/),
    ...(doc.reference ? [`Réf. : ${doc.reference}`] : []),
    `Date : ${texte(doc.dateDocument)}`,
  ].filter((l) => l.trim() !== "");

  const contenu: Content[] = [
    {
      canvas: [
        { type: "rect", x: 0, y: 0, w: bleu, h: 5, color: BLEU },
        { type: "rect", x: bleu, y: 0, w: W - bleu, h: 5, color: OR },
      ],
      margin: [0, 0, 0, 10],
    },
    {
      columns: [
        { width: "*", stack: lignesGauche.map((l) => ({ text: l })), fontSize: 9.5, bold: true, color: BLEU },
        { width: 108, alignment: "center", stack: logo ? [{ image: logo, fit: [96, 54] }] : [{ text: "" }] },
        {
          width: "*",
          alignment: "right",
          fontSize: 8.5,
          color: "#334155",
          stack: lignesDroite.map((l) => ({ text: l })),
        },
      ],
      columnGap: 10,
      margin: [0, 0, 0, 10],
    },
    {
      canvas: [
        { type: "line", x1: 0, y1: 0, x2: W, y2: 0, lineWidth: 1.5, lineColor: BLEU },
        { type: "line", x1: 0, y1: 3, x2: W, y2: 3, lineWidth: 0.8, lineColor: OR },
      ],
      margin: [0, 0, 0, 14],
    },
    {
      text: texte(doc.titre).toUpperCase(),
      style: "titre",
      alignment: "center",
      margin: [0, 0, 0, doc.sousTitre ? 4 : 12],
    },
  ];
  if (doc.sousTitre) {
    contenu.push({ text: doc.sousTitre, alignment: "center", fontSize: 8.5, color: "#475569", margin: [0, 0, 0, 12] });
  }
  if (doc.pairesFiche && doc.pairesFiche.length > 0) contenu.push(...grille_paires_pdf(doc.pairesFiche, orientation));
  if (doc.entetes && doc.entetes.length > 0) contenu.push(tableau_pdf(doc, orientation));
  for (const section of doc.sections ?? []) contenu.push(section_pdf(section));
  if (doc.mentionSommeEnLettres) {
    contenu.push(
      boite(
        {
          text: [
            { text: "Arrêté le présent document à la somme de : ", bold: true, color: BLEU },
            { text: `${doc.mentionSommeEnLettres}.`, bold: true, color: ENCRE },
          ],
          fontSize: 9.2,
        },
        { trait: 0.8, couleurTrait: BLEU, fond: "#EEF2FF", padH: 8, padV: 6, marge: [0, 6, 0, 6] },
      ),
    );
  }
  if (doc.signable) contenu.push(bloc_signature(doc, s));

  const format = libelle_format_a4(orientation);
  return {
    pageSize: "A4",
    pageOrientation: orientation,
    pageMargins: [m.margePt, m.margePt, m.margePt, 42],
    info: { title: texte(doc.titre) },
    defaultStyle: { font: police_pdf, fontSize: m.taillePolicePt, color: ENCRE },
    styles: { titre: { fontSize: 13.5, bold: true, color: ENCRE } },
    footer: (page: number, total: number) => ({
      columns: [
        { width: "*", text: "" },
        { width: "*", text: `${format} · Page ${page} sur ${total}`, alignment: "right" },
      ],
      margin: [m.margePt, 8, m.margePt, 16],
      fontSize: 7.5,
      color: "#5A6070",
    }),
    content: contenu,
  };
}

// The print page of an A4 document: the same content as the PDF, as one HTML
// flow that the web view prints (the printer does the paging).
import type { DocumentA4, StructureDocument } from "./document_a4";
import { images_signature, libelle_format_a4, texte } from "./document_a4";
import { echapper_html, url_image_sure } from "./echapper_html";
import { gabarit_page_a4 } from "./gabarit_page_a4";
import type { OrientationA4 } from "./orientation_document";
import type { AlignementCellule } from "./preferences_tableau";
import { marges_densite } from "./preferences_tableau";

const ALIGNEMENTS_H: readonly string[] = ["left", "center", "right"];
const ALIGNEMENTS_V: readonly string[] = ["top", "middle", "bottom"];
const DENSITES: readonly string[] = ["compact", "normal", "confort"];

function choisir(valeurs: readonly string[], defaut: string, ...candidats: unknown[]): string {
  for (const c of candidats) if (typeof c === "string" && valeurs.includes(c)) return c;
  return defaut;
}

function styles(orientation: OrientationA4): string {
  const m = gabarit_page_a4(orientation);
  const paysage = orientation === "landscape";
  return `
@page { size: A4 ${paysage ? "landscape" : "portrait"}; margin: ${m.margeCssMm}mm; }
* { box-sizing: border-box; }
body { font-family: Inter, Arial, sans-serif; color: #111318; background: #fff; margin: 0; padding: 0; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.stripe { height: 5px; margin-bottom: 10px; background: linear-gradient(90deg, #1D3F91 0 74%, #E8A808 74% 100%); }
.hdr { display: grid; grid-template-columns: 1fr auto 1fr; gap: 14px; align-items: center; padding-bottom: 12px; border-bottom: 2px solid #1D3F91; margin-bottom: 16px; }
.org { font-weight: 800; color: #1D3F91; font-size: 15px; }
.logo { max-height: 54px; max-width: 110px; }
.right { text-align: right; font-size: 11.5px; color: #334155; white-space: pre-line; }
h1 { text-align: center; font-size: 16px; text-transform: uppercase; color: #1D3F91; margin: 0 0 12px; }
.pairs { display: grid; grid-template-columns: repeat(${paysage ? 3 : 2}, 1fr); gap: 8px 10px; margin-bottom: 12px; }
.pair { border: 0.75pt solid #CBD5E1; border-radius: 5px; padding: 6px 9px; background: #F8FAFC; break-inside: avoid; page-break-inside: avoid; }
.pair.full { grid-column: 1 / -1; }
.pair.money { background: #EEF2FF; }
.pair .lbl { font-size: 9.5px; font-weight: 700; color: #475569; text-transform: uppercase; }
.pair .val { font-size: 12px; font-weight: 600; color: #111318; margin-top: 2px; }
.pair.money .val { font-weight: 800; color: #1D3F91; text-align: right; }
.sec-box { margin-bottom: 10px; break-inside: avoid; page-break-inside: avoid; }
.sec-box.simple { border: 0.75pt solid #CBD5E1; border-radius: 6px; padding: 8px 10px; background: #F8FAFC; }
.sec-box.juridique { border: 0.75pt solid #E8A808; border-radius: 6px; padding: 8px 10px; background: #FFFBEB; }
.sec-box h3 { font-size: 12.5px; color: #1D3F91; margin: 0 0 4px; }
.sec-box p, .sec-box li { font-size: 11.5px; line-height: 1.45; margin: 0 0 4px; }
.amount { margin: 10px 0; padding: 8px 10px; border: 0.75pt solid #1D3F91; border-radius: 5px; background: #EEF2FF; font-size: 11.5px; }
table { width: 100%; border-collapse: collapse; border: 1pt solid #64748B; font-size: ${paysage ? 11 : 12}px; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th { color: #fff; background: #1D3F91; padding: 6px 7px; border: 0.75pt solid #93A8D8; }
td { padding: 6px 7px; border: 0.75pt solid #94A3B8; overflow-wrap: anywhere; word-break: break-word; }
tbody tr:nth-child(even) td { background: #F8FAFC; }
tbody tr.tot td { background: #E4E7EC; }
.sign { margin-top: 20px; margin-left: auto; width: 270px; text-align: center; font-size: 12px; break-inside: avoid; page-break-inside: avoid; }
.sign .fn { font-weight: 700; margin-top: 4px; }
.sign .imgs { display: flex; justify-content: center; align-items: center; gap: 12px; margin: 8px 0; }
.sign .sig { max-height: 66px; max-width: 130px; }
.sign .cachet { max-height: 76px; max-width: 76px; }
.sign .imported { font-size: 10px; color: #64748B; font-style: italic; }
.sign .placeholder { margin: 26px 0 34px; color: #64748B; font-size: 11px; }
.sign .name { font-weight: 800; color: #1D3F91; margin-top: 6px; }
.ftr { margin-top: 18px; padding-top: 8px; border-top: 1px solid #CBD5E1; display: flex; justify-content: space-between; font-size: 10.5px; color: #5A6070; }
`;
}

function style_cellule(doc: DocumentA4, alignement: Partial<AlignementCellule> | undefined, col: number): string {
  const h = choisir(ALIGNEMENTS_H, "left", alignement?.h, doc.alignements?.[col]);
  const v = choisir(ALIGNEMENTS_V, "middle", alignement?.v);
  const pad = marges_densite(choisir(DENSITES, "normal", alignement?.pad, doc.densiteTableau));
  return `text-align:${h};vertical-align:${v};padding:${pad}`;
}

function tableau(doc: DocumentA4): string {
  const n = doc.entetes.length;
  const entetes = doc.entetes
    .map((t, col) => `<th style="${style_cellule(doc, doc.alignementsEntetes?.[col], col)}">${echapper_html(t)}</th>`)
    .join("");
  const corps = doc.lignes
    .map(
      (ligne, indice) =>
        "<tr>" +
        Array.from(
          { length: n },
          (_, col) =>
            `<td style="${style_cellule(doc, doc.alignementsCellules?.[indice]?.[col], col)}">${echapper_html(ligne[col])}</td>`,
        ).join("") +
        "</tr>",
    )
    .join("");
  let totaux = "";
  if (doc.ligneTotaux && doc.ligneTotaux.length > 0) {
    const t = doc.ligneTotaux;
    const pad = marges_densite(choisir(DENSITES, "normal", doc.densiteTableau));
    totaux =
      '<tr class="tot">' +
      Array.from({ length: n }, (_, col) => {
        const h = choisir(ALIGNEMENTS_H, "left", doc.alignements?.[col]);
        return `<td style="text-align:${h};vertical-align:middle;padding:${pad}"><strong>${echapper_html(t[col])}</strong></td>`;
      }).join("") +
      "</tr>";
  }
  return `<table><thead><tr>${entetes}</tr></thead><tbody>${corps}${totaux}</tbody></table>`;
}

function signature(doc: DocumentA4, s: StructureDocument): string {
  const { signature: sig, cachet } = images_signature(s);
  const imgSig = url_image_sure(sig);
  const imgCachet = url_image_sure(cachet);
  let milieu: string;
  // A refused image address counts as no image: the placeholder is printed.
  if (imgSig || imgCachet) {
    milieu =
      '<div class="imgs">' +
      (imgSig ? `<img class="sig" src="${echapper_html(imgSig)}" alt="Signature">` : "") +
      (imgCachet ? `<img class="cachet" src="${echapper_html(imgCachet)}" alt="Cachet">` : "") +
      '</div><div class="imported">Signature importée</div>';
  } else {
    milieu = '<div class="placeholder">Signature et cachet</div>';
  }
  const nom = [texte(s.signataireTitre), texte(s.signataireNom)].filter((v) => v !== "").join(" ");
  return (
    '<div class="sign">' +
    `<div>Fait à ${echapper_html(texte(s.villeSignature) || "________")}, le ${echapper_html(doc.dateDocument)}</div>` +
    `<div class="fn">${echapper_html(texte(s.signataireFonction) || "Le Responsable")}</div>` +
    milieu +
    (nom ? `<div class="name">${echapper_html(nom)}</div>` : "") +
    "</div>"
  );
}

export function html_impression_a4(doc: DocumentA4): string {
  const orientation: OrientationA4 = doc.orientation === "landscape" ? "landscape" : "portrait";
  const s: StructureDocument = doc.structure ?? {};
  const logo = s.afficherLogo ? url_image_sure(s.logoDataUrl) : null;
  const droite = [
    texte(s.mentionsDroite),
    ...(doc.reference ? [`Réf. : ${doc.reference}`] : []),
    `Date : ${texte(doc.dateDocument)}`,
  ]
    .filter((l) => l !== "")
    .map(echapper_html)
    .join("\n");

  const parties: string[] = [];
  parties.push('<div class="stripe"></div>');
  parties.push(
    '<div class="hdr">' +
      `<div class="org">${echapper_html(s.nomOrganisme)}</div>` +
      `<div>${logo ? `<img class="logo" src="${echapper_html(logo)}" alt="Logo">` : ""}</div>` +
      `<div class="right">${droite}</div>` +
      "</div>",
  );
  parties.push(`<h1>${echapper_html(doc.titre)}</h1>`);
  if (doc.pairesFiche && doc.pairesFiche.length > 0) {
    parties.push(
      '<div class="pairs">' +
        doc.pairesFiche
          .map((p) => {
            const classes = ["pair", p.pleineLargeur ? "full" : "", p.estMontant ? "money" : ""].filter(Boolean).join(" ");
            return `<div class="${classes}"><div class="lbl">${echapper_html(p.libelle)}</div><div class="val">${echapper_html(p.valeur)}</div></div>`;
          })
          .join("") +
        "</div>",
    );
  }
  if (doc.entetes && doc.entetes.length > 0) parties.push(tableau(doc));
  for (const section of doc.sections ?? []) {
    const encadre = section.encadre === "simple" || section.encadre === "juridique" ? ` ${section.encadre}` : "";
    parties.push(
      `<div class="sec-box${encadre}">` +
        `<h3>${echapper_html(section.titre)}</h3>` +
        (section.paragraphes ?? []).map((p) => `<p>${echapper_html(p)}</p>`).join("") +
        (section.points && section.points.length > 0
          ? `<ul>${section.points.map((p) => `<li>${echapper_html(p)}</li>`).join("")}</ul>`
          : "") +
        "</div>",
    );
  }
  if (doc.mentionSommeEnLettres) {
    parties.push(
      `<div class="amount"><strong>Arrêté le présent document à la somme de :</strong> ${echapper_html(doc.mentionSommeEnLettres)}.</div>`,
    );
  }
  if (doc.signable) parties.push(signature(doc, s));
  parties.push(`<div class="ftr"><span></span><span>${libelle_format_a4(orientation)} · Page 1 sur 1</span></div>`);

  return (
    '<!doctype html>\n<html lang="fr"><head><meta charset="utf-8">' +
    `<title>${echapper_html(doc.titre)}</title><style>${styles(orientation)}</style></head>` +
    `<body>${parties.join("\n")}</body></html>`
  );
}

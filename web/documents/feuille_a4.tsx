// The A4 sheet drawn in HTML by the viewer: ordinary documents and the
// official mode of training certificates.
import type { CSSProperties, ReactNode } from "react";
import {
  cachet_editeur,
  logo_editeur,
  nom_editeur,
  nom_responsable_editeur,
  signature_responsable_editeur,
  slogan_editeur,
  telephone_support_affiche,
  titre_signataire_editeur,
  ville_editeur,
} from "../data/config_application";
import type { DocumentA4 } from "./document_a4";
import { images_signature, libelle_format_a4, texte } from "./document_a4";
import { url_image_sure } from "./echapper_html";
import type { OrientationA4 } from "./orientation_document";
import { libelle_orientation } from "./orientation_document";
import type { AlignementCellule } from "./preferences_tableau";
import { marges_densite } from "./preferences_tableau";

const BLEU = "#1D3F91";

export interface ModeOfficielMoltra {
  apprenant: string;
  corpsTexte: string;
  dateReussite: string;
}

export interface ProprietesFeuille {
  doc: DocumentA4;
  orientation: OrientationA4;
  typeDocument: "fiche" | "liste" | "vierge";
  modeOfficiel?: ModeOfficielMoltra;
  date: string;
  debut: number;
  fin: number;
  numeroPage: number;
  nombrePages: number;
}

const H: readonly string[] = ["left", "center", "right"];
const V: readonly string[] = ["top", "middle", "bottom"];

function choisir<T extends string>(valeurs: readonly string[], defaut: T, ...candidats: unknown[]): T {
  for (const c of candidats) if (typeof c === "string" && valeurs.includes(c)) return c as T;
  return defaut;
}

function style_cellule(
  doc: DocumentA4,
  alignement: Partial<AlignementCellule> | undefined,
  col: number,
): CSSProperties {
  return {
    textAlign: choisir(H, "left", alignement?.h, doc.alignements?.[col]),
    verticalAlign: choisir(V, "middle", alignement?.v),
    padding: marges_densite(alignement?.pad ?? doc.densiteTableau),
    border: "1px solid #94A3B8",
  };
}

function Image({ src, alt, style }: { src: string | undefined; alt: string; style: CSSProperties }) {
  const sure = url_image_sure(src);
  return sure ? <img src={sure} alt={alt} style={style} /> : null;
}

function EnTeteOrdinaire({ doc, orientation, date }: { doc: DocumentA4; orientation: OrientationA4; date: string }) {
  const s = doc.structure ?? {};
  const droite = [
    texte(s.mentionsDroite),
    ...(doc.reference ? [`Réf. : ${doc.reference}`] : []),
    `Date : ${date}`,
    `Format : ${libelle_format_a4(orientation)}`,
  ]
    .filter((l) => l !== "")
    .join("\n");
  return (
    <div className="moltra-doc-header-3col moltra-doc-a4-hdr" style={grilleEnTete}>
      <div>
        <div style={{ fontWeight: 800, color: BLEU, fontSize: 15.5 }}>{texte(s.nomOrganisme)}</div>
        {(s.niveaux ?? []).map((n, i) => (
          <div key={i} style={{ fontWeight: 500, fontSize: 11.5, color: "#475569" }}>
            {texte(n)}
          </div>
        ))}
      </div>
      <div style={{ textAlign: "center" }}>
        {s.afficherLogo ? (
          <Image src={s.logoDataUrl} alt="Logo entreprise" style={{ maxHeight: 50, maxWidth: 110 }} />
        ) : null}
      </div>
      <div style={{ textAlign: "right", fontSize: 11.5, color: "#334155", lineHeight: 1.38, whiteSpace: "pre-line" }}>
        {droite}
      </div>
    </div>
  );
}

function EnTeteOfficiel({ doc, mode, date }: { doc: DocumentA4; mode: ModeOfficielMoltra; date: string }) {
  return (
    <div className="moltra-doc-header-3col moltra-doc-a4-hdr" style={grilleEnTete}>
      <div>
        <div style={{ fontWeight: 800, color: BLEU, fontSize: 16 }}>{nom_editeur}</div>
        <div style={{ fontSize: 11, fontStyle: "italic", color: "#475569" }}>{slogan_editeur}</div>
        <div style={{ fontSize: 11, color: "#334155" }}>{telephone_support_affiche}</div>
      </div>
      <div style={{ textAlign: "center" }}>
        <Image src={logo_editeur} alt="Logo officiel MOLTRA" style={{ maxHeight: 52, maxWidth: 112 }} />
      </div>
      <div style={{ textAlign: "right", fontSize: 11.5, lineHeight: 1.4 }}>
        {doc.reference ? (
          <div>
            <strong>Réf. :</strong> {doc.reference}
          </div>
        ) : null}
        <div>Réussite : {texte(mode.dateReussite)}</div>
        <div>Délivré le : {date}</div>
      </div>
    </div>
  );
}

const grilleEnTete: CSSProperties = {
  display: "grid",
  gridTemplateColumns: "1fr auto 1fr",
  gap: 14,
  alignItems: "center",
  paddingBottom: 10,
  borderBottom: `2px solid ${BLEU}`,
};

function Paires({ doc, orientation }: { doc: DocumentA4; orientation: OrientationA4 }) {
  const paysage = orientation === "landscape";
  return (
    <div
      style={{
        display: "grid",
        gridTemplateColumns: `repeat(${paysage ? 3 : 2}, 1fr)`,
        gap: paysage ? "10px 12px" : "9px 12px",
        marginBottom: 14,
      }}
    >
      {(doc.pairesFiche ?? []).map((p, i) => (
        <div
          key={i}
          style={{
            gridColumn: p.pleineLargeur ? "1 / -1" : undefined,
            border: "1px solid #CBD5E1",
            borderRadius: 6,
            padding: "7px 10px",
            background: p.estMontant ? "#F1F5FE" : "#F8FAFC",
          }}
        >
          <div
            style={{
              fontSize: 10.5,
              fontWeight: 700,
              color: "#475569",
              textTransform: "uppercase",
              letterSpacing: "0.02em",
            }}
          >
            {texte(p.libelle)}
          </div>
          <div
            style={{
              fontSize: 13,
              marginTop: 2,
              fontVariantNumeric: "tabular-nums",
              fontWeight: p.estMontant ? 800 : 600,
              color: p.estMontant ? BLEU : "#0F172A",
              textAlign: p.estMontant ? "right" : "left",
            }}
          >
            {texte(p.valeur)}
          </div>
        </div>
      ))}
    </div>
  );
}

function Tableau(props: ProprietesFeuille & { dernierePage: boolean }) {
  const { doc, orientation, typeDocument, debut, fin, dernierePage } = props;
  const n = doc.entetes.length;
  const totaux = doc.ligneTotaux ?? [];
  const fiche = typeDocument === "fiche";
  return (
    <table
      className="moltra-doc-a4-table"
      style={{ width: "100%", borderCollapse: "collapse", fontSize: orientation === "landscape" ? 11.5 : 12 }}
    >
      <thead>
        <tr>
          {doc.entetes.map((t, col) => (
            <th
              key={col}
              style={{
                ...style_cellule(doc, doc.alignementsEntetes?.[col], col),
                background: BLEU,
                color: "#FFFFFF",
                border: "1px solid #93A8D8",
              }}
            >
              {texte(t)}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {doc.lignes.slice(debut, fin).map((ligne, i) => {
          const indice = debut + i;
          return (
            <tr key={indice} data-ligne={indice}>
              {Array.from({ length: n }, (_, col) => {
                const style = style_cellule(doc, doc.alignementsCellules?.[indice]?.[col], col);
                const marque = fiche && col % 2 === 0 ? { fontWeight: 700, background: "#F8FAFC" } : {};
                return (
                  <td key={col} style={{ ...style, ...marque }}>
                    {texte(ligne[col])}
                  </td>
                );
              })}
            </tr>
          );
        })}
        {dernierePage && totaux.length > 0 ? (
          <tr className="tot" style={{ background: "#E4E7EC", fontWeight: 700 }}>
            {Array.from({ length: n }, (_, col) => (
              <td
                key={col}
                style={{
                  textAlign: choisir(H, col === 0 ? "left" : "right", doc.alignements?.[col]),
                  padding: marges_densite(doc.densiteTableau),
                  border: "1px solid #94A3B8",
                }}
              >
                {texte(totaux[col])}
              </td>
            ))}
          </tr>
        ) : null}
      </tbody>
    </table>
  );
}

function Sections({ doc }: { doc: DocumentA4 }) {
  return (
    <div className="moltra-doc-a4-sections" style={{ marginTop: 8 }}>
      {(doc.sections ?? []).map((s, i) => {
        const encadre = s.encadre === "simple" || s.encadre === "juridique";
        const juridique = s.encadre === "juridique";
        const cadre: CSSProperties = encadre
          ? {
              padding: "10px 12px",
              borderRadius: 8,
              border: `1px solid ${juridique ? "#E8A808" : "#CBD5E1"}`,
              background: juridique ? "#FFFBEB" : "#F8FAFC",
            }
          : {};
        return (
          <div key={i} className={`moltra-doc-a4-section${juridique ? " juridique" : ""}`} style={{ marginBottom: 12, ...cadre }}>
            <div style={{ fontSize: 13, color: BLEU, marginBottom: 5, fontWeight: 700 }}>{texte(s.titre)}</div>
            {(s.paragraphes ?? []).map((p, j) => (
              <p key={j} style={{ fontSize: 12.5, lineHeight: 1.48, color: "#0F172A", margin: "0 0 5px" }}>
                {texte(p)}
              </p>
            ))}
            {s.points && s.points.length > 0 ? (
              <ul style={{ marginTop: 4, paddingLeft: 18, fontSize: 12.5, lineHeight: 1.5 }}>
                {s.points.map((p, j) => (
                  <li key={j}>{texte(p)}</li>
                ))}
              </ul>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}

function SignatureOrdinaire({ doc, date }: { doc: DocumentA4; date: string }) {
  const s = doc.structure ?? {};
  const images = images_signature(s);
  // A refused image address counts as no image, as in the PDF and the print page.
  const signature = url_image_sure(images.signature) ?? undefined;
  const cachet = url_image_sure(images.cachet) ?? undefined;
  const nom = texte(s.signataireNom);
  // Block display: the stylesheet's flex row for this class would set the lines side by side.
  return (
    <div className="moltra-doc-a4-sign-single" style={{ display: "block", marginTop: 20, marginLeft: "auto", width: 270, textAlign: "center" }}>
      <div style={{ fontSize: 11, color: "#475569" }}>
        Fait à {texte(s.villeSignature) || "________"}, le {date}
      </div>
      <div style={{ fontWeight: 800, fontSize: 13, marginTop: 4 }}>{texte(s.signataireFonction) || "Le Responsable"}</div>
      {signature || cachet ? (
        <>
          <div style={{ display: "flex", justifyContent: "center", alignItems: "center", gap: 10, margin: "8px 0" }}>
            <Image src={signature} alt="Signature" style={{ maxHeight: 60, maxWidth: 120 }} />
            <Image src={cachet} alt="Cachet" style={{ maxHeight: 68, maxWidth: 68 }} />
          </div>
          <div style={{ fontSize: 10, color: "#64748B", fontStyle: "italic", marginBottom: 4 }}>Signature importée</div>
        </>
      ) : (
        <div style={{ margin: "24px 0 14px", color: "#64748B", fontSize: 11.5 }}>Signature et cachet</div>
      )}
      {nom ? (
        <div style={{ fontWeight: 800, color: BLEU, fontSize: 13 }}>
          {[texte(s.signataireTitre), nom].filter((v) => v !== "").join(" ")}
        </div>
      ) : null}
    </div>
  );
}

function SignatureOfficielle({ date }: { date: string }) {
  return (
    <div className="moltra-doc-a4-sign-single" style={{ display: "block", marginTop: 20, marginLeft: "auto", width: 310, textAlign: "center" }}>
      <div style={{ fontSize: 11, color: "#475569" }}>
        Fait à {ville_editeur}, le {date}
      </div>
      <div style={{ fontSize: 10.5, fontWeight: 800, color: BLEU, marginTop: 3 }}>POUR {nom_editeur}</div>
      <div style={{ fontSize: 13.5, fontWeight: 900, margin: "2px 0 6px" }}>{titre_signataire_editeur}</div>
      <div style={{ display: "flex", justifyContent: "center", alignItems: "center", gap: 12 }}>
        <Image
          src={signature_responsable_editeur}
          alt="Signature officielle du Manager MOLTRA"
          style={{ height: 70, maxWidth: 132 }}
        />
        <Image src={cachet_editeur} alt="Cachet circulaire officiel MOLTRA" style={{ width: 84, height: 84 }} />
      </div>
      <div style={{ height: 1.5, width: "80%", background: "#E8A808", margin: "6px auto" }} />
      <div style={{ fontSize: 13.5, fontWeight: 900, color: BLEU }}>{nom_responsable_editeur}</div>
    </div>
  );
}

export function FeuilleA4(props: ProprietesFeuille): ReactNode {
  const { doc, orientation, modeOfficiel, date, numeroPage, nombrePages } = props;
  const dernierePage = numeroPage === nombrePages;
  const paysage = orientation === "landscape";
  const s = doc.structure ?? {};
  const sousTitre =
    doc.sousTitre ||
    `Format ${libelle_orientation(orientation)} (${paysage ? "297 × 210 mm" : "210 × 297 mm"})` +
      (doc.entetes.length > 0 ? ` · ${doc.entetes.length} colonnes` : "");
  return (
    <>
      <div
        className="moltra-doc-a4-stripe"
        style={{ height: 5, background: `linear-gradient(90deg, ${BLEU} 0 74%, #E8A808 74% 100%)`, marginBottom: 10 }}
      />
      {modeOfficiel ? (
        <EnTeteOfficiel doc={doc} mode={modeOfficiel} date={date} />
      ) : (
        <EnTeteOrdinaire doc={doc} orientation={orientation} date={date} />
      )}
      <div
        className="moltra-doc-a4-title"
        style={{
          textAlign: "center",
          margin: "12px 0 4px",
          fontSize: paysage ? 16 : 15.5,
          textTransform: "uppercase",
          color: BLEU,
          letterSpacing: "0.02em",
          fontWeight: 800,
        }}
      >
        {texte(doc.titre)}
      </div>
      <div className="moltra-doc-a4-sub" style={{ textAlign: "center", fontSize: 11, color: "#526072", marginBottom: 14 }}>
        {sousTitre}
      </div>
      {modeOfficiel ? (
        <div style={{ textAlign: "center", margin: "12px 0 18px" }}>
          <div style={{ fontSize: 12, color: "#5A6070" }}>Décerné à</div>
          <div style={{ fontSize: 21, fontWeight: 900, color: "#111318", margin: "6px 0 14px" }}>
            {texte(modeOfficiel.apprenant)}
          </div>
          <p
            style={{
              fontSize: 13.5,
              lineHeight: 1.55,
              maxWidth: 640,
              margin: "0 auto 18px",
              color: "#1E293B",
            }}
          >
            {texte(modeOfficiel.corpsTexte)}
          </p>
        </div>
      ) : null}
      {doc.pairesFiche && doc.pairesFiche.length > 0 ? <Paires doc={doc} orientation={orientation} /> : null}
      {doc.entetes.length > 0 ? <Tableau {...props} dernierePage={dernierePage} /> : null}
      {dernierePage && doc.mentionSommeEnLettres ? (
        <div
          style={{
            marginTop: 12,
            padding: "8px 12px",
            borderRadius: 6,
            border: `1px solid ${BLEU}`,
            background: "#EEF2FF",
            fontSize: 12,
            color: "#1E293B",
          }}
        >
          <strong>Arrêté le présent document à la somme de :</strong> {doc.mentionSommeEnLettres}.
        </div>
      ) : null}
      {doc.sections && doc.sections.length > 0 ? <Sections doc={doc} /> : null}
      {dernierePage && doc.signable ? (
        modeOfficiel ? (
          <SignatureOfficielle date={date} />
        ) : (
          <SignatureOrdinaire doc={doc} date={date} />
        )
      ) : null}
      <div
        className="moltra-doc-a4-ftr"
        style={{
          marginTop: 18,
          paddingTop: 8,
          borderTop: "1px solid #CBD5E1",
          display: "flex",
          justifyContent: "space-between",
          fontSize: 10.5,
          color: "#5A6070",
        }}
      >
        <span>{modeOfficiel ? `${nom_editeur} — ${slogan_editeur}` : texte(s.nomOrganisme)}</span>
        <strong>
          {libelle_format_a4(orientation)} · Page {numeroPage} sur {nombrePages}
        </strong>
      </div>
    </>
  );
}

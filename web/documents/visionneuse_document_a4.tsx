// In-app preview of an A4 document: a proportional HTML sheet (or, inside the
// mobile wrapper, the real PDF's page images) with paging, fit and zoom, and
// the caller's print, save, open and share actions.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { date_du_jour_jjmmaaaa } from "../data/dates";
import { partager_fichier } from "../shell/fichiers_appareil";
import { element_icone } from "../shell/icone";
import type { PageRendueNative } from "../shell/plugin_mobile";
import { rendre_pages_pdf_natif, rendu_pdf_natif_disponible } from "../shell/rendu_pdf_natif";
import type { DocumentA4 } from "./document_a4";
import type { ModeOfficielMoltra } from "./feuille_a4";
import { FeuilleA4 } from "./feuille_a4";
import type { ModeAjustement } from "./mise_en_page_visionneuse";
import { borner_zoom, decouper_pages, taille_feuille, zoom_ajuste, zoom_pas } from "./mise_en_page_visionneuse";
import type { OrientationA4 } from "./orientation_document";

export type { ModeOfficielMoltra } from "./feuille_a4";

type CleParDefaut = "entetes" | "lignes" | "alignements" | "densiteTableau" | "signable" | "dateDocument" | "structure";

export interface ProprietesVisionneuse extends Omit<DocumentA4, CleParDefaut> {
  entetes?: DocumentA4["entetes"];
  lignes?: DocumentA4["lignes"];
  alignements?: DocumentA4["alignements"];
  densiteTableau?: DocumentA4["densiteTableau"];
  signable?: boolean;
  dateDocument?: string;
  structure?: DocumentA4["structure"];
  typeDocument: "fiche" | "liste" | "vierge";
  modeOfficielMoltra?: ModeOfficielMoltra;
  genererPdfBase64?: () => Promise<{ ok: boolean; base64?: string }>;
  nomFichierPdf?: string;
  onChangerOrientation: (orientation: OrientationA4) => void;
  onImprimer: () => Promise<unknown> | unknown;
  onTelechargerPdf: () => Promise<unknown> | unknown;
  onOuvrirExterne?: () => unknown;
  onPartager?: () => unknown;
  onFermer: () => void;
  statutOperation?: string;
}

const VIDE: readonly never[] = [];

export function visionneuse_document_a4(props: ProprietesVisionneuse) {
  return <VisionneuseDocumentA4 {...props} />;
}

export function VisionneuseDocumentA4(props: ProprietesVisionneuse) {
  const orientation: OrientationA4 = props.orientation === "landscape" ? "landscape" : "portrait";
  const sens = orientation === "landscape" ? "Paysage" : "Portrait";
  const doc: DocumentA4 = useMemo(
    () => ({
      ...props,
      orientation,
      entetes: props.entetes ?? VIDE,
      lignes: props.lignes ?? VIDE,
      alignements: props.alignements ?? VIDE,
      densiteTableau: props.densiteTableau ?? "normal",
      signable: props.signable ?? true,
      dateDocument: props.dateDocument ?? "",
      structure: props.structure ?? {},
    }),
    [props, orientation],
  );
  const date = props.dateDocument || date_du_jour_jjmmaaaa();
  const feuille = taille_feuille(orientation);

  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeAjustement>("width");
  const [pleinEcran, setPleinEcran] = useState(false);
  const [indicePage, setIndicePage] = useState(0);
  const [statut, setStatut] = useState("");
  const [menuOuvert, setMenuOuvert] = useState(false);
  const [images, setImages] = useState<PageRendueNative[]>([]);
  const [base64Natif, setBase64Natif] = useState("");
  const [renduEnCours, setRenduEnCours] = useState(false);
  const [hauteurContenu, setHauteurContenu] = useState(feuille.hauteur);

  const sceneRef = useRef<HTMLDivElement>(null);
  const feuilleRef = useRef<HTMLDivElement>(null);
  const menuRef = useRef(menuOuvert);
  menuRef.current = menuOuvert;
  const fermerRef = useRef(props.onFermer);
  fermerRef.current = props.onFermer;

  // Native page images (mobile wrapper only); a newer change wins.
  const nbLignes = doc.lignes.length;
  const nbSections = props.sections?.length ?? 0;
  const nbPaires = props.pairesFiche?.length ?? 0;
  const generer = props.genererPdfBase64;
  useEffect(() => {
    setImages([]);
    setBase64Natif("");
    setRenduEnCours(false);
    if (!generer || !rendu_pdf_natif_disponible()) return;
    let annule = false;
    setRenduEnCours(true);
    (async () => {
      try {
        const pdf = await generer();
        if (annule || !pdf.ok || !pdf.base64) return;
        setBase64Natif(pdf.base64);
        const rendu = await rendre_pages_pdf_natif(pdf.base64, orientation === "landscape" ? 1400 : 1200);
        if (!annule && rendu.ok && rendu.pages.length > 0) setImages(rendu.pages);
      } catch {
        // The HTML sheet stays.
      } finally {
        if (!annule) setRenduEnCours(false);
      }
    })();
    return () => {
      annule = true;
    };
  }, [generer, orientation, props.titre, nbLignes, nbSections, nbPaires]);

  // Back to page 1 and the width fit when the document changes shape.
  useEffect(() => {
    setIndicePage(0);
    setMode("width");
  }, [orientation, props.titre]);

  const pageUnique = nbSections > 0 || nbPaires > 0 || !!props.modeOfficielMoltra;
  const pages = useMemo(() => decouper_pages(nbLignes, orientation, pageUnique), [nbLignes, orientation, pageUnique]);
  const nombrePages = images.length > 0 ? images.length : pages.length;
  const page = Math.min(indicePage, nombrePages - 1);
  const imageCourante = images.length > 0 ? images[page] : undefined;

  const ajuster = useCallback(() => {
    const scene = sceneRef.current;
    if (!scene) return;
    let contenu = feuille.hauteur;
    if (imageCourante && imageCourante.widthPx > 0) {
      contenu = Math.round((feuille.largeur * imageCourante.heightPx) / imageCourante.widthPx);
    } else if (feuilleRef.current) {
      contenu = Math.max(feuille.hauteur, feuilleRef.current.offsetHeight);
    }
    setHauteurContenu(contenu);
    const cible = zoom_ajuste(mode, { largeur: scene.clientWidth, hauteur: scene.clientHeight }, feuille.largeur, contenu);
    if (cible !== null) setZoom((z) => (Math.abs(z - cible) > 0.004 ? cible : z));
  }, [feuille.hauteur, feuille.largeur, imageCourante, mode]);

  useLayoutEffect(() => {
    const image = requestAnimationFrame(ajuster);
    return () => cancelAnimationFrame(image);
  }, [ajuster, zoom, page, pleinEcran, doc]);

  useEffect(() => {
    window.addEventListener("resize", ajuster);
    const scene = sceneRef.current;
    const observateur = typeof ResizeObserver !== "undefined" && scene ? new ResizeObserver(() => ajuster()) : null;
    if (observateur && scene) observateur.observe(scene);
    return () => {
      window.removeEventListener("resize", ajuster);
      observateur?.disconnect();
    };
  }, [ajuster]);

  // Escape and the shell's back chain: the menu first, then the viewer.
  useEffect(() => {
    const fermerUnNiveau = () => {
      if (menuRef.current) setMenuOuvert(false);
      else fermerRef.current();
    };
    const touche = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      fermerUnNiveau();
    };
    const retour = (e: Event) => {
      e.preventDefault();
      window.__moltraBackHandled = true;
      fermerUnNiveau();
    };
    document.addEventListener("keydown", touche, true);
    window.addEventListener("moltra-back-viewer", retour);
    return () => {
      document.removeEventListener("keydown", touche, true);
      window.removeEventListener("moltra-back-viewer", retour);
    };
  }, []);

  const changerZoom = (sensZoom: 1 | -1) => {
    setMode("manual");
    setZoom((z) => zoom_pas(z, sensZoom));
  };

  const imprimer = async () => {
    setMenuOuvert(false);
    setStatut(`Préparation de l'impression A4 ${sens}…`);
    try {
      await props.onImprimer();
    } finally {
      setStatut("");
    }
  };

  const telecharger = async () => {
    setMenuOuvert(false);
    setStatut(`Enregistrement du PDF A4 ${sens}…`);
    try {
      await props.onTelechargerPdf();
    } finally {
      setStatut("");
    }
  };

  const partager = async () => {
    setMenuOuvert(false);
    if (props.onPartager) {
      props.onPartager();
      return;
    }
    setStatut("Préparation du partage PDF…");
    try {
      const pdf = base64Natif
        ? { ok: true, base64: base64Natif }
        : generer
          ? await generer()
          : { ok: false, base64: "" };
      if (pdf.ok && pdf.base64) {
        const nom = props.nomFichierPdf || `document-moltra-${orientation}.pdf`;
        const resultat = await partager_fichier(nom, "application/pdf", pdf.base64, props.titre);
        setStatut(resultat.message);
      } else {
        setStatut("");
        await props.onTelechargerPdf();
      }
    } catch {
      setStatut("Partage PDF impossible.");
    }
  };

  const ligneStatut = statut || props.statutOperation || (renduEnCours ? "Rendu interne du PDF officiel en cours…" : "");
  const zoomBorne = borner_zoom(zoom);
  const [debut, fin] = pages[Math.min(page, pages.length - 1)] ?? [0, 0];
  const fs = pleinEcran ? " is-fs" : "";

  return (
    <div
      className={`moltra-modal-backdrop moltra-doc-viewer-bg${fs}`}
      role="dialog"
      aria-modal="true"
      aria-label={`Visualiseur PDF A4 : ${props.titre}`}
      data-pdf-source={imageCourante ? "native-pdfrenderer" : "a4-proportionnel"}
    >
      <div className={`moltra-doc-viewer-box${fs}`}>
        <div className="moltra-doc-v-hdr moltra-no-print">
          <div className="moltra-doc-v-hdr-left">
            <button type="button" className="moltra-btn moltra-doc-v-back" aria-label="Retour à l'écran précédent" onClick={props.onFermer}>
              {element_icone("chevron-gauche", 18)} Retour
            </button>
          </div>
          <div className="moltra-doc-v-title" title={props.titre}>
            {props.titre}
          </div>
          <button type="button" className="moltra-btn moltra-doc-v-close" aria-label="Fermer le visualiseur documentaire" onClick={props.onFermer}>
            {element_icone("fermer", 18)} Fermer
          </button>
        </div>

        <div className="moltra-doc-v-zoombar moltra-no-print">
          <div className="moltra-doc-v-ori moltra-doc-v-grp" role="radiogroup" aria-label="Orientation A4">
            {(["portrait", "landscape"] as const).map((o) => (
              <button
                key={o}
                type="button"
                role="radio"
                aria-checked={orientation === o}
                className={`moltra-btn moltra-btn-compact${orientation === o ? " actif" : ""}`}
                onClick={() => props.onChangerOrientation(o)}
              >
                {o === "portrait" ? "Portrait" : "Paysage"}
              </button>
            ))}
          </div>
          <div className="moltra-doc-v-grp">
            <button type="button" className="moltra-btn moltra-btn-compact" aria-label="Zoom arrière" onClick={() => changerZoom(-1)}>
              −
            </button>
            <span className="moltra-doc-v-pct">{Math.round(zoomBorne * 100)} %</span>
            <button type="button" className="moltra-btn moltra-btn-compact" aria-label="Zoom avant" onClick={() => changerZoom(1)}>
              +
            </button>
            <button type="button" className={`moltra-btn moltra-btn-compact${mode === "width" ? " actif" : ""}`} title="Ajuster à la largeur" onClick={() => setMode("width")}>
              Largeur
            </button>
            <button type="button" className={`moltra-btn moltra-btn-compact${mode === "page" ? " actif" : ""}`} title="Ajuster à la page entière" onClick={() => setMode("page")}>
              Page
            </button>
            <button type="button" className="moltra-btn moltra-btn-compact" onClick={() => setPleinEcran((v) => !v)}>
              {pleinEcran ? "Réduire" : "Plein écran"}
            </button>
          </div>
          <div className="moltra-doc-v-grp moltra-doc-v-page">
            <button type="button" className="moltra-btn moltra-btn-compact" disabled={page <= 0} onClick={() => setIndicePage(Math.max(0, page - 1))}>
              Préc.
            </button>
            <span>
              Page {page + 1} sur {nombrePages}
            </span>
            <button
              type="button"
              className="moltra-btn moltra-btn-compact"
              disabled={page >= nombrePages - 1}
              onClick={() => setIndicePage(Math.min(nombrePages - 1, page + 1))}
            >
              Suiv.
            </button>
          </div>
        </div>

        <div className="moltra-doc-v-stage" ref={sceneRef}>
          <div
            className="moltra-doc-v-frame"
            style={{
              width: Math.ceil(feuille.largeur * zoomBorne),
              height: Math.ceil(hauteurContenu * zoomBorne),
              overflow: "hidden",
              margin: "0 auto",
            }}
          >
            <div
              ref={feuilleRef}
              className={`moltra-doc-a4-sheet ${orientation === "landscape" ? "paysage" : "portrait"}${imageCourante ? " is-pdf-natif" : ""}`}
              style={{
                width: feuille.largeur,
                minHeight: imageCourante ? undefined : feuille.hauteur,
                transform: `scale(${zoomBorne})`,
                transformOrigin: "top left",
                background: "#FFFFFF",
                color: "#111318",
                boxSizing: "border-box",
                padding: imageCourante ? 0 : 38,
              }}
            >
              {imageCourante ? (
                <img src={imageCourante.dataUrl} alt={`Page ${page + 1}`} style={{ width: "100%", display: "block" }} />
              ) : (
                <FeuilleA4
                  doc={doc}
                  orientation={orientation}
                  typeDocument={props.typeDocument}
                  modeOfficiel={props.modeOfficielMoltra}
                  date={date}
                  debut={debut}
                  fin={fin}
                  numeroPage={page + 1}
                  nombrePages={nombrePages}
                />
              )}
            </div>
          </div>
        </div>

        <div className="moltra-doc-v-ftr moltra-no-print">
          {ligneStatut ? (
            <div className="moltra-doc-v-status" role="status" aria-live="polite">
              {ligneStatut}
            </div>
          ) : null}
          <div className="moltra-doc-v-actions">
            <button type="button" className="moltra-btn" onClick={imprimer}>
              {element_icone("imprimer", 18)} Imprimer
            </button>
            <button type="button" className="moltra-btn primaire" onClick={telecharger}>
              {element_icone("exporter", 18)} Enregistrer PDF
            </button>
            {props.onPartager || generer ? (
              <button type="button" className="moltra-btn" onClick={partager}>
                {element_icone("partage", 18)} Partager
              </button>
            ) : null}
            {props.onOuvrirExterne ? (
              <span style={{ position: "relative" }}>
                <button
                  type="button"
                  className="moltra-btn moltra-btn-compact"
                  aria-label="Autres options PDF"
                  aria-haspopup="menu"
                  aria-expanded={menuOuvert}
                  onClick={() => setMenuOuvert((v) => !v)}
                >
                  ⋯
                </button>
                {menuOuvert ? (
                  <div role="menu" style={{ position: "absolute", right: 0, bottom: "100%" }}>
                    <button
                      type="button"
                      role="menuitem"
                      className="moltra-menu-item"
                      onClick={() => {
                        setMenuOuvert(false);
                        props.onOuvrirExterne?.();
                      }}
                    >
                      Ouvrir dans lecteur externe
                    </button>
                  </div>
                ) : null}
              </span>
            ) : null}
          </div>
        </div>
      </div>
    </div>
  );
}

// Test page: mounts the A4 viewer and the date field outside the application,
// driven by the query string. Used by e2e/documents.e2e.ts and the benchmark.
import { useState } from "react";
import { createRoot } from "react-dom/client";
import type { DocumentA4 } from "../../../web/documents/document_a4";
import type { OrientationA4 } from "../../../web/documents/orientation_document";
import { generer_pdf_base64 } from "../../../web/documents/services_document_a4";
import { VisionneuseDocumentA4 } from "../../../web/documents/visionneuse_document_a4";
import { ChampDate } from "../../../web/workspace/champ_date";

const parametres = new URLSearchParams(location.search);

function liste(nombre: number, orientation: OrientationA4): DocumentA4 {
  return {
    titre: "Présences du jour",
    reference: "PRE-QZT-1",
    dateDocument: "05/03/2026",
    structure: { nomOrganisme: "Crèche Les Colombes", mentionsDroite: "République du Congo", villeSignature: "Brazzaville" },
    orientation,
    entetes: ["N°", "Enfant", "Arrivée", "Montant"],
    lignes: Array.from({ length: nombre }, (_, i) => [String(i + 1), `Enfant ${i + 1}`, "07:30", "1 000 FCFA"]),
    ligneTotaux: ["Total", "", "", `${nombre} 000 FCFA`],
    alignements: ["center", "left", "center", "right"],
    signable: true,
  };
}

function Visionneuse() {
  const [orientation, setOrientation] = useState<OrientationA4>(
    parametres.get("o") === "landscape" ? "landscape" : "portrait",
  );
  const [ouverte, setOuverte] = useState(true);
  const [journal, setJournal] = useState<string[]>([]);
  const doc = liste(Number(parametres.get("n") ?? 30), orientation);
  const noter = (t: string) => setJournal((j) => [...j, t]);
  return (
    <>
      <output data-testid="journal">{journal.join(",")}</output>
      {ouverte ? (
        <VisionneuseDocumentA4
          {...doc}
          typeDocument="liste"
          onChangerOrientation={setOrientation}
          onImprimer={async () => noter("imprimer")}
          onTelechargerPdf={async () => noter("pdf")}
          onOuvrirExterne={() => noter("externe")}
          onFermer={() => {
            noter("fermer");
            setOuverte(false);
          }}
        />
      ) : null}
    </>
  );
}

function EssaiDate() {
  const [valeur, setValeur] = useState(parametres.get("v") ?? "");
  return (
    <div style={{ padding: 20 }}>
      <ChampDate id="date_arrivee" libelle="Date d'arrivée" valeur={valeur} obligatoire onChange={setValeur} />
      <output data-testid="valeur">{valeur}</output>
      <button type="button">Ailleurs</button>
    </div>
  );
}

// The benchmark's entry: builds the PDF of a list of n rows and times it.
(window as unknown as { mesurerPdf: (n: number) => Promise<number> }).mesurerPdf = async (n: number) => {
  const debut = performance.now();
  const { base64 } = await generer_pdf_base64(liste(n, "portrait"));
  if (!base64.startsWith("JVBER")) throw new Error("PDF invalide");
  return performance.now() - debut;
};

const racine = document.getElementById("root");
if (racine) createRoot(racine).render(parametres.get("vue") === "date" ? <EssaiDate /> : <Visionneuse />);

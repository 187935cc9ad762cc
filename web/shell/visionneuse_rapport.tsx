// The report viewer of the home, journal and team screens: the screen asks
// for a document, the shell builds it for the chosen orientation and shows
// it in the A4 viewer with print and PDF actions.
import { useMemo } from "react";
import type { DocumentA4 } from "../documents/document_a4";
import type { OrientationA4 } from "../documents/orientation_document";
import { exporter_pdf_a4, imprimer_document_a4 } from "../documents/services_document_a4";
import { VisionneuseDocumentA4 } from "../documents/visionneuse_document_a4";
import type { Structure } from "../data/structure";

export interface DemandeRapport {
  /** "Synthese-", "Journal-Audit-SHA256-" or "Equipe-WiFi-" and the product code in lower case. */
  nomBaseFichier: string;
  orientation: OrientationA4;
  construireOptions: (orientation: OrientationA4) => DocumentA4;
}

export interface ProprietesVisionneuseRapport {
  demande: DemandeRapport;
  structure: Structure;
  statut: string;
  onStatut: (texte: string) => void;
  onChangerOrientation: (orientation: OrientationA4) => void;
  onFermer: () => void;
}

export function nom_fichier_rapport(demande: DemandeRapport): string {
  return `${demande.nomBaseFichier}-${demande.orientation}.pdf`;
}

function texte_echec(erreur: unknown): string {
  return erreur instanceof Error ? erreur.message : String(erreur);
}

export function VisionneuseRapport({ demande, structure, statut, onStatut, onChangerOrientation, onFermer }: ProprietesVisionneuseRapport) {
  const doc = useMemo(() => demande.construireOptions(demande.orientation), [demande]);
  const nomFichier = nom_fichier_rapport(demande);
  const aImprimer: DocumentA4 = { ...doc, structure, orientation: demande.orientation };

  const agir = async (action: () => Promise<{ message: string }>, parDefaut: string) => {
    try {
      const resultat = await action();
      onStatut(resultat.message || parDefaut);
    } catch (erreur) {
      onStatut(texte_echec(erreur));
    }
  };

  return (
    <VisionneuseDocumentA4
      titre={doc.titre}
      sousTitre={doc.sousTitre}
      reference={doc.reference}
      dateDocument={doc.dateDocument}
      pairesFiche={doc.pairesFiche}
      entetes={doc.entetes}
      lignes={doc.lignes}
      ligneTotaux={doc.ligneTotaux}
      alignements={doc.alignements}
      signable={doc.signable}
      structure={structure}
      orientation={demande.orientation}
      typeDocument={doc.entetes.length > 0 ? "liste" : "fiche"}
      nomFichierPdf={nomFichier}
      onChangerOrientation={onChangerOrientation}
      onImprimer={() => agir(() => imprimer_document_a4(aImprimer), "Impression prête.")}
      onTelechargerPdf={() => agir(() => exporter_pdf_a4(aImprimer, nomFichier, false), "PDF enregistré.")}
      onOuvrirExterne={() => agir(() => exporter_pdf_a4(aImprimer, nomFichier, true), "PDF ouvert.")}
      onFermer={onFermer}
      statutOperation={statut}
    />
  );
}

// The PDF library and its fonts weigh over a megabyte: they are fetched as
// separate chunks on the first PDF of the page only, then kept.
import type { TDocumentDefinitions, TFontDictionary } from "pdfmake/interfaces";
import { base64_octets } from "../shell/base64";

type SystemeFichiers = Record<string, string>;

/** The PDF document stream of the library (PDFKit). */
interface FluxPdf {
  on(evenement: "data", rappel: (morceau: Uint8Array) => void): unknown;
  on(evenement: "end", rappel: () => void): unknown;
  on(evenement: "error", rappel: (erreur: unknown) => void): unknown;
  end(): void;
}

export interface MoteurPdf {
  createPdf(
    definition: TDocumentDefinitions,
    dispositions?: unknown,
    polices?: TFontDictionary,
    vfs?: SystemeFichiers,
  ): { getStream(): FluxPdf };
  addVirtualFileSystem?: (vfs: SystemeFichiers) => void;
  setFonts?: (polices: TFontDictionary) => void;
  vfs?: SystemeFichiers;
  fonts?: TFontDictionary;
}

export const police_pdf = "Roboto";

const FICHIER_REGULIER = "Roboto-Regular.ttf";

let chargement: Promise<MoteurPdf> | null = null;

function module_par_defaut<T>(module: unknown): T {
  const m = module as { default?: unknown };
  return (m && typeof m === "object" && "default" in m && m.default ? m.default : module) as T;
}

function fichiers_polices(module: unknown): SystemeFichiers | undefined {
  const m = module_par_defaut<Record<string, unknown>>(module);
  if (!m || typeof m !== "object") return undefined;
  if (typeof m[FICHIER_REGULIER] === "string") return m as SystemeFichiers;
  const global = m.pdfMake as { vfs?: SystemeFichiers } | undefined;
  if (global?.vfs) return global.vfs;
  if (m.vfs && typeof m.vfs === "object") return m.vfs as SystemeFichiers;
  return undefined;
}

function preparer(moteur: MoteurPdf, vfs: SystemeFichiers | undefined): MoteurPdf {
  const fichiers = vfs ?? {};
  if (typeof moteur.addVirtualFileSystem === "function") moteur.addVirtualFileSystem(fichiers);
  moteur.vfs = fichiers;
  const present = (nom: string) => (typeof fichiers[nom] === "string" ? nom : FICHIER_REGULIER);
  const polices: TFontDictionary = {
    [police_pdf]: {
      normal: FICHIER_REGULIER,
      bold: present("Roboto-Medium.ttf"),
      italics: present("Roboto-Italic.ttf"),
      bolditalics: present("Roboto-MediumItalic.ttf"),
    },
  };
  if (typeof moteur.setFonts === "function") moteur.setFonts(polices);
  moteur.fonts = polices;
  return moteur;
}

export function charger_moteur_pdf(): Promise<MoteurPdf> {
  if (!chargement) {
    chargement = Promise.all([import("pdfmake/build/pdfmake"), import("pdfmake/build/vfs_fonts")]).then(
      ([bibliotheque, polices]) => preparer(module_par_defaut<MoteurPdf>(bibliotheque), fichiers_polices(polices)),
    );
    // A failed fetch (offline chunk missing) may be retried by the next call.
    chargement.catch(() => {
      chargement = null;
    });
  }
  return chargement;
}

// The library's own base64 call lays the document out inside a promise of its
// own and loses any error there, leaving the caller waiting forever; building
// the stream directly makes a bad definition reject.
export async function pdf_en_base64(definition: TDocumentDefinitions): Promise<string> {
  const moteur = await charger_moteur_pdf();
  return new Promise<string>((resoudre, rejeter) => {
    try {
      const flux = moteur.createPdf(definition, undefined, moteur.fonts, moteur.vfs).getStream();
      const morceaux: Uint8Array[] = [];
      flux.on("data", (morceau) => morceaux.push(morceau));
      flux.on("error", (erreur) => rejeter(erreur instanceof Error ? erreur : new Error(String(erreur))));
      flux.on("end", () => {
        const total = morceaux.reduce((n, m) => n + m.length, 0);
        const octets = new Uint8Array(total);
        let position = 0;
        for (const m of morceaux) {
          octets.set(m, position);
          position += m.length;
        }
        resoudre(base64_octets(octets));
      });
      flux.end();
    } catch (erreur) {
      rejeter(erreur instanceof Error ? erreur : new Error(String(erreur)));
    }
  });
}

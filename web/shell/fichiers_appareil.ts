// Saving and sharing a file produced by the page: desktop host, then the
// mobile wrapper, then a browser download.
import { config_application } from "../data/config_application";
import { octets_base64 } from "./base64";
import { hote_bureau, plugin_natif_android, texte_erreur } from "./hote";

export interface ResultatEnregistrement {
  ok: boolean;
  chemin: string;
  message: string;
}

export interface ResultatService {
  ok: boolean;
  message: string;
}

// The object URL must outlive the click long enough for the download to start.
const DELAI_LIBERATION_URL_MS = 1500;

/** The product name as a plain folder name: no accents, no signs. */
export function nom_dossier_depuis(nom: string): string {
  const nettoye = nom
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/[^A-Za-z0-9 _-]/g, "")
    .trim();
  return nettoye || "MOLTRA";
}

export function nom_dossier_application(): string {
  return nom_dossier_depuis(config_application.nom);
}

function telecharger_dans_navigateur(nomFichier: string, typeMime: string, contenuBase64: string): ResultatEnregistrement {
  try {
    const octets = octets_base64(contenuBase64);
    const url = URL.createObjectURL(new Blob([octets], { type: typeMime }));
    const lien = document.createElement("a");
    lien.href = url;
    lien.download = nomFichier;
    lien.rel = "noopener";
    lien.style.display = "none";
    document.body.appendChild(lien);
    lien.click();
    lien.remove();
    setTimeout(() => URL.revokeObjectURL(url), DELAI_LIBERATION_URL_MS);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (e) {
    return { ok: false, chemin: "", message: `Échec du téléchargement : ${texte_erreur(e)}` };
  }
}

export async function enregistrer_fichier_appareil(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres = false,
): Promise<ResultatEnregistrement> {
  const dossier = nom_dossier_application();

  const hote = hote_bureau();
  if (hote) {
    try {
      const reponse = await hote.invoke("enregistrer_fichier_local", {
        dossierApp: dossier,
        nomFichier,
        contenuBase64,
        ouvrirApres,
      });
      const chemin = typeof reponse === "string" ? reponse : String(reponse ?? "");
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (e) {
      return { ok: false, chemin: "", message: `Échec d'enregistrement Windows : ${texte_erreur(e)}` };
    }
  }

  const plugin = plugin_natif_android();
  if (plugin) {
    try {
      if (typeof plugin.saveFile !== "function") throw new Error("saveFile indisponible");
      const reponse = await plugin.saveFile({
        filename: nomFichier,
        mimeType: typeMime,
        base64: contenuBase64,
        folder: dossier,
        openAfter: ouvrirApres,
      });
      const chemin = String(reponse?.path ?? "");
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (e) {
      return { ok: false, chemin: "", message: `Échec d'enregistrement Android : ${texte_erreur(e)}` };
    }
  }

  // A browser cannot open the saved file for the user: the flag is moot here.
  return telecharger_dans_navigateur(nomFichier, typeMime, contenuBase64);
}

export async function partager_fichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  titre = "",
): Promise<ResultatService> {
  const plugin = plugin_natif_android();
  if (plugin && typeof plugin.shareFile === "function") {
    try {
      await plugin.shareFile({
        filename: nomFichier,
        mimeType: typeMime,
        base64: contenuBase64,
        title: titre || nomFichier,
        folder: nom_dossier_application(),
      });
      return { ok: true, message: "Fenêtre de partage Android ouverte." };
    } catch (e) {
      return { ok: false, message: `Partage Android impossible : ${texte_erreur(e)}` };
    }
  }
  const enregistre = await enregistrer_fichier_appareil(nomFichier, typeMime, contenuBase64, false);
  if (!enregistre.ok) return { ok: false, message: enregistre.message };
  return { ok: true, message: `Fichier prêt à partager : ${enregistre.chemin || nomFichier}` };
}

// Form field height and label gap. Each layout (desktop, phone) keeps its
// own values, per device and per account.
import { est_affichage_telephone } from "./affichage_telephone";
import {
  CLE_AFFICHAGE_FORMULAIRE,
  CLE_AFFICHAGE_FORMULAIRE_TELEPHONE,
  cle_pour_compte,
  ecrire_stockage,
  lire_stockage,
} from "./stockage_navigateur";

export interface AffichageFormulaire {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

interface AffichageStocke extends AffichageFormulaire {
  personnaliseParUtilisateur: boolean;
  versionSchema: 2;
}

const DEFAUT_BUREAU: AffichageFormulaire = { hauteurChampPx: 44, espacementLibellePx: 8 };
const DEFAUT_TELEPHONE: AffichageFormulaire = { hauteurChampPx: 40, espacementLibellePx: 2 };

function borner(valeur: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, Math.round(valeur)));
}

function borner_affichage(a: AffichageFormulaire): AffichageFormulaire {
  return {
    hauteurChampPx: borner(a.hauteurChampPx, 40, 56),
    espacementLibellePx: borner(a.espacementLibellePx, 2, 16),
  };
}

function cles(compteId?: string): { appareil: string; compte: string | null } {
  const appareil = est_affichage_telephone() ? CLE_AFFICHAGE_FORMULAIRE_TELEPHONE : CLE_AFFICHAGE_FORMULAIRE;
  return { appareil, compte: compteId ? cle_pour_compte(appareil, compteId) : null };
}

function lire_brut(compteId?: string): string | null {
  const { appareil, compte } = cles(compteId);
  return (compte ? lire_stockage("local", compte) : null) ?? lire_stockage("local", appareil);
}

function ecrire(valeur: AffichageStocke, compteId?: string): void {
  const { appareil, compte } = cles(compteId);
  const texte = JSON.stringify(valeur);
  ecrire_stockage("local", appareil, texte);
  if (compte) ecrire_stockage("local", compte, texte);
}

// 0 and anything that is not a number count as missing.
function nombre_ou(valeur: unknown, defaut: number): number {
  return typeof valeur === "number" && Number.isFinite(valeur) && valeur !== 0 ? valeur : defaut;
}

export function affichage_formulaire_defaut(): AffichageFormulaire {
  return { ...(est_affichage_telephone() ? DEFAUT_TELEPHONE : DEFAUT_BUREAU) };
}

export function lire_affichage_formulaire(compteId?: string): AffichageFormulaire {
  const defaut = affichage_formulaire_defaut();
  try {
    const brut = lire_brut(compteId);
    if (brut === null) return defaut;
    const stocke = JSON.parse(brut) as Partial<AffichageStocke> | null;
    if (!stocke || typeof stocke !== "object") return defaut;
    const lu = borner_affichage({
      hauteurChampPx: nombre_ou(stocke.hauteurChampPx, defaut.hauteurChampPx),
      espacementLibellePx: nombre_ou(stocke.espacementLibellePx, defaut.espacementLibellePx),
    });
    // Values carried over from the desktop defaults are too roomy on a phone;
    // only a user's own choice keeps them.
    if (
      est_affichage_telephone() &&
      stocke.personnaliseParUtilisateur !== true &&
      lu.hauteurChampPx === DEFAUT_BUREAU.hauteurChampPx &&
      lu.espacementLibellePx === DEFAUT_BUREAU.espacementLibellePx
    ) {
      ecrire({ ...DEFAUT_TELEPHONE, personnaliseParUtilisateur: false, versionSchema: 2 }, compteId);
      return { ...DEFAUT_TELEPHONE };
    }
    return lu;
  } catch {
    return defaut;
  }
}

function personnalise_stocke(compteId?: string): boolean {
  try {
    const brut = lire_brut(compteId);
    if (brut === null) return false;
    const stocke = JSON.parse(brut) as Partial<AffichageStocke> | null;
    return stocke?.personnaliseParUtilisateur === true;
  } catch {
    return false;
  }
}

export function appliquer_affichage_formulaire(
  affichage: AffichageFormulaire,
  compteId?: string,
  personnalise?: boolean,
): AffichageFormulaire {
  const defaut = affichage_formulaire_defaut();
  const fini = (v: unknown, d: number) => (typeof v === "number" && Number.isFinite(v) ? v : d);
  const applique = borner_affichage({
    hauteurChampPx: fini(affichage.hauteurChampPx, defaut.hauteurChampPx),
    espacementLibellePx: fini(affichage.espacementLibellePx, defaut.espacementLibellePx),
  });
  if (typeof document !== "undefined") {
    const style = document.documentElement.style;
    style.setProperty("--moltra-field-height", `${applique.hauteurChampPx}px`);
    style.setProperty("--moltra-label-gap", `${applique.espacementLibellePx}px`);
  }
  // A full or missing storage only loses the memory of the choice.
  ecrire(
    {
      ...applique,
      personnaliseParUtilisateur: personnalise ?? personnalise_stocke(compteId),
      versionSchema: 2,
    },
    compteId,
  );
  return applique;
}

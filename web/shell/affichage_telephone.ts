// The phone layout: a narrow window, or a phone held sideways.

export const CLASSE_TELEPHONE = "moltra-apk-phone";

const LARGEUR_MAX_TELEPHONE = 639;
const HAUTEUR_MAX_PAYSAGE = 500;
const LARGEUR_MAX_PAYSAGE = 920;

function dimension(interne: number | undefined, client: number | undefined, defaut: number): number {
  if (interne) return interne;
  if (client) return client;
  return defaut;
}

export function est_affichage_telephone(): boolean {
  if (typeof window === "undefined") return false;
  try {
    const racine = typeof document === "undefined" ? undefined : document.documentElement;
    const largeur = dimension(window.innerWidth, racine?.clientWidth, 1024);
    const hauteur = dimension(window.innerHeight, racine?.clientHeight, 800);
    if (largeur <= LARGEUR_MAX_TELEPHONE) return true;
    const tactile = typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches;
    return tactile && hauteur <= HAUTEUR_MAX_PAYSAGE && largeur <= LARGEUR_MAX_PAYSAGE;
  } catch {
    return false;
  }
}

export function appliquer_affichage_telephone(): boolean {
  const telephone = est_affichage_telephone();
  if (typeof document !== "undefined") {
    document.documentElement.classList.toggle(CLASSE_TELEPHONE, telephone);
  }
  return telephone;
}

// On phones, the on-screen keyboard hides the bottom navigation and the
// sticky bars: the root element carries "moltra-kb-open" while it is up.
import { useEffect } from "react";

export const CLASSE_CLAVIER_OUVERT = "moltra-kb-open";
const LARGEUR_TELEPHONE_PX = 640;
const PART_VIEWPORT_CLAVIER = 0.78;
const DELAI_SORTIE_FOCUS_MS = 40;
const TYPES_SANS_CLAVIER = new Set(["checkbox", "range", "file"]);

export function est_saisie_texte(element: Element | null | undefined): boolean {
  if (!element) return false;
  const balise = element.tagName;
  if (balise === "TEXTAREA" || balise === "SELECT") return true;
  if (balise !== "INPUT") return false;
  return !TYPES_SANS_CLAVIER.has(((element as HTMLInputElement).type || "").toLowerCase());
}

export interface MesuresClavier {
  largeur: number;
  hauteurInterne: number;
  /** Height of the visual viewport, when the browser has one. */
  hauteurVisuelle: number | null;
  elementActif: Element | null;
}

export function clavier_ouvert(m: MesuresClavier): boolean {
  if (m.largeur >= LARGEUR_TELEPHONE_PX) return false;
  const viewportReduit = m.hauteurVisuelle !== null && m.hauteurVisuelle < m.hauteurInterne * PART_VIEWPORT_CLAVIER;
  return viewportReduit || est_saisie_texte(m.elementActif);
}

function evaluer(elementActif: Element | null): void {
  const racine = document.documentElement;
  const ouvert = clavier_ouvert({
    largeur: window.innerWidth,
    hauteurInterne: window.innerHeight,
    hauteurVisuelle: window.visualViewport ? window.visualViewport.height : null,
    elementActif,
  });
  racine.classList.toggle(CLASSE_CLAVIER_OUVERT, ouvert);
}

export function utiliser_clavier_ecran(): void {
  useEffect(() => {
    let attente: number | undefined;
    const annuler_attente = () => {
      if (attente !== undefined) window.clearTimeout(attente);
      attente = undefined;
    };
    const redimensionnement = () => evaluer(document.activeElement);
    const entree = (e: FocusEvent) => {
      annuler_attente();
      evaluer(e.target instanceof Element ? e.target : null);
    };
    const sortie = () => {
      annuler_attente();
      attente = window.setTimeout(() => {
        attente = undefined;
        evaluer(document.activeElement);
      }, DELAI_SORTIE_FOCUS_MS);
    };
    const viewport = window.visualViewport;
    viewport?.addEventListener("resize", redimensionnement);
    window.addEventListener("resize", redimensionnement);
    document.addEventListener("focusin", entree);
    document.addEventListener("focusout", sortie);
    evaluer(document.activeElement);
    return () => {
      annuler_attente();
      viewport?.removeEventListener("resize", redimensionnement);
      window.removeEventListener("resize", redimensionnement);
      document.removeEventListener("focusin", entree);
      document.removeEventListener("focusout", sortie);
      document.documentElement.classList.remove(CLASSE_CLAVIER_OUVERT);
    };
  }, []);
}

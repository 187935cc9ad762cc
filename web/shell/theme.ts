// Light and dark themes. The device key is read first, so the theme last
// applied on this device wins over an account's own choice.

export type Theme = "clair" | "sombre";

const CLE_THEME = "moltra-theme";

function cle_compte(compteId: string): string {
  return `${CLE_THEME}-${compteId}`;
}

function est_theme(valeur: unknown): valeur is Theme {
  return valeur === "clair" || valeur === "sombre";
}

export function lire_theme(compteId?: string): Theme {
  try {
    const appareil = localStorage.getItem(CLE_THEME);
    if (est_theme(appareil)) return appareil;
    if (compteId) {
      const compte = localStorage.getItem(cle_compte(compteId));
      if (est_theme(compte)) return compte;
    }
  } catch {
    // Storage unavailable: the default theme.
  }
  return "clair";
}

export function appliquer_theme(theme: Theme, compteId?: string): void {
  if (typeof document !== "undefined") document.documentElement.setAttribute("data-theme", theme);
  try {
    localStorage.setItem(CLE_THEME, theme);
    if (compteId) localStorage.setItem(cle_compte(compteId), theme);
  } catch {
    // A full or missing storage only loses the memory of the choice.
  }
}

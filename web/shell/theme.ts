// Light and dark themes. The device key is read first, so the theme last
// applied on this device wins over an account's own choice.

import { CLE_THEME, cle_pour_compte, ecrire_stockage, lire_stockage } from "./stockage_navigateur";

export type Theme = "clair" | "sombre";

function est_theme(valeur: unknown): valeur is Theme {
  return valeur === "clair" || valeur === "sombre";
}

export function lire_theme(compteId?: string): Theme {
  const appareil = lire_stockage("local", CLE_THEME);
  if (est_theme(appareil)) return appareil;
  const compte = compteId ? lire_stockage("local", cle_pour_compte(CLE_THEME, compteId)) : null;
  return est_theme(compte) ? compte : "clair";
}

export function appliquer_theme(theme: Theme, compteId?: string): void {
  if (typeof document !== "undefined") document.documentElement.setAttribute("data-theme", theme);
  // A full or missing storage only loses the memory of the choice.
  ecrire_stockage("local", CLE_THEME, theme);
  if (compteId) ecrire_stockage("local", cle_pour_compte(CLE_THEME, compteId), theme);
}

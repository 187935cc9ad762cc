// Record sheet layout: half-width items go in pairs, a lone one takes the line.
import { texte_valeur_champ } from "../data/champs/valeurs_champs";
import type { Module, ValeursFiche } from "../data/modules/types";

export type LargeurItemFiche = "full" | "half";

export function largeurs_items_fiche(module: Module, fiche: ValeursFiche, devise: string): LargeurItemFiche[] {
  const largeurs: LargeurItemFiche[] = module.champs.map((champ) =>
    champ.type === "textarea" || texte_valeur_champ(champ, fiche[champ.cle], devise).length > 26 ? "full" : "half",
  );
  let enAttente = -1;
  largeurs.forEach((largeur, i) => {
    if (largeur === "half") {
      enAttente = enAttente < 0 ? i : -1;
    } else if (enAttente >= 0) {
      largeurs[enAttente] = "full";
      enAttente = -1;
    }
  });
  if (enAttente >= 0) largeurs[enAttente] = "full";
  return largeurs;
}

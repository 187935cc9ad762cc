// Share of a phone row for each field of a form: full, half or third.
import type { Champ } from "../modules/types";
import { optimiser_libelle_champ } from "./presentation_champ";

export type LargeurTelephone = "full" | "half" | "third";

function trio_assorti(trio: readonly Champ[]): boolean {
  const cles = trio.map((champ) => champ.cle.toLowerCase());
  if (cles.every((cle) => cle.includes("pct") || cle.includes("pourcent"))) return true;
  if (cles.every((cle) => cle.startsWith("part_"))) return true;
  const jointes = cles.join("");
  if (["cat_a", "cat_b", "cat_c"].some((morceau) => jointes.includes(morceau))) return true;
  return trio.every((champ) => champ.type === trio[0].type);
}

export function largeurs_champs_formulaire(
  champs: readonly Champ[],
  devise?: string | null,
): Record<string, LargeurTelephone> {
  const presentations = champs.map((champ) => optimiser_libelle_champ(champ, devise));
  const largeurs: Record<string, LargeurTelephone> = {};
  let enAttente: string | null = null;
  let i = 0;
  while (i < champs.length) {
    if (enAttente === null && i + 2 < champs.length) {
      const trio = champs.slice(i, i + 3);
      if (presentations.slice(i, i + 3).every((p) => p.compatibleTiersColonne) && trio_assorti(trio)) {
        for (const champ of trio) largeurs[champ.cle] = "third";
        i += 3;
        continue;
      }
    }
    const champ = champs[i];
    if (presentations[i].compatibleDemiColonne) {
      if (enAttente === null) {
        enAttente = champ.cle;
      } else {
        largeurs[enAttente] = "half";
        largeurs[champ.cle] = "half";
        enAttente = null;
      }
    } else {
      if (enAttente !== null) largeurs[enAttente] = "full";
      enAttente = null;
      largeurs[champ.cle] = "full";
    }
    i += 1;
  }
  if (enAttente !== null) largeurs[enAttente] = "full";
  return largeurs;
}

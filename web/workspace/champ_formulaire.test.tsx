// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import type { Champ } from "../data/modules/types";
import { SaisieChamp } from "./champ_formulaire";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let conteneur: HTMLDivElement;
let racine: Root;
beforeEach(() => {
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});
afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
});

const tarif: Champ = { cle: "tarif_convenu", libelle: "Forfait ou tarif retenu", type: "montant" };

function afficher(valeur: unknown) {
  act(() =>
    racine.render(
      <SaisieChamp id="f-tarif" champ={tarif} valeur={valeur} devise="FCFA" complet avecVide onChange={vi.fn()} />,
    ),
  );
  return conteneur.querySelector<HTMLInputElement>("#f-tarif")!;
}

test.each([
  ["the whole grouped amount selected (Tab) stays selected as plain digits", 0, 6, [0, 5]],
  ["a caret placed by a click is not turned into a selection", 6, 6, [5, 5]],
])("focusing an amount: %s", (_cas, debut, fin, attendu) => {
  const saisie = afficher(45000);
  expect(saisie.value).toMatch(/^45\s000$/);
  saisie.setSelectionRange(debut, fin);
  act(() => saisie.focus());
  expect(saisie.value).toBe("45000");
  expect([saisie.selectionStart, saisie.selectionEnd]).toEqual(attendu);
});

// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { ChampDate } from "./champ_date";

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

function afficher(valeur: string, onChange = vi.fn()) {
  act(() => racine.render(<ChampDate id="d" libelle="Date de naissance" valeur={valeur} onChange={onChange} />));
  return onChange;
}
const ouvrir = () => act(() => conteneur.querySelector<HTMLButtonElement>(".moltra-date-cal-btn")!.click());
const systeme = () => conteneur.querySelector<HTMLInputElement>('input[type="date"]')!;
const bouton = (t: string) => [...conteneur.querySelectorAll("button")].find((b) => b.textContent === t)!;

test("-10a stops at 1920 and the calendar opens on the field's month", () => {
  afficher("14/07/1925");
  ouvrir();
  const annee = conteneur.querySelector<HTMLSelectElement>('select[aria-label="Année"]')!;
  expect(annee.value).toBe("1925");
  expect(conteneur.querySelector<HTMLSelectElement>('select[aria-label="Mois"]')!.value).toBe("6");
  expect(annee.options).toHaveLength(131);
  expect(systeme().value).toBe("1925-07-14");
  act(() => bouton("-10a").click());
  expect(annee.value).toBe("1920");
});

test("Système opens the system picker, falling back to a click", () => {
  afficher("");
  ouvrir();
  const clic = vi.spyOn(systeme(), "click");
  const picker = vi.fn(() => {
    throw new Error("refusé");
  });
  (systeme() as HTMLInputElement & { showPicker: () => void }).showPicker = picker;
  act(() => bouton("Système").click());
  expect(picker).toHaveBeenCalledTimes(1);
  expect(clic).toHaveBeenCalledTimes(1);
});

test("a date chosen in the system picker is written JJ/MM/AAAA and closes the calendar", () => {
  const onChange = afficher("");
  ouvrir();
  const champ = systeme();
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(champ, "2026-03-05");
    champ.dispatchEvent(new Event("input", { bubbles: true }));
  });
  expect(onChange).toHaveBeenLastCalledWith("05/03/2026");
  expect(conteneur.querySelector(".moltra-cal-popover")).toBeNull();
});

test("the label is the short label, marked when required", () => {
  act(() =>
    racine.render(<ChampDate id="d" libelle="Date de naissance" valeur="" obligatoire onChange={() => undefined} />),
  );
  expect(conteneur.querySelector("label")?.textContent).toBe("Date de naissance *");
  expect(conteneur.querySelector("input")?.getAttribute("data-date-fr")).toBe("1");
});

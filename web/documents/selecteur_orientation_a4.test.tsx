// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, test, vi } from "vitest";
import { SelecteurOrientationA4 } from "./selecteur_orientation_a4";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

test.each([
  ["liste", false, "Orientation :PortraitPaysage(Recommandé : Paysage)"],
  ["fiche", false, "Orientation :PortraitPaysage(Recommandé : Portrait)"],
  ["vierge", true, "Orientation :PortraitPaysage"],
] as const)("for a %s (compact %s) it reads %s and reports the choice", (type, compact, attendu) => {
  const conteneur = document.createElement("div");
  const racine = createRoot(conteneur);
  const onChange = vi.fn();
  act(() => racine.render(<SelecteurOrientationA4 valeur="portrait" typeDocument={type} compact={compact} onChange={onChange} />));
  const groupe = conteneur.querySelector('[role="radiogroup"]')!;
  expect(groupe.getAttribute("aria-label")).toBe("Orientation du document A4 (impression et PDF)");
  expect(groupe.textContent).toBe(attendu);
  const [portrait, paysage] = conteneur.querySelectorAll("button");
  expect([portrait.getAttribute("aria-checked"), paysage.getAttribute("aria-checked")]).toEqual(["true", "false"]);
  expect(portrait.classList.contains("primaire")).toBe(true);
  act(() => paysage.click());
  expect(onChange).toHaveBeenCalledWith("landscape");
  act(() => racine.unmount());
});

// The interface's icons: line drawings under "icones/", one SVG per name.
import type { ReactElement } from "react";

export function source_icone(nom: string): string {
  return `./icones/${nom.endsWith(".svg") ? nom : `${nom}.svg`}`;
}

export function element_icone(nom: string, taille = 20): ReactElement {
  return (
    <img
      src={source_icone(nom)}
      width={taille}
      height={taille}
      alt=""
      aria-hidden="true"
      className="moltra-icone"
    />
  );
}

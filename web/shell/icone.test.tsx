import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { element_icone } from "./icone";

describe("the icon element", () => {
  it("draws the named icon from the page's icon folder, decorative and 20 px by default", () => {
    expect(renderToStaticMarkup(element_icone("menu"))).toBe(
      '<img src="./icones/menu.svg" width="20" height="20" alt="" aria-hidden="true" class="moltra-icone"/>',
    );
  });

  it("gives the same image for a name with or without .svg", () => {
    expect(renderToStaticMarkup(element_icone("menu.svg"))).toBe(renderToStaticMarkup(element_icone("menu")));
  });

  it("takes the requested size", () => {
    expect(renderToStaticMarkup(element_icone("cadenas", 16))).toContain('width="16" height="16"');
  });
});

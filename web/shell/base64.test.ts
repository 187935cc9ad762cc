import { describe, expect, it } from "vitest";
import { base64_octets, base64_texte_utf8, octets_base64 } from "./base64";

function octets_pseudo_aleatoires(n: number): Uint8Array {
  const o = new Uint8Array(n);
  let x = 12345;
  for (let i = 0; i < n; i++) {
    x = (x * 1103515245 + 12345) >>> 0;
    o[i] = x >>> 24;
  }
  return o;
}

describe("base64", () => {
  it.each([0, 1, 2, 3, 32767, 32768, 32769, 100_003])("encodes %i bytes like the standard encoder", (n) => {
    const octets = octets_pseudo_aleatoires(n);
    expect(base64_octets(octets)).toBe(Buffer.from(octets).toString("base64"));
  });

  it("accepts an ArrayBuffer", () => {
    expect(base64_octets(new Uint8Array([65, 66, 67]).buffer)).toBe("QUJD");
  });

  it.each([
    ["accented French", "Crèche « Solidaire » — 12 000 FCFA"],
    ["emoji and other planes", "Bébé 👶🏾 日本"],
    ["empty", ""],
  ])("encodes %s text as its UTF-8 bytes", (_nom, texte) => {
    expect(base64_texte_utf8(texte)).toBe(Buffer.from(texte, "utf8").toString("base64"));
  });

  it("decodes what it encodes", () => {
    const octets = octets_pseudo_aleatoires(70_000);
    expect(octets_base64(base64_octets(octets))).toEqual(octets);
  });

  it("refuses text that is not base64", () => {
    expect(() => octets_base64("pas du base64 !")).toThrow();
  });
});

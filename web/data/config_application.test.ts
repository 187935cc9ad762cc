import { describe, expect, it } from "vitest";
import nacl from "tweetnacl";
import {
  cachet_editeur,
  config_application,
  logo_editeur,
  signature_responsable_editeur,
  telephone_support_affiche,
  telephone_support_chiffres,
} from "./config_application";

describe("configuration du produit", () => {
  it("porte l'identité et la version du produit", () => {
    expect(config_application.nom).toBe("MOLTRA Crèche Solidaire Pro");
    expect(config_application.identifiantPaquet).toBe("com.moltra.creche_solidaire");
    expect(config_application.prefixeHwid).toBe("QZT");
    expect(config_application.version).toBe("2.2.0");
  });

  it("publie deux clés Ed25519 distinctes en base64url sans remplissage", () => {
    const cles = config_application.clesPubliquesBase64Url;
    expect(cles).toHaveLength(2);
    expect(new Set(cles).size).toBe(2);
    for (const cle of cles) {
      expect(cle).toMatch(/^[A-Za-z0-9_-]{43}$/);
      const octets = Buffer.from(cle, "base64url");
      expect(octets).toHaveLength(32);
      // A key that tweetnacl refuses could never verify a manifest.
      expect(() => nacl.sign.detached.verify(new Uint8Array(0), new Uint8Array(64), octets)).not.toThrow();
    }
  });

  it("donne le même numéro de support sous ses deux formes", () => {
    expect(telephone_support_affiche.replace(/\D/g, "")).toBe(telephone_support_chiffres);
  });

  it.each([
    ["logo", logo_editeur],
    ["signature", signature_responsable_editeur],
    ["cachet", cachet_editeur],
  ])("l'image %s est un PNG en data URL", (_nom, image) => {
    expect(image.startsWith("data:image/png;base64,")).toBe(true);
    const octets = Buffer.from(image.slice("data:image/png;base64,".length), "base64");
    expect([...octets.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  });
});

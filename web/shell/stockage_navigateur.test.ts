// @vitest-environment jsdom
import { afterEach, describe, expect, test, vi } from "vitest";
import { lire_brouillon_assistant } from "./assistant_premier_demarrage";
import {
  cle_brouillon_fiche,
  cles_stockage,
  ecrire_json_stockage,
  ecrire_stockage,
  lire_json_stockage,
  lire_stockage,
  retirer_stockage,
} from "./stockage_navigateur";

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("the list of browser storage keys", () => {
  test("every key carries the brand prefix and the session ones live in session storage", () => {
    for (const c of cles_stockage) expect(c.cle.startsWith("moltra-")).toBe(true);
    expect(cles_stockage.filter((c) => c.zone === "session").map((c) => c.cle)).toEqual([
      "moltra-session-uid",
      "moltra-wifi-secondary-token",
    ]);
  });

  test("module form drafts are kept apart in training mode", () => {
    expect(cle_brouillon_fiche("module2", true)).toBe("moltra-draft-module2-form");
    expect(cle_brouillon_fiche("module2", false)).toBe("moltra-draft-module2-op");
  });
});

describe("storage failures never stop the page", () => {
  test("a storage that refuses reads gives an absent key", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("refusé", "SecurityError");
    });
    expect(lire_stockage("local", "moltra-theme")).toBeNull();
    expect(lire_json_stockage("local", "moltra-assistant-draft-v1")).toBeNull();
  });

  test("a full storage refuses the write without throwing", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("plein", "QuotaExceededError");
    });
    expect(ecrire_stockage("local", "moltra-theme", "sombre")).toBe(false);
    expect(ecrire_json_stockage("local", "moltra-assistant-draft-v1", { etape: 2 })).toBe(false);
  });

  test("a failing removal is ignored", () => {
    vi.spyOn(Storage.prototype, "removeItem").mockImplementation(() => {
      throw new Error("non");
    });
    expect(() => retirer_stockage("local", "moltra-theme")).not.toThrow();
  });

  test("a value that does not parse counts as absent", () => {
    localStorage.setItem("moltra-wifi-reconnect-v2", "{pas du json");
    expect(lire_json_stockage("local", "moltra-wifi-reconnect-v2")).toBeNull();
  });
});

describe("setup wizard draft", () => {
  test("each key of the right type is restored, the others keep their initial value", () => {
    localStorage.setItem(
      "moltra-assistant-draft-v1",
      JSON.stringify({ etape: 2, identifiant: "Patronne", nomOrganisme: 12, paysCode: "SN", pin: "123456" }),
    );
    expect(lire_brouillon_assistant()).toEqual({
      etape: 2,
      identifiant: "Patronne",
      nomOrganisme: "",
      paysCode: "SN",
      villeSignature: "Brazzaville",
      signataireNom: "",
      signataireFonction: "Le Directeur",
    });
  });

  test("an unreadable draft is ignored", () => {
    localStorage.setItem("moltra-assistant-draft-v1", "[1,2]");
    expect(lire_brouillon_assistant().etape).toBe(1);
    expect(lire_brouillon_assistant().identifiant).toBe("proprietaire");
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, test } from "vitest";
import {
  appareil_memorise_secondaire,
  lire_reconnexion,
  lire_url_maitre,
  memoriser_mode_secondaire,
  memoriser_reconnexion,
  memoriser_url_maitre,
} from "./stockage_secondaire";

beforeEach(() => localStorage.clear());

describe("what a secondary device remembers", () => {
  test("the principal's address is stored trimmed and without trailing slashes; empty forgets it", () => {
    memoriser_url_maitre("  http://192.168.1.20:47820// ");
    expect(lire_url_maitre()).toBe("http://192.168.1.20:47820");
    memoriser_url_maitre("   ");
    expect(localStorage.getItem("moltra-wifi-master-url")).toBeNull();
  });

  test("leaving secondary mode forgets the flag, the reconnect record and the address", () => {
    memoriser_reconnexion({ identifiant: "awa", reconnect_secret: "ab".repeat(32), master_url: "http://10.0.0.5:47820" });
    expect(appareil_memorise_secondaire()).toBe(true);
    expect(localStorage.getItem("moltra-wifi-mode-secondaire")).toBe("1");
    expect(lire_url_maitre()).toBe("http://10.0.0.5:47820");
    memoriser_mode_secondaire(false);
    expect(appareil_memorise_secondaire()).toBe(false);
    expect(localStorage.length).toBe(0);
  });

  test.each<[string, unknown, boolean]>([
    ["a record with identifier and secret", { identifiant: "awa", reconnect_secret: "ff" }, true],
    ["a record without secret", { identifiant: "awa", reconnect_secret: "" }, false],
    ["a record whose identifier is not a text", { identifiant: 3, reconnect_secret: "ff" }, false],
    ["an array", ["awa", "ff"], false],
  ])("%s counts: %s", (_n, valeur, attendu) => {
    localStorage.setItem("moltra-wifi-reconnect-v2", JSON.stringify(valeur));
    expect(lire_reconnexion() !== null).toBe(attendu);
  });

  test("a master URL that is not a text reads as empty", () => {
    localStorage.setItem("moltra-wifi-reconnect-v2", JSON.stringify({ identifiant: "a", reconnect_secret: "b", master_url: 5 }));
    expect(lire_reconnexion()).toEqual({ identifiant: "a", reconnect_secret: "b", master_url: "" });
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { detecter_mode_secondaire, type DetectionSecondaire } from "./detection_secondaire";
import { trouver_maitre } from "./client_maitre";
import { lire_url_maitre } from "./stockage_secondaire";

type Reponse = { status: number; type?: string; corps?: string } | "reseau";

interface Cas {
  nom: string;
  adresse?: string;
  hote?: boolean;
  meta?: boolean;
  drapeau?: boolean;
  reconnexion?: unknown;
  info?: Reponse;
  attendu: Partial<DetectionSecondaire>;
  requetes: string[];
}

const INFO_PRINCIPAL = JSON.stringify({
  mode_principal: true,
  app_nom: "MOLTRA Crèche Solidaire Pro",
  app_version: "2.2.0",
  structure_nom: "Crèche du Marché",
  revision: 7,
});

let requetes: string[];

function installer(cas: Pick<Cas, "adresse" | "hote" | "meta" | "drapeau" | "reconnexion" | "info">, decouverte?: string) {
  window.history.replaceState(null, "", cas.adresse ?? "/");
  if (cas.meta) {
    const meta = document.createElement("meta");
    meta.name = "moltra-wifi-host";
    document.head.appendChild(meta);
  }
  if (cas.drapeau) localStorage.setItem("moltra-wifi-mode-secondaire", "1");
  if (cas.reconnexion !== undefined) localStorage.setItem("moltra-wifi-reconnect-v2", JSON.stringify(cas.reconnexion));
  if (cas.hote) {
    window.__MOLTRA__ = {
      core: {
        invoke: async (nom: string) => {
          requetes.push(`hote:${nom}`);
          if (decouverte !== undefined) return decouverte;
          throw "Commande inconnue : decouvrir_maitre_wifi";
        },
      },
    };
  }
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      requetes.push(`GET ${url}`);
      const r = cas.info ?? { status: 404 };
      if (r === "reseau") throw new TypeError("Failed to fetch");
      return new Response(r.corps ?? "", { status: r.status, headers: { "Content-Type": r.type ?? "text/plain" } });
    }),
  );
}

beforeEach(() => {
  requetes = [];
  localStorage.clear();
  sessionStorage.clear();
});

afterEach(() => {
  vi.unstubAllGlobals();
  delete window.__MOLTRA__;
  document.head.querySelectorAll('meta[name="moltra-wifi-host"]').forEach((m) => m.remove());
});

const json = (corps: string) => ({ status: 200, type: "application/json; charset=utf-8", corps });
const html = { status: 200, type: "text/html", corps: "<!doctype html>" };

describe("start-up decision between principal and secondary", () => {
  const cas: Cas[] = [
    {
      nom: "the desktop application without any hint stays principal and sends nothing",
      hote: true,
      attendu: { estSecondaire: false, inviteParam: "" },
      requetes: [],
    },
    {
      nom: "a plain browser without the principal's meta element stays principal and sends nothing",
      attendu: { estSecondaire: false },
      requetes: [],
    },
    {
      nom: "a page served by the principal becomes secondary with the principal's identity",
      meta: true,
      info: json(INFO_PRINCIPAL),
      attendu: {
        estSecondaire: true,
        structure_nom: "Crèche du Marché",
        app_nom: "MOLTRA Crèche Solidaire Pro",
        app_version: "2.2.0",
        revision: 7,
      },
      requetes: ["GET /api/wifi/info"],
    },
    {
      nom: "a page served by a server that does not answer the info route stays principal",
      meta: true,
      info: { status: 404 },
      attendu: { estSecondaire: false },
      requetes: ["GET /api/wifi/info"],
    },
    {
      nom: "an invitation link makes the desktop application secondary even when discovery fails",
      hote: true,
      adresse: "/?invite=%20123456%20",
      info: "reseau",
      attendu: { estSecondaire: true, inviteParam: "123456" },
      requetes: ["GET /api/wifi/info", "hote:decouvrir_maitre_wifi", "GET /api/wifi/info"],
    },
    {
      nom: "the stored flag keeps a device secondary when the answer is not JSON",
      hote: true,
      drapeau: true,
      info: html,
      attendu: { estSecondaire: true },
      requetes: ["GET /api/wifi/info", "hote:decouvrir_maitre_wifi", "GET /api/wifi/info"],
    },
    {
      nom: "the join path alone does not make a device secondary when the answer is not JSON",
      adresse: "/rejoindre-equipe",
      info: html,
      attendu: { estSecondaire: false },
      requetes: ["GET /api/wifi/info", "GET /api/wifi/info"],
    },
    {
      nom: "the join path makes a device secondary when the principal is unreachable",
      adresse: "/rejoindre-equipe",
      info: { status: 503 },
      attendu: { estSecondaire: true },
      requetes: ["GET /api/wifi/info", "GET /api/wifi/info"],
    },
    {
      nom: "a valid reconnect record counts as the stored flag",
      reconnexion: { identifiant: "awa", reconnect_secret: "ab".repeat(32) },
      info: { status: 500 },
      attendu: { estSecondaire: true },
      requetes: ["GET /api/wifi/info", "GET /api/wifi/info"],
    },
    {
      nom: "a reconnect record without its secret is no hint at all",
      hote: true,
      reconnexion: { identifiant: "awa", reconnect_secret: "" },
      attendu: { estSecondaire: false },
      requetes: [],
    },
    {
      nom: "invalid JSON from the principal falls back on the hints",
      adresse: "/?invite=654321",
      info: json("{pas du json"),
      attendu: { estSecondaire: true, inviteParam: "654321" },
      requetes: ["GET /api/wifi/info", "GET /api/wifi/info"],
    },
  ];

  test.each(cas)("$nom", async (c) => {
    installer(c);
    const resultat = await detecter_mode_secondaire();
    expect(resultat).toMatchObject(c.attendu);
    expect(requetes).toEqual(c.requetes);
  });
});

describe("finding the principal", () => {
  test("a stored principal address is tried first and the info request goes there", async () => {
    localStorage.setItem("moltra-wifi-master-url", "http://192.168.1.20:47820");
    installer({ drapeau: true, info: json(INFO_PRINCIPAL) });
    const resultat = await detecter_mode_secondaire();
    expect(resultat.estSecondaire).toBe(true);
    expect(requetes).toEqual([
      "GET http://192.168.1.20:47820/api/wifi/info",
      "GET http://192.168.1.20:47820/api/wifi/info",
    ]);
  });

  test("a stored principal address that does not answer within 900 ms is given up", async () => {
    vi.useFakeTimers();
    try {
      localStorage.setItem("moltra-wifi-master-url", "http://192.168.1.20:47820");
      installer({});
      let appels = 0;
      vi.stubGlobal(
        "fetch",
        vi.fn((url: string, init: RequestInit) => {
          appels += 1;
          if (url.startsWith("http://192.168.1.20")) {
            return new Promise((_ok, echec) => init.signal?.addEventListener("abort", () => echec(new Error("abort"))));
          }
          return Promise.resolve(new Response("", { status: 404 }));
        }),
      );
      const trouve = trouver_maitre();
      await vi.advanceTimersByTimeAsync(899);
      expect(appels).toBe(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(await trouve).toBe(false);
      expect(appels).toBe(2);
    } finally {
      vi.useRealTimers();
    }
  });

  test("discovery through the desktop host stores the principal's address", async () => {
    installer({ hote: true, adresse: "/?invite=111222", info: { status: 404 } }, JSON.stringify({ ok: true, url_base: "http://10.0.0.5:47820/" }));
    expect(await trouver_maitre("111222")).toBe(true);
    expect(lire_url_maitre()).toBe("http://10.0.0.5:47820");
  });

  test("a discovery answer without an address finds nothing", async () => {
    installer({ hote: true, info: { status: 404 } }, JSON.stringify({ ok: true, url_base: "" }));
    expect(await trouver_maitre()).toBe(false);
    expect(lire_url_maitre()).toBe("");
  });
});

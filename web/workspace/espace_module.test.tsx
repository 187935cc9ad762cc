// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { base_donnees_locale } from "../data/base_locale";
import { module4, module5 } from "../data/modules";
import type { Fiche } from "../data/modules/types";
import { structure_par_defaut } from "../data/structure";
import { EspaceModule, type ProprietesEspaceModule } from "./espace_module";

// The store can be made to fail on the next save or delete.
const panne = vi.hoisted(() => ({ active: false }));
vi.mock("../data/fiches", async (original) => {
  const reel = await original<typeof import("../data/fiches")>();
  const echouer = () => Promise.reject(new Error("QuotaExceededError"));
  return {
    ...reel,
    enregistrer_fiche: (...a: Parameters<typeof reel.enregistrer_fiche>) => (panne.active ? echouer() : reel.enregistrer_fiche(...a)),
    supprimer_fiches: (...a: Parameters<typeof reel.supprimer_fiches>) => (panne.active ? echouer() : reel.supprimer_fiches(...a)),
    enregistrer_fiches_en_lot: (...a: Parameters<typeof reel.enregistrer_fiches_en_lot>) =>
      panne.active ? echouer() : reel.enregistrer_fiches_en_lot(...a),
  };
});

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let conteneur: HTMLDivElement;
let racine: Root;

const table = () => base_donnees_locale.table<Fiche, string>(module4.table);

function fiche(id: string, num: string): Fiche {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: "2026-01-01T00:00:00.000Z",
    modifie_le: "2026-01-01T00:00:00.000Z",
    est_exemple: false,
    est_formation: false,
    num_achat: num,
    date_achat: "01/01/2026",
    designation_besoin: "Farine",
    poste_garderie: "Farines bouillies enrichies (maïs, soja, lait)",
    fournisseur_marche: "Marché",
    quantite: 2,
    prix_unitaire: 100,
    montant_total: 200,
    statut: "Payé & En cuisine / salle",
  };
}

async function monter(props: Partial<ProprietesEspaceModule> = {}) {
  await act(async () => {
    racine.render(
      <EspaceModule config={module4} utilisateur="awa" structure={structure_par_defaut} modeFormation={false} {...props} />,
    );
  });
  await attendre(() => !document.body.textContent?.includes("Chargement des données locales"));
}

async function attendre(condition: () => boolean) {
  for (let i = 0; i < 100 && !condition(); i++) {
    await act(async () => {
      await new Promise((r) => setTimeout(r, 10));
    });
  }
  expect(condition()).toBe(true);
}

const texte = () => conteneur.textContent ?? "";
const bouton = (nom: string) =>
  [...conteneur.querySelectorAll("button")].find((b) => (b.getAttribute("aria-label") ?? b.textContent ?? "").trim() === nom);

async function cliquer(element: Element | undefined | null) {
  expect(element).toBeTruthy();
  await act(async () => {
    (element as HTMLElement).click();
  });
}

async function saisir(id: string, valeur: string) {
  const champ = conteneur.querySelector<HTMLInputElement>(`#${id}`);
  expect(champ).toBeTruthy();
  await act(async () => {
    const proto = Object.getPrototypeOf(champ) as HTMLInputElement;
    Object.getOwnPropertyDescriptor(proto, "value")?.set?.call(champ, valeur);
    champ!.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

function retour(): boolean {
  const evenement = new Event("moltra-back-module", { cancelable: true });
  act(() => {
    window.dispatchEvent(evenement);
  });
  return evenement.defaultPrevented;
}

beforeEach(async () => {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
  localStorage.clear();
  panne.active = false;
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
  conteneur = document.createElement("div");
  document.body.appendChild(conteneur);
  racine = createRoot(conteneur);
});

afterEach(() => {
  act(() => racine.unmount());
  conteneur.remove();
});

describe("droits", () => {
  it("sans rôle, l'écran est en lecture seule, jamais avec les droits du propriétaire", async () => {
    await table().put(fiche("f1", "N1"));
    await monter();
    expect(texte()).toContain("1 élément · Lecture seule");
    expect(bouton(`Ajouter ${module4.objetCentral}`)).toBeUndefined();
    expect(bouton("Modifier")).toBeUndefined();
    expect(texte()).not.toContain("Importer CSV");
  });

  it("le propriétaire peut ajouter et modifier", async () => {
    await table().put(fiche("f1", "N1"));
    await monter({ role: "proprietaire" });
    expect(texte()).toContain("1 élément");
    expect(texte()).not.toContain("Lecture seule");
    expect(bouton(`Ajouter ${module4.objetCentral}`)).toBeDefined();
  });
});

describe("formulaire", () => {
  it("montre les erreurs sous les champs et n'écrit rien", async () => {
    await monter({ role: "proprietaire" });
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    await saisir("f-quantite", "-3");
    await cliquer(bouton("Enregistrer"));
    expect(texte()).toContain("Le champ « N° bon / menu » est obligatoire.");
    expect(texte()).toContain("Le champ « Quantité / lots » ne peut pas être négatif.");
    expect(await table().count()).toBe(0);
  });

  it("un échec de la base locale à l'enregistrement est dit dans la ligne de message, le formulaire reste", async () => {
    await monter({ role: "proprietaire" });
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    for (const [id, v] of [
      ["f-num_achat", "NUT-1"],
      ["f-designation_besoin", "Lait"],
      ["f-fournisseur_marche", "Marché"],
      ["f-quantite", "3"],
      ["f-prix_unitaire", "1500"],
    ]) {
      await saisir(id, v);
    }
    expect(conteneur.querySelector<HTMLInputElement>("#f-montant_total")?.value).toBe("4\u00a0500 FCFA");
    panne.active = true;
    await cliquer(bouton("Enregistrer"));
    await attendre(() => texte().includes("Échec de l'enregistrement dans la base locale : QuotaExceededError"));
    expect(texte()).not.toContain("Enregistrement créé avec succès.");
    expect(conteneur.querySelector<HTMLInputElement>("#f-num_achat")?.value).toBe("NUT-1");
    panne.active = false;
    await cliquer(bouton("Enregistrer"));
    await attendre(() => texte().includes("Enregistrement créé avec succès."));
    expect((await table().toArray()).map((f) => [f.num_achat, f.montant_total])).toEqual([["NUT-1", 4500]]);
  });

  it("un double clic sur Enregistrer ne crée qu'une fiche, et un double clic sur la suppression ne l'écrit qu'une fois", async () => {
    await monter({ role: "proprietaire" });
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    for (const [id, v] of [
      ["f-num_achat", "NUT-2"],
      ["f-designation_besoin", "Savon"],
      ["f-fournisseur_marche", "Marché"],
      ["f-quantite", "1"],
      ["f-prix_unitaire", "500"],
    ]) {
      await saisir(id, v);
    }
    const enregistrer = bouton("Enregistrer") as HTMLElement;
    await act(async () => {
      enregistrer.click();
      enregistrer.click();
    });
    await attendre(() => texte().includes("Enregistrement créé avec succès."));
    expect((await table().toArray()).map((f) => f.num_achat)).toEqual(["NUT-2"]);

    await cliquer(conteneur.querySelector('input[aria-label="Tout sélectionner"]'));
    await cliquer(bouton("Supprimer (1)"));
    const confirmer = [...conteneur.querySelectorAll<HTMLElement>("[role=dialog] button")].find((b) =>
      b.textContent?.includes("Confirmer la suppression"),
    );
    await act(async () => {
      confirmer?.click();
      confirmer?.click();
    });
    await attendre(() => texte().includes("1 élément(s) supprimé(s) définitivement."));
    const actions = (await base_donnees_locale.journal.toArray()).map((e) => e.action);
    expect(actions.filter((a) => a === "SUPPRESSION_GROUPEE")).toHaveLength(1);
    expect(actions.filter((a) => a === "CREATION")).toHaveLength(1);
  });

  it("le retour ferme d'abord le dialogue de sortie, puis le formulaire n'est quitté qu'avec la vérification", async () => {
    const vues: string[] = [];
    const modifs: boolean[] = [];
    await monter({ role: "proprietaire", onVueChange: (v) => vues.push(v), onDirtyChange: (d) => modifs.push(d) });
    expect(retour()).toBe(false);
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    await saisir("f-num_achat", "X");
    expect(modifs.at(-1)).toBe(true);
    expect(retour()).toBe(true);
    expect(texte()).toContain("Modifications non enregistrées");
    expect(retour()).toBe(true);
    expect(texte()).not.toContain("Vous avez commencé à renseigner ce formulaire.");
    expect(vues.at(-1)).toBe("formulaire");
    expect(retour()).toBe(true);
    await cliquer(bouton("Abandonner"));
    expect(vues.at(-1)).toBe("liste");
    expect(modifs.at(-1)).toBe(false);
    // The abandoned values come back in the next new form.
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    expect(conteneur.querySelector<HTMLInputElement>("#f-num_achat")?.value).toBe("X");
  });
});

describe("suppression", () => {
  it("un échec de la base locale à la suppression est dit et rien n'est annoncé supprimé", async () => {
    await table().bulkPut([fiche("f1", "N1"), fiche("f2", "N2")]);
    await monter({ role: "proprietaire" });
    await cliquer(conteneur.querySelector('input[aria-label="Tout sélectionner"]'));
    await cliquer(bouton("Supprimer (2)"));
    expect(texte()).toContain("Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ?");
    panne.active = true;
    await cliquer(bouton("Confirmer la suppression"));
    await attendre(() => texte().includes("Échec de la suppression dans la base locale : QuotaExceededError"));
    expect(texte()).not.toContain("supprimé(s) définitivement");
    expect(await table().count()).toBe(2);
  });

  it("un opérateur ne voit pas la suppression", async () => {
    await table().put(fiche("f1", "N1"));
    await monter({ role: "operateur" });
    await cliquer(conteneur.querySelector('input[aria-label="Sélectionner N1"]'));
    expect(bouton("Supprimer (1)")).toBeUndefined();
    expect(bouton("PDF / Imprimer la sélection (1)")).toBeDefined();
  });
});

describe("téléphone", () => {
  it("le retour ferme d'abord la feuille d'actions de la ligne", async () => {
    const largeur = window.innerWidth;
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 390 });
    try {
      await table().put(fiche("f1", "N1"));
      await monter({ role: "proprietaire" });
      expect(conteneur.querySelector("[data-mobile-table='1']")).toBeTruthy();
      await cliquer(bouton("Actions pour f1"));
      expect(conteneur.querySelector('[aria-label="Actions — f1"]')).toBeTruthy();
      expect(retour()).toBe(true);
      expect(conteneur.querySelector('[aria-label="Actions — f1"]')).toBeNull();
      expect(retour()).toBe(false);
    } finally {
      Object.defineProperty(window, "innerWidth", { configurable: true, value: largeur });
    }
  });
});

describe("création rapide d'une fiche référencée", () => {
  // No shipped module has a reference field: this one points to the fee payments.
  const avecReference = {
    ...module4,
    champs: [{ cle: "recu_lie", libelle: "Reçu lié", type: "reference" as const, reference: module5.table }, ...module4.champs],
  };

  it("propose les fiches référencées et refuse un obligatoire hors des six champs montrés", async () => {
    await base_donnees_locale.table<Fiche, string>(module5.table).put({ ...fiche("r1", "x"), num_recu: "COT-1" });
    await monter({ role: "proprietaire", config: avecReference });
    await cliquer(bouton(`Ajouter ${module4.objetCentral}`));
    expect([...conteneur.querySelectorAll(`#dl-${module4.id}-recu_lie option`)].map((o) => o.getAttribute("value"))).toEqual(["r1"]);
    await cliquer(bouton(`Créer rapidement : ${module5.objetCentral}`));
    expect(conteneur.querySelector(`[aria-label="Création rapide : ${module5.objetCentral}"]`)).toBeTruthy();
    await saisir("qa-num_recu", "COT-2");
    await saisir("qa-famille_enfant", "Awa");
    await saisir("qa-montant_attendu", "5000");
    await cliquer(bouton("Créer et sélectionner"));
    expect(texte()).toContain("Le champ « Montant versé » est obligatoire.");
    expect(await base_donnees_locale.table(module5.table).count()).toBe(1);
    expect(retour()).toBe(true);
    expect(conteneur.querySelector(`[aria-label="Création rapide : ${module5.objetCentral}"]`)).toBeNull();
  });
});

describe("import CSV depuis l'écran", () => {
  async function importer(octets: Uint8Array) {
    const champ = conteneur.querySelector<HTMLInputElement>('input[type="file"]');
    expect(champ).toBeTruthy();
    const fichier = new File([octets as Uint8Array<ArrayBuffer>], "import.csv", { type: "text/csv" });
    Object.defineProperty(champ, "files", { configurable: true, value: [fichier] });
    await act(async () => {
      champ!.dispatchEvent(new Event("change", { bubbles: true }));
    });
  }
  const csv = (texte: string) => new TextEncoder().encode(texte);

  it("importe les lignes et le dit", async () => {
    await monter({ role: "proprietaire" });
    await importer(csv("\uFEFFnum_achat;quantite;prix_unitaire\r\nA;2;100\r\nB;3;100"));
    await attendre(() => texte().includes("2 ligne(s) importée(s) depuis le fichier CSV."));
    expect((await table().toArray()).map((f) => f.montant_total).sort()).toEqual([200, 300]);
  });

  it("un fichier qui n'est pas en UTF-8 est refusé sans rien écrire", async () => {
    await monter({ role: "proprietaire" });
    await importer(new Uint8Array([0x6e, 0x75, 0x6d, 0x5f, 0x61, 0x63, 0x68, 0x61, 0x74, 0x0a, 0x63, 0x61, 0x66, 0xe9, 0x0a]));
    await attendre(() => texte().includes("Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes."));
    expect(await table().count()).toBe(0);
  });

  it("un refus de la base locale annule tout l'import et le dit autrement qu'un fichier illisible", async () => {
    await monter({ role: "proprietaire" });
    panne.active = true;
    await importer(csv("num_achat\nA\nB"));
    await attendre(() => texte().includes("Import CSV annulé : la base locale a refusé l'enregistrement (QuotaExceededError)."));
    expect(texte()).not.toContain("importée(s)");
    expect(await table().count()).toBe(0);
  });

  it("sans droit d'écriture, pas d'import", async () => {
    await monter({ role: "lecteur" });
    expect(conteneur.querySelector('input[type="file"]')).toBeNull();
  });
});

describe("liste longue dessinée par tranches", () => {
  // An observer that reports the end of the table only when the test says so.
  let signaler: (() => void) | null = null;
  beforeEach(() => {
    class ObservateurEssai {
      constructor(private rappel: (entrees: { isIntersecting: boolean }[]) => void) {}
      observe() {
        signaler = () => this.rappel([{ isIntersecting: true }]);
      }
      disconnect() {}
    }
    vi.stubGlobal("IntersectionObserver", ObservateurEssai);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    signaler = null;
  });

  const lignes = () => conteneur.querySelectorAll(".moltra-table tbody tr").length;

  it("revenir d'une fiche redessine autant de lignes qu'avant, pour que la position de défilement existe encore", async () => {
    await table().bulkPut(Array.from({ length: 70 }, (_, i) => fiche(`f${i}`, `N${String(i).padStart(3, "0")}`)));
    await monter({ role: "proprietaire" });
    expect(lignes()).toBe(30);
    await act(async () => signaler?.());
    await act(async () => signaler?.());
    expect(lignes()).toBe(70);

    await cliquer(conteneur.querySelector(".moltra-table tbody tr:last-child button"));
    expect(conteneur.querySelector(".moltra-fiche-grid")).toBeTruthy();
    expect(retour()).toBe(true);
    expect(lignes()).toBe(70);

    // A new search still starts from one step.
    const recherche = conteneur.querySelector<HTMLInputElement>('input[type="search"]')!;
    await act(async () => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(recherche, "Farine");
      recherche.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await attendre(() => lignes() === 30);
  });

  it("le rechargement après une suppression garde les lignes dessinées, donc la place dans la liste", async () => {
    await table().bulkPut(Array.from({ length: 70 }, (_, i) => fiche(`f${i}`, `N${String(i).padStart(3, "0")}`)));
    await monter({ role: "proprietaire" });
    await act(async () => signaler?.());
    await act(async () => signaler?.());
    expect(lignes()).toBe(70);

    await cliquer(conteneur.querySelector(".moltra-table tbody tr:last-child input[type=checkbox]"));
    await cliquer(bouton("Supprimer (1)"));
    await cliquer(conteneur.querySelector('[aria-label="Confirmer la suppression"] .destructif'));
    await attendre(() => texte().includes("1 élément(s) supprimé(s) définitivement."));
    expect(lignes()).toBe(69);
  });
});

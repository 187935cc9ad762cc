// Timing page for the module screen, loaded in Chromium by mesurer.ts.
import "../../web/assets/styles.css";
import { createRoot } from "react-dom/client";
import { base_donnees_locale } from "../../web/data/base_locale";
import { module5 } from "../../web/data/modules";
import type { Fiche } from "../../web/data/modules/types";
import { structure_par_defaut } from "../../web/data/structure";
import { EspaceModule } from "../../web/workspace/espace_module";
import { filtrer_fiches, trier_fiches } from "../../web/workspace/recherche_tri";
import { PAS_RENDU } from "../../web/workspace/rendu_progressif";

const PRENOMS = ["Awa", "Mireille", "Chantal", "Albertine", "Grâce", "Élodie", "Nadège", "Prisca", "Rosine", "Sylvie"];
const STATUTS = module5.champs.find((c) => c.cle === "statut")?.options ?? [];

function fiche(i: number): Fiche {
  const ms = Date.UTC(2026, 0, 1) + i * 60000;
  return {
    id: `bench-${i}`,
    op_uuid: `op-bench-${i}`,
    version_enregistrement: 1,
    cree_le: new Date(ms).toISOString(),
    modifie_le: new Date(ms).toISOString(),
    est_exemple: false,
    est_formation: false,
    num_recu: `COT-${String(i).padStart(5, "0")}`,
    date_paiement: `${String((i % 28) + 1).padStart(2, "0")}/${String((i % 12) + 1).padStart(2, "0")}/2026`,
    famille_enfant: `${PRENOMS[i % PRENOMS.length]} Nkounkou · Enfant ${i}`,
    formule_cotisation: "Carnet 6 jours semaine commerçante",
    mode_reglement: "Espèces au retrait du soir",
    montant_attendu: 6000 + (i % 7) * 500,
    montant_verse: 6000,
    reste_a_payer: (i % 7) * 500,
    statut: STATUTS[i % STATUTS.length],
    observations: "Semaine complète réglée après la vente du samedi · Bouillies incluses.",
  };
}

const images = () => new Promise<void>((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));
const lignes = () => document.querySelectorAll(".moltra-table tbody tr");

async function jusqua(condition: () => boolean): Promise<void> {
  while (!condition()) await new Promise((ok) => setTimeout(ok, 0));
  await images();
}

function saisir(champ: HTMLInputElement, texte: string) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(champ, texte);
  champ.dispatchEvent(new Event("input", { bubbles: true }));
}

async function mesurer_espace(n: number): Promise<Record<string, number | string>> {
  const table = base_donnees_locale.table<Fiche, string>(module5.table);
  await table.clear();
  await table.bulkPut(Array.from({ length: n }, (_, i) => fiche(i)));
  const chargees = (await table.toArray()).sort((a, b) => b.modifie_le.localeCompare(a.modifie_le));
  const resultats: Record<string, number | string> = {};

  {
    const t = performance.now();
    filtrer_fiches(module5, chargees, "zz", "TOUS");
    resultats["filtre à froid (ms)"] = Math.round(performance.now() - t);
    const t2 = performance.now();
    filtrer_fiches(module5, chargees, "aw", "TOUS");
    resultats["filtre à chaud (ms)"] = Math.round(performance.now() - t2);
    const t3 = performance.now();
    trier_fiches(module5, chargees, "num_recu", "asc");
    resultats["tri seul (ms)"] = Math.round(performance.now() - t3);
  }
  const racine = document.getElementById("root")!;
  const t0 = performance.now();
  const r = createRoot(racine);
  r.render(
    <EspaceModule config={module5} utilisateur="bench" role="proprietaire" devise="FCFA" structure={structure_par_defaut} modeFormation={false} />,
  );
  await jusqua(() => lignes().length === Math.min(n, PAS_RENDU) && !!document.body.textContent?.includes(`${n} éléments`));
  resultats["ouverture (ms)"] = Math.round(performance.now() - t0);

  const recherche = document.querySelector<HTMLInputElement>('input[type="search"]')!;
  const frappes = ["a", "aw", "awa", "awa ", "awa n", "awa", "aw", "a", ""];
  const durees: number[] = [];
  for (const texte of frappes) {
    const attendues = trier_fiches(module5, filtrer_fiches(module5, chargees, texte, "TOUS"), "date_paiement", "desc");
    const visibles = Math.min(attendues.length, PAS_RENDU);
    const premiere = String(attendues[0]?.num_recu);
    const derniere = String(attendues[visibles - 1]?.num_recu);
    const t = performance.now();
    saisir(recherche, texte);
    await jusqua(() => {
      const l = lignes();
      return (
        l.length === visibles &&
        (l[0]?.textContent ?? "").includes(premiere) &&
        (l[visibles - 1]?.textContent ?? "").includes(derniere)
      );
    });
    durees.push(performance.now() - t);
  }
  resultats["frappes (ms)"] = frappes.map((f, i) => `${JSON.stringify(f)}:${Math.round(durees[i])}`).join(" ");
  durees.sort((a, b) => a - b);
  resultats["frappe médiane (ms)"] = Math.round(durees[Math.floor(durees.length / 2)]);
  resultats["frappe max (ms)"] = Math.round(durees[durees.length - 1]);

  const entete = document.querySelector<HTMLElement>('th[data-col-key="num_recu"]')!;
  const tris: number[] = [];
  for (const sens of ["asc", "desc"] as const) {
    const premier = String(trier_fiches(module5, chargees, "num_recu", sens)[0].num_recu);
    const t = performance.now();
    entete.click();
    await jusqua(() => (lignes()[0]?.textContent ?? "").includes(premier));
    tris.push(performance.now() - t);
  }
  resultats["tri croissant (ms)"] = Math.round(tris[0]);
  resultats["tri décroissant (ms)"] = Math.round(tris[1]);
  r.unmount();
  return resultats;
}

(window as unknown as { mesurer_espace: typeof mesurer_espace }).mesurer_espace = mesurer_espace;

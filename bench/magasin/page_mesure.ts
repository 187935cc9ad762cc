// Timing page for the local store, loaded in Chromium by mesurer.ts.
import { base_donnees_locale } from "../../web/data/base_locale";
import { hacher_secret_pbkdf2 } from "../../web/data/crypto";
import { enregistrer_fiche } from "../../web/data/fiches";
import { verifier_chaine_journal } from "../../web/data/journal";
import { restaurer_donnees_sauvegarde } from "../../web/data/restauration";
import { pbkdf2Async } from "@noble/hashes/pbkdf2";
import { sha256 } from "@noble/hashes/sha2";

const TABLE = "enfants_inscrits_garderie_quartier";

function fiche(i: number): Record<string, unknown> {
  return {
    num_inscription: `ENF-2026-${String(i).padStart(5, "0")}`,
    date_inscription: "02/09/2026",
    nom_enfant: `Petit Enfant ${i}`,
    section_age: "Petits Marcheurs & Éveil (18 à 36 mois)",
    maman_activite: "Maman Test (étal de légumes au marché) · +242 06 000 00 00",
    personne_retrait: "Parents uniquement (pièce vérifiée)",
    age_mois: 20 + (i % 30),
    tarif_convenu: 25000,
    statut: "Accueilli régulièrement",
    observations: "Allergie aux arachides signalée en cuisine · Sieste 12h30 → 14h30.",
    est_exemple: false,
  };
}

async function vider(): Promise<void> {
  await Promise.all(base_donnees_locale.tables.map((t) => t.clear()));
}

async function chrono(action: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await action();
  return Math.round(performance.now() - debut);
}

async function mesurer(n: number): Promise<Record<string, number>> {
  const r: Record<string, number> = {};
  await vider();
  r.sauvegardes_une_a_une_ms = await chrono(async () => {
    for (let i = 0; i < n; i++) await enregistrer_fiche(TABLE, fiche(i), "proprietaire");
  });
  r.entrees_journal = await base_donnees_locale.journal.count();
  r.verification_journal_ms = await chrono(async () => {
    const v = await verifier_chaine_journal();
    if (!v.intact || v.total !== n) throw new Error("chaîne inattendue");
  });

  await vider();
  r.sauvegardes_lancees_ensemble_ms = await chrono(() =>
    Promise.all(Array.from({ length: n }, (_, i) => enregistrer_fiche(TABLE, fiche(i), "proprietaire"))),
  );
  // Saves issued together still give one unbroken chain.
  const apres_lot = await verifier_chaine_journal();
  if (!apres_lot.intact || apres_lot.total !== n) throw new Error("chaîne rompue après les sauvegardes simultanées");

  await vider();
  const lignes = Array.from({ length: n }, (_, i) => ({ ...fiche(i), id: `r${i}`, op_uuid: `op-${i}`, version_enregistrement: 1 }));
  r.restauration_lot_ms = await chrono(() => restaurer_donnees_sauvegarde({ [TABLE]: lignes }, "proprietaire"));

  r.pbkdf2_600000_webcrypto_ms = await chrono(() => hacher_secret_pbkdf2("1234", "00112233445566778899aabbccddeeff"));
  // The path a secondary device takes over plain HTTP, where crypto.subtle is missing.
  r.pbkdf2_600000_noble_ms = await chrono(() =>
    pbkdf2Async(sha256, "1234", new Uint8Array(16), { c: 600000, dkLen: 32 }),
  );
  await vider();
  return r;
}

(window as unknown as { mesurer_magasin: typeof mesurer }).mesurer_magasin = mesurer;

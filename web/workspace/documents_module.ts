// A4 documents of a module screen: a record, a list or selection, a blank form;
// and the WhatsApp summary of a record.
import { libelles_champs_sans_doublon } from "../data/champs/presentation_champ";
import { est_champ_montant } from "../data/champs/nature_champ";
import { libelle_entete_colonne, texte_valeur_champ } from "../data/champs/valeurs_champs";
import { date_du_jour_jjmmaaaa } from "../data/dates";
import { est_document_monetaire } from "../data/document_monetaire";
import { montant_en_lettres } from "../data/montant_en_lettres";
import { formater_montant } from "../data/montants";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";
import { nombre_lu } from "../data/nombres";
import type { DocumentA4, StructureDocument } from "../documents/document_a4";
import { construire_fiche_vierge } from "../documents/fiche_vierge";
import { gabarit_page_a4 } from "../documents/gabarit_page_a4";
import type { OrientationA4 } from "../documents/orientation_document";
import { libelle_orientation } from "../documents/orientation_document";
import type { PreferencesTableau } from "../documents/preferences_tableau";
import { alignement_effectif, ID_LIGNE_ENTETE } from "../documents/preferences_tableau";

export type TypeDocumentModule = "fiche" | "liste" | "vierge";

export interface ContexteDocument {
  module: Module;
  structure: StructureDocument;
  devise: string;
  preferences: PreferencesTableau;
}

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur);
}

function champ_de(module: Module, cle: string): Champ | undefined {
  return module.champs.find((champ) => champ.cle === cle);
}

/** The record's value of a column as its reference, else the start of its id. */
function reference_fiche(fiche: ValeursFiche, cle: string | undefined): string {
  const valeur = cle === undefined ? undefined : fiche[cle];
  return valeur === undefined || valeur === null ? texte(fiche.id).slice(0, 8) : texte(valeur);
}

/** The module's columns, in landscape followed by further non-textarea fields, cut to the page. */
export function colonnes_document_liste(module: Module, orientation: OrientationA4): string[] {
  const max = gabarit_page_a4(orientation).maxColonnes;
  const colonnes = [...module.colonnes];
  if (orientation === "landscape") {
    for (const champ of module.champs) {
      if (colonnes.length >= max) break;
      if (champ.type !== "textarea" && !colonnes.includes(champ.cle)) colonnes.push(champ.cle);
    }
  }
  return colonnes.slice(0, max);
}

const CLES_MONTANT_EN_LETTRES = [
  "montant_total",
  "montant_verse",
  "montant_mvt",
  "cout_total",
  "net_a_payer",
  "montant_attendu",
  "montant",
];

function montant_positif(valeur: unknown): number | null {
  const n = nombre_lu(valeur);
  return n !== null && n > 0 ? n : null;
}

/** The amount a one-record money document writes in words, if any. */
export function montant_a_ecrire(module: Module, fiche: ValeursFiche): number | null {
  const argent = module.champs.filter((champ) => est_champ_montant(champ.cle, champ.type));
  for (const cle of CLES_MONTANT_EN_LETTRES) {
    const champ = argent.find((c) => c.cle === cle);
    const n = champ ? montant_positif(fiche[cle]) : null;
    if (n !== null) return n;
  }
  for (const champ of argent) {
    const n = montant_positif(fiche[champ.cle]);
    if (n !== null) return n;
  }
  return null;
}

function document_fiche(ctx: ContexteDocument, fiche: ValeursFiche, titre: string, orientation: OrientationA4): DocumentA4 {
  const { module, devise } = ctx;
  const libelles = libelles_champs_sans_doublon(module.champs, devise);
  const doc: DocumentA4 = {
    titre,
    sousTitre: `${module.nom} — Document officiel ${libelle_orientation(orientation)}`,
    reference: reference_fiche(fiche, module.colonnes[0]),
    dateDocument: date_du_jour_jjmmaaaa(),
    structure: ctx.structure,
    orientation,
    pairesFiche: module.champs.map((champ) => {
      const valeur = texte_valeur_champ(champ, fiche[champ.cle], devise);
      return {
        libelle: libelles[champ.cle]?.label ?? champ.libelle,
        valeur,
        estMontant: est_champ_montant(champ.cle, champ.type),
        pleineLargeur: champ.type === "textarea" || valeur.length > 48,
      };
    }),
    entetes: [],
    lignes: [],
    signable: true,
  };
  if (est_document_monetaire(`${module.objetCentral} ${titre}`, module.table)) {
    const montant = montant_a_ecrire(module, fiche);
    if (montant !== null) doc.mentionSommeEnLettres = montant_en_lettres(montant, devise);
  }
  return doc;
}

function document_liste(
  ctx: ContexteDocument,
  fiches: readonly ValeursFiche[],
  titre: string,
  orientation: OrientationA4,
): DocumentA4 {
  const { module, devise, preferences } = ctx;
  const libelles = libelles_champs_sans_doublon(module.champs, devise);
  const colonnes = colonnes_document_liste(module, orientation);
  const champs = colonnes.map((cle) => champ_de(module, cle));
  const alignementsEntetes = colonnes.map((cle, i) =>
    alignement_effectif(preferences, ID_LIGNE_ENTETE, cle, champs[i]?.type),
  );
  const argent = champs.map((champ) => !!champ && est_champ_montant(champ.cle, champ.type));
  const doc: DocumentA4 = {
    titre,
    dateDocument: date_du_jour_jjmmaaaa(),
    structure: ctx.structure,
    orientation,
    entetes: colonnes.map((cle, i) => libelles[cle]?.label ?? champs[i]?.libelle ?? cle),
    alignementsEntetes,
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsCellules: fiches.map((fiche) =>
      colonnes.map((cle, i) => alignement_effectif(preferences, texte(fiche.id), cle, champs[i]?.type)),
    ),
    lignes: fiches.map((fiche) =>
      colonnes.map((cle, i) => {
        const champ = champs[i];
        return champ ? texte_valeur_champ(champ, fiche[cle], devise) : texte(fiche[cle]);
      }),
    ),
    densiteTableau: preferences.densiteGlobale,
    signable: true,
  };
  if (fiches.length > 0 && argent.some(Boolean)) {
    doc.ligneTotaux = colonnes.map((cle, i) => {
      if (argent[i]) return formater_montant(fiches.reduce((s, f) => s + (nombre_lu(f[cle]) ?? 0), 0), devise);
      return i === 0 ? `TOTAL (${fiches.length})` : "";
    });
  }
  if (fiches.length === 1) doc.reference = reference_fiche(fiches[0], colonnes[0]);
  return doc;
}

export function construire_document_module(
  ctx: ContexteDocument,
  fiches: readonly ValeursFiche[],
  titre: string,
  orientation: OrientationA4,
  type: TypeDocumentModule,
): DocumentA4 {
  if (type === "vierge") return construire_fiche_vierge(ctx.module, ctx.structure, orientation);
  if (type === "fiche" && fiches.length === 1) return document_fiche(ctx, fiches[0], titre, orientation);
  return document_liste(ctx, fiches, titre, orientation);
}

/** "*Organisation — Objet*" then "- Label : value" for money fields and present values. */
export function texte_resume_whatsapp(module: Module, fiche: ValeursFiche, nomOrganisme: string, devise: string): string {
  const lignes = [`*${nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = fiche[champ.cle];
    const presente = valeur !== undefined && valeur !== null && String(valeur).trim() !== "";
    if (est_champ_montant(champ.cle, champ.type) || presente) {
      lignes.push(`- ${libelle_entete_colonne(champ)} : ${texte_valeur_champ(champ, valeur, devise)}`);
    }
  }
  return lignes.join("\n");
}

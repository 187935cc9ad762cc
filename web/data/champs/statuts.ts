// Short texts and badge colours of record statuses.

export type CouleurStatut = "vert" | "orange" | "rouge" | "gris" | "";

// é, è and ô may be written without accent, so "solde" and "verse" match too.
function sans_accents_courants(texte: string): string {
  return texte.toLowerCase().replace(/[éè]/g, "e").replace(/ô/g, "o");
}

type Motif = string | RegExp;

const REGLES_COURTES: readonly (readonly [readonly Motif[], string])[] = [
  [["conforme", "en règle"], "Conforme"],
  [["acquisition"], "Acquisition"],
  [["partiel"], "Partiel"],
  [["réparation", "garage", "immobilis", "maintenance"], "Réparation"],
  [["déclaré", "signalé"], "Déclaré"],
  [["versée", /contribution.*vers/], "Versée"],
  [["versé", "encaissé", "soldé"], "Versé"],
  [["clos", "clôturé", "archivé", "résolu", "terminé"], "Clos"],
  [["en service", "actif", "active", "exploitation"], "Actif"],
  [["attente", "à valider", "à prévoir"], "En attente"],
  [["en cours", "suivi"], "En cours"],
  [["retard", "impayé", "arriéré", "échu"], "Retard"],
  [["annulé", "rejeté", "suspendu", "résilié"], "Annulé"],
  [["payé", "réglé"], "Payé"],
  [["validé", "confirmé", "approuvé"], "Validé"],
];
const STATUTS_COURTS = REGLES_COURTES.map(
  ([motifs, court]) =>
    [motifs.map((motif) => (typeof motif === "string" ? sans_accents_courants(motif) : motif)), court] as const,
);

export function statut_court(statut: string): string {
  const texte = (statut ?? "").trim();
  if (texte === "") return "—";
  const normalise = sans_accents_courants(texte);
  for (const [motifs, court] of STATUTS_COURTS) {
    if (motifs.some((motif) => (typeof motif === "string" ? normalise.includes(motif) : motif.test(normalise)))) {
      return court;
    }
  }
  if (texte.length <= 12) return texte;
  const premier = texte.split(/[\s\-/]+/)[0];
  return premier.length >= 4 && premier.length <= 12 ? premier : texte;
}

const COULEURS: readonly (readonly [readonly string[], CouleurStatut])[] = [
  // "impayé" holds "pay": an unpaid status must not turn green.
  [["impay"], "rouge"],
  [["pay", "valid", "term", "actif", "service", "confirm", "conform", "vers"], "vert"],
  [["attent", "cours", "bas", "planif", "garage", "répar", "repar", "partiel", "acquis", "déclar", "declar", "suivi"], "orange"],
  [["annul", "rejet", "retard", "suspend", "impay"], "rouge"],
  [["archiv", "clos", "clôtur"], "gris"],
];

export function couleur_statut(statut: string): CouleurStatut {
  const texte = (statut ?? "").toLowerCase();
  for (const [motifs, couleur] of COULEURS) {
    if (motifs.some((motif) => texte.includes(motif))) return couleur;
  }
  return "";
}

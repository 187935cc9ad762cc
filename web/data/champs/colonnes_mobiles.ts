// The few columns of a module's list on a phone: reference first, money next, status last.
import type { Champ, Module, TypeChamp } from "../modules/types";
import { est_champ_montant } from "./nature_champ";

export interface ColonneMobile {
  cle: string;
  libelleCourt: string;
  type: TypeChamp;
  align: "left" | "center" | "right";
  estMontant: boolean;
}

// "e" stands for "é" and "u" for "û" in the matches below.
function simplifier(texte: string): string {
  return texte.toLowerCase().replace(/é/g, "e").replace(/û/g, "u");
}

const DEBUTS_ENTETE: readonly (readonly [readonly string[], string])[] = [
  [["immatriculation"], "Véhicule"],
  [["numero", "n°", "reference", "ref."], "Réf."],
  [["categorie"], "Cat."],
  [["conducteur"], "Conducteur"],
  [["date"], "Date"],
  [["montant reellement verse", "verse"], "Versé"],
  [["montant attendu", "attendu"], "Attendu"],
];

export function libelle_colonne_mobile(champ: Champ): string {
  const libelle = (champ.libelle ?? champ.cle ?? "")
    .replace(/\s*\([^)]*\)/g, "")
    .replace(/\s{2,}/g, " ")
    .trim();
  const simple = simplifier(libelle);
  if (champ.type === "statut" || simple.startsWith("statut")) return "Statut";
  for (const [debuts, entete] of DEBUTS_ENTETE) {
    if (debuts.some((debut) => simple.startsWith(debut))) return entete;
  }
  if (simple.startsWith("reste à verser") || simple.includes("arrier")) return "Arriéré";
  if (simple.startsWith("solde")) return "Solde";
  if (simple.startsWith("cout")) return "Coût";
  if (simple.startsWith("montant") || simple.startsWith("total")) return "Montant";
  if (simple.startsWith("prix") || simple.startsWith("valeur")) return "Prix";
  if (libelle.length <= 12) return libelle;
  const premier = libelle.split(/\s+/)[0];
  return premier.length >= 3 && premier.length <= 12 ? premier : libelle;
}

function colonne(champ: Champ): ColonneMobile {
  const estMontant = est_champ_montant(champ.cle, champ.type);
  const align =
    estMontant || champ.type === "entier" || champ.type === "decimal"
      ? "right"
      : champ.type === "statut" || champ.type === "date"
        ? "center"
        : "left";
  return { cle: champ.cle, libelleCourt: libelle_colonne_mobile(champ), type: champ.type, align, estMontant };
}

export function colonnes_mobiles(module: Module, nombre = 3): ColonneMobile[] {
  const champs = new Map(module.champs.map((champ) => [champ.cle, champ]));
  const candidats: Champ[] = (module.colonnes.length > 0 ? module.colonnes : module.champs.slice(0, 3).map((c) => c.cle))
    .map((cle) => champs.get(cle) ?? { cle, libelle: cle, type: "texte" as const });
  if (candidats.length === 0) return [];

  const [premier, ...autres] = candidats;
  const statut = candidats.find((champ) => champ.type === "statut");
  const montant = autres.find((champ) => est_champ_montant(champ.cle, champ.type));
  const limite = statut ? nombre - 1 : nombre;

  const retenus: Champ[] = [premier];
  for (const champ of autres) {
    if (retenus.length >= limite) break;
    if (champ === statut || champ === montant) continue;
    retenus.push(champ);
  }
  if (montant && montant !== statut) {
    if (retenus.length < limite || retenus.length === 1) retenus.push(montant);
    else retenus[retenus.length - 1] = montant;
  }
  if (statut && statut !== premier) retenus.push(statut);
  return retenus.map(colonne);
}

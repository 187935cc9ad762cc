// Packing of a form into rows of at most four fields on wide screens, each field
// with a whole-percentage share of its row.
import type { Champ } from "../modules/types";
import { option_la_plus_longue } from "./presentation_champ";

export type ProfilLargeur = "pleine_largeur" | "compact" | "modere" | "genereux" | "etendu";

export interface PlacementChamp {
  cle: string;
  profil: ProfilLargeur;
  poidsBase: number;
  pourcentage: number;
  ligneIndex: number;
}

const POIDS: Readonly<Record<ProfilLargeur, number>> = {
  pleine_largeur: 100,
  compact: 10,
  modere: 20,
  genereux: 30,
  etendu: 40,
};

// Long free-text keys, found anywhere in the key (commentaire_client, consignes_securite).
const CLE_PLEINE_LARGEUR =
  /(?:observations?|commentaires?|remarques?|notes?(?:_long)?|description(?:_long)?|protocole|programme(?:_detail)?|consignes|bibliographie)/;
const CLE_COMPACTE =
  /^(?:age|coefficient|coef|credits?|credits?_ects|credits?_valides|seuil|seuil_alerte|seuil_mini|(?:nb_|nombre_)[a-z0-9_]+|quantite|quantite_stock|qte|effectif|effectif_presents|nouveaux_visiteurs|taille_foyer|duree|duree_jours|duree_minutes|heures|heures_prevues|temps_compose|note|note_obtenue|note_visee|taux|pourcent|pourcentage|rang|etage|places|chambres|pax|score|code_postal|cp)$/;
const CLES_NOMBRE_LARGE = [
  "kilometr", "compteur", "annee", "surface", "superficie", "montant", "prix", "cout", "valeur", "budget",
  "solde", "reste", "verse", "attendu", "salaire", "loyer", "taxe",
];
const CLE_REFERENCE = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;
const CLES_ETENDUES = [
  "nom_complet", "nom_prenom", "client_nom", "patient_nom", "conducteur_nom", "nom_patient", "nom_client",
  "nom_fidele", "nom_organisme", "nom_structure", "signataire_nom", "chauffeur", "beneficiaire", "employe",
  "salarie", "fidele", "responsable", "prescripteur", "enseignant", "designation", "intitule", "libelle",
  "motif", "sujet", "theme", "objet", "formation", "matiere", "medicament", "article", "prestation",
  "evenement", "email", "courriel",
];
const MOTS_DE_LIEU = [
  "adresse", "rue", "avenue", "boulevard", "voie", "lieu", "emplacement", "etablissement", "universite",
  "centre", "organisme", "prestataire", "fournisseur", "grossiste", "bailleur", "compagnie", "hotel",
  "destination", "consulat", "departement", "ministere", "classe_therapeutique", "categorie", "rubrique",
  "poste", "volet", "bloc", "service", "guichet", "chapitre", "procedure", "itineraire", "trajet", "bien",
  "logement", "immeuble", "fonction", "signataire_fonction", "mutuelle", "entite",
];
const CLES_MODEREES = [
  "ville", "commune", "localite", "quartier", "cellule", "pays", "zone", "telephone", "tel", "whatsapp",
  "date", "statut", "etat", "mode_", "sens", "type_", "session", "serie", "niveau", "salle", "amphi",
  "rayon", "creneau", "plaque", "immatriculation", "lot", "code", "ref", "reference", "numero", "num",
  "matricule", "civilite", "sexe", "genre", "pin", "identifiant", "kilometr", "surface", "superficie",
];

function contient(cle: string, morceaux: readonly string[]): boolean {
  return morceaux.some((morceau) => cle.includes(morceau));
}

export function profil_largeur_champ(champ: Champ): ProfilLargeur {
  const cle = (champ.cle ?? "").toLowerCase();
  const libelle = champ.libelle ?? "";
  if (champ.type === "textarea" || CLE_PLEINE_LARGEUR.test(cle)) return "pleine_largeur";
  // \b knows only unaccented letters: "Âge" at the start of a label is not a whole word here.
  if (CLE_COMPACTE.test(cle) || /\b(?:age|âge)\b/i.test(libelle)) return "compact";
  if ((champ.type === "entier" || champ.type === "decimal") && !contient(cle, CLES_NOMBRE_LARGE)) return "compact";
  if (["date", "montant", "calcule", "statut", "booleen"].includes(champ.type)) return "modere";
  if (CLE_REFERENCE.test(cle) || champ.type === "reference") return "modere";
  if (champ.type === "select") {
    return option_la_plus_longue(champ) > 24 || contient(cle, MOTS_DE_LIEU) ? "genereux" : "modere";
  }
  if (contient(cle, CLES_ETENDUES) || /nom complet/i.test(libelle)) return "etendu";
  if (contient(cle, MOTS_DE_LIEU) || /\badresse\b/i.test(libelle)) return "genereux";
  if (contient(cle, CLES_MODEREES) || /\b(?:ville|commune|localité|téléphone)\b/i.test(libelle)) return "modere";
  if (champ.court) return "modere";
  return "genereux";
}

/** Whole percentages of one row from the fields' weights. */
export function repartir_pourcentages(poids: readonly number[]): number[] {
  if (poids.length === 0) return [];
  if (poids.length === 1) return [100];
  const somme = poids.reduce((a, b) => a + b, 0);
  if (somme === 100) return [...poids];
  const parts = poids.map((p) => (p * 100) / somme);
  const valeurs = parts.map((part) => Math.max(10, Math.floor(part)));
  let ecart = 100 - valeurs.reduce((a, b) => a + b, 0);

  if (ecart > 0) {
    const ordre = poids
      .map((p, i) => ({ i, fraction: parts[i] - Math.floor(parts[i]), p }))
      .sort((a, b) => b.fraction - a.fraction || b.p - a.p || a.i - b.i)
      .map((x) => x.i);
    for (let k = 0; ecart > 0; k = (k + 1) % ordre.length) {
      valeurs[ordre[k]] += 1;
      ecart -= 1;
    }
  } else if (ecart < 0) {
    const ordre = valeurs
      .map((v, i) => ({ v, i }))
      .sort((a, b) => b.v - a.v || a.i - b.i)
      .map((x) => x.i);
    for (let passe = 0; passe < 4 && ecart < 0; passe += 1) {
      for (const i of ordre) {
        if (ecart === 0) break;
        if (valeurs[i] > 10) {
          valeurs[i] -= 1;
          ecart += 1;
        }
      }
    }
  }
  return valeurs;
}

interface Place {
  cle: string;
  profil: ProfilLargeur;
  poids: number;
}

function poids_ligne(ligne: readonly Place[]): number {
  return ligne.reduce((somme, place) => somme + place.poids, 0);
}

export function ranger_champs_en_lignes(champs: readonly Champ[]): Record<string, PlacementChamp> {
  const lignes: Place[][] = [];
  let ouverte: Place[] = [];
  for (const champ of champs) {
    const profil = profil_largeur_champ(champ);
    const place: Place = { cle: champ.cle, profil, poids: POIDS[profil] };
    if (place.poids === 100) {
      if (ouverte.length > 0) lignes.push(ouverte);
      lignes.push([place]);
      ouverte = [];
      continue;
    }
    if (ouverte.length > 0 && (poids_ligne(ouverte) + place.poids > 100 || ouverte.length >= 4)) {
      lignes.push(ouverte);
      ouverte = [];
    }
    ouverte.push(place);
  }
  if (ouverte.length > 0) lignes.push(ouverte);

  // A lone small field after a row either joins that row or takes its last field along.
  for (let i = 1; i < lignes.length; ) {
    const ligne = lignes[i];
    const precedente = lignes[i - 1];
    if (ligne.length === 1 && ligne[0].poids <= 30 && precedente[0].poids < 100) {
      if (precedente.length < 4 && poids_ligne(precedente) + ligne[0].poids <= 115) {
        precedente.push(ligne[0]);
        lignes.splice(i, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop() as Place);
    }
    i += 1;
  }

  const placements: Record<string, PlacementChamp> = {};
  lignes.forEach((ligne, ligneIndex) => {
    const pourcentages = repartir_pourcentages(ligne.map((place) => place.poids));
    ligne.forEach((place, j) => {
      placements[place.cle] = {
        cle: place.cle,
        profil: place.profil,
        poidsBase: place.poids,
        pourcentage: pourcentages[j],
        ligneIndex,
      };
    });
  });
  return placements;
}

// Product identity, read by every screen. Fixed at build time: nothing writes it.

export interface ConfigApplication {
  readonly nom: string;
  readonly finalite: string;
  readonly identifiantPaquet: string;
  readonly prefixeHwid: string;
  readonly version: string;
  readonly clesPubliquesBase64Url: readonly string[];
}

export const config_application: ConfigApplication = Object.freeze({
  nom: "MOLTRA Crèche Solidaire Pro",
  finalite:
    "Gérante d'une crèche solidaire de quartier ouverte à tous, gardant les enfants des commerçantes du marché et des mères travailleuses : inscription rapide des bébés et tout-petits dès l'ouverture matinale, pointage des arrivées et remise sécurisée uniquement aux personnes autorisées le soir, organisation des nounous et taties éducatrices, préparation des bouillies enrichies, repas chauds et jeux d'éveil, et suivi souple des cotisations journalières de marché ou forfaits mensuels.",
  identifiantPaquet: "com.moltra.creche_solidaire",
  prefixeHwid: "QZT",
  version: "2.2.0",
  // Ed25519 keys that verify update manifests; a manifest signed by either is accepted.
  clesPubliquesBase64Url: Object.freeze([
    "1R5TiDJWJsUiKxg7xmDoNclKG5KUMtNL5qQ-3Wl4Esc",
    "-9l16fTGyVDSopZm_6nx8m0Bw-uPvZozWXpoACAUxNI",
  ]),
});

export const nom_editeur = "MOLTRA";
export const slogan_editeur = "Les applications qui font avancer les entrepreneurs.";
export const telephone_support_affiche = "+242 06 000 00 00";
export const telephone_support_chiffres = "242060000000";
export const titre_signataire_editeur = "Le Manager";
export const nom_responsable_editeur = "Arsène Moukala";

/** City named in the maker's signature block (certificates, official mode). */
export const ville_editeur = "Brazzaville";

export { logo_editeur, signature_responsable_editeur, cachet_editeur } from "./images_editeur";

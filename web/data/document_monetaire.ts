// Tells whether a document speaks of money, so that its amount is also written in words.

const MOTS_MONETAIRES = [
  "contrat", "reçu", "recu", "quittance", "facture", "vente", "versement", "caisse", "encaissement",
  "paiement", "paie", "bulletin", "cotisation", "loyer", "acompte", "solde", "décharge", "decharge",
  "indemnit", "contribution", "honoraire", "devis", "commande", "règlement", "reglement",
];

export function est_document_monetaire(titre: string, genre: string): boolean {
  const texte = `${titre ?? ""} ${genre ?? ""}`.toLowerCase();
  return MOTS_MONETAIRES.some((mot) => texte.includes(mot));
}

/*
 * Maps each command name the page may send to a function that unpacks its JSON arguments and
 * forwards them to the lan functions or to files::enregistrer_fichier_local. Each body that takes
 * arguments reads every field through one Arguments before checking erreur(), and returns that
 * message without calling the forwarded function if any read failed. The table is a constexpr
 * array exposed as a span.
 */
#include "app/commandes.hpp"

#include "app/arguments.hpp"
#include "files/enregistrer_fichier_local.hpp"
#include "lan/commandes_wifi.hpp"

namespace moltra::app {

namespace {

// No body of its own: clears the running flag, takes no lock, changes nothing else.
ResultatCommande arreter_serveur_wifi(Contexte& c, const nlohmann::json&) {
  // The previous value is discarded, so a call while the flag is already false answers the same
  // empty result.
  c.runtime.en_marche->exchange(false, std::memory_order_seq_cst);
  return ResultatCommande::rien();
}

ResultatCommande enregistrer_fichier_local(Contexte&, const nlohmann::json& json) {
  // The command name given here is used only in error messages.
  Arguments a(json, "enregistrer_fichier_local");
  auto dossier_app = a.texte("dossierApp");
  auto nom_fichier = a.texte("nomFichier");
  auto contenu_base64 = a.texte("contenuBase64");
  auto ouvrir_apres = a.booleen("ouvrirApres");
  if (a.erreur()) return ResultatCommande::erreur(*a.erreur());
  return files::enregistrer_fichier_local(dossier_app, nom_fichier, contenu_base64, ouvrir_apres);
}

// Takes no arguments; the JSON is ignored, so null or extra keys are accepted.
ResultatCommande etat_serveur_wifi(Contexte& c, const nlohmann::json&) {
  return lan::etat_serveur_wifi(c.runtime);
}

ResultatCommande demarrer_serveur_wifi(Contexte& c, const nlohmann::json& json) {
  Arguments a(json, "demarrer_serveur_wifi");
  // The port is read before snapshotJson, so a call with both wrong reports only the port.
  auto port = a.port("port");
  auto snapshot_json = a.texte("snapshotJson");
  if (a.erreur()) return ResultatCommande::erreur(*a.erreur());
  return lan::demarrer_serveur_wifi(c.app, c.runtime, port, snapshot_json);
}

ResultatCommande maj_snapshot_wifi(Contexte& c, const nlohmann::json& json) {
  Arguments a(json, "maj_snapshot_wifi");
  auto snapshot_json = a.texte("snapshotJson");
  if (a.erreur()) return ResultatCommande::erreur(*a.erreur());
  return lan::maj_snapshot_wifi(c.runtime, snapshot_json);
}

// Ignores its JSON like etat_serveur_wifi.
ResultatCommande tirer_mutations_wifi(Contexte& c, const nlohmann::json&) {
  return lan::tirer_mutations_wifi(c.runtime);
}

ResultatCommande decider_demande_wifi(Contexte& c, const nlohmann::json& json) {
  Arguments a(json, "decider_demande_wifi");
  auto demande_id = a.texte("demandeId");
  auto accepter = a.booleen("accepter");
  if (a.erreur()) return ResultatCommande::erreur(*a.erreur());
  return lan::decider_demande_wifi(c.runtime, demande_id, accepter);
}

ResultatCommande revoquer_session_wifi(Contexte& c, const nlohmann::json& json) {
  Arguments a(json, "revoquer_session_wifi");
  auto token = a.texte("token");
  if (a.erreur()) return ResultatCommande::erreur(*a.erreur());
  return lan::revoquer_session_wifi(c.runtime, token);
}

// traiter_commande searches this array linearly by nom, so the first row with a given name wins;
// every row here is synchronous and runs on the caller's thread.
constexpr Commande COMMANDES[] = {
    {"arreter_serveur_wifi", false, arreter_serveur_wifi},
    {"etat_serveur_wifi", false, etat_serveur_wifi},
    {"demarrer_serveur_wifi", false, demarrer_serveur_wifi},
    {"maj_snapshot_wifi", false, maj_snapshot_wifi},
    {"tirer_mutations_wifi", false, tirer_mutations_wifi},
    {"decider_demande_wifi", false, decider_demande_wifi},
    {"revoquer_session_wifi", false, revoquer_session_wifi},
    {"enregistrer_fichier_local", false, enregistrer_fichier_local},
};

}  // namespace

std::span<const Commande> table_commandes() { return COMMANDES; }

}  // namespace moltra::app

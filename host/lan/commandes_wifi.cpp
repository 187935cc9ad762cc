/*
 * Implements the owner-side commands of the LAN server on a shared WifiRuntime: starting it,
 * reporting its state, pushing a new snapshot, pulling what collaborators changed, deciding
 * pairing requests and revoking sessions. Every command takes runtime.etat->verrou before touching
 * EtatLan and reads the running flag en_marche, which each start that gets as far as launching
 * replaces. Answers are JSON texts built by etat_serveur_json or ecrire_json. Each pull clears the
 * log and the change marks that the next snapshot merge relies on.
 */
#include "lan/commandes_wifi.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "lan/adresse_locale.hpp"
#include "lan/etat_lan.hpp"
#include "lan/http.hpp"
#include "lan/jeton.hpp"
#include "lan/lecture_json.hpp"
#include "lan/persistance_wifi.hpp"
#include "lan/serveur_http.hpp"
#include "lan/sessions.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {

namespace {

using Verrou = std::lock_guard<std::mutex>;

constexpr std::uint16_t PORT_DEFAUT = 47820;
constexpr unsigned PORTS_ESSAYES = 10;

// Takes the state lock itself, so a caller must not already hold it: std::mutex is not recursive.
ResultatCommande reponse_etat(WifiRuntime& runtime, bool actif) {
  Verrou verrou(runtime.etat->verrou);
  return ResultatCommande::texte(etat_serveur_json(runtime.etat->etat, actif, maintenant_ms()));
}

// Ports p .. p+9 (never past 65534), then one that the system chooses.
platform::Ecoute lier_port(std::uint16_t port) {
  // Port 0 means the default, so 0 tries 47820..47829. A request for 65530 tries only 65530..65534
  // because the end is held at 65535.
  const unsigned premier = port == 0 ? PORT_DEFAUT : port;
  const unsigned fin = std::min<unsigned>(premier + PORTS_ESSAYES, 65535);
  for (unsigned p = premier; p < fin; ++p) {
    auto ecoute = platform::ouvrir_ecoute(static_cast<std::uint16_t>(p));
    if (ecoute.socket.valide()) return ecoute;
  }
  return platform::ouvrir_ecoute(0);
}

}  // namespace

ResultatCommande etat_serveur_wifi(WifiRuntime& runtime) {
  return reponse_etat(runtime, runtime.en_marche->load(std::memory_order_seq_cst));
}

ResultatCommande demarrer_serveur_wifi(const app::Application& app, WifiRuntime& runtime,
                                       std::uint16_t port, const std::string& snapshot_json) {
  // A snapshot that fails to parse is skipped without an error, and the start goes on with the
  // state as it was.
  if (auto snapshot = lire_json(snapshot_json)) {
    Verrou verrou(runtime.etat->verrou);
    EtatLan& etat = runtime.etat->etat;
    appliquer_snapshot(etat, *snapshot);
    recharger_etat_wifi(etat, maintenant_ms());
  }

  // Reached after the snapshot is applied, so a repeated start on a running server only refreshes
  // the state.
  if (runtime.en_marche->load(std::memory_order_seq_cst)) return reponse_etat(runtime, true);

  platform::Ecoute ecoute = lier_port(port);
  if (!ecoute.socket.valide())
    return ResultatCommande::erreur("Impossible d'ouvrir le port Wi-Fi local : " + ecoute.erreur);
  std::string erreur;
  const auto port_lie = platform::port_local(ecoute.socket, erreur);
  if (!port_lie) return ResultatCommande::erreur("Adresse locale indisponible : " + erreur);
  if (!platform::rendre_non_bloquant(ecoute.socket, erreur))
    return ResultatCommande::erreur("Configuration socket impossible : " + erreur);

  // Resolved before taking the lock, so the lock is not held while the address is being probed.
  const std::string ip = detecter_ip_locale();
  {
    Verrou verrou(runtime.etat->verrou);
    runtime.etat->etat.ip_locale = ip;
    runtime.etat->etat.port = *port_lie;
  }

  // A fresh flag per start: an accept loop from a stop just before may not
  // have seen its flag yet, and must never be revived by this start.
  runtime.en_marche = std::make_shared<std::atomic<bool>>(true);
  if (!lancer_serveur_http(std::move(ecoute.socket), runtime.en_marche, app, runtime)) {
    // Lowered so that the state reports inactive; ip_locale and port keep the values just written.
    runtime.en_marche->store(false, std::memory_order_seq_cst);
    return ResultatCommande::erreur("Impossible de démarrer le serveur Wi-Fi local.");
  }
  return reponse_etat(runtime, true);
}

ResultatCommande maj_snapshot_wifi(WifiRuntime& runtime, const std::string& snapshot_json) {
  std::string erreur;
  auto snapshot = lire_json(snapshot_json, &erreur);
  if (!snapshot) return ResultatCommande::erreur("Snapshot JSON invalide : " + erreur);
  Verrou verrou(runtime.etat->verrou);
  EtatLan& etat = runtime.etat->etat;
  appliquer_snapshot(etat, *snapshot);
  // The revision returned is the one after appliquer_snapshot's increment. Unlike a start, a
  // malformed snapshot is reported here.
  return ResultatCommande::texte(ecrire_json({{"ok", true}, {"revision", etat.revision}}));
}

ResultatCommande tirer_mutations_wifi(WifiRuntime& runtime) {
  Verrou verrou(runtime.etat->verrou);
  EtatLan& etat = runtime.etat->etat;
  // The log is moved out and left empty, so each mutation is delivered by exactly one pull.
  std::vector<json> mutations = std::exchange(etat.mutations, {});
  json comptes = nullptr;
  // comptes_maj is null unless the host changed an account. Clearing champs_comptes_hote means the
  // next snapshot replaces the accounts wholesale instead of merging them.
  if (etat.comptes_modifies) {
    etat.comptes_modifies = false;
    etat.champs_comptes_hote.clear();
    comptes = etat.comptes;
  }
  json invitations = nullptr;
  if (etat.invitations_modifiees) {
    etat.invitations_modifiees = false;
    etat.statuts_invitations_hote.clear();
    invitations = etat.invitations;
  }
  // One timestamp is used for all filtering, so sessions and requests are judged against the same
  // instant.
  const std::uint64_t maintenant = maintenant_ms();
  json sessions = json::array();
  for (const json& s : etat.sessions)
    if (session_active(maintenant, s)) sessions.push_back(s);
  json demandes = json::array();
  for (const json& d : etat.demandes)
    if (demande_en_attente(maintenant, d)) demandes.push_back(d);
  return ResultatCommande::texte(ecrire_json({{"comptes_maj", std::move(comptes)},
                                              {"demandes", std::move(demandes)},
                                              {"invitations_maj", std::move(invitations)},
                                              {"mutations", std::move(mutations)},
                                              {"revision", etat.revision},
                                              {"sessions", std::move(sessions)}}));
}

ResultatCommande decider_demande_wifi(WifiRuntime& runtime, const std::string& demande_id,
                                      bool accepter) {
  // Read before the lock; the value only feeds the reported actif flag.
  const bool actif = runtime.en_marche->load(std::memory_order_seq_cst);
  Verrou verrou(runtime.etat->verrou);
  EtatLan& etat = runtime.etat->etat;
  const std::string id = rogner(demande_id);
  auto demande = std::find_if(etat.demandes.begin(), etat.demandes.end(), [&](const json& d) {
    return est_texte(d, "id") && texte_ou(d, "id") == id;
  });
  // An unknown id changes nothing and just returns the state.
  if (demande == etat.demandes.end())
    return ResultatCommande::texte(etat_serveur_json(etat, actif, maintenant_ms()));
  const std::string code = texte_ou(*demande, "code");

  // Every invitation with the request's code takes `statut`; true when one changed.
  const auto marquer_invitations = [&](const char* statut) {
    for (json& invitation : etat.invitations) {
      if (!invitation.is_object() || !est_texte(invitation, "code") ||
          texte_ou(invitation, "code") != code)
        continue;
      invitation["statut"] = statut;
      noter_invitation_modifiee(etat, invitation);
    }
  };

  // A refusal cancels the invitations that share the request's code and is not persisted.
  if (!accepter) {
    (*demande)["statut"] = "refusee";
    marquer_invitations("annulee");
  } else {
    const std::string libelle = texte_ou(*demande, "device_label", LIBELLE_APPAREIL_DEFAUT);
    json* compte = compte_par_id(etat, texte_ou(*demande, "collaborateur_id"));
    // A missing or inactive account turns acceptance into refusal, leaving the invitations and the
    // state file untouched.
    if (compte == nullptr || !compte->is_object() || !est_vrai(*compte, "actif")) {
      (*demande)["statut"] = "refusee";
    } else {
      std::string secret = texte_ou(*compte, "reconnect_secret");
      // An existing reconnect secret is reused. A generated one is recorded with
      // noter_compte_modifie, so the next snapshot merge keeps it over the page's copy.
      if (secret.empty()) {
        secret = generer_jeton();
        (*compte)["reconnect_secret"] = secret;
        noter_compte_modifie(etat, *compte, "reconnect_secret");
      }
      marquer_invitations("consommee");
      const std::uint64_t maintenant = maintenant_ms();
      const std::string jeton = generer_jeton();
      etat.sessions.push_back(nouvelle_session(*compte, jeton, libelle, maintenant));
      (*demande)["statut"] = "acceptee";
      (*demande)["token"] = jeton;
      (*demande)["reconnect_secret"] = secret;
      persister_etat_wifi(etat);
    }
  }
  return ResultatCommande::texte(etat_serveur_json(etat, actif, maintenant_ms()));
}

ResultatCommande revoquer_session_wifi(WifiRuntime& runtime, const std::string& token) {
  Verrou verrou(runtime.etat->verrou);
  EtatLan& etat = runtime.etat->etat;
  // An empty token revokes nothing, yet the state is still persisted below.
  if (!token.empty()) {
    const std::string empreinte = empreinte_jeton(token);
    // Every matching session is revoked. A session matches when its stored value equals the given
    // text, or equals empreinte_jeton of it, so both the digest and the raw token work.
    for (json& session : etat.sessions) {
      if (!est_texte(session, "token")) continue;
      const std::string& garde = session["token"].get_ref<const std::string&>();
      if (garde.empty()) continue;
      // Both comparisons always run, so the time taken tells nothing.
      const bool par_empreinte = textes_concordent(garde, token);
      const bool par_jeton = textes_concordent(garde, empreinte);
      if (par_empreinte || par_jeton) session["revoquee"] = true;
    }
  }
  persister_etat_wifi(etat);
  return ResultatCommande::rien();
}

}  // namespace moltra::lan

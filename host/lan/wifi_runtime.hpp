#pragma once
// The host's one shared LAN state: a running flag read without the lock by
// the accept loop and the discovery responder, and EtatLan behind one mutex.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lan/limiteur_tentatives.hpp"

namespace moltra::lan {

struct EtatLan {
  std::string app_nom = "MOLTRA";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.moltra.app";
  std::vector<nlohmann::json> comptes;
  std::vector<nlohmann::json> invitations;
  std::vector<nlohmann::json> tombstones;
  std::vector<nlohmann::json> sessions;
  std::vector<nlohmann::json> demandes;
  std::vector<nlohmann::json> mutations;
  std::vector<std::string> applied_op_uuids;
  std::string ip_locale = "127.0.0.1";
  nlohmann::json structure = nlohmann::json::object();
  std::map<std::string, nlohmann::json> tables;
  std::uint64_t revision = 1;
  std::uint16_t port = 47820;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;
  // What the host itself changed since the page's last pull, so that a
  // snapshot published meanwhile merges instead of overwriting it: account id
  // to the account keys changed, invitation key to the status set.
  std::map<std::string, std::set<std::string>> champs_comptes_hote;
  std::map<std::string, std::string> statuts_invitations_hote;
  // Failed guesses on the sign-in, join and reconnection routes.
  LimiteurTentatives tentatives;
};

struct EtatVerrouille {
  std::mutex verrou;
  EtatLan etat;
};

struct WifiRuntime {
  std::shared_ptr<std::atomic<bool>> en_marche = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<EtatVerrouille> etat = std::make_shared<EtatVerrouille>();
};

}  // namespace moltra::lan

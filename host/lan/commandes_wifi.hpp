#pragma once
// Bodies of the LAN host commands that the owner's page calls.
#include <cstdint>
#include <string>

#include "app/actifs.hpp"
#include "app/resultat.hpp"
#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

ResultatCommande etat_serveur_wifi(WifiRuntime& runtime);

// Applies the snapshot and reloads the state file, then (unless already
// running) binds port..port+9 or a system port, and starts the accept loop.
ResultatCommande demarrer_serveur_wifi(const app::Application& app, WifiRuntime& runtime,
                                       std::uint16_t port, const std::string& snapshot_json);

ResultatCommande maj_snapshot_wifi(WifiRuntime& runtime, const std::string& snapshot_json);

ResultatCommande tirer_mutations_wifi(WifiRuntime& runtime);

ResultatCommande decider_demande_wifi(WifiRuntime& runtime, const std::string& demande_id,
                                      bool accepter);

// `token` is a session's identifier as the page sees it (the token's digest);
// the token itself is accepted too.
ResultatCommande revoquer_session_wifi(WifiRuntime& runtime, const std::string& token);

}  // namespace moltra::lan

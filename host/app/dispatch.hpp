#pragma once
// traiter_commande: the only road from the page into the host.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/actifs.hpp"
#include "app/pool_taches.hpp"
#include "app/resultat.hpp"
#include "lan/wifi_runtime.hpp"

namespace moltra::app {

// Host values a body may receive besides the page's arguments.
struct Contexte {
  Application& app;
  lan::WifiRuntime& runtime;
  PoolTaches& pool;
};

// Receives the one answer of a call. Sync commands answer before
// traiter_commande returns; async ones answer later from a pool thread.
using Repondre = std::function<void(const ResultatCommande&)>;

void traiter_commande(Contexte& contexte, std::string_view nom, const nlohmann::json& arguments,
                      Repondre repondre);

}  // namespace moltra::app

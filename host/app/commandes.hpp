#pragma once
// The command table: one row per host command the page may call.
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/dispatch.hpp"

namespace moltra::app {

struct Commande {
  std::string_view nom;
  bool asynchrone;
  // Reads the arguments (stopping at the first bad one), then runs the body.
  ResultatCommande (*executer)(Contexte&, const nlohmann::json&);
};

std::span<const Commande> table_commandes();

}  // namespace moltra::app

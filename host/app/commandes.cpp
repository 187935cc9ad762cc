#include "app/commandes.hpp"

#include "app/arguments.hpp"

namespace moltra::app {

namespace {

// No body of its own: clears the running flag, takes no lock, changes nothing else.
ResultatCommande arreter_serveur_wifi(Contexte& c, const nlohmann::json&) {
  c.runtime.en_marche->exchange(false, std::memory_order_seq_cst);
  return ResultatCommande::rien();
}

constexpr Commande COMMANDES[] = {
    {"arreter_serveur_wifi", false, arreter_serveur_wifi},
};

}  // namespace

std::span<const Commande> table_commandes() { return COMMANDES; }

}  // namespace moltra::app

/*
 * Routes a named call to its table row and delivers exactly one answer through repondre: inline
 * for synchronous rows, from the pool for asynchronous ones, and a not-found error for unknown
 * names.
 */
#include "app/dispatch.hpp"

#include <string>

#include "app/commandes.hpp"

namespace moltra::app {

namespace {

// A body is not meant to throw; if one does, the page still gets its one answer.
ResultatCommande executer_garde(const Commande& commande, Contexte& contexte,
                                const nlohmann::json& arguments) {
  try {
    return commande.executer(contexte, arguments);
  } catch (const std::exception& e) {
    return ResultatCommande::erreur(std::string("Erreur interne : ") + e.what());
  } catch (...) {
    return ResultatCommande::erreur("Erreur interne");
  }
}

}  // namespace

void traiter_commande(Contexte& contexte, std::string_view nom, const nlohmann::json& arguments,
                      Repondre repondre) {
  for (const Commande& commande : table_commandes()) {
    if (commande.nom != nom) continue;
    if (!commande.asynchrone) {
      repondre(executer_garde(commande, contexte, arguments));
      return;
    }
    // arguments and repondre are copied since the caller's may be gone when the pool runs this;
    // contexte and the table row are held by reference and must outlive the task.
    contexte.pool.lancer([&contexte, &commande, arguments, repondre] {
      repondre(executer_garde(commande, contexte, arguments));
    });
    return;
  }
  repondre(ResultatCommande::erreur("Command " + std::string(nom) + " not found"));
}

}  // namespace moltra::app

/*
 * Drives traiter_commande through a real Contexte built from an Application, a WifiRuntime and a
 * PoolTaches of 2. The answer callback is turned into a blocking return, so each test checks the
 * ResultatCommande and the runtime state right after the call.
 */
#include <gtest/gtest.h>

#include <future>

#include "app/dispatch.hpp"

namespace moltra::app {
namespace {

using nlohmann::json;

struct Banc {
  Application app;
  lan::WifiRuntime runtime;
  PoolTaches pool{2};
  Contexte contexte{app, runtime, pool};

  ResultatCommande appeler(std::string_view nom, const json& arguments = nullptr) {
    std::promise<ResultatCommande> promesse;
    auto futur = promesse.get_future();
    // futur.get() waits until the callback has delivered its result, on whichever thread
    // traiter_commande answers.
    traiter_commande(contexte, nom, arguments,
                     [&promesse](const ResultatCommande& r) { promesse.set_value(r); });
    return futur.get();
  }
};

TEST(Dispatch, UnknownOrMiscasedNameFailsWithNotFound) {
  Banc banc;
  // Names must match exactly. A capital letter anywhere, or the empty name, gives the not-found
  // error quoting the name as sent.
  for (const char* nom : {"inconnue", "Arreter_serveur_wifi", "arreter_serveur_WIFI", ""}) {
    auto r = banc.appeler(nom);
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur) << nom;
    EXPECT_EQ(r.valeur, "Command " + std::string(nom) + " not found");
  }
}

TEST(Dispatch, StopClearsRunningFlagOnlyAndIsRepeatable) {
  Banc banc;
  banc.runtime.en_marche->store(true);
  banc.runtime.etat->etat.revision = 7;
  for (int i = 0; i < 2; ++i) {
    // The second call reaches an already stopped runtime and carries an unused extra key. It must
    // still answer Rien and leave revision 7 untouched.
    auto r = banc.appeler("arreter_serveur_wifi", i == 0 ? json(nullptr) : json{{"extra", 1}});
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Rien);
    EXPECT_FALSE(banc.runtime.en_marche->load());
    EXPECT_EQ(banc.runtime.etat->etat.revision, 7u);
  }
}

}  // namespace
}  // namespace moltra::app

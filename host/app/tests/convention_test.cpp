/*
 * Checks the command table's calling rules through traiter_commande: the default server state,
 * exact name lookup, required and typed arguments read in table order, failures that stop a call
 * before its body, repeated stops that change nothing, and names that are unique lowercase words
 * with underscores. Each Banc builds fresh state with a two-thread pool and waits for the answer.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "app/commandes.hpp"
#include "app/dispatch.hpp"

namespace moltra::app {
namespace {

using nlohmann::json;
using Genre = ResultatCommande::Genre;

// Members are built in declaration order, so contexte comes after the three objects it refers to.
struct Banc {
  Application app;
  lan::WifiRuntime runtime;
  PoolTaches pool{2};
  Contexte contexte{app, runtime, pool};

  // Waits on the future, so the call looks synchronous even when its answer comes from the pool.
  ResultatCommande appeler(std::string_view nom, const json& arguments) {
    std::promise<ResultatCommande> promesse;
    auto futur = promesse.get_future();
    traiter_commande(contexte, nom, arguments,
                     [&promesse](const ResultatCommande& r) { promesse.set_value(r); });
    return futur.get();
  }
};

TEST(Convention, RightAfterStartTheServerStateIsTheDefaultOne) {
  Banc banc;
  const auto r = banc.appeler("etat_serveur_wifi", nullptr);
  ASSERT_EQ(r.genre, Genre::Texte) << r.valeur;
  EXPECT_EQ(
      r.valeur,
      R"({"actif":false,"demandes":[],"ip":"127.0.0.1","port":47820,"revision":1,"sessions":[],"url_base":""})");
}

struct Appel {
  const char* nom;
  const char* arguments;  // JSON text; "null" when the page gives no object
  Genre attendu;
  const char* morceau;  // part of the failure text ("" when it succeeds)
};

// Commands are looked up exactly; every argument read is required and typed,
// in the table's order; keys nobody reads are ignored; a command without page
// arguments needs no object at all.
TEST(Convention, GoodAndBadCallsOfTheCommandTable) {
  // Error texts take the form shown for token: the key and command in backquotes, then the cause.
  // An array counts as an object without keys, and names that differ from a row by case or a
  // trailing space are not found.
  const Appel appels[] = {
      {"arreter_serveur_wifi", "null", Genre::Rien, ""},
      {"arreter_serveur_wifi", R"({"inutile":[1,2]})", Genre::Rien, ""},
      {"etat_serveur_wifi", "{}", Genre::Texte, ""},
      {"tirer_mutations_wifi", "null", Genre::Texte, ""},
      {"revoquer_session_wifi", R"({"token":"inconnu","autre":true})", Genre::Rien, ""},
      {"revoquer_session_wifi", "null", Genre::Erreur,
       "invalid args `token` for command `revoquer_session_wifi`: command revoquer_session_wifi "
       "missing required key token"},
      {"revoquer_session_wifi", R"({"token":5})", Genre::Erreur, "expected a string"},
      {"revoquer_session_wifi", "[]", Genre::Erreur, "missing required key token"},
      {"decider_demande_wifi", R"({"demandeId":"d1","accepter":"true"})", Genre::Erreur,
       "invalid args `accepter`"},
      {"decider_demande_wifi", R"({"accepter":1})", Genre::Erreur,
       "missing required key demandeId"},
      {"decider_demande_wifi", R"({"demandeId":"d1","accepter":false})", Genre::Texte, ""},
      {"demarrer_serveur_wifi", R"({"port":"47820","snapshotJson":"{}"})", Genre::Erreur,
       "invalid args `port` for command `demarrer_serveur_wifi`"},
      {"demarrer_serveur_wifi", R"({"port":-1,"snapshotJson":"{}"})", Genre::Erreur, "`port`"},
      {"demarrer_serveur_wifi", R"({"port":65536,"snapshotJson":"{}"})", Genre::Erreur, "`port`"},
      {"demarrer_serveur_wifi", R"({"port":47820.5,"snapshotJson":"{}"})", Genre::Erreur, "`port`"},
      {"demarrer_serveur_wifi", R"({"port":47820})", Genre::Erreur,
       "missing required key snapshotJson"},
      {"demarrer_serveur_wifi", R"({"snapshotJson":3})", Genre::Erreur,
       "missing required key port"},
      {"maj_snapshot_wifi", R"({"snapshotJson":null})", Genre::Erreur, "`snapshotJson`"},
      {"Arreter_serveur_wifi", "null", Genre::Erreur, "Command Arreter_serveur_wifi not found"},
      {"etat_serveur_WIFI", "null", Genre::Erreur, "Command etat_serveur_WIFI not found"},
      {"arreter_serveur_wifi ", "null", Genre::Erreur, "Command arreter_serveur_wifi  not found"},
  };
  for (const Appel& a : appels) {
    // A fresh bench per call keeps one call's effects, such as a decision, out of the next.
    Banc banc;
    const auto r = banc.appeler(a.nom, json::parse(a.arguments));
    EXPECT_EQ(r.genre, a.attendu) << a.nom << " " << a.arguments << " -> " << r.valeur;
    if (a.attendu == Genre::Erreur) {
      // Only a fragment is checked, so the rest of the message may change.
      EXPECT_NE(r.valeur.find(a.morceau), std::string::npos) << r.valeur;
    }
  }
}

// A bad argument stops the call before the body: the server stays stopped and
// the state is untouched.
TEST(Convention, PortGivenAsTextFailsBeforeTheServerStarts) {
  Banc banc;
  const auto r = banc.appeler("demarrer_serveur_wifi", {{"port", "47820"}, {"snapshotJson", "{}"}});
  EXPECT_EQ(r.genre, Genre::Erreur);
  EXPECT_FALSE(banc.runtime.en_marche->load());
  EXPECT_EQ(banc.runtime.etat->etat.revision, 1u);
  // The port also keeps its default.
  EXPECT_EQ(banc.runtime.etat->etat.port, 47820);
}

TEST(Convention, StopBeforeAnyStartOrTwiceChangesNothing) {
  Banc banc;
  // A session inserted directly survives the stops: stopping a server that is not running neither
  // clears sessions nor raises the revision.
  banc.runtime.etat->etat.sessions.push_back({{"token", "t"}});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(banc.appeler("arreter_serveur_wifi", nullptr).genre, Genre::Rien);
    EXPECT_FALSE(banc.runtime.en_marche->load());
    EXPECT_EQ(banc.runtime.etat->etat.revision, 1u);
    EXPECT_EQ(banc.runtime.etat->etat.sessions.size(), 1u);
  }
}

TEST(Convention, EveryTableRowHasAUniqueSnakeCaseName) {
  const auto table = table_commandes();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Only a to z and underscore pass; a digit or a capital letter would fail.
    for (char c : table[i].nom) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << table[i].nom;
    // Each pair is compared once, which catches any duplicate name.
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].nom, table[j].nom);
  }
}

}  // namespace
}  // namespace moltra::app

// The LAN rows of the command table: names, argument reading, answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>

#include "app/dispatch.hpp"

namespace moltra::app {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each test gets a fresh Application and runtime, a one-thread pool and its own temporary
// LOCALAPPDATA directory.
class CommandesWifi : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device alea;
    // A random suffix keeps overlapping runs from sharing a directory.
    dossier_ = fs::temp_directory_path() / ("moltra-cmdwifi-" + std::to_string(alea()));
    fs::create_directories(dossier_);
    ::setenv("LOCALAPPDATA", dossier_.c_str(), 1);
  }
  void TearDown() override {
    // Clears the running flag before the directory is removed; errors from the removal are
    // ignored.
    runtime.en_marche->store(false);
    std::error_code ignore;
    fs::remove_all(dossier_, ignore);
  }

  // Blocks until the callback fires, whether the command answers at once or later from the pool,
  // so the promise on the stack outlives it.
  ResultatCommande appeler(std::string_view nom, const json& arguments = nullptr) {
    std::promise<ResultatCommande> promesse;
    auto futur = promesse.get_future();
    traiter_commande(contexte, nom, arguments,
                     [&promesse](const ResultatCommande& r) { promesse.set_value(r); });
    return futur.get();
  }

  // Order matters: contexte binds the three members above it. In reverse destruction, the pool
  // joins its workers before runtime and app go away.
  Application app;
  lan::WifiRuntime runtime;
  PoolTaches pool{1};
  Contexte contexte{app, runtime, pool};
  fs::path dossier_;
};

TEST_F(CommandesWifi, StatusRightAfterStartIsTheDocumentedDocument) {
  // Extra keys are ignored; the initial state has revision 1, port 47820 and no sessions.
  auto r = appeler("etat_serveur_wifi", json{{"extra", 1}});
  ASSERT_EQ(r.genre, ResultatCommande::Genre::Texte);
  EXPECT_EQ(r.valeur, R"({"actif":false,"demandes":[],"ip":"127.0.0.1","port":47820,"revision":1,)"
                      R"("sessions":[],"url_base":""})");
}

struct CasArguments {
  const char* commande;
  json arguments;
};

TEST_F(CommandesWifi, BadArgumentsFailBeforeTheBodyRuns) {
  // The cases are a port given as text or above 65535, a missing snapshot, a snapshot given as an
  // object instead of text, a missing or textual accepter, and no arguments at all.
  const CasArguments cas[] = {
      {"demarrer_serveur_wifi", {{"port", "47820"}, {"snapshotJson", "{}"}}},
      {"demarrer_serveur_wifi", {{"port", 70000}, {"snapshotJson", "{}"}}},
      {"demarrer_serveur_wifi", {{"port", 47820}}},
      {"maj_snapshot_wifi", {{"snapshotJson", json::object()}}},
      {"decider_demande_wifi", {{"demandeId", "dem-1"}}},
      {"decider_demande_wifi", {{"demandeId", "dem-1"}, {"accepter", "oui"}}},
      {"revoquer_session_wifi", nullptr},
  };
  for (const auto& c : cas) {
    auto r = appeler(c.commande, c.arguments);
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur) << c.commande << c.arguments;
  }
  EXPECT_FALSE(runtime.en_marche->load());
  EXPECT_EQ(runtime.etat->etat.revision, 1u);
}

TEST_F(CommandesWifi, EachRowReachesItsBody) {
  // An update raises the revision from 1 to 2, which the later answers repeat.
  auto maj = appeler("maj_snapshot_wifi", {{"snapshotJson", R"({"app_nom":"Crèche"})"}});
  EXPECT_EQ(maj.valeur, R"({"ok":true,"revision":2})");
  auto tirage = appeler("tirer_mutations_wifi");
  EXPECT_EQ(tirage.valeur,
            R"({"comptes_maj":null,"demandes":[],"invitations_maj":null,"mutations":[],)"
            R"("revision":2,"sessions":[]})");
  auto decision = appeler("decider_demande_wifi", {{"demandeId", "inconnue"}, {"accepter", true}});
  EXPECT_EQ(json::parse(decision.valeur)["revision"], 2);
  EXPECT_EQ(appeler("revoquer_session_wifi", {{"token", ""}}).genre, ResultatCommande::Genre::Rien);
  // Port 0 and a snapshot that is not JSON are still accepted, and the server reports itself
  // active.
  auto depart = appeler("demarrer_serveur_wifi", {{"port", 0u}, {"snapshotJson", "pas du json"}});
  ASSERT_EQ(depart.genre, ResultatCommande::Genre::Texte) << depart.valeur;
  EXPECT_EQ(json::parse(depart.valeur)["actif"], true);
  EXPECT_TRUE(runtime.en_marche->load());
  EXPECT_EQ(appeler("arreter_serveur_wifi").genre, ResultatCommande::Genre::Rien);
  EXPECT_EQ(json::parse(appeler("etat_serveur_wifi").valeur)["actif"], false);
}

}  // namespace
}  // namespace moltra::app

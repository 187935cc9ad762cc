// wifi_state.json: what survives a restart, how it is written, and that it
// never holds a usable session token.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "banc_etatlan.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/persistance_wifi.hpp"
#include "lan/sessions.hpp"

namespace moltra::lan {
namespace {

using namespace banc;

class Persistance : public DossierLocal {};

// An identifier that climbs out of the directory falls back to the default package's file. Other
// characters are replaced with underscores, while spaces are kept.
TEST_F(Persistance, PathSanitisesThePackageIdentifier) {
  EXPECT_EQ(chemin_etat_wifi("com.moltra.app"), fichier_etat());
  EXPECT_EQ(chemin_etat_wifi("../../etc"), fichier_etat("com.moltra.app"));
  EXPECT_EQ(chemin_etat_wifi("org/é x"), fichier_etat("org__ x"));
}

TEST_F(Persistance, FileHoldsExactlyThreeKeysOwnerOnlyAndNoToken) {
  EtatLan etat;
  etat.applied_op_uuids = {"op-1", "op-2"};
  etat.revision = 42;
  // A 64-character token; the file must hold only its empreinte, never the token itself.
  const std::string jeton = "a" + std::string(63, '0');
  etat.sessions.push_back(nouvelle_session(compte("c1", "awa", "operateur"), jeton, "Tel", 1000));
  etat.comptes = {compte("c1", "awa", "operateur")};
  etat.tables["t"] = json::array({1});
  persister_etat_wifi(etat);

  struct stat infos {};
  ASSERT_EQ(::stat(fichier_etat().c_str(), &infos), 0);
  // Mode 0600: read and write for the owner only.
  EXPECT_EQ(infos.st_mode & 0777, 0600u);
  std::ifstream f(fichier_etat());
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // rfind at position 0 checks a prefix. The prefix fixes the key order as applied_op_uuids,
  // revision, sessions, even though comptes and tables were also set on etat.
  EXPECT_EQ(texte.rfind(R"({"applied_op_uuids":["op-1","op-2"],"revision":42,"sessions":[{)", 0),
            0u)
      << texte;
  EXPECT_EQ(texte.find(jeton), std::string::npos);
  EXPECT_NE(texte.find(empreinte_jeton(jeton)), std::string::npos);
  EXPECT_EQ(texte.find("pin-awa"), std::string::npos);
  // Nothing is left beside it (the temporary file was renamed).
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fichier_etat().parent_path()), fs::directory_iterator()),
      1);
}

TEST_F(Persistance, RestartWithTheSameFileKeepsSessionsAppliedIdsAndRevision) {
  const std::uint64_t t = 5'000'000'000;
  EtatLan avant;
  avant.revision = 9;
  avant.applied_op_uuids = {"op-a"};
  // Three sessions: one live, one revoked that expires at t+5, and one that expired at t-1.
  // Reloaded at t+1000, only the first still qualifies.
  avant.sessions = {nouvelle_session(compte("c1", "awa", "operateur"), "jeton-1", "A", t),
                    {{"token", "x"}, {"revoquee", true}, {"expire_le_ms", t + 5}},
                    {{"token", "y"}, {"expire_le_ms", t - 1}}};
  persister_etat_wifi(avant);

  EtatLan apres;
  // These in-memory values must be replaced by the file's values, not merged with them.
  apres.sessions = {{{"token", "en memoire"}}};
  apres.applied_op_uuids = {"perdu"};
  recharger_etat_wifi(apres, t + 1000);
  ASSERT_EQ(apres.sessions.size(), 1u);
  EXPECT_EQ(apres.sessions[0], avant.sessions[0]);
  EXPECT_EQ(apres.applied_op_uuids, std::vector<std::string>{"op-a"});
  EXPECT_EQ(apres.revision, 9u);

  // The file holds revision 9 and memory holds 50; reloading must not lower the revision.
  EtatLan plus_loin;
  plus_loin.revision = 50;
  recharger_etat_wifi(plus_loin, t);
  EXPECT_EQ(plus_loin.revision, 50u);
}

TEST_F(Persistance, UnreadableOrOddFilesChangeNothing) {
  fs::create_directories(fichier_etat().parent_path());
  // Each of these fails as a whole: not JSON, not an object, wrong types with a negative revision,
  // or a revision too large for a 64-bit unsigned integer. Any of them leaves the state exactly as
  // it was.
  const char* contenus[] = {"pas du json", "[1,2]",
                            R"({"sessions":"x","applied_op_uuids":{},"revision":-3})",
                            R"({"revision":1e30})"};
  for (const char* contenu : contenus) {
    std::ofstream(fichier_etat()) << contenu;
    EtatLan etat;
    etat.sessions = {{{"token", "garde"}}};
    etat.applied_op_uuids = {"garde"};
    etat.revision = 3;
    recharger_etat_wifi(etat, 1);
    EXPECT_EQ(etat.sessions.size(), 1u) << contenu;
    EXPECT_EQ(etat.applied_op_uuids.size(), 1u) << contenu;
    EXPECT_EQ(etat.revision, 3u) << contenu;
  }
  // Inside an otherwise valid list, entries that are not strings are dropped and the strings keep
  // their order.
  std::ofstream(fichier_etat()) << R"({"applied_op_uuids":["a",3,null,"b"]})";
  EtatLan etat;
  recharger_etat_wifi(etat, 1);
  EXPECT_EQ(etat.applied_op_uuids, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Persistance, StartReloadsTheFileOfThePackageJustApplied) {
  // Written by an earlier run for another package identifier.
  EtatLan ancien;
  // The identifier chooses which file persister_etat_wifi writes; the start below names the same
  // identifier and must find this file.
  ancien.identifiant_paquet = "org.creche";
  ancien.revision = 77;
  ancien.applied_op_uuids = {"op-x"};
  persister_etat_wifi(ancien);

  WifiRuntime runtime;
  app::Application application;
  auto r = demarrer_serveur_wifi(application, runtime, 0, R"({"identifiant_paquet":"org.creche"})");
  // The flag is cleared before any assertion, so a failing ASSERT cannot leave the server thread
  // running.
  runtime.en_marche->store(false);
  ASSERT_TRUE(r.ok()) << r.valeur;
  // Reads happen under the shared state's mutex because the server thread started above may also
  // use the state.
  std::lock_guard<std::mutex> verrou(runtime.etat->verrou);
  EXPECT_EQ(runtime.etat->etat.revision, 77u);
  EXPECT_EQ(runtime.etat->etat.applied_op_uuids, std::vector<std::string>{"op-x"});
}

}  // namespace
}  // namespace moltra::lan

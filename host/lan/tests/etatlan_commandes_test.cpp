// The LAN host commands that the owner's page calls.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "banc_etatlan.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/etat_lan.hpp"
#include "lan/http.hpp"
#include "lan/sessions.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {
namespace {

using namespace banc;

// Fixture around one `WifiRuntime` and one `Application`; `etat()` reaches the state shared
// through `runtime_.etat`.
class Commandes : public DossierLocal {
 protected:
  EtatLan& etat() { return runtime_.etat->etat; }
  json texte_json(const ResultatCommande& r) {
    // The returned value is streamed on failure, which shows an error text when the command did
    // not answer text.
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Texte) << r.valeur;
    return json::parse(r.valeur, nullptr, false);
  }
  void TearDown() override {
    // The running flag is cleared before the folder goes, so any accept loop a test started stops.
    runtime_.en_marche->store(false);
    DossierLocal::TearDown();
  }

  WifiRuntime runtime_;
  app::Application app_;
};

// Before start the status is the default document with an empty `url_base`; once the flag is true,
// `url_base` is built from the default IP and port.
TEST_F(Commandes, StatusAnswersTheRunningFlag) {
  EXPECT_EQ(etat_serveur_wifi(runtime_).valeur,
            R"({"actif":false,"demandes":[],"ip":"127.0.0.1","port":47820,"revision":1,)"
            R"("sessions":[],"url_base":""})");
  runtime_.en_marche->store(true);
  EXPECT_EQ(texte_json(etat_serveur_wifi(runtime_))["url_base"], "http://127.0.0.1:47820");
}

// An unreadable snapshot returns the fixed prefix plus the reader's own message and leaves the
// revision at 1; the next valid snapshot moves it to 2.
TEST_F(Commandes, InvalidSnapshotIsRefusedWithTheReadersDescriptionAndChangesNothing) {
  auto r = maj_snapshot_wifi(runtime_, "{pas du json");
  ASSERT_EQ(r.genre, ResultatCommande::Genre::Erreur);
  EXPECT_EQ(r.valeur.rfind("Snapshot JSON invalide : ", 0), 0u);
  EXPECT_GT(r.valeur.size(), std::string("Snapshot JSON invalide : ").size());
  EXPECT_EQ(etat().revision, 1u);
  EXPECT_EQ(maj_snapshot_wifi(runtime_, R"({"app_nom":"X"})").valeur,
            R"({"ok":true,"revision":2})");
  EXPECT_EQ(etat().app_nom, "X");
}

// The first pull hands over the one noted account change and the one mutation; the second finds
// both logs empty. Because the change log was emptied, the later snapshot replaces the accounts
// with its empty list, and the delete of "x" is not replayed.
TEST_F(Commandes, PullHandsChangedAccountsOnceAndEmptiesTheLog) {
  etat().comptes = {compte("c1", "awa", "operateur")};
  etat().mutations = {{{"op_uuid", "1"}, {"type", "delete"}, {"table", "t"}, {"id", "x"}}};
  noter_compte_modifie(etat(), etat().comptes[0], "pin_hash_hex");
  json premier = texte_json(tirer_mutations_wifi(runtime_));
  EXPECT_EQ(premier["comptes_maj"].size(), 1u);
  EXPECT_TRUE(premier["invitations_maj"].is_null());
  EXPECT_EQ(premier["mutations"].size(), 1u);
  EXPECT_EQ(premier["revision"], 1);
  json second = texte_json(tirer_mutations_wifi(runtime_));
  EXPECT_TRUE(second["comptes_maj"].is_null());
  EXPECT_EQ(second["mutations"], json::array());
  // Once pulled, a change is no longer replayed, and snapshots replace accounts again.
  maj_snapshot_wifi(runtime_, R"({"comptes":[],"tables":{"t":[{"id":"x"}]}})");
  EXPECT_TRUE(etat().comptes.empty());
  EXPECT_EQ(etat().tables["t"].size(), 1u);
}

// A mutation still in the log is replayed onto the snapshot's table: an empty `t` plus an upsert
// of "n" gives `[{"id":"n"}]`.
TEST_F(Commandes, AChangeLoggedAfterThePullIsInTheTablesAfterTheNextSnapshot) {
  etat().mutations = {
      {{"op_uuid", "1"}, {"type", "upsert"}, {"table", "t"}, {"record", {{"id", "n"}}}}};
  maj_snapshot_wifi(runtime_, R"({"tables":{"t":[]}})");
  EXPECT_EQ(etat().tables["t"], json::parse(R"([{"id":"n"}])"));
}

// `c1` starts with an empty reconnect secret, so acceptance has to make one; `c2` is inactive. Two
// invitations share code 111111, with different statuses.
class Decisions : public Commandes {
 protected:
  void SetUp() override {
    Commandes::SetUp();
    json express = compte("c1", "awa", "operateur");
    express["reconnect_secret"] = "";
    etat().comptes = {express, compte("c2", "binta", "lecteur", false)};
    etat().invitations = {{{"code", "111111"}, {"statut", "reservee"}},
                          {{"code", "111111"}, {"statut", "active"}},
                          {{"code", "222222"}, {"statut", "active"}}};
    etat().demandes = {demande("dem-a", "c1", "111111"), demande("dem-b", "c2", "222222")};
  }
  static json demande(const char* id, const char* compte, const char* code) {
    // Stamped with the current time so that the request still counts as pending.
    return {{"id", id},
            {"code", code},
            {"collaborateur_id", compte},
            {"statut", "en_attente"},
            {"cree_le_ms", maintenant_ms()},
            {"device_label", "Tel"}};
  }
};

// An unknown id still answers the status, with both requests listed, and writes no state file.
TEST_F(Decisions, UnknownRequestChangesNothing) {
  json e = texte_json(decider_demande_wifi(runtime_, "dem-z", true));
  EXPECT_EQ(e["demandes"].size(), 2u);
  EXPECT_TRUE(etat().sessions.empty());
  EXPECT_FALSE(fs::exists(fichier_etat()));
}

TEST_F(Decisions, RefusalCancelsTheCodesInvitations) {
  // The id is given with surrounding whitespace and still matches "dem-a". Every invitation with
  // code 111111 is cancelled, whatever its status, while 222222 is left alone.
  decider_demande_wifi(runtime_, "  dem-a\n", false);
  EXPECT_EQ(etat().demandes[0]["statut"], "refusee");
  EXPECT_EQ(etat().invitations[0]["statut"], "annulee");
  EXPECT_EQ(etat().invitations[1]["statut"], "annulee");
  EXPECT_EQ(etat().invitations[2]["statut"], "active");
  EXPECT_TRUE(etat().invitations_modifiees);
  EXPECT_TRUE(etat().sessions.empty());
}

// The 64-character token goes to the request, but the session and the page's list hold only its
// digest. The session lasts 86,400,000 ms (24 h). The state file is written.
TEST_F(Decisions, AcceptanceOpensASessionHandsOverTokenAndSecretAndPersists) {
  json e = texte_json(decider_demande_wifi(runtime_, "dem-a", true));
  ASSERT_EQ(etat().sessions.size(), 1u);
  const json& d = etat().demandes[0];
  EXPECT_EQ(d["statut"], "acceptee");
  const std::string jeton = d["token"];
  EXPECT_EQ(jeton.size(), 64u);
  // The session keeps only the token's digest, which is what the page sees.
  EXPECT_EQ(etat().sessions[0]["token"], empreinte_jeton(jeton));
  ASSERT_EQ(e["sessions"].size(), 1u);
  EXPECT_EQ(e["sessions"][0]["token"], empreinte_jeton(jeton));
  EXPECT_EQ(e["sessions"][0]["device_label"], "Tel");
  EXPECT_EQ(e["sessions"][0]["expire_le_ms"].get<std::uint64_t>() -
                e["sessions"][0]["cree_le_ms"].get<std::uint64_t>(),
            86'400'000u);
  // A new reconnect secret was made for the account and goes back to the page.
  const std::string secret = d["reconnect_secret"];
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_EQ(etat().comptes[0]["reconnect_secret"], secret);
  EXPECT_TRUE(etat().comptes_modifies);
  EXPECT_EQ(etat().invitations[0]["statut"], "consommee");
  EXPECT_EQ(etat().invitations[1]["statut"], "consommee");
  EXPECT_EQ(lire_fichier_etat()["sessions"].size(), 1u);

  // Accepting the same request again opens a second session but keeps the reconnect secret made
  // the first time, since it is no longer empty.
  decider_demande_wifi(runtime_, "dem-a", true);
  EXPECT_EQ(etat().sessions.size(), 2u);
  EXPECT_EQ(etat().comptes[0]["reconnect_secret"], secret);
}

// An inactive account turns the acceptance into a refusal, and its invitation stays active.
TEST_F(Decisions, AcceptingForARevokedAccountRefusesWithoutSession) {
  decider_demande_wifi(runtime_, "dem-b", true);
  EXPECT_EQ(etat().demandes[1]["statut"], "refusee");
  EXPECT_EQ(etat().invitations[2]["statut"], "active");
  EXPECT_TRUE(etat().sessions.empty());
}

// Unlike request ids, the value here is not trimmed: the digest with a leading space matches
// nothing. The exact digest or the raw token each revoke only their own session, and even an empty
// value writes the state file.
TEST_F(Commandes, RevocationAcceptsTheListedDigestOrTheTokenAndAlwaysWrites) {
  const json c = compte("c1", "awa", "operateur");
  etat().sessions = {nouvelle_session(c, "jeton-1", "A", 1),
                     nouvelle_session(c, "jeton-2", "B", 1)};
  EXPECT_EQ(revoquer_session_wifi(runtime_, "").genre, ResultatCommande::Genre::Rien);
  EXPECT_TRUE(fs::exists(fichier_etat()));
  revoquer_session_wifi(runtime_, "inconnu");
  revoquer_session_wifi(runtime_, " " + empreinte_jeton("jeton-1"));
  EXPECT_FALSE(etat().sessions[0].contains("revoquee") && etat().sessions[0]["revoquee"] == true);
  revoquer_session_wifi(runtime_, empreinte_jeton("jeton-1"));
  EXPECT_EQ(etat().sessions[0]["revoquee"], true);
  EXPECT_EQ(etat().sessions[1]["revoquee"], false);
  revoquer_session_wifi(runtime_, "jeton-2");
  EXPECT_EQ(etat().sessions[1]["revoquee"], true);
  EXPECT_EQ(lire_fichier_etat()["sessions"][1]["revoquee"], true);
}

// A free run of `n` consecutive ports, held by nobody at the time of asking.
std::uint16_t ports_libres(unsigned n) {
  // Steps by 97 from 41000. A port counts as free only at the moment it is probed, so a run found
  // here can still be taken later; 0 means no run was found below 60000.
  for (unsigned base = 41000; base < 60000; base += 97) {
    bool libres = true;
    for (unsigned p = base; p < base + n && libres; ++p)
      libres = platform::ouvrir_ecoute(static_cast<std::uint16_t>(p)).socket.valide();
    if (libres) return static_cast<std::uint16_t>(base);
  }
  return 0;
}

TEST_F(Commandes, StartBindsTheFirstFreePortOfTenThenOneTheSystemChooses) {
  const std::uint16_t base = ports_libres(11);
  ASSERT_NE(base, 0);
  std::vector<platform::Ecoute> occupes;
  occupes.push_back(platform::ouvrir_ecoute(base));
  // A start with an unreadable snapshot still binds: `base` is held, so the server takes `base +
  // 1`.
  json e = texte_json(demarrer_serveur_wifi(app_, runtime_, base, "pas du json"));
  EXPECT_EQ(e["actif"], true);
  EXPECT_EQ(e["port"], base + 1);
  EXPECT_TRUE(runtime_.en_marche->load());
  // Answered by the real server on that port.
  auto connexion = platform::connecter_tcp("127.0.0.1", base + 1, std::chrono::seconds(2));
  EXPECT_TRUE(connexion.valide());

  // Running: a new start answers the running server and binds nothing.
  json encore = texte_json(demarrer_serveur_wifi(app_, runtime_, 9, R"({"app_nom":"Y"})"));
  EXPECT_EQ(encore["port"], base + 1);
  EXPECT_EQ(etat().app_nom, "Y");

  runtime_.en_marche->store(false);
  // The stopped loop is given 200 ms to close its listener before all ten ports from `base` to
  // `base + 9` are held.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (unsigned p = base + 1; p < base + 10u; ++p)
    occupes.push_back(platform::ouvrir_ecoute(static_cast<std::uint16_t>(p)));
  for (auto& o : occupes) ASSERT_TRUE(o.socket.valide());
  json systeme = texte_json(demarrer_serveur_wifi(app_, runtime_, base, "{}"));
  const unsigned port = systeme["port"];
  // With all ten ports held, the bound port lies outside that range, and the state records it.
  EXPECT_TRUE(port < base || port >= base + 10u) << port;
  EXPECT_EQ(etat().port, port);
}

TEST_F(Commandes, AStartRightAfterAStopLeavesOnlyTheNewServerListening) {
  const std::uint16_t base = ports_libres(11);
  ASSERT_NE(base, 0);
  json premier = texte_json(demarrer_serveur_wifi(app_, runtime_, base, "{}"));
  const auto ancien = premier["port"].get<std::uint16_t>();
  // Stop and restart happen back to back on the old port. If the restart won that port, the old
  // loop had already released it and nothing is left to check.
  runtime_.en_marche->exchange(false);
  json second = texte_json(demarrer_serveur_wifi(app_, runtime_, ancien, "{}"));
  ASSERT_TRUE(second["actif"].get<bool>());
  const auto nouveau = second["port"].get<std::uint16_t>();
  if (nouveau == ancien) GTEST_SKIP() << "the old loop had already let its port go";
  // The old loop must close its listener instead of serving beside the new one.
  bool libere = false;
  // Polls up to 50 × 20 ms, that is 1 s, for the stopped loop to release its port.
  for (int essai = 0; essai < 50 && !libere; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto ecoute = platform::ouvrir_ecoute(ancien, "127.0.0.1");
    libere = ecoute.socket.valide();
  }
  EXPECT_TRUE(libere) << "port " << ancien << " still held by the stopped server";
}

TEST_F(Commandes, StartNearTheTopNeverTries65535) {
  std::vector<platform::Ecoute> occupes;
  // 65530 to 65534 are held and 65535 is checked free and released. The search from 65530 must not
  // reach 65535 and falls back to a port below 65530.
  for (unsigned p = 65530; p <= 65534; ++p) {
    occupes.push_back(platform::ouvrir_ecoute(static_cast<std::uint16_t>(p)));
    if (!occupes.back().socket.valide()) GTEST_SKIP() << "port " << p << " held elsewhere";
  }
  auto ecoute_65535 = platform::ouvrir_ecoute(65535);
  if (!ecoute_65535.socket.valide()) GTEST_SKIP() << "65535 held elsewhere";
  ecoute_65535.socket.fermer();
  json e = texte_json(demarrer_serveur_wifi(app_, runtime_, 65530, "{}"));
  EXPECT_NE(e["port"], 65535);
  EXPECT_LT(e["port"].get<unsigned>(), 65530u);
}

}  // namespace
}  // namespace moltra::lan

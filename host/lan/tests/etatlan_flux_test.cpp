// One collaborator's session end to end over real sockets: sign-in, reading,
// a change, a stale change, the same change again, sign-out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "banc_etatlan.hpp"
#include "lan/commandes_wifi.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {
namespace {

using namespace banc;

class Flux : public DossierLocal {
 protected:
  // Clears the running flag before the base teardown, so the server started by the test is asked
  // to stop before the fixture's own cleanup runs.
  void TearDown() override {
    runtime_.en_marche->store(false);
    DossierLocal::TearDown();
  }

  // Sends one request to the running server and reads the whole answer.
  Reponse http(const std::string& methode, const std::string& chemin, const json& corps = nullptr,
               const std::string& jeton = "") {
    auto connexion = platform::connecter_tcp("127.0.0.1", port_, std::chrono::seconds(2));
    EXPECT_TRUE(connexion.valide());
    // A null body becomes an empty payload, sent with Content-Length 0.
    const std::string texte = corps.is_null() ? std::string() : corps.dump();
    std::string requete = methode + " " + chemin + " HTTP/1.1\r\nHost: x\r\n";
    if (!jeton.empty()) requete += "Authorization: Bearer " + jeton + "\r\n";
    requete += "Content-Length: " + std::to_string(texte.size()) + "\r\n\r\n" + texte;
    platform::envoyer_tout(connexion, requete, std::chrono::seconds(2),
                           std::chrono::steady_clock::now() + std::chrono::seconds(2));
    std::string reponse;
    char tampon[4096];
    // Reads until recevoir returns zero or less, so the answer is complete only if the server
    // closes the connection after answering or the two-second wait runs out.
    for (;;) {
      const long n = platform::recevoir(connexion, tampon, sizeof tampon, std::chrono::seconds(2));
      if (n <= 0) break;
      reponse.append(tampon, static_cast<std::size_t>(n));
    }
    const auto fin_entete = reponse.find("\r\n\r\n");
    EXPECT_NE(fin_entete, std::string::npos) << reponse;
    if (fin_entete == std::string::npos) return {};
    // The status is the three characters after "HTTP/1.1 " in the status line. The body is parsed
    // with exceptions turned off, so a body that is not JSON gives a discarded value instead of
    // throwing.
    return {static_cast<std::uint16_t>(std::stoi(reponse.substr(9, 3))),
            json::parse(reponse.substr(fin_entete + 4), nullptr, false)};
  }

  // Runtime shared with the server thread; its running flag is what TearDown clears.
  WifiRuntime runtime_;
  app::Application app_;
  // Stays 0 until the test reads the port the server actually bound.
  std::uint16_t port_ = 0;
};

TEST_F(Flux, SignInReadChangeConflictReplayAndSignOut) {
  const json snapshot = {
      {"app_nom", "MOLTRA"},
      {"structure", {{"nomOrganisme", "Crèche Espoir"}}},
      {"comptes", {compte("c1", "awa", "gestionnaire")}},
      {"tables",
       {{"enfants_inscrits_garderie_quartier",
         {{{"id", "e1"}, {"prenom", "Kossi"}, {"version_enregistrement", 2}}}}}}};
  // Port 0 lets the system choose a free port, and the start answer's "port" field reports which
  // one.
  auto depart = demarrer_serveur_wifi(app_, runtime_, 0, snapshot.dump());
  ASSERT_TRUE(depart.ok()) << depart.valeur;
  port_ = json::parse(depart.valeur)["port"];

  // The upper-case "AWA" signs in the account stored as "awa", so the identifier is expected to
  // match regardless of case.
  auto login =
      http("POST", "/api/wifi/login", {{"identifiant", "AWA"}, {"pin_hash_hex", "pin-awa"}});
  ASSERT_EQ(login.statut, 200) << login.corps;
  const std::string jeton = login.corps["token"];

  auto lu = http("GET", "/api/wifi/snapshot", nullptr, jeton);
  ASSERT_EQ(lu.statut, 200);
  EXPECT_EQ(lu.corps["tables"]["enfants_inscrits_garderie_quartier"][0]["prenom"], "Kossi");

  const json changement = {{"type", "upsert"},
                           {"table", "enfants_inscrits_garderie_quartier"},
                           {"op_uuid", "op-1"},
                           {"base_version", 2},
                           {"record", {{"id", "e1"}, {"prenom", "Kossi Junior"}}}};
  auto ecrit = http("POST", "/api/wifi/mutate", changement, jeton);
  ASSERT_EQ(ecrit.statut, 200) << ecrit.corps;
  // base_version 2 equals the stored version 2, so the change is accepted and the stored version
  // goes from 2 to 3.
  EXPECT_EQ(ecrit.corps["record"]["version_enregistrement"], 3);

  // Same base_version 2 under a new op id, but the record is now at 3, so this is refused with 409
  // and the current record is returned.
  json perime = changement;
  perime["op_uuid"] = "op-2";
  auto conflit = http("POST", "/api/wifi/mutate", perime, jeton);
  EXPECT_EQ(conflit.statut, 409);
  EXPECT_EQ(conflit.corps["current"]["prenom"], "Kossi Junior");

  // Resending op-1 is recognised as already applied: it answers 200 with the same revision and
  // changes nothing.
  auto rejoue = http("POST", "/api/wifi/mutate", changement, jeton);
  EXPECT_EQ(rejoue.statut, 200);
  EXPECT_EQ(rejoue.corps["idempotent"], true);
  EXPECT_EQ(rejoue.corps["revision"], ecrit.corps["revision"]);

  EXPECT_EQ(http("POST", "/api/wifi/logout", nullptr, jeton).corps, json({{"ok", true}}));
  auto apres = http("GET", "/api/wifi/snapshot", nullptr, jeton);
  EXPECT_EQ(apres.statut, 401);
  EXPECT_EQ(apres.corps["erreur"], "Session révoquée par le Propriétaire.");

  // The owner's page pulls the one accepted change.
  auto tirage = json::parse(tirer_mutations_wifi(runtime_).valeur);
  ASSERT_EQ(tirage["mutations"].size(), 1u);
  EXPECT_EQ(tirage["mutations"][0]["utilisateur"], "awa");
}

}  // namespace
}  // namespace moltra::lan

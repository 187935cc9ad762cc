// The API over real HTTP: a collaborator's whole round trip, and slow clients
// that must not hold the shared state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "lan/commandes_wifi.hpp"
#include "lan/serveur_http.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;
using horloge = std::chrono::steady_clock;

// Table name shared by the published snapshot, the mutation bodies and the lookups in answers, so
// all three must name the same table.
const std::string TABLE = "enfants_inscrits_garderie_quartier";
// Stored as every account's pin_hash_hex by compte_collaborateur and sent unchanged by connexion,
// so the login hash always matches the stored one; it is 64 characters long.
const std::string PIN = std::string(64, 'a');

// Parsed answer: status code, header block with its final CRLF, raw body, and the body parsed as
// JSON, which is a discarded value when the body is not JSON.
struct Reponse {
  int statut = 0;
  std::string tete;
  std::string corps;
  json valeur;
};

// Reads until the peer closes, an error occurs or the deadline passes. The server closes after
// each answer, so the end of the stream marks the end of the answer. Each recevoir call gets only
// the time left before fin, so the whole read never exceeds delai.
Reponse lire_reponse(platform::Socket& s, std::chrono::milliseconds delai = 5s) {
  Reponse r;
  std::string brut;
  char tampon[65536];
  const auto fin = horloge::now() + delai;
  while (horloge::now() < fin) {
    const long n = platform::recevoir(
        s, tampon, sizeof tampon,
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now()));
    // Zero or a negative count ends the read with whatever bytes have already arrived.
    if (n <= 0) break;
    brut.append(tampon, static_cast<std::size_t>(n));
  }
  const auto p = brut.find("\r\n\r\n");
  // Without a blank line there is no complete header block, so statut stays 0 and valeur stays
  // null, which the tests read as a failure.
  if (p == std::string::npos) return r;
  // tete keeps the CRLF that ends the last header line, so a search for a header followed by
  // "\r\n" always finds its terminator.
  r.tete = brut.substr(0, p + 2);
  r.corps = brut.substr(p + 4);
  // The code sits at offsets 9 to 11, after "HTTP/1.1" and a space; for "HTTP/1.1 409 Conflict"
  // this gives "409".
  r.statut = std::stoi(r.tete.substr(9, 3));
  // Passing false makes an unparsable body yield a discarded value instead of throwing, so tests
  // that receive error pages keep running.
  r.valeur = json::parse(r.corps, nullptr, false);
  return r;
}

// Builds one request. Host is always sent, Authorization only when a token is given, and
// Content-Type and Content-Length only when there is a body; the blank line and the body come
// last.
std::string requete_http(const std::string& methode, const std::string& chemin,
                         const json& corps = nullptr, const std::string& jeton = "") {
  // A null json, the default, means no body at all rather than the text "null".
  const std::string texte = corps.is_null() ? std::string() : corps.dump();
  std::string r = methode + " " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!jeton.empty()) r += "Authorization: Bearer " + jeton + "\r\n";
  if (!texte.empty())
    r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(texte.size()) +
         "\r\n";
  return r + "\r\n" + texte;
}

// Account entry for the published snapshot. Only id, identifiant and role vary, and its PIN hash
// is PIN, so connexion can sign in as any account built here.
json compte_collaborateur(const std::string& id, const std::string& identifiant,
                          const std::string& role) {
  return {{"id", id},
          {"identifiant", identifiant},
          {"nom_complet", "Awa Koné"},
          {"role", role},
          {"actif", true},
          {"sel_hex", "0011"},
          {"pin_hash_hex", PIN},
          {"mot_de_passe_hash_hex", ""},
          {"premier_acces", false},
          {"reconnect_secret", "secret"}};
}

// Starts a real server on a free loopback port for each test, and stops it through the shared
// running flag when the test ends.
class ServeurApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two random numbers name a fresh folder for each test, and LOCALAPPDATA points at it before
    // the server starts, so runs do not share that folder.
    std::random_device alea;
    dossier_ = fs::temp_directory_path() /
               ("moltra-serveur-api-" + std::to_string(alea()) + std::to_string(alea()));
    fs::create_directories(dossier_);
    ::setenv("LOCALAPPDATA", dossier_.c_str(), 1);

    // The same flag goes to lancer_serveur_http and stays in runtime_; TearDown clears it to stop
    // the server.
    runtime_.en_marche = std::make_shared<std::atomic<bool>>(true);
    // Port 0 lets the system pick a free port; port_local then reads back the port it chose.
    auto ecoute = platform::ouvrir_ecoute(0, "127.0.0.1");
    ASSERT_TRUE(ecoute.socket.valide()) << ecoute.erreur;
    std::string erreur;
    port_ = platform::port_local(ecoute.socket, erreur).value_or(0);
    ASSERT_TRUE(platform::rendre_non_bloquant(ecoute.socket, erreur));
    app::Application app;
    // Every asset lookup answers nothing, since these tests only use /api routes.
    app.lire_actif = [](std::string_view) { return std::optional<std::string>(); };
    ASSERT_TRUE(lancer_serveur_http(std::move(ecoute.socket), runtime_.en_marche, app, runtime_));
  }
  void TearDown() override {
    // Clearing the flag only asks the server to stop; the removal below does not wait for it. The
    // error_code overload keeps a failed removal from throwing.
    runtime_.en_marche->store(false);
    std::error_code ignore;
    fs::remove_all(dossier_, ignore);
  }

  // Publishes a whole snapshot the way the owner does: account c1 as gestionnaire, account c2 as
  // lecteur, the given tables and no tombstones. Accounts exist only through this call, so each
  // test calls it before connexion.
  void publier(const json& tables) {
    const json snapshot = {
        {"comptes", json::array({compte_collaborateur("c1", "awa", "gestionnaire"),
                                 compte_collaborateur("c2", "lea", "lecteur")})},
        {"structure", {{"nomOrganisme", "Crèche Solidaire"}}},
        {"tables", tables},
        {"tombstones", json::array()}};
    ASSERT_TRUE(maj_snapshot_wifi(runtime_, snapshot.dump()).ok());
  }

  platform::Socket connecter() const { return platform::connecter_tcp("127.0.0.1", port_, 2s); }

  // Uses one connection per call. It sends the whole request with a 2 s send limit and no overall
  // deadline, then reads until the server closes.
  Reponse appeler(const std::string& methode, const std::string& chemin,
                  const json& corps = nullptr, const std::string& jeton = "") const {
    platform::Socket s = connecter();
    EXPECT_TRUE(s.valide());
    platform::envoyer_tout(s, requete_http(methode, chemin, corps, jeton), 2s,
                           horloge::time_point::max());
    return lire_reponse(s);
  }

  // Signs in with PIN and returns the token, or an empty string if the answer has none. It uses
  // EXPECT rather than ASSERT because a fatal assertion cannot sit in a function that returns a
  // value.
  std::string connexion(const std::string& identifiant) const {
    const Reponse r = appeler("POST", "/api/wifi/login",
                              {{"identifiant", identifiant},
                               {"pin_hash_hex", PIN},
                               {"mot_de_passe_hash_hex", ""},
                               {"device_label", "Téléphone de test"}});
    EXPECT_EQ(r.statut, 200) << r.corps;
    return r.valeur.value("token", std::string());
  }

  fs::path dossier_;
  WifiRuntime runtime_;
  std::uint16_t port_ = 0;
};

TEST_F(ServeurApi, CollaboratorSignsInReadsChangesConflictsReplaysAndSignsOut) {
  // One record at version 5, so a mutation with base_version 5 is current and the accepted write
  // becomes version 6.
  publier({{TABLE, json::array({{{"id", "e1"}, {"nom", "Kofi"}, {"version_enregistrement", 5}}})}});

  const Reponse info = appeler("GET", "/api/wifi/info");
  EXPECT_EQ(info.statut, 200);
  // A raw text search, so the body must contain exactly "mode_principal":true with no spaces.
  EXPECT_NE(info.corps.find("\"mode_principal\":true"), std::string::npos);

  // Surrounding spaces and capital letters still reach account awa; the 64-character token below
  // proves the login succeeded.
  const std::string jeton = connexion("  AWA ");
  ASSERT_EQ(jeton.size(), 64u);

  const Reponse instantane = appeler("GET", "/api/wifi/snapshot", nullptr, jeton);
  ASSERT_EQ(instantane.statut, 200) << instantane.corps;
  EXPECT_EQ(instantane.valeur["tables"][TABLE][0]["nom"], "Kofi");
  // The account sent back to the collaborator has its PIN hash blanked.
  EXPECT_EQ(instantane.valeur["compte"]["pin_hash_hex"], "");
  // Content-Type must be the first header: it starts right after the status line's CRLF.
  EXPECT_EQ(instantane.tete.find("Content-Type: application/json; charset=utf-8\r\n"),
            instantane.tete.find("\r\n") + 2);

  const json mutation = {{"type", "upsert"},
                         {"table", TABLE},
                         {"op_uuid", "op-1"},
                         {"base_version", 5},
                         {"record", {{"id", "e1"}, {"nom", "Kofi A."}}}};
  const Reponse ecrite = appeler("POST", "/api/wifi/mutate", mutation, jeton);
  ASSERT_EQ(ecrite.statut, 200) << ecrite.corps;
  // The accepted write raises version 5 to 6.
  EXPECT_EQ(ecrite.valeur["record"]["version_enregistrement"], 6);
  const auto revision = ecrite.valeur["revision"].get<std::uint64_t>();

  // The same change under a new op_uuid: base_version 5 is now stale against version 6, so it
  // conflicts, and the answer carries the stored record.
  json perimee = mutation;
  perimee["op_uuid"] = "op-2";
  const Reponse conflit = appeler("POST", "/api/wifi/mutate", perimee, jeton);
  EXPECT_EQ(conflit.statut, 409);
  // The first 22 characters cover the status line up to its CR, so the reason phrase is checked
  // too.
  EXPECT_EQ(conflit.tete.substr(0, 22), "HTTP/1.1 409 Conflict\r");
  EXPECT_EQ(conflit.valeur["current"]["nom"], "Kofi A.");

  // Resending op-1 unchanged is recognised by its op_uuid. It is answered 200 as idempotent, with
  // the first write's revision, and not as a conflict.
  const Reponse rejouee = appeler("POST", "/api/wifi/mutate", mutation, jeton);
  EXPECT_EQ(rejouee.statut, 200);
  EXPECT_EQ(rejouee.valeur["idempotent"], true);
  EXPECT_EQ(rejouee.valeur["revision"], revision);

  EXPECT_EQ(appeler("POST", "/api/wifi/logout", nullptr, jeton).valeur, json({{"ok", true}}));
  // After logout the same token gets 401 and the revocation message.
  const Reponse apres = appeler("GET", "/api/wifi/snapshot", nullptr, jeton);
  EXPECT_EQ(apres.statut, 401);
  EXPECT_EQ(apres.valeur["ok"], false);
  EXPECT_EQ(apres.valeur["erreur"], "Session révoquée par le Propriétaire.");

  // The owner's pull sees the accepted change.
  const auto tirage = tirer_mutations_wifi(runtime_);
  // Only op-1 was accepted: the conflict and the replay add nothing, so the owner's pull holds
  // exactly one mutation.
  EXPECT_EQ(json::parse(tirage.valeur)["mutations"].size(), 1u);
}

TEST_F(ServeurApi, RefusalsOverHttpAreStatusAndCompactErrorObject) {
  publier({{TABLE, json::array()}});
  // lea is account c2, whose role is lecteur.
  const std::string jeton = connexion("lea");
  const Reponse lecteur = appeler(
      "POST", "/api/wifi/mutate",
      {{"type", "upsert"}, {"table", TABLE}, {"op_uuid", "x"}, {"record", {{"id", "a"}}}}, jeton);
  EXPECT_EQ(lecteur.statut, 403);
  // The refusal is compact JSON with its keys in sorted order, as nlohmann's default object keeps
  // them, so "erreur" comes before "ok".
  EXPECT_EQ(lecteur.corps,
            "{\"erreur\":\"R\xC3\xB4le Lecteur : acc\xC3\xA8s strictement en lecture seule.\","
            "\"ok\":false}");
  // No token at all gets 401.
  EXPECT_EQ(appeler("GET", "/api/wifi/snapshot").statut, 401);
  // A body whose length has a letter in it is empty, and reads as the empty object.
  platform::Socket s = connecter();
  // The scheme is written in lower case. The 403 below also shows that the token was still
  // accepted, since a rejected token would give 401.
  platform::envoyer_tout(s,
                         "POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: bearer " + jeton +
                             "\r\nContent-Length: 1x\r\n\r\n{\"type\":\"upsert\"}",
                         1s, horloge::time_point::max());
  EXPECT_EQ(lire_reponse(s).statut, 403);  // the reader's role is checked before the body
}

TEST_F(ServeurApi, BytesBeyondTheDeclaredLengthAreNotPartOfTheBody) {
  publier({{TABLE, json::array()}});
  // This login body has no device_label, and the login still succeeds.
  const std::string corps =
      json{{"identifiant", "awa"}, {"pin_hash_hex", PIN}, {"mot_de_passe_hash_hex", ""}}.dump();
  // A second request pipelined behind the first one's body is dropped, not
  // read as the end of the JSON body.
  platform::Socket s = connecter();
  // Content-Length covers exactly the JSON. If the trailing GET were read as part of the body, the
  // JSON would not parse and the login would not return a token.
  platform::envoyer_tout(
      s,
      "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " + std::to_string(corps.size()) +
          "\r\n\r\n" + corps + "GET / HTTP/1.1\r\n\r\n",
      1s, horloge::time_point::max());
  const Reponse r = lire_reponse(s);
  EXPECT_EQ(r.statut, 200) << r.corps;
  EXPECT_EQ(r.valeur.value("token", std::string()).size(), 64u);
}

TEST_F(ServeurApi, AHostileBodyNeitherCrashesNorStopsTheHost) {
  publier({{TABLE, json::array()}});
  const std::string jeton = connexion("awa");
  // One million nested arrays inside the record, far deeper than any real record.
  const std::string profond =
      "{\"type\":\"upsert\",\"table\":\"" + TABLE +
      "\",\"op_uuid\":\"p\",\"record\":{\"id\":\"a\",\"x\":" + std::string(1'000'000, '[') +
      std::string(1'000'000, ']') + "}}";
  // Three bodies: the deep nesting, 4,194,304 opening braces (4 × 1024 × 1024) with nothing
  // closing them, and two bytes that can never appear in UTF-8.
  for (const std::string& corps : {profond, std::string(4'194'304, '{'), std::string("\xFF\xFE")}) {
    platform::Socket s = connecter();
    platform::envoyer_tout(s,
                           "POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer " + jeton +
                               "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" +
                               corps,
                           5s, horloge::time_point::max());
    // Getting an answer at all, three times in a row, shows that the connection's handler survived
    // each body.
    EXPECT_EQ(lire_reponse(s).statut, 400);  // read as the empty object
  }
  // The host still answers new connections after the three hostile bodies.
  EXPECT_EQ(appeler("GET", "/api/wifi/info").statut, 200);
}

TEST_F(ServeurApi, ASlowReaderOfABigSnapshotDoesNotHoldTheStateLock) {
  json enregistrements = json::array();
  // 10000 records, each with 400 bytes of observations plus its other fields, make a body of
  // roughly 4 to 5 MB, far more than the socket buffers hold.
  for (int i = 0; i < 10000; ++i)
    enregistrements.push_back({{"id", "e" + std::to_string(i)},
                               {"nom", "Enfant numéro " + std::to_string(i)},
                               {"observations", std::string(400, 'o')},
                               {"version_enregistrement", 1}});
  publier({{TABLE, enregistrements}});
  const std::string jeton = connexion("awa");

  // Asks for several megabytes and reads nothing: the answer stalls in the socket buffers.
  platform::Socket lent = connecter();
  platform::envoyer_tout(lent, requete_http("GET", "/api/wifi/snapshot", nullptr, jeton), 1s,
                         horloge::time_point::max());
  // Leaves the server time to build the answer and stall on the full socket before the timed
  // requests begin.
  std::this_thread::sleep_for(300ms);

  const auto debut = horloge::now();
  const Reponse info = appeler("GET", "/api/wifi/info");
  EXPECT_EQ(info.statut, 200);
  // Under one second shows that /info is not waiting behind the stalled snapshot.
  EXPECT_LT(horloge::now() - debut, 1s);
  {
    // The owner's commands get the lock too.
    const auto avant = horloge::now();
    EXPECT_TRUE(etat_serveur_wifi(runtime_).ok());
    EXPECT_LT(horloge::now() - avant, 500ms);
  }

  // The stalled answer is only drained now, so this read gets a longer 10 s deadline.
  const Reponse gros = lire_reponse(lent, 10s);
  EXPECT_EQ(gros.statut, 200);
  // All 10000 records arrive despite the stall.
  EXPECT_EQ(gros.valeur["tables"][TABLE].size(), 10000u);
}

}  // namespace
}  // namespace moltra::lan

// The LAN state: its status document, session and request liveness, and the
// application of the owner's snapshots with the unpulled changes replayed.
#include <gtest/gtest.h>

#include <limits>

#include "lan/adresse_locale.hpp"
#include "lan/etat_lan.hpp"
#include "lan/lecture_json.hpp"
#include "lan/limiteur_tentatives.hpp"

namespace moltra::lan {
namespace {

using nlohmann::json;

TEST(EtatServeur, RightAfterStartIsTheDocumentedStatus) {
  EtatLan etat;
  // The time argument plays no part here: the server is not running, so `url_base` is empty, and
  // the lists are empty.
  EXPECT_EQ(etat_serveur_json(etat, false, 1'700'000'000'000),
            R"({"actif":false,"demandes":[],"ip":"127.0.0.1","port":47820,"revision":1,)"
            R"("sessions":[],"url_base":""})");
}

TEST(EtatServeur, RunningStatusShowsBaseUrlAndOnlyLiveSessionsAndPendingRequests) {
  EtatLan etat;
  etat.ip_locale = "192.168.1.5";
  etat.port = 47821;
  // With t = 10,000,000, session "c" expires exactly at t and is not live. Request "dem-1" is
  // exactly 900,000 ms old and still listed, "dem-2" one millisecond older is dropped, and "dem-3"
  // is no longer pending.
  const std::uint64_t t = 10'000'000;
  etat.sessions = {
      {{"token", "a"}, {"expire_le_ms", t + 1}, {"derniere_activite_ms", t}},
      {{"token", "b"}, {"expire_le_ms", t + 1}, {"derniere_activite_ms", t}, {"revoquee", true}},
      {{"token", "c"}, {"expire_le_ms", t}, {"derniere_activite_ms", t}},
  };
  etat.demandes = {{{"id", "dem-1"}, {"statut", "en_attente"}, {"cree_le_ms", t - 900'000}},
                   {{"id", "dem-2"}, {"statut", "en_attente"}, {"cree_le_ms", t - 900'001}},
                   {{"id", "dem-3"}, {"statut", "acceptee"}, {"cree_le_ms", t}}};
  const json e = json::parse(etat_serveur_json(etat, true, t));
  EXPECT_EQ(e["url_base"], "http://192.168.1.5:47821");
  ASSERT_EQ(e["sessions"].size(), 1u);
  EXPECT_EQ(e["sessions"][0]["token"], "a");
  ASSERT_EQ(e["demandes"].size(), 1u);
  EXPECT_EQ(e["demandes"][0]["id"], "dem-1");
}

// One row: a session and the expected results of `session_active` and `session_rechargeable`.
struct CasSession {
  const char* nom;
  json session;
  bool active;
  bool rechargeable;
};

TEST(Sessions, ActiveAndRechargeableFollowExpiryIdleAndRevocation) {
  const std::uint64_t t = 50'000'000;
  // Idle for exactly 300,000 ms is still active, and 1 ms more is not, though still rechargeable;
  // a missing activity key behaves the same way. An expiry equal to t, given as text or negative,
  // ends both. Only a boolean `true` revokes, so the text "true" changes nothing.
  const CasSession cas[] = {
      {"fresh", {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t}}, true, true},
      {"idle exactly 5 min",
       {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t - 300'000}},
       true,
       true},
      {"idle 5 min + 1 ms",
       {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t - 300'001}},
       false,
       true},
      {"activity in the future",
       {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t + 99}},
       true,
       true},
      {"no activity key", {{"expire_le_ms", t + 1}}, false, true},
      {"expiry reached", {{"expire_le_ms", t}, {"derniere_activite_ms", t}}, false, false},
      {"expiry as text",
       {{"expire_le_ms", "999999999999"}, {"derniere_activite_ms", t}},
       false,
       false},
      {"negative expiry", {{"expire_le_ms", -1}, {"derniere_activite_ms", t}}, false, false},
      {"revoked",
       {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t}, {"revoquee", true}},
       false,
       false},
      {"revoked as text",
       {{"expire_le_ms", t + 1}, {"derniere_activite_ms", t}, {"revoquee", "true"}},
       true,
       true},
      {"not an object", json::array({1, 2}), false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(session_active(t, c.session), c.active) << c.nom;
    EXPECT_EQ(session_rechargeable(t, c.session), c.rechargeable) << c.nom;
  }
}

TEST(Tableaux, RemoveByIdAndTombstoneKeepOrderAndMatchTextsOnly) {
  // Every text id "a" goes while the order is kept; the numeric id 1 and the non-object 7 are not
  // matched. A tombstone goes on table and id, whatever its other keys.
  json t = json::array({{{"id", "a"}}, {{"id", 1}}, {{"id", "b"}}, {{"id", "a"}}, 7});
  retirer_par_id(t, "a");
  EXPECT_EQ(t, json::parse(R"([{"id":1},{"id":"b"},7])"));
  std::vector<json> tombstones = {{{"table", "x"}, {"id", "1"}},
                                  {{"table", "y"}, {"id", "1"}},
                                  {{"table", "x"}, {"id", "1"}, {"deleted_by", "z"}}};
  retirer_tombstone(tombstones, "x", "1");
  ASSERT_EQ(tombstones.size(), 1u);
  EXPECT_EQ(tombstones[0]["table"], "y");
}

TEST(Revision, NeverWrapsToZero) {
  EtatLan etat;
  etat.revision = std::numeric_limits<std::uint64_t>::max();
  // The revision stays at the maximum instead of wrapping to 0.
  appliquer_snapshot(etat, json::object());
  EXPECT_EQ(etat.revision, std::numeric_limits<std::uint64_t>::max());
}

constexpr const char* ENFANTS = "enfants_inscrits_garderie_quartier";

TEST(Snapshot, TakesEachKeyOnlyWithItsTypeAndAlwaysCountsARevision) {
  EtatLan etat;
  etat.comptes = {{{"id", "c1"}}};
  etat.tables[ENFANTS] = json::array({{{"id", "r1"}}});
  // Each key is taken only with its expected type: only `app_version` is text of the right kind,
  // so every other field keeps its default or earlier value. The revision still counts each
  // snapshot, 1 → 2, then 2 → 3 for an array.
  appliquer_snapshot(etat, {{"app_nom", 5},
                            {"app_version", "2.2.0"},
                            {"identifiant_paquet", nullptr},
                            {"structure", "x"},
                            {"comptes", json::object()},
                            {"invitations", "x"},
                            {"tables", json::array()},
                            {"tombstones", 1}});
  EXPECT_EQ(etat.app_nom, "MOLTRA");
  EXPECT_EQ(etat.app_version, "2.2.0");
  EXPECT_EQ(etat.identifiant_paquet, "com.moltra.app");
  EXPECT_EQ(etat.structure, json::object());
  EXPECT_EQ(etat.comptes.size(), 1u);
  EXPECT_EQ(etat.tables[ENFANTS].size(), 1u);
  EXPECT_EQ(etat.revision, 2u);
  appliquer_snapshot(etat, json::array());
  EXPECT_EQ(etat.revision, 3u);
}

TEST(Snapshot, AccountDroppedOrInactiveRevokesItsSessionsAtOnce) {
  EtatLan etat;
  // Sessions of a dropped account, of an inactive account, or with no `compte_id` are revoked; the
  // kept session gets no `revoquee` key at all.
  etat.sessions = {{{"token", "1"}, {"compte_id", "garde"}},
                   {{"token", "2"}, {"compte_id", "retire"}},
                   {{"token", "3"}, {"compte_id", "inactif"}},
                   {{"token", "4"}}};
  appliquer_snapshot(
      etat,
      {{"comptes", {{{"id", "garde"}, {"actif", true}}, {{"id", "inactif"}, {"actif", false}}}}});
  EXPECT_FALSE(etat.sessions[0].contains("revoquee"));
  EXPECT_EQ(etat.sessions[1]["revoquee"], true);
  EXPECT_EQ(etat.sessions[2]["revoquee"], true);
  EXPECT_EQ(etat.sessions[3]["revoquee"], true);
}

TEST(Snapshot, UnpulledHostAccountChangesMergeByIdInsteadOfBeingLost) {
  EtatLan etat;
  etat.comptes = {
      {{"id", "c1"}, {"actif", true}, {"pin_hash_hex", "ancien"}, {"premier_acces", true}}};
  // The host takes a first access: new PIN hash, first access done.
  etat.comptes[0]["pin_hash_hex"] = "nouveau";
  etat.comptes[0]["premier_acces"] = false;
  // Noted fields keep the host's values over the snapshot's, the other fields come from the
  // snapshot, the new account is appended, and `comptes_modifies` stays set.
  noter_compte_modifie(etat, etat.comptes[0], "pin_hash_hex");
  noter_compte_modifie(etat, etat.comptes[0], "premier_acces");
  // Meanwhile the owner renames the account and adds another one.
  appliquer_snapshot(etat, {{"comptes",
                             {{{"id", "c1"},
                               {"actif", true},
                               {"nom_complet", "Awa"},
                               {"pin_hash_hex", "ancien"},
                               {"premier_acces", true}},
                              {{"id", "c2"}, {"actif", true}}}}});
  ASSERT_EQ(etat.comptes.size(), 2u);
  EXPECT_EQ(etat.comptes[0]["nom_complet"], "Awa");
  EXPECT_EQ(etat.comptes[0]["pin_hash_hex"], "nouveau");
  EXPECT_EQ(etat.comptes[0]["premier_acces"], false);
  EXPECT_EQ(etat.comptes[1]["id"], "c2");
  EXPECT_TRUE(etat.comptes_modifies);
}

TEST(Snapshot, UnpulledInvitationStatusesSurviveAndNewInvitationsArrive) {
  EtatLan etat;
  const json inv = {
      {"code", "123456"}, {"collaborateur_id", "c1"}, {"cree_le", "t"}, {"statut", "active"}};
  etat.invitations = {inv};
  etat.invitations[0]["statut"] = "consommee";
  // The noted invitation keeps "consommee" over the snapshot's "active", and the new one arrives;
  // the order follows the snapshot.
  noter_invitation_modifiee(etat, etat.invitations[0]);
  json nouvelle = inv;
  nouvelle["code"] = "654321";
  appliquer_snapshot(etat, {{"invitations", {nouvelle, inv}}});
  ASSERT_EQ(etat.invitations.size(), 2u);
  EXPECT_EQ(etat.invitations[0]["statut"], "active");
  EXPECT_EQ(etat.invitations[1]["statut"], "consommee");
}

TEST(Snapshot, WithoutHostChangesAccountsAndInvitationsAreReplaced) {
  EtatLan etat;
  etat.comptes = {{{"id", "c1"}, {"x", 1}}};
  etat.invitations = {{{"code", "1"}}};
  // With nothing noted, the account is replaced whole, so "x" is gone.
  appliquer_snapshot(etat,
                     {{"comptes", {{{"id", "c1"}, {"y", 2}}}}, {"invitations", json::array()}});
  EXPECT_EQ(etat.comptes[0], json({{"id", "c1"}, {"y", 2}}));
  EXPECT_TRUE(etat.invitations.empty());
}

TEST(Snapshot, UnpulledMutationsAreReplayedOntoTablesAndTombstones) {
  EtatLan etat;
  etat.tombstones = {
      {{"table", ENFANTS}, {"id", "r2"}, {"deleted_at", "T-host"}, {"deleted_by", "awa"}}};
  // Replay walk: r1 becomes v 2; r3 is re-added and its page tombstone removed; r2 is deleted with
  // the host tombstone kept. "autre" is created, the unknown type and the empty table are skipped,
  // the non-array "plat" stays 3, and all six mutations stay logged for the next pull.
  etat.mutations = {
      {{"type", "upsert"}, {"table", ENFANTS}, {"record", {{"id", "r1"}, {"v", 2}}}},
      {{"type", "upsert"}, {"table", ENFANTS}, {"record", {{"id", "r3"}, {"v", 1}}}},
      {{"type", "delete"}, {"table", ENFANTS}, {"id", "r2"}, {"utilisateur", "awa"}},
      {{"type", "upsert"}, {"table", "autre"}, {"record", {{"id", "z"}}}},
      {{"type", "bizarre"}, {"table", ENFANTS}, {"id", "r1"}},
      {{"type", "upsert"}, {"table", ""}, {"record", {{"id", "q"}}}},
  };
  const json snapshot = {
      {"tables", {{ENFANTS, {{{"id", "r1"}, {"v", 1}}, {{"id", "r2"}}}}, {"plat", 3}}},
      {"tombstones", {{{"table", ENFANTS}, {"id", "r3"}, {"deleted_at", "T-page"}}}}};
  appliquer_snapshot(etat, snapshot);
  EXPECT_EQ(etat.tables[ENFANTS], json::parse(R"([{"id":"r1","v":2},{"id":"r3","v":1}])"));
  EXPECT_EQ(etat.tables["autre"], json::parse(R"([{"id":"z"}])"));
  EXPECT_EQ(etat.tables["plat"], 3);
  // r3 written again by a collaborator: alive; r2 deleted by one: its tombstone stays.
  ASSERT_EQ(etat.tombstones.size(), 1u);
  EXPECT_EQ(etat.tombstones[0]["id"], "r2");
  EXPECT_EQ(etat.tombstones[0]["deleted_at"], "T-host");
  EXPECT_EQ(etat.mutations.size(), 6u);
}

TEST(LectureJson, DeepNestingWrongTypesAndHugeNumbersNeverThrow) {
  // 100,000 nested arrays are refused with an error text instead of throwing; an unreadable body
  // reads as an empty object. Brackets inside a string do not count as nesting.
  const std::string profond = std::string(100'000, '[') + std::string(100'000, ']');
  std::string erreur;
  EXPECT_FALSE(lire_json(profond, &erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_EQ(lire_corps_json(profond), json::object());
  EXPECT_EQ(lire_corps_json("{\"a\":"), json::object());
  EXPECT_TRUE(lire_json(R"({"a":"[[[[","b":[1]})"));

  const json v = json::parse(
      R"({"max":18446744073709551615,"trop":18446744073709551616,"neg":-1,"frac":5.0,"exp":1e3,"t":"5"})");
  // Only integers within uint64 range are accepted: 2^64, -1, 5.0, 1e3, text and a missing key all
  // give nothing. `texte_ou` falls back for a non-object or a non-text value.
  EXPECT_EQ(entier_non_signe(v, "max"), std::numeric_limits<std::uint64_t>::max());
  for (const char* cle : {"trop", "neg", "frac", "exp", "t", "absent"})
    EXPECT_FALSE(entier_non_signe(v, cle)) << cle;
  EXPECT_EQ(texte_ou(json::array(), "x", "d"), "d");
  EXPECT_EQ(texte_ou(v, "max", "d"), "d");
  EXPECT_FALSE(est_vrai(v, "t"));
}

TEST(LectureJson, LowerCaseAndCharacterCutRespectUtf8) {
  // Lower-casing covers Latin, Greek and Cyrillic letters. The cut counts UTF-8 characters, not
  // bytes: two "é" take 4 bytes.
  EXPECT_EQ(minuscules("ÉLODIE Ÿves ĞÜL Ωμ ЖЁ"), "élodie ÿves ğül ωμ жё");
  EXPECT_EQ(premiers_caracteres("éééé", 2), "éé");
  EXPECT_EQ(premiers_caracteres(std::string(90, 'a'), 80).size(), 80u);
}

TEST(AdresseLocale, OnlyAddressesACollaboratorCanReachAreKept) {
  for (const char* bonne : {"192.168.1.5", "10.0.0.2", "172.16.4.1", "169.253.1.1", "1.2.3.4"})
    EXPECT_TRUE(adresse_utilisable(bonne)) << bonne;
  for (const char* mauvaise : {"127.0.0.1", "127.9.9.9", "0.0.0.0", "169.254.10.3", "", "1.2.3",
                               "256.1.1.1", "1.2.3.4.5", "a.b.c.d", "::1"})
    EXPECT_FALSE(adresse_utilisable(mauvaise)) << mauvaise;
  const std::string detectee = detecter_ip_locale();
  EXPECT_TRUE(detectee == "127.0.0.1" || adresse_utilisable(detectee)) << detectee;
}

TEST(Tentatives, MemoryStaysBoundedWhateverTheNumberOfSources) {
  LimiteurTentatives limiteur;
  // With 6,000 distinct sources the map stays within `CLES_MAX` and keeps the latest ones. An
  // empty key is neither delayed nor recorded.
  for (int i = 0; i < 6000; ++i)
    noter_echec(limiteur, cle_adresse("10.9." + std::to_string(i)), 1000 + static_cast<unsigned>(i));
  EXPECT_LE(limiteur.echecs.size(), LimiteurTentatives::CLES_MAX);
  // The most recent sources are the ones remembered.
  EXPECT_TRUE(limiteur.echecs.contains(cle_adresse("10.9.5999")));
  EXPECT_FALSE(attente_restante(limiteur, cle_adresse(""), 0));
  noter_echec(limiteur, cle_adresse(""), 0);
  EXPECT_FALSE(limiteur.echecs.contains(""));
}

}  // namespace
}  // namespace moltra::lan

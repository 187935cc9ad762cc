// The /api/wifi/ routes: sign-in, join, reconnection, reading, versioned
// changes, sign-out, their refusals, and the limits on guessing.
#include <gtest/gtest.h>

#include <limits>

#include "banc_etatlan.hpp"
#include "lan/etat_lan.hpp"
#include "lan/sessions.hpp"

namespace moltra::lan {
namespace {

using namespace banc;

constexpr const char* ENFANTS = "enfants_inscrits_garderie_quartier";
// Millisecond clock used as "now" in every call. Timestamps written at T0 show up as the ISO text
// the expectations compare against.
constexpr std::uint64_t T0 = 1'800'000'000'000;

class Routes : public DossierLocal {
 protected:
  // The order of these accounts matters: tests reach them by index, with comptes[0] as awa,
  // comptes[4] as nouveau and comptes[6] as express. Gerante also has a password, revoque is
  // inactive, and sansrole has no role key at all.
  void SetUp() override {
    DossierLocal::SetUp();
    json gerante = compte("c-ger", "Gerante", "gestionnaire");
    gerante["mot_de_passe_hash_hex"] = "mdp-gerante";
    json nouveau = compte("c-new", "nouveau", "operateur");
    nouveau["premier_acces"] = true;
    json sans_role = compte("c-sr", "sansrole", "");
    sans_role.erase("role");
    json express = compte("c-exp", "express", "operateur");
    express["express_wifi"] = true;
    e().comptes = {compte("c-op", "awa", "operateur"),
                   gerante,
                   compte("c-lec", "lecteur", "lecteur"),
                   compte("c-rev", "revoque", "operateur", false),
                   nouveau,
                   sans_role,
                   express};
    e().structure = {{"nomOrganisme", "Crèche Espoir"}};
  }

  // Shortcut to the state inside partage_, which the routes read and change directly without a
  // server.
  EtatLan& e() { return partage_.etat; }

  // brute is the raw query string. Each call can set its own time and client address, which the
  // attempt limits track.
  Reponse api(const std::string& methode, const std::string& chemin, const json& corps = nullptr,
              const std::string& jeton = "", const std::string& brute = "", std::uint64_t t = T0,
              const std::string& adresse = "192.168.1.20") {
    return appeler(partage_, requete(methode, chemin, corps, jeton, brute, adresse), t);
  }

  // Signs `identifiant` in and answers its token.
  std::string connecter(const std::string& identifiant, std::uint64_t t = T0) {
    json corps = {{"identifiant", identifiant}, {"pin_hash_hex", "pin-" + identifiant}};
    if (identifiant == "gerante") {
      corps["pin_hash_hex"] = "pin-Gerante";
      corps["mot_de_passe_hash_hex"] = "mdp-gerante";
    }
    auto r = api("POST", "/api/wifi/login", corps, "", "", t);
    EXPECT_EQ(r.statut, 200) << r.corps;
    return r.corps.value("token", "");
  }

  Reponse muter(const std::string& jeton, json corps, std::uint64_t t = T0) {
    return api("POST", "/api/wifi/mutate", corps, jeton, "", t);
  }

  // Shared state plus its lock; the state is pre-filled with accounts in SetUp.
  EtatVerrouille partage_;
};

// A wrong method, a trailing slash or HEAD makes repondre_route_api return an empty result instead
// of an answer. The info body is compared as exact text, with keys in alphabetical order and
// revision starting at 1.
TEST_F(Routes, OnlyTheNineRoutesWithTheirMethodAnswer) {
  EXPECT_FALSE(repondre_route_api(requete("GET", "/api/wifi/login"), partage_, T0));
  EXPECT_FALSE(repondre_route_api(requete("POST", "/api/wifi/info"), partage_, T0));
  EXPECT_FALSE(repondre_route_api(requete("GET", "/api/wifi/info/"), partage_, T0));
  EXPECT_FALSE(repondre_route_api(requete("HEAD", "/api/wifi/info"), partage_, T0));
  auto info = repondre_route_api(requete("GET", "/api/wifi/info"), partage_, T0);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->corps,
            R"({"app_nom":"MOLTRA","app_version":"1.2.0","mode_principal":true,"revision":1,)"
            R"("structure_nom":"Crèche Espoir"})");
}

// One refusal: the request to send, plus the status and exact error message expected.
struct CasRefus {
  const char* nom;
  const char* methode;
  const char* chemin;
  json corps;
  const char* brute;
  int statut;
  const char* message;
};

TEST_F(Routes, RefusalsOfEveryRoute) {
  // Invitation 100003 names an identifier that no account has, and 100004 names the inactive
  // account.
  e().invitations = {{{"code", "100001"}, {"statut", "consommee"}, {"identifiant", "awa"}},
                     {{"code", "100002"}, {"statut", "annulee"}, {"identifiant", "awa"}},
                     {{"code", "100003"}, {"statut", "active"}, {"identifiant", "personne"}},
                     {{"code", "100004"}, {"statut", "active"}, {"identifiant", "revoque"}}};
  // A request whose status is none of the known ones must read as expired.
  e().demandes = {{{"id", "dem-bizarre"}, {"statut", "perdue"}}};
  const CasRefus cas[] = {
      {"salt unknown", "GET", "/api/wifi/salt", nullptr, "identifiant=personne", 404,
       "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"salt revoked", "GET", "/api/wifi/salt", nullptr, "identifiant=Revoque", 403,
       "Ce compte a été révoqué par le Propriétaire."},
      {"login unknown",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "personne"}},
       "",
       401,
       "Identifiant introuvable sur l'appareil maître."},
      {"login revoked",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "revoque"}},
       "",
       403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {"login empty pin",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "awa"}, {"pin_hash_hex", ""}},
       "",
       401,
       "Code PIN incorrect."},
      {"login pin as number",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "awa"}, {"pin_hash_hex", 12}},
       "",
       401,
       "Code PIN incorrect."},
      {"login wrong pin",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "awa"}, {"pin_hash_hex", "pin-awb"}},
       "",
       401,
       "Code PIN incorrect."},
      {"login missing password",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "gerante"}, {"pin_hash_hex", "pin-Gerante"}},
       "",
       401,
       "Mot de passe incorrect."},
      {"first access without new secrets",
       "POST",
       "/api/wifi/login",
       {{"identifiant", "nouveau"}, {"pin_hash_hex", "pin-nouveau"}, {"nouveau_sel_hex", "s"}},
       "",
       400,
       "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et "
       "votre nouveau PIN à 6 chiffres."},
      {"mutate without token", "POST", "/api/wifi/mutate", json::object(), "", 401,
       "Jeton de session manquant."},
      {"snapshot without token", "GET", "/api/wifi/snapshot", nullptr, "", 401,
       "Jeton de session manquant."},
      {"join unknown code",
       "POST",
       "/api/wifi/rejoindre",
       {{"code", "999999"}},
       "",
       404,
       "Code d'invitation introuvable sur l'appareil maître."},
      {"join used",
       "POST",
       "/api/wifi/rejoindre",
       {{"code", " 100001 "}},
       "",
       400,
       "Cette invitation a déjà été utilisée."},
      {"join cancelled",
       "POST",
       "/api/wifi/rejoindre",
       {{"code", "100002"}},
       "",
       400,
       "Cette invitation a été annulée."},
      {"join without account",
       "POST",
       "/api/wifi/rejoindre",
       {{"code", "100003"}},
       "",
       404,
       "Compte collaborateur associé introuvable."},
      {"join revoked account",
       "POST",
       "/api/wifi/rejoindre",
       {{"code", "100004"}},
       "",
       403,
       "Ce compte collaborateur a été révoqué."},
      {"status unknown", "GET", "/api/wifi/statut-demande", nullptr, "demande_id=dem-x", 404,
       "Demande expirée : saisissez à nouveau un code à 6 chiffres."},
      {"status odd", "GET", "/api/wifi/statut-demande", nullptr, "demande_id=dem-bizarre", 404,
       "Demande expirée : saisissez à nouveau un code à 6 chiffres."},
  };
  for (const auto& c : cas) {
    // Each case comes from its own address, built from the case name, so attempts counted for
    // earlier cases cannot trigger a 429 in later ones.
    auto r = api(c.methode, c.chemin, c.corps, "", c.brute, T0, std::string("10.0.0.") + c.nom);
    EXPECT_EQ(r.statut, c.statut) << c.nom;
    // Every refusal body holds exactly the two keys erreur and ok=false.
    EXPECT_EQ(r.corps, json({{"erreur", c.message}, {"ok", false}})) << c.nom;
  }
  // None of the refusals may leave a session behind.
  EXPECT_TRUE(e().sessions.empty());
  // Empty, unknown and inactive identifiers all get the same "revoked" answer, so this route does
  // not reveal which accounts exist.
  for (const char* identifiant : {"", "personne", "revoque"}) {
    auto r = api("POST", "/api/wifi/reconnexion", {{"identifiant", identifiant}});
    EXPECT_EQ(r.statut, 401);
    EXPECT_EQ(r.corps["revoque"], true);
    EXPECT_EQ(r.corps["erreur"],
              "Votre session a été révoquée par le patron : demandez-lui une nouvelle invitation "
              "si besoin.");
  }
  // A known account with a wrong secret gets a different message, which asks for a new six-digit
  // code.
  auto r =
      api("POST", "/api/wifi/reconnexion", {{"identifiant", "awa"}, {"reconnect_secret", "faux"}});
  EXPECT_EQ(r.corps["erreur"],
            "Votre session a été révoquée : saisissez un nouveau code à 6 chiffres.");
}

TEST_F(Routes, SaltAnswersWhatTheSecondaryNeedsToHash) {
  // The '+' signs are read as spaces and trimmed, and "GERANTE" then matches the stored "Gerante"
  // regardless of case.
  auto r = api("GET", "/api/wifi/salt", nullptr, "", "identifiant=+GERANTE+");
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps, json({{"ok", true},
                           {"sel_hex", "sel-Gerante"},
                           {"a_mot_de_passe", true},
                           {"premier_acces", false}}));
}

TEST_F(Routes, LoginOpensASessionAndNeverShowsSecrets) {
  // The identifier is padded and upper-case, and the device label is 100 characters long, to check
  // trimming and truncation.
  auto r = api("POST", "/api/wifi/login",
               {{"identifiant", " GERANTE "},
                {"pin_hash_hex", "pin-Gerante"},
                {"mot_de_passe_hash_hex", "mdp-gerante"},
                {"device_label", std::string(100, 'x')}});
  ASSERT_EQ(r.statut, 200) << r.corps;
  EXPECT_EQ(r.corps["ok"], true);
  EXPECT_EQ(r.corps["structure"]["nomOrganisme"], "Crèche Espoir");
  EXPECT_EQ(r.corps["revision"], 1);
  // The account copy sent back has every secret field set to an empty string.
  for (const char* s : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex", "reconnect_secret"})
    EXPECT_EQ(r.corps["compte"][s], "") << s;
  const std::string jeton = r.corps["token"];
  ASSERT_EQ(e().sessions.size(), 1u);
  const json& s = e().sessions[0];
  // The session stores the token's empreinte, so the state alone cannot be used as a bearer token.
  EXPECT_EQ(s["token"], empreinte_jeton(jeton));
  // The 100-character label is cut to 80.
  EXPECT_EQ(s["device_label"], std::string(80, 'x'));
  EXPECT_EQ(s["role"], "gestionnaire");
  EXPECT_EQ(s["cree_le_ms"], T0);
  // The lifetime is 24 hours: 24 × 3,600,000 = 86,400,000 ms.
  EXPECT_EQ(s["expire_le_ms"], T0 + 86'400'000);
  // Opening a session writes the state file straight away.
  EXPECT_EQ(lire_fichier_etat()["sessions"].size(), 1u);
  // An account without a password ignores the one sent.
  EXPECT_EQ(
      api("POST", "/api/wifi/login",
          {{"identifiant", "awa"}, {"pin_hash_hex", "pin-awa"}, {"mot_de_passe_hash_hex", "x"}})
          .statut,
      200);
}

TEST_F(Routes, FirstAccessReplacesTheSecretsAndTheOwnerReceivesTheAccount) {
  auto r = api("POST", "/api/wifi/login",
               {{"identifiant", "nouveau"},
                {"pin_hash_hex", "pin-nouveau"},
                {"nouveau_sel_hex", "s2"},
                {"nouveau_pin_hash_hex", "p2"},
                {"nouveau_mdp_hash_hex", "m2"}});
  ASSERT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps["compte"]["premier_acces"], false);
  // comptes[4] is nouveau; its three secrets are replaced by the ones sent, and comptes_modifies
  // flags the change for the owner.
  const json& c = e().comptes[4];
  EXPECT_EQ(c["sel_hex"], "s2");
  EXPECT_EQ(c["pin_hash_hex"], "p2");
  EXPECT_EQ(c["mot_de_passe_hash_hex"], "m2");
  EXPECT_TRUE(e().comptes_modifies);
  // A snapshot published before the owner's pull does not undo it.
  json depuis_page = compte("c-new", "nouveau", "operateur");
  depuis_page["premier_acces"] = true;
  // comptes_modifies is still set, so the published account list must not overwrite the account
  // changed at first access.
  appliquer_snapshot(e(), {{"comptes", {depuis_page}}});
  EXPECT_EQ(e().comptes[0]["pin_hash_hex"], "p2");
  EXPECT_EQ(e().comptes[0]["premier_acces"], false);
  EXPECT_EQ(
      api("POST", "/api/wifi/login",
          {{"identifiant", "nouveau"}, {"pin_hash_hex", "p2"}, {"mot_de_passe_hash_hex", "m2"}})
          .statut,
      200);
}

TEST_F(Routes, InvitationCodeAtLoginUsesUpOnlyTheSignedInAccountsInvitations) {
  // Same code for four entries: [0] names awa by id, [1] names it by identifier in another case
  // with status reservee, [2] belongs to Gerante, and [3] has another code. Signing in as awa with
  // 123456 must use up only [0] and [1].
  e().invitations = {{{"code", "123456"}, {"collaborateur_id", "c-op"}, {"statut", "active"}},
                     {{"code", "123456"}, {"identifiant", "AWA"}, {"statut", "reservee"}},
                     {{"code", "123456"},
                      {"collaborateur_id", "c-ger"},
                      {"identifiant", "gerante"},
                      {"statut", "active"}},
                     {{"code", "654321"}, {"collaborateur_id", "c-op"}, {"statut", "active"}}};
  auto r = api("POST", "/api/wifi/login",
               {{"identifiant", "awa"}, {"pin_hash_hex", "pin-awa"}, {"code_invite", " 123456 "}});
  ASSERT_EQ(r.statut, 200);
  EXPECT_EQ(e().invitations[0]["statut"], "consommee");
  EXPECT_EQ(e().invitations[1]["statut"], "consommee");
  EXPECT_EQ(e().invitations[2]["statut"], "active");
  EXPECT_EQ(e().invitations[3]["statut"], "active");
  EXPECT_TRUE(e().invitations_modifiees);
}

// version is the stored version expected afterwards; on a refusal it is the unchanged stored
// value.
struct CasVersion {
  const char* nom;
  json stockee;  // version_enregistrement of the stored record, null: no record
  json base;     // base_version sent, null: absent
  bool force;
  int statut;
  std::uint64_t version;
};

TEST_F(Routes, UpsertVersionArithmetic) {
  constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
  // The cases show the new version is one more than the larger of the stored version and
  // base_version. Stored 5 with base 7 gives 8, and a stale base is refused unless force is set. A
  // base sent as text counts as absent. A new record starts at 1. Reaching the 64-bit maximum is
  // refused with 400.
  const CasVersion cas[] = {
      {"stale base", 5, 3, false, 409, 5},
      {"stale base forced", 5, 3, true, 200, 6},
      {"equal base", 5, 5, false, 200, 6},
      {"base ahead", 5, 7, false, 200, 8},
      {"no base", 5, nullptr, false, 200, 6},
      {"base as text", 5, "3", false, 200, 6},
      {"new record", nullptr, 9, false, 200, 1},
      {"stored version not a number", "x", nullptr, false, 200, 2},
      {"stored version at the top", MAX, MAX, false, 400, MAX},
      {"base at the top", 5, MAX, false, 400, 5},
  };
  const std::string jeton = connecter("awa");
  int n = 0;
  for (const auto& c : cas) {
    // Each case uses its own record id, so back() is the record this case stored or created.
    const std::string id = "r" + std::to_string(++n);
    if (!c.stockee.is_null())
      e().tables[ENFANTS].push_back({{"id", id},
                                     {"version_enregistrement", c.stockee},
                                     {"cree_le", "2026-01-01T00:00:00.000Z"}});
    json corps = {{"type", "upsert"},
                  {"table", ENFANTS},
                  {"op_uuid", "op-" + id},
                  {"record", {{"id", id}, {"nom", "Kossi"}, {"est_formation", true}}}};
    if (!c.base.is_null()) corps["base_version"] = c.base;
    if (c.force) corps["force"] = true;
    // Revision is taken before the call so each case can check that it went up by exactly one, or
    // did not move.
    const std::uint64_t revision = e().revision;
    auto r = muter(jeton, corps);
    EXPECT_EQ(r.statut, c.statut) << c.nom << r.corps;
    const json& stocke = e().tables[ENFANTS].back();
    if (c.statut == 409) {
      EXPECT_EQ(r.corps["conflict"], true);
      EXPECT_EQ(r.corps["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
      EXPECT_EQ(r.corps["current"], stocke);
      EXPECT_EQ(e().revision, revision);
    } else if (c.statut == 200) {
      EXPECT_EQ(stocke["version_enregistrement"], c.version) << c.nom;
      EXPECT_EQ(r.corps["record"], stocke);
      // The client sent est_formation true, but the stored record has false.
      EXPECT_EQ(stocke["est_formation"], false);
      EXPECT_EQ(stocke["op_uuid"], "op-" + id);
      EXPECT_EQ(stocke["modifie_le"], "2027-01-15T08:00:00.000Z");
      // cree_le keeps the stored record's value; a new record gets the time of the write.
      EXPECT_EQ(stocke["cree_le"],
                c.stockee.is_null() ? "2027-01-15T08:00:00.000Z" : "2026-01-01T00:00:00.000Z");
      EXPECT_EQ(e().revision, revision + 1);
      EXPECT_EQ(r.corps["revision"], revision + 1);
    } else {
      EXPECT_EQ(r.corps["erreur"], "Version d'enregistrement invalide.") << c.nom;
      EXPECT_EQ(e().revision, revision);
    }
  }
}

// The op_uuid check comes before the type and table checks, so a known op id is answered as
// applied whatever the rest of the body says.
TEST_F(Routes, SameOperationTwiceIsAppliedOnceEvenWithAnotherType) {
  const std::string jeton = connecter("gerante");
  json corps = {
      {"type", "upsert"}, {"table", ENFANTS}, {"op_uuid", "op-1"}, {"record", {{"id", "a"}}}};
  ASSERT_EQ(muter(jeton, corps).statut, 200);
  const std::uint64_t revision = e().revision;
  auto r = muter(jeton, {{"type", "delete"},
                         {"table", "pointage_presences_remises_garderie"},
                         {"op_uuid", "op-1"},
                         {"id", "a"}});
  // The idempotent answer carries the current revision, which is unchanged.
  EXPECT_EQ(r.corps, json({{"idempotent", true}, {"ok", true}, {"revision", revision}}));
  // Even named with a table that may not be written, it is answered as already applied.
  auto ailleurs = muter(jeton, {{"type", "patch"}, {"table", "comptes"}, {"op_uuid", "op-1"}});
  EXPECT_EQ(ailleurs.statut, 200);
  EXPECT_EQ(ailleurs.corps, json({{"idempotent", true}, {"ok", true}, {"revision", revision}}));
  EXPECT_EQ(e().tables[ENFANTS].size(), 1u);
  EXPECT_EQ(e().mutations.size(), 1u);
}

TEST_F(Routes, DeleteWritesTombstoneLogAndRevisionEvenForAnUnknownId) {
  const std::string jeton = connecter("gerante");
  e().tables[ENFANTS] = json::array({{{"id", "a"}}, {{"id", "b"}}});
  // An older tombstone for the same record is replaced, not kept alongside the new one.
  e().tombstones = {{{"table", ENFANTS}, {"id", "a"}, {"deleted_at", "vieux"}}};
  auto r = muter(jeton, {{"type", "delete"}, {"table", ENFANTS}, {"op_uuid", "d1"}, {"id", "a"}});
  ASSERT_EQ(r.statut, 200);
  // Revision starts at 1, so the first applied change makes it 2.
  EXPECT_EQ(r.corps, json({{"ok", true}, {"revision", 2}}));
  EXPECT_EQ(e().tables[ENFANTS], json::parse(R"([{"id":"b"}])"));
  ASSERT_EQ(e().tombstones.size(), 1u);
  EXPECT_EQ(e().tombstones[0], json({{"table", ENFANTS},
                                     {"id", "a"},
                                     {"deleted_at", "2027-01-15T08:00:00.000Z"},
                                     {"deleted_by", "Gerante"}}));
  EXPECT_EQ(e().mutations.back(), json({{"op_uuid", "d1"},
                                        {"type", "delete"},
                                        {"table", ENFANTS},
                                        {"id", "a"},
                                        {"utilisateur", "Gerante"}}));
  // An unknown table and id are still tombstoned, logged and counted as revision 3, but the table
  // is not created.
  auto inconnu = muter(jeton, {{"type", "delete"},
                               {"table", "nounous_taties_planning_garderie"},
                               {"op_uuid", "d2"},
                               {"id", "zz"}});
  EXPECT_EQ(inconnu.corps["revision"], 3);
  EXPECT_EQ(e().tombstones.size(), 2u);
  EXPECT_FALSE(e().tables.contains("nounous_taties_planning_garderie"));
  // Written again, the record comes back to life.
  muter(jeton,
        {{"type", "upsert"}, {"table", ENFANTS}, {"op_uuid", "u1"}, {"record", {{"id", "a"}}}});
  EXPECT_EQ(e().tombstones.size(), 1u);
  // Applied op ids are stored in the order they were applied.
  EXPECT_EQ(lire_fichier_etat()["applied_op_uuids"], json({"d1", "d2", "u1"}));
}

struct CasMutation {
  const char* nom;
  const char* compte;
  json corps;
  int statut;
  const char* message;
};

TEST_F(Routes, MutationRefusals) {
  const json upsert = {
      {"type", "upsert"}, {"table", ENFANTS}, {"op_uuid", "o"}, {"record", {{"id", "a"}}}};
  const json del = {{"type", "delete"}, {"table", ENFANTS}, {"op_uuid", "o"}, {"id", "a"}};
  // Returns a copy of the body with cle set to v, or with cle removed when v is null.
  const auto avec = [](json j, const char* cle, json v) {
    if (v.is_null())
      j.erase(cle);
    else
      j[cle] = v;
    return j;
  };
  // The sansrole account has no role key and is treated as a reader. An op_uuid of 5 or a body
  // that is an array counts as missing table/op_uuid.
  const CasMutation cas[] = {
      {"reader writes", "lecteur", upsert, 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"no role reads only", "sansrole", upsert, 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"operator deletes", "awa", del, 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {"no table", "awa", avec(upsert, "table", nullptr), 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"no op id", "awa", avec(upsert, "op_uuid", 5), 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"accounts table", "gerante", avec(upsert, "table", "comptes"), 400,
       "Table non modifiable : seules les fiches des modules sont partagées."},
      {"journal table", "gerante", avec(del, "table", "journal"), 400,
       "Table non modifiable : seules les fiches des modules sont partagées."},
      {"unknown type", "awa", avec(upsert, "type", "patch"), 400, "Type de mutation inconnu."},
      {"delete without id", "gerante", avec(del, "id", 3), 400,
       "Identifiant à supprimer manquant."},
      {"record not an object", "awa", avec(upsert, "record", json::array()), 400,
       "Enregistrement manquant."},
      {"record without id", "awa", avec(upsert, "record", {{"id", 4}}), 400,
       "Identifiant d'enregistrement manquant."},
      {"body not an object", "awa", json::array({upsert}), 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
  };
  for (const auto& c : cas) {
    // A new sign-in for each case. Reusing op_uuid "o" does no harm because every case is refused
    // before it is recorded.
    const std::string jeton = connecter(c.compte);
    auto r = muter(jeton, c.corps);
    EXPECT_EQ(r.statut, c.statut) << c.nom;
    EXPECT_EQ(r.corps, json({{"erreur", c.message}, {"ok", false}})) << c.nom;
  }
  // No refusal may move the revision, log a mutation or record an op id.
  EXPECT_EQ(e().revision, 1u);
  EXPECT_TRUE(e().mutations.empty());
  EXPECT_TRUE(e().applied_op_uuids.empty());
}

TEST_F(Routes, AppliedIdsKeepTheLastThousandAfterAnUpsert) {
  const std::string jeton = connecter("gerante");
  // All 1005 deletes target the same unknown id; each one is still recorded as applied.
  for (int i = 0; i < 1005; ++i)
    muter(jeton, {{"type", "delete"},
                  {"table", ENFANTS},
                  {"op_uuid", "d" + std::to_string(i)},
                  {"id", "x"}});
  // Deletes alone do not trim the list.
  EXPECT_EQ(e().applied_op_uuids.size(), 1005u);
  muter(jeton,
        {{"type", "upsert"}, {"table", ENFANTS}, {"op_uuid", "u"}, {"record", {{"id", "a"}}}});
  // The upsert trims the list: 1006 ids are cut to the last 1000, which drops d0 to d5.
  ASSERT_EQ(e().applied_op_uuids.size(), 1000u);
  EXPECT_EQ(e().applied_op_uuids.front(), "d6");
  EXPECT_EQ(e().applied_op_uuids.back(), "u");
}

// The idle limit is 300,000 ms. The call at T0+300,000 succeeds and counts as activity. The next
// call comes 300,001 ms later and expires the session, and after that the session reads as
// revoked.
TEST_F(Routes, SessionIdleLimitExpiryAndAccountState) {
  const std::string jeton = connecter("awa");
  EXPECT_EQ(api("GET", "/api/wifi/snapshot", nullptr, jeton, "", T0 + 300'000).statut, 200);
  auto r = api("GET", "/api/wifi/snapshot", nullptr, jeton, "", T0 + 600'001);
  EXPECT_EQ(r.corps["erreur"], "Session expirée après 5 minutes d'inactivité.");
  r = api("GET", "/api/wifi/snapshot", nullptr, jeton, "", T0 + 600'002);
  EXPECT_EQ(r.corps["erreur"], "Session révoquée par le Propriétaire.");

  const std::string jour = connecter("awa");
  // A call every 290,000 ms stays under the idle limit, so only the 24-hour cap can end this
  // session at T0+86,400,001.
  for (std::uint64_t t = T0 + 290'000; t < T0 + 86'400'000; t += 290'000)
    ASSERT_EQ(api("GET", "/api/wifi/snapshot", nullptr, jour, "", t).statut, 200);
  r = api("GET", "/api/wifi/snapshot", nullptr, jour, "", T0 + 86'400'001);
  EXPECT_EQ(r.corps["erreur"], "Session expirée (durée maximale de 24 heures atteinte).");

  const std::string orphelin = connecter("awa");
  // With the account id changed, the session's account cannot be found. This refuses the call but
  // leaves the session open, so restoring the id brings it back.
  e().comptes[0]["id"] = "autre";
  r = api("GET", "/api/wifi/snapshot", nullptr, orphelin);
  EXPECT_EQ(r.corps["erreur"], "Compte collaborateur introuvable.");
  EXPECT_EQ(e().sessions.back()["revoquee"], false);
  e().comptes[0]["id"] = "c-op";
  // An inactive account refuses the call and revokes the session itself.
  e().comptes[0]["actif"] = false;
  r = api("GET", "/api/wifi/snapshot", nullptr, orphelin);
  EXPECT_EQ(r.statut, 401);
  EXPECT_EQ(r.corps["erreur"], "Ce compte a été révoqué par le Propriétaire.");
  EXPECT_EQ(e().sessions.back()["revoquee"], true);
  EXPECT_EQ(api("GET", "/api/wifi/snapshot", nullptr, "inconnu").corps["erreur"],
            "Session inconnue ou expirée.");
}

TEST_F(Routes, SnapshotGivesTablesTombstonesAndTheCleanedAccount) {
  e().tables[ENFANTS] = json::array({{{"id", "a"}}});
  e().tombstones = {{{"table", ENFANTS}, {"id", "b"}}};
  const std::string jeton = connecter("lecteur");
  auto r = api("GET", "/api/wifi/snapshot", nullptr, jeton);
  ASSERT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps["tables"], json({{ENFANTS, {{{"id", "a"}}}}}));
  EXPECT_EQ(r.corps["tombstones"].size(), 1u);
  EXPECT_EQ(r.corps["compte"]["identifiant"], "lecteur");
  EXPECT_EQ(r.corps["compte"]["pin_hash_hex"], "");
  EXPECT_EQ(r.corps["structure"]["nomOrganisme"], "Crèche Espoir");
}

// Logout without a token still answers ok and revokes nothing; with a token it revokes that
// session and saves the state.
TEST_F(Routes, LogoutRevokesTheBearerAndAlwaysAnswersOk) {
  const std::string jeton = connecter("awa");
  auto sans = api("POST", "/api/wifi/logout");
  EXPECT_EQ(sans.corps, json({{"ok", true}}));
  EXPECT_EQ(e().sessions[0]["revoquee"], false);
  api("POST", "/api/wifi/logout", nullptr, jeton);
  EXPECT_EQ(e().sessions[0]["revoquee"], true);
  EXPECT_EQ(lire_fichier_etat()["sessions"][0]["revoquee"], true);
}

class Rejoindre : public Routes {
 protected:
  // 246810 is for the express account and expires 15 minutes after T0. 135790 names awa by
  // identifier and has an expire_le_ms of 0, which still joins. 111222 expired 1 ms before T0.
  void SetUp() override {
    Routes::SetUp();
    e().invitations = {
        {{"code", "246810"},
         {"collaborateur_id", "c-exp"},
         {"statut", "active"},
         {"expire_le_ms", T0 + 900'000}},
        {{"code", "135790"}, {"identifiant", "AWA"}, {"statut", "active"}, {"expire_le_ms", 0}},
        {{"code", "111222"},
         {"collaborateur_id", "c-op"},
         {"statut", "active"},
         {"expire_le_ms", T0 - 1}}};
  }
  Reponse joindre(const std::string& code, const std::string& adresse, const std::string& label) {
    return api("POST", "/api/wifi/rejoindre", {{"code", code}, {"device_label", label}}, "", "", T0,
               adresse);
  }
};

// Joining with an express account creates a pending request and reserves the invitation, without
// writing the state file.
TEST_F(Rejoindre, ExpressJoinWaitsForTheOwnerAndTheSameDeviceKeepsItsRequest) {
  auto r = joindre("246810", "192.168.1.30", "Tecno");
  ASSERT_EQ(r.statut, 200) << r.corps;
  EXPECT_EQ(r.corps["attente_approbation"], true);
  EXPECT_EQ(r.corps["structure_nom"], "Crèche Espoir");
  EXPECT_EQ(r.corps["identifiant"], "express");
  const std::string id = r.corps["demande_id"];
  // The request id is 20 characters long and starts with "dem-".
  EXPECT_EQ(id.size(), 20u);
  EXPECT_EQ(id.rfind("dem-", 0), 0u);
  EXPECT_EQ(e().invitations[0]["statut"], "reservee");
  EXPECT_TRUE(e().invitations_modifiees);
  EXPECT_FALSE(fs::exists(fichier_etat()));

  // The same address joining again gets the same request back, now with the new device label.
  auto encore = joindre("246810", "192.168.1.30", "Tecno Spark");
  EXPECT_EQ(encore.corps["demande_id"], id);
  ASSERT_EQ(e().demandes.size(), 1u);
  EXPECT_EQ(e().demandes[0]["device_label"], "Tecno Spark");
  EXPECT_EQ(e().demandes[0]["statut"], "en_attente");
}

// A different address gets a new request, so only the original device learns the first id.
TEST_F(Rejoindre, AnotherDeviceWithTheSameCodeNeverGetsThePendingRequestId) {
  const std::string premier = joindre("246810", "192.168.1.30", "Tecno").corps["demande_id"];
  auto autre = joindre("246810", "192.168.1.99", "Inconnu");
  ASSERT_EQ(autre.statut, 200);
  EXPECT_NE(autre.corps["demande_id"], premier);
  ASSERT_EQ(e().demandes.size(), 2u);
  EXPECT_EQ(e().demandes[0]["device_label"], "Tecno");
}

TEST_F(Rejoindre, StatusFollowsTheOwnersDecision) {
  const std::string id = joindre("246810", "192.168.1.30", "Tecno").corps["demande_id"];
  auto attente = api("GET", "/api/wifi/statut-demande", nullptr, "", "demande_id=" + id);
  EXPECT_EQ(attente.corps, json({{"ok", true}, {"statut", "en_attente"}}));
  e().demandes[0]["statut"] = "acceptee";
  e().demandes[0]["token"] = "jeton";
  e().demandes[0]["reconnect_secret"] = "secret";
  // Asked twice, the accepted request gives the token both times; the leading %20 is decoded and
  // trimmed. The account copy still has its secret blanked.
  for (int i = 0; i < 2; ++i) {
    auto r = api("GET", "/api/wifi/statut-demande", nullptr, "", "demande_id=%20" + id);
    EXPECT_EQ(r.corps["token"], "jeton");
    EXPECT_EQ(r.corps["reconnect_secret"], "secret");
    EXPECT_EQ(r.corps["compte"]["reconnect_secret"], "");
  }
  // comptes[6] is the express account; making it inactive turns the accepted request into a 403.
  e().comptes[6]["actif"] = false;
  auto retire = api("GET", "/api/wifi/statut-demande", nullptr, "", "demande_id=" + id);
  EXPECT_EQ(retire.statut, 403);
  EXPECT_EQ(retire.corps["erreur"], "Ce compte a été retiré par le patron.");
  // A refused request answers 200 with ok=false, the status and a message.
  e().demandes[0]["statut"] = "refusee";
  auto refus = api("GET", "/api/wifi/statut-demande", nullptr, "", "demande_id=" + id);
  EXPECT_EQ(refus.statut, 200);
  EXPECT_EQ(
      refus.corps,
      json({{"ok", false},
            {"statut", "refusee"},
            {"erreur", "Le patron a refusé cette demande : rapprochez-vous de lui si besoin."}}));
}

// An invitation for a personal account answers what the sign-in needs and creates no pending
// request.
TEST_F(Rejoindre, PersonalAccountAnswersWhatTheSignInNeeds) {
  auto r = joindre("135790", "192.168.1.30", "PC");
  ASSERT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps, json({{"ok", true},
                           {"identifiant", "awa"},
                           {"nom_complet", "Nom awa"},
                           {"role", "operateur"},
                           {"premier_acces", false},
                           {"a_mot_de_passe", false},
                           {"sel_hex", "sel-awa"}}));
  EXPECT_TRUE(e().demandes.empty());
}

// The expired invitation is refused on both tries and stays marked expiree.
TEST_F(Rejoindre, ExpiredInvitationIsMarkedAndStaysRefused) {
  for (int i = 0; i < 2; ++i) {
    auto r = joindre("111222", "192.168.1.30", "PC");
    EXPECT_EQ(r.statut, 400);
    EXPECT_EQ(r.corps["erreur"],
              "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }
  EXPECT_EQ(e().invitations[2]["statut"], "expiree");
}

TEST_F(Routes, ReconnectionWithTheSecretOpensASession) {
  // The secret is trimmed and the identifier matched regardless of case. A device label that is
  // not a string gets the default label.
  auto r = api("POST", "/api/wifi/reconnexion",
               {{"identifiant", "AWA"}, {"reconnect_secret", " secret-awa "}, {"device_label", 5}});
  ASSERT_EQ(r.statut, 200) << r.corps;
  EXPECT_EQ(r.corps["compte"]["reconnect_secret"], "");
  EXPECT_EQ(e().sessions[0]["device_label"], "Appareil collaborateur");
  EXPECT_EQ(api("GET", "/api/wifi/snapshot", nullptr, r.corps["token"]).statut, 200);
  // Once the stored secret is empty, an empty secret sent by the client does not match it.
  e().comptes[0]["reconnect_secret"] = "";
  EXPECT_EQ(api("POST", "/api/wifi/reconnexion", {{"identifiant", "awa"}, {"reconnect_secret", ""}})
                .statut,
            401);
}

TEST_F(Routes, RepeatedWrongPinsAreRefusedForAWhileEvenWithTheRightOne) {
  const json faux = {{"identifiant", "awa"}, {"pin_hash_hex", "000000"}};
  const json juste = {{"identifiant", "awa"}, {"pin_hash_hex", "pin-awa"}};
  // Spread over several addresses: the limit follows the account too.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(
        api("POST", "/api/wifi/login", faux, "", "", T0 + i, "10.0.0." + std::to_string(i)).statut,
        401);
  // A sixth try with the right PIN is refused with 429 and opens no session, because the limit
  // follows the account as well as the address.
  auto bloque = api("POST", "/api/wifi/login", juste, "", "", T0 + 10, "10.0.0.50");
  EXPECT_EQ(bloque.statut, 429);
  EXPECT_EQ(bloque.corps["erreur"],
            "Trop de tentatives infructueuses : réessayez dans 15 minutes.");
  EXPECT_TRUE(e().sessions.empty());
  // Another account is not held up.
  EXPECT_EQ(
      api("POST", "/api/wifi/login", {{"identifiant", "lecteur"}, {"pin_hash_hex", "pin-lecteur"}},
          "", "", T0 + 10, "10.0.0.50")
          .statut,
      200);
  // Once the failures leave the 15-minute window, the right PIN works again.
  EXPECT_EQ(api("POST", "/api/wifi/login", juste, "", "", T0 + 900'000, "10.0.0.50").statut, 200);
}

TEST_F(Routes, GuessingInvitationCodesFromOneAddressIsRefused) {
  e().invitations = {{{"code", "424242"}, {"collaborateur_id", "c-op"}, {"statut", "active"}}};
  int refus = 0;
  // 30 wrong codes from one address: the first 20 get ordinary refusals and the last 10 get 429.
  for (int i = 0; i < 30; ++i) {
    auto r = api("POST", "/api/wifi/rejoindre", {{"code", std::to_string(100000 + i)}}, "", "",
                 T0 + static_cast<std::uint64_t>(i), "10.1.1.1");
    if (r.statut == 429) ++refus;
  }
  EXPECT_EQ(refus, 10);
  // Even the right code waits; another device joins at once.
  EXPECT_EQ(
      api("POST", "/api/wifi/rejoindre", {{"code", "424242"}}, "", "", T0 + 40, "10.1.1.1").statut,
      429);
  EXPECT_EQ(
      api("POST", "/api/wifi/rejoindre", {{"code", "424242"}}, "", "", T0 + 40, "10.1.1.2").statut,
      200);
}

TEST_F(Routes, ReconnectSecretAndSaltLookupsAreLimitedToo) {
  // Five wrong secrets for awa from five addresses block that account's reconnection, even with
  // the right secret from a new address.
  for (int i = 0; i < 5; ++i)
    api("POST", "/api/wifi/reconnexion", {{"identifiant", "awa"}, {"reconnect_secret", "x"}}, "",
        "", T0, "10.2.0." + std::to_string(i));
  EXPECT_EQ(
      api("POST", "/api/wifi/reconnexion",
          {{"identifiant", "awa"}, {"reconnect_secret", "secret-awa"}}, "", "", T0, "10.2.0.9")
          .statut,
      429);
  // Twenty salt lookups from one address block the 21st, even for a real account.
  for (int i = 0; i < 20; ++i)
    api("GET", "/api/wifi/salt", nullptr, "", "identifiant=x" + std::to_string(i), T0, "10.3.0.1");
  EXPECT_EQ(api("GET", "/api/wifi/salt", nullptr, "", "identifiant=awa", T0, "10.3.0.1").statut,
            429);
}

TEST_F(Routes, HostileBodiesNeverCrashAndReadAsEmpty) {
  const std::string jeton = connecter("gerante");
  // A very deep array, an object left open after 5000 braces, wrong types with an out-of-range
  // number, and bytes that are not valid UTF-8.
  const std::string corps_hostiles[] = {
      std::string(200'000, '[') + std::string(200'000, ']'),
      R"({"type":"upsert","table":"enfants_inscrits_garderie_quartier","op_uuid":"z","record":)" +
          std::string(5000, '{'),
      R"({"type":["upsert"],"table":{"a":1},"op_uuid":1e400})",
      "\xff\xfe{}",
  };
  for (const std::string& corps : corps_hostiles) {
    RequeteHttp r = requete("POST", "/api/wifi/mutate", nullptr, jeton);
    r.corps = corps;
    auto reponse = repondre_route_api(r, partage_, T0);
    ASSERT_TRUE(reponse);
    EXPECT_EQ(reponse->statut, 400);
    r.chemin_decode = "/api/wifi/login";
    // On the login route the same unreadable body reads as empty, which gives the 401 for a
    // missing identifier.
    EXPECT_EQ(repondre_route_api(r, partage_, T0)->statut, 401);
  }
  // Invalid UTF-8 inside a text makes the body unreadable: it reads as empty.
  RequeteHttp r = requete("POST", "/api/wifi/login");
  r.corps = "{\"identifiant\":\"awa\",\"pin_hash_hex\":\"pin-awa\",\"device_label\":\"\xc3\"}";
  auto reponse = repondre_route_api(r, partage_, T0);
  ASSERT_TRUE(reponse);
  EXPECT_EQ(reponse->statut, 401);  // the body does not parse: no identifier
}

}  // namespace
}  // namespace moltra::lan

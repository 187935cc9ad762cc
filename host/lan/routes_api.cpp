/*
 * Answers the JSON API that secondary devices call: salt lookup, sign-in by PIN and password,
 * joining by invitation code with optional owner approval, reconnection by secret, logout,
 * snapshot and mutations. Each route parses its input before taking the shared lock, then reads
 * and changes EtatLan under it. Failures are counted per client address and, where a secret was
 * wrong, per account key, and both are checked before any account lookup, so a throttled client
 * gets 429 whether or not the account exists. Sign-ins that succeed go through ouvrir_session,
 * which records a session and writes the state file. repondre_route_api dispatches on exact method
 * and path and turns any exception into one 500 answer.
 */
#include "lan/routes_api.hpp"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

#include "lan/etat_lan.hpp"
#include "lan/jeton.hpp"
#include "lan/lecture_json.hpp"
#include "lan/limiteur_tentatives.hpp"
#include "lan/mutations.hpp"
#include "lan/persistance_wifi.hpp"
#include "lan/sessions.hpp"

namespace moltra::lan {

namespace {

using Verrou = std::lock_guard<std::mutex>;

// Passed as the fallback to texte_ou when the structure carries no nomOrganisme.
constexpr std::string_view NOM_ORGANISME_DEFAUT = "Mon Entreprise";

std::string nom_structure(const EtatLan& etat) {
  return texte_ou(etat.structure, "nomOrganisme", NOM_ORGANISME_DEFAUT);
}

// Every success body gets ok set to true, overwriting any ok key the caller put in, and always
// goes out with status 200; refusals use refus_json instead.
ReponseHttp ok(json corps) {
  corps["ok"] = true;
  return reponse_json(200, corps);
}

// The device label of a body: its text (even empty) else the default, at most 80 characters.
std::string libelle_appareil(const json& corps) {
  return premiers_caracteres(texte_ou(corps, "device_label", LIBELLE_APPAREIL_DEFAUT),
                             LIBELLE_APPAREIL_MAX);
}

// 429 when one of `cles` has failed too often lately.
std::optional<ReponseHttp> freiner(EtatLan& etat, std::initializer_list<std::string> cles,
                                   std::uint64_t maintenant) {
  // The longest remaining wait among the keys wins: an address with no wait and an account with 30
  // left gives 30. value_or(0) treats a key with nothing pending as free, and only when every key
  // is free does the route go on.
  std::uint64_t attente = 0;
  for (const std::string& cle : cles)
    attente = std::max(attente, attente_restante(etat.tentatives, cle, maintenant).value_or(0));
  if (attente == 0) return std::nullopt;
  return refus_json(429, message_trop_de_tentatives(attente));
}

// Callers pass only the address when the account is unknown or revoked, and the address plus the
// account key when a PIN, password or secret was wrong, so guesses at one account are slowed from
// every address.
void echec(EtatLan& etat, std::initializer_list<std::string> cles, std::uint64_t maintenant) {
  for (const std::string& cle : cles) noter_echec(etat.tentatives, cle, maintenant);
}

// Opens a session for `compte`, writes the state file, and answers the sign-in document.
ReponseHttp ouvrir_session(EtatLan& etat, const json& compte, const std::string& libelle,
                           std::uint64_t maintenant) {
  // The session is recorded and the state file written before the answer is built;
  // persister_etat_wifi drops write errors, so the client still gets its token if the file could
  // not be written.
  const std::string jeton = generer_jeton();
  etat.sessions.push_back(nouvelle_session(compte, jeton, libelle, maintenant));
  persister_etat_wifi(etat);
  return ok({{"token", jeton},
             {"compte", compte_pour_client(compte)},
             {"structure", etat.structure},
             {"revision", etat.revision}});
}

// Public route: no session check and no throttling, only the lock for a consistent read of name,
// version and revision.
ReponseHttp route_info(EtatVerrouille& partage) {
  Verrou verrou(partage.verrou);
  const EtatLan& etat = partage.etat;
  return reponse_json(200, {{"app_nom", etat.app_nom},
                            {"app_version", etat.app_version},
                            {"mode_principal", true},
                            {"revision", etat.revision},
                            {"structure_nom", nom_structure(etat)}});
}

ReponseHttp route_salt(const RequeteHttp& requete, EtatVerrouille& partage,
                       std::uint64_t maintenant) {
  // Trimmed and lower-cased before lookup, the same normalisation route_login and
  // route_reconnexion apply, so " Alice " and "alice" find the same account.
  const std::string identifiant =
      minuscules(rogner(parametre_requete(requete.requete_brute, "identifiant")));
  const std::string adresse = cle_adresse(requete.adresse_client);
  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  // Only the address is throttled: this route checks no secret, so it never notes failures against
  // an account key.
  if (auto frein = freiner(etat, {adresse}, maintenant)) return *frein;
  const json* compte = compte_par_identifiant(etat, identifiant);
  // An unknown identifier and a revoked account both count as an address failure, which slows
  // walking through identifiers.
  if (compte == nullptr) {
    echec(etat, {adresse}, maintenant);
    return refus_json(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  }
  if (!est_vrai(*compte, "actif")) {
    echec(etat, {adresse}, maintenant);
    return refus_json(403, "Ce compte a été révoqué par le Propriétaire.");
  }
  // a_mot_de_passe is true exactly when a password hash is stored, the same test route_login uses
  // to decide whether a password is required.
  return ok({{"sel_hex", texte_ou(*compte, "sel_hex")},
             {"a_mot_de_passe", !texte_ou(*compte, "mot_de_passe_hash_hex").empty()},
             {"premier_acces", est_vrai(*compte, "premier_acces")}});
}

ReponseHttp route_login(const RequeteHttp& requete, EtatVerrouille& partage,
                        std::uint64_t maintenant) {
  // Every field is read before the lock is taken, so parsing the body never holds up other routes.
  const json corps = lire_corps_json(requete.corps);
  const std::string identifiant = minuscules(rogner(texte_ou(corps, "identifiant")));
  const std::string pin = texte_ou(corps, "pin_hash_hex");
  const std::string mot_de_passe = texte_ou(corps, "mot_de_passe_hash_hex");
  const std::string nouveau_sel = texte_ou(corps, "nouveau_sel_hex");
  const std::string nouveau_pin = texte_ou(corps, "nouveau_pin_hash_hex");
  const std::string nouveau_mdp = texte_ou(corps, "nouveau_mdp_hash_hex");
  const std::string code = rogner(texte_ou(corps, "code_invite"));
  const std::string libelle = libelle_appareil(corps);
  const std::string adresse = cle_adresse(requete.adresse_client);
  const std::string cle_compte = cle_identifiant(identifiant);

  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  // Both keys are checked, so an account locked by failures from other addresses refuses here too,
  // even when the PIN is right.
  if (auto frein = freiner(etat, {adresse, cle_compte}, maintenant)) return *frein;
  json* compte = compte_par_identifiant(etat, identifiant);
  if (compte == nullptr) {
    // An unknown or revoked account counts only against the address, since there is no account
    // whose key could be charged.
    echec(etat, {adresse}, maintenant);
    return refus_json(401, "Identifiant introuvable sur l'appareil maître.");
  }
  if (!est_vrai(*compte, "actif")) {
    echec(etat, {adresse}, maintenant);
    return refus_json(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  }
  // An empty PIN is refused before comparing, so an account with no stored PIN hash can never be
  // entered with an empty one.
  if (pin.empty() || !textes_concordent(pin, texte_ou(*compte, "pin_hash_hex"))) {
    echec(etat, {adresse, cle_compte}, maintenant);
    return refus_json(401, "Code PIN incorrect.");
  }
  const std::string mdp_garde = texte_ou(*compte, "mot_de_passe_hash_hex");
  // The password is required only when a hash is stored; with none, whatever mot_de_passe_hash_hex
  // holds is ignored.
  if (!mdp_garde.empty() && !textes_concordent(mot_de_passe, mdp_garde)) {
    echec(etat, {adresse, cle_compte}, maintenant);
    return refus_json(401, "Mot de passe incorrect.");
  }
  // Only the account's failures are cleared; the address keeps its count until its own window runs
  // out.
  oublier_echecs(etat.tentatives, cle_compte);

  // On first access all three new values must be present; a 400 here opens no session, though the
  // account's failures were already cleared above.
  if (est_vrai(*compte, "premier_acces")) {
    if (nouveau_sel.empty() || nouveau_pin.empty() || nouveau_mdp.empty())
      return refus_json(400,
                        "Premier accès : vous devez définir votre nouveau mot de passe personnel "
                        "(6+ caractères) et votre nouveau PIN à 6 chiffres.");
    (*compte)["sel_hex"] = nouveau_sel;
    (*compte)["pin_hash_hex"] = nouveau_pin;
    (*compte)["mot_de_passe_hash_hex"] = nouveau_mdp;
    (*compte)["premier_acces"] = false;
    for (const char* champ : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex", "premier_acces"})
      noter_compte_modifie(etat, *compte, champ);
  }

  // Runs after any first-access change, so a failed first-access request never uses up an
  // invitation.
  if (!code.empty()) {
    // Only the invitations meant for the account that signed in are used up.
    const std::string id_compte = texte_ou(*compte, "id");
    const std::string identifiant_compte = minuscules(texte_ou(*compte, "identifiant"));
    for (json& invitation : etat.invitations) {
      if (!est_texte(invitation, "code") || texte_ou(invitation, "code") != code) continue;
      // Either the non-empty account id equals collaborateur_id, or the identifiants match
      // ignoring case; the non-empty test keeps an account without id from matching invitations
      // whose collaborateur_id is empty too.
      const bool pour_ce_compte =
          (est_texte(invitation, "collaborateur_id") && !id_compte.empty() &&
           texte_ou(invitation, "collaborateur_id") == id_compte) ||
          (est_texte(invitation, "identifiant") &&
           minuscules(texte_ou(invitation, "identifiant")) == identifiant_compte);
      if (!pour_ce_compte) continue;
      invitation["statut"] = "consommee";
      noter_invitation_modifiee(etat, invitation);
    }
  }
  // Reached only after PIN, password and first-access checks passed; the session is opened for the
  // account as just updated.
  return ouvrir_session(etat, *compte, libelle, maintenant);
}

ReponseHttp route_logout(const RequeteHttp& requete, EtatVerrouille& partage) {
  // Without a bearer token nothing is revoked, yet the file is still written and ok returned:
  // logout never refuses.
  const std::string empreinte =
      requete.jeton_porteur.empty() ? std::string() : empreinte_jeton(requete.jeton_porteur);
  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  if (!empreinte.empty()) {
    for (json& session : etat.sessions) {
      const std::string garde = texte_ou(session, "token");
      // The stored token is compared with the fingerprint of the bearer, not with the bearer
      // itself; every matching session is marked revoquee rather than removed.
      if (!garde.empty() && textes_concordent(garde, empreinte)) session["revoquee"] = true;
    }
  }
  persister_etat_wifi(etat);
  return ok(json::object());
}

ReponseHttp route_mutate(const RequeteHttp& requete, EtatVerrouille& partage,
                         std::uint64_t maintenant) {
  const json corps = lire_corps_json(requete.corps);
  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  // The session is checked under the same lock the mutation runs under, so no revocation can land
  // between the check and the change.
  auto verification = verifier_session(etat, requete.jeton_porteur, maintenant);
  if (!verification.compte) return refus_json(verification.statut, verification.message);
  // Status and body from appliquer_mutation go out as they are, without ok being added.
  ReponseApi reponse = appliquer_mutation(etat, *verification.compte, corps, maintenant);
  return reponse_json(reponse.statut, reponse.corps);
}

ReponseHttp route_snapshot(const RequeteHttp& requete, EtatVerrouille& partage,
                           std::uint64_t maintenant) {
  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  auto verification = verifier_session(etat, requete.jeton_porteur, maintenant);
  if (!verification.compte) return refus_json(verification.statut, verification.message);
  json tables = json::object();
  // The whole of every table goes out with the tombstones and the current revision in one answer.
  for (const auto& [nom, valeur] : etat.tables) tables[nom] = valeur;
  return ok({{"revision", etat.revision},
             {"structure", etat.structure},
             {"compte", compte_pour_client(*verification.compte)},
             {"tables", std::move(tables)},
             {"tombstones", etat.tombstones}});
}

ReponseHttp route_rejoindre(const RequeteHttp& requete, EtatVerrouille& partage,
                            std::uint64_t maintenant) {
  const json corps = lire_corps_json(requete.corps);
  const std::string code = rogner(texte_ou(corps, "code"));
  // Same rule as libelle_appareil: the body's label, else the default, cut to LIBELLE_APPAREIL_MAX
  // characters.
  const std::string libelle = premiers_caracteres(
      texte_ou(corps, "device_label", LIBELLE_APPAREIL_DEFAUT), LIBELLE_APPAREIL_MAX);
  const std::string adresse = cle_adresse(requete.adresse_client);

  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  // Only the address is throttled: the invitation code is the secret here, and wrong codes count
  // against the sender's address.
  if (auto frein = freiner(etat, {adresse}, maintenant)) return *frein;
  // The first invitation whose code matches exactly is taken; if several share a code, later ones
  // are never reached.
  auto invitation = std::find_if(
      etat.invitations.begin(), etat.invitations.end(),
      [&](const json& i) { return est_texte(i, "code") && texte_ou(i, "code") == code; });
  if (invitation == etat.invitations.end()) {
    echec(etat, {adresse}, maintenant);
    return refus_json(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  const std::string statut = texte_ou(*invitation, "statut");
  // Used and cancelled codes count as failures too, so replaying an old code is slowed like
  // guessing one.
  if (statut == "consommee" || statut == "annulee") {
    echec(etat, {adresse}, maintenant);
    return refus_json(400, statut == "consommee" ? "Cette invitation a déjà été utilisée."
                                                 : "Cette invitation a été annulée.");
  }
  // A missing or zero expire_le_ms means no expiry. With expiry 1000 and now 1001 the invitation
  // becomes expiree, the change is noted and the join refused; at now 1000 it still passes.
  if (const auto expire = entier_non_signe(*invitation, "expire_le_ms");
      expire && *expire != 0 && *expire < maintenant) {
    (*invitation)["statut"] = "expiree";
    noter_invitation_modifiee(etat, *invitation);
    echec(etat, {adresse}, maintenant);
    return refus_json(
        400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }

  const std::string collaborateur = texte_ou(*invitation, "collaborateur_id");
  const std::string identifiant = minuscules(texte_ou(*invitation, "identifiant"));
  // The first account matching either the collaborateur_id or the identifiant, ignoring case, is
  // used.
  auto compte = std::find_if(etat.comptes.begin(), etat.comptes.end(), [&](const json& c) {
    return (est_texte(c, "id") && texte_ou(c, "id") == collaborateur) ||
           (est_texte(c, "identifiant") && minuscules(texte_ou(c, "identifiant")) == identifiant);
  });
  // A missing or revoked account is refused without a noted failure, since the code itself was
  // valid.
  if (compte == etat.comptes.end())
    return refus_json(404, "Compte collaborateur associé introuvable.");
  if (!est_vrai(*compte, "actif")) return refus_json(403, "Ce compte collaborateur a été révoqué.");

  (*invitation)["statut"] = "reservee";
  // Reserved in both paths below; a reserved invitation can be joined again, since only consommee
  // and annulee are refused above.
  noter_invitation_modifiee(etat, *invitation);

  // Either flag sends the device through owner approval instead of handing out the salt; the
  // request is later found by demande_id in route_statut_demande.
  if (est_vrai(*invitation, "express") || est_vrai(*compte, "express_wifi")) {
    // A fresh id is drawn every time and discarded when a pending request is taken up again below.
    std::string demande_id = "dem-" + generer_jeton().substr(0, 16);
    // A pending request is only taken up again by the device that made it
    // (same source address); another device gets a request of its own, so
    // that it can never poll for someone else's session.
    auto existante = std::find_if(etat.demandes.begin(), etat.demandes.end(), [&](const json& d) {
      // A non-empty client address is required, otherwise two devices with no address would share
      // one request.
      return texte_ou(d, "code") == code && est_texte(d, "code") &&
             texte_ou(d, "statut") == "en_attente" && !requete.adresse_client.empty() &&
             texte_ou(d, "adresse_client") == requete.adresse_client;
    });
    if (existante != etat.demandes.end()) {
      // The existing request keeps its id and cree_le_ms; only the device label is refreshed.
      if (est_texte(*existante, "id")) demande_id = texte_ou(*existante, "id");
      (*existante)["device_label"] = libelle;
    } else {
      // The request copies the account's id, identifiant, name and role (operateur when none) at
      // this moment, with the requesting address used to match later retries.
      etat.demandes.push_back({{"id", demande_id},
                               {"code", code},
                               {"collaborateur_id", texte_ou(*compte, "id")},
                               {"identifiant", texte_ou(*compte, "identifiant")},
                               {"nom_complet", texte_ou(*compte, "nom_complet")},
                               {"role", texte_ou(*compte, "role", "operateur")},
                               {"device_label", libelle},
                               {"statut", "en_attente"},
                               {"cree_le_ms", maintenant},
                               {"adresse_client", requete.adresse_client}});
    }
    // No token here: the device has only demande_id until the owner decides.
    return ok({{"attente_approbation", true},
               {"demande_id", demande_id},
               {"identifiant", texte_ou(*compte, "identifiant")},
               {"nom_complet", texte_ou(*compte, "nom_complet")},
               {"structure_nom", nom_structure(etat)}});
  }
  // Direct join opens no session: it hands out the salt and flags the device needs before signing
  // in through route_login.
  return ok({{"identifiant", texte_ou(*compte, "identifiant")},
             {"nom_complet", texte_ou(*compte, "nom_complet")},
             {"role", texte_ou(*compte, "role", "operateur")},
             {"premier_acces", est_vrai(*compte, "premier_acces")},
             {"a_mot_de_passe", !texte_ou(*compte, "mot_de_passe_hash_hex").empty()},
             {"sel_hex", texte_ou(*compte, "sel_hex")}});
}

// Every reconnection refusal is a 401 carrying revoque set to true, whatever the cause.
ReponseHttp refus_reconnexion(const char* message) {
  return reponse_json(401, {{"erreur", message}, {"ok", false}, {"revoque", true}});
}

ReponseHttp route_reconnexion(const RequeteHttp& requete, EtatVerrouille& partage,
                              std::uint64_t maintenant) {
  const json corps = lire_corps_json(requete.corps);
  const std::string identifiant = minuscules(rogner(texte_ou(corps, "identifiant")));
  const std::string secret = rogner(texte_ou(corps, "reconnect_secret"));
  const std::string libelle = libelle_appareil(corps);
  const std::string adresse = cle_adresse(requete.adresse_client);
  const std::string cle_compte = cle_identifiant(identifiant);

  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  if (auto frein = freiner(etat, {adresse, cle_compte}, maintenant)) return *frein;
  const json* compte = compte_par_identifiant(etat, identifiant);
  // Unknown and revoked accounts share one message and count only against the address.
  if (compte == nullptr || !est_vrai(*compte, "actif")) {
    echec(etat, {adresse}, maintenant);
    return refus_reconnexion(
        "Votre session a été révoquée par le patron : demandez-lui une nouvelle invitation si "
        "besoin.");
  }
  const std::string garde = texte_ou(*compte, "reconnect_secret");
  // An empty stored secret refuses every attempt, an empty one included.
  if (garde.empty() || !textes_concordent(garde, secret)) {
    echec(etat, {adresse, cle_compte}, maintenant);
    return refus_reconnexion(
        "Votre session a été révoquée : saisissez un nouveau code à 6 chiffres.");
  }
  // Same as after a good login: only the account's failures are cleared before the session opens.
  oublier_echecs(etat.tentatives, cle_compte);
  return ouvrir_session(etat, *compte, libelle, maintenant);
}

ReponseHttp route_statut_demande(const RequeteHttp& requete, EtatVerrouille& partage) {
  // Not throttled: the id is compared like a secret below instead.
  const std::string id = rogner(parametre_requete(requete.requete_brute, "demande_id"));
  Verrou verrou(partage.verrou);
  EtatLan& etat = partage.etat;
  constexpr std::string_view EXPIREE =
      "Demande expirée : saisissez à nouveau un code à 6 chiffres.";
  // The request id is all a device needs to collect its session: compared like a secret.
  auto demande = std::find_if(etat.demandes.begin(), etat.demandes.end(), [&](const json& d) {
    return est_texte(d, "id") && textes_concordent(texte_ou(d, "id"), id);
  });
  // Unknown ids and any status not handled below get the same expiry message.
  if (demande == etat.demandes.end()) return refus_json(404, EXPIREE);
  const std::string statut = texte_ou(*demande, "statut", "en_attente");
  // The missing-status default of en_attente keeps a request without statut pending.
  if (statut == "en_attente") return ok({{"statut", "en_attente"}});
  if (statut == "refusee")
    return reponse_json(
        200, {{"ok", false},
              {"statut", "refusee"},
              {"erreur", "Le patron a refusé cette demande : rapprochez-vous de lui si besoin."}});
  // The token and reconnect_secret stored on the request are handed out; the request stays as it
  // is, so polling again returns the same values. The account is checked again, so one revoked
  // after approval gets 403.
  if (statut == "acceptee") {
    const json* compte = compte_par_id(etat, texte_ou(*demande, "collaborateur_id"));
    if (compte == nullptr || !est_vrai(*compte, "actif"))
      return refus_json(403, "Ce compte a été retiré par le patron.");
    return ok({{"statut", "acceptee"},
               {"token", texte_ou(*demande, "token")},
               {"reconnect_secret", texte_ou(*demande, "reconnect_secret")},
               {"compte", compte_pour_client(*compte)},
               {"structure", etat.structure},
               {"revision", etat.revision}});
  }
  return refus_json(404, EXPIREE);
}

}  // namespace

std::optional<ReponseHttp> repondre_route_api(const RequeteHttp& requete, EtatVerrouille& etat,
                                              std::uint64_t maintenant) {
  const std::string& m = requete.methode;
  const std::string& p = requete.chemin_decode;
  // Exceptions thrown inside any route, including after the lock was taken, end in the single 500
  // below; the lock is released as the guard unwinds.
  try {
    if (m == "GET") {
      if (p == "/api/wifi/info") return route_info(etat);
      if (p == "/api/wifi/salt") return route_salt(requete, etat, maintenant);
      if (p == "/api/wifi/snapshot") return route_snapshot(requete, etat, maintenant);
      if (p == "/api/wifi/statut-demande") return route_statut_demande(requete, etat);
    } else if (m == "POST") {
      if (p == "/api/wifi/login") return route_login(requete, etat, maintenant);
      if (p == "/api/wifi/logout") return route_logout(requete, etat);
      if (p == "/api/wifi/mutate") return route_mutate(requete, etat, maintenant);
      if (p == "/api/wifi/rejoindre") return route_rejoindre(requete, etat, maintenant);
      if (p == "/api/wifi/reconnexion") return route_reconnexion(requete, etat, maintenant);
    }
  } catch (...) {
    // Out of memory or no random source: the request still gets one answer.
    return refus_json(500, "Erreur interne de l'appareil maître.");
  }
  // An unknown path, or a known path with another method, returns nothing so the caller can go on
  // to serve files.
  return std::nullopt;
}

std::optional<ReponseHttp> repondre_route_api(const RequeteHttp& requete, WifiRuntime& runtime) {
  // Reads the clock once per request; the overload taking maintenant lets a caller fix the time.
  return repondre_route_api(requete, *runtime.etat, maintenant_ms());
}

}  // namespace moltra::lan

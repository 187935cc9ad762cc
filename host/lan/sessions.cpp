/*
 * Creates LAN sessions, strips secrets from account copies, looks up accounts and checks bearer
 * tokens, all over the sessions and accounts held in `EtatLan`. A session stores only the digest
 * of its token, so `verifier_session` hashes the incoming token and compares it with each stored
 * digest. The checks then run in a fixed order: revoked, expired, idle, account missing, account
 * inactive. A refusal that ends the session writes `revoquee` back into it. Only a session that
 * passes every check gets its last activity moved forward, so the state is changed in place and
 * the caller must keep the lock for the whole call.
 */
#include "lan/sessions.hpp"

#include "lan/etat_lan.hpp"
#include "lan/jeton.hpp"
#include "lan/lecture_json.hpp"

namespace moltra::lan {

std::string empreinte_jeton(std::string_view jeton) { return sha256_hex(jeton); }

json nouvelle_session(const json& compte, std::string_view jeton, const std::string& libelle,
                      std::uint64_t maintenant) {
  // Saturating add: when `maintenant + DUREE_SESSION_MS` would pass `UINT64_MAX`, the expiry is
  // clamped to `UINT64_MAX` instead of wrapping to a small value. For example, `maintenant =
  // UINT64_MAX - 10` gives an expiry of `UINT64_MAX`.
  const std::uint64_t expire =
      maintenant > UINT64_MAX - DUREE_SESSION_MS ? UINT64_MAX : maintenant + DUREE_SESSION_MS;
  // `token` holds the digest, not the token itself. Activity starts at the creation time, and a
  // missing role becomes "operateur".
  return {{"token", empreinte_jeton(jeton)},
          {"compte_id", texte_ou(compte, "id")},
          {"identifiant", texte_ou(compte, "identifiant")},
          {"nom_complet", texte_ou(compte, "nom_complet")},
          {"role", texte_ou(compte, "role", "operateur")},
          {"device_label", libelle},
          {"cree_le_ms", maintenant},
          {"derniere_activite_ms", maintenant},
          {"expire_le_ms", expire},
          {"revoquee", false}};
}

json compte_pour_client(const json& compte) {
  json copie = compte;
  if (!copie.is_object()) return copie;
  // `operator[]` on an object inserts each key, so the client copy always carries the four keys,
  // blank, even when the account lacked them.
  for (const char* secret :
       {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex", "reconnect_secret"})
    copie[secret] = "";
  return copie;
}

json* compte_par_id(EtatLan& etat, std::string_view id) {
  // Linear scan that returns the first match; an account whose `id` is not text is skipped rather
  // than compared.
  for (json& compte : etat.comptes)
    if (est_texte(compte, "id") && texte_ou(compte, "id") == id) return &compte;
  return nullptr;
}

json* compte_par_identifiant(EtatLan& etat, std::string_view identifiant) {
  // Only the stored side is lower-cased, so the caller must pass `identifiant` already
  // lower-cased, or "Awa" never matches.
  for (json& compte : etat.comptes)
    if (est_texte(compte, "identifiant") &&
        minuscules(texte_ou(compte, "identifiant")) == identifiant)
      return &compte;
  return nullptr;
}

VerificationSession verifier_session(EtatLan& etat, std::string_view jeton,
                                     std::uint64_t maintenant) {
  VerificationSession refus;
  if (jeton.empty()) {
    refus.message = "Jeton de session manquant.";
    return refus;
  }
  const std::string empreinte = empreinte_jeton(jeton);
  json* session = nullptr;
  for (json& s : etat.sessions) {
    if (est_texte(s, "token") && textes_concordent(texte_ou(s, "token"), empreinte)) {
      session = &s;
      break;
    }
  }
  if (session == nullptr) {
    refus.message = "Session inconnue ou expirée.";
    return refus;
  }
  // Revocation is checked before expiry, so a session that is both revoked and expired reports the
  // revocation.
  if (est_vrai(*session, "revoquee")) {
    refus.message = "Session révoquée par le Propriétaire.";
    return refus;
  }
  // A missing or non-integer expiry reads as 0, which refuses the session. The comparison is
  // strict, so an expiry equal to `maintenant` still passes here.
  if (entier_non_signe(*session, "expire_le_ms").value_or(0) < maintenant) {
    (*session)["revoquee"] = true;
    refus.message = "Session expirée (durée maximale de 24 heures atteinte).";
    return refus;
  }
  if (ecart_depuis(maintenant, *session, "derniere_activite_ms") > INACTIVITE_SESSION_MS) {
    (*session)["revoquee"] = true;
    refus.message = "Session expirée après 5 minutes d'inactivité.";
    return refus;
  }
  // An account that cannot be found refuses the request without revoking the session, so the same
  // token works again if the account comes back.
  json* compte = compte_par_id(etat, texte_ou(*session, "compte_id"));
  if (compte == nullptr) {
    refus.message = "Compte collaborateur introuvable.";
    return refus;
  }
  if (!est_vrai(*compte, "actif")) {
    (*session)["revoquee"] = true;
    refus.message = "Ce compte a été révoqué par le Propriétaire.";
    return refus;
  }
  (*session)["derniere_activite_ms"] = maintenant;
  return {*compte, 200, {}};
}

}  // namespace moltra::lan

#pragma once
// LAN sessions of secondary devices: creation, the bearer check of the API
// routes, and the account copy that a client may see. The caller holds the lock.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

using nlohmann::json;

inline constexpr std::string_view LIBELLE_APPAREIL_DEFAUT = "Appareil collaborateur";
inline constexpr std::size_t LIBELLE_APPAREIL_MAX = 80;

// What a session keeps of its bearer token: its SHA-256, never the token, so
// that neither the state file nor the page's session list can be replayed.
std::string empreinte_jeton(std::string_view jeton);

// A new active Session for `compte`, identified by the digest of `jeton`.
json nouvelle_session(const json& compte, std::string_view jeton, const std::string& libelle,
                      std::uint64_t maintenant);

// A copy with sel_hex, pin_hash_hex, mot_de_passe_hash_hex and reconnect_secret
// set to "" (inserted when absent); a value that is not an object is copied unchanged.
json compte_pour_client(const json& compte);

// The first account whose `id` is text equal to `id`.
json* compte_par_id(EtatLan& etat, std::string_view id);
// The first account whose `identifiant`, lower-cased, equals `identifiant`.
json* compte_par_identifiant(EtatLan& etat, std::string_view identifiant);

struct VerificationSession {
  std::optional<json> compte;  // a copy of the session's account on success
  std::uint16_t statut = 401;
  std::string message;
};

// The bearer check: refuses (always 401) a missing, unknown, revoked,
// expired, idle or orphaned session; marks the session revoked where the
// refusal ends it; refreshes its activity on success.
VerificationSession verifier_session(EtatLan& etat, std::string_view jeton,
                                     std::uint64_t maintenant);

}  // namespace moltra::lan

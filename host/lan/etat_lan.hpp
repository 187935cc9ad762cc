#pragma once
// Operations on the LAN state that the host commands, the API routes and the
// discovery responder share. Every function here expects the caller to hold
// the state's lock.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

using nlohmann::json;

inline constexpr std::uint64_t DUREE_SESSION_MS = 86'400'000;
inline constexpr std::uint64_t INACTIVITE_SESSION_MS = 300'000;
inline constexpr std::uint64_t DUREE_DEMANDE_MS = 900'000;

// The five module tables: the only tables a secondary device may write.
bool est_table_module(std::string_view table);

// now − `cle` of `objet`: 0 when the key is later than now, now itself when
// it is absent or not an unsigned integer.
std::uint64_t ecart_depuis(std::uint64_t maintenant, const json& objet, std::string_view cle);

bool session_active(std::uint64_t maintenant, const json& session);
bool demande_en_attente(std::uint64_t maintenant, const json& demande);
bool session_rechargeable(std::uint64_t maintenant, const json& session);

// Removes every element whose `id` is text equal to `id`, keeping the order.
void retirer_par_id(json& tableau, std::string_view id);
// Removes every element whose `table` and `id` are texts equal to the given ones.
void retirer_tombstone(std::vector<json>& tombstones, std::string_view table, std::string_view id);

// revision + 1, held at its maximum rather than wrapping to 0.
void incrementer_revision(EtatLan& etat);

// Identity of an invitation for merging: code, account id and creation time.
std::string cle_invitation(const json& invitation);

// Marks a key of an account as changed by the host (sets comptes_modifies).
void noter_compte_modifie(EtatLan& etat, const json& compte, const std::string& champ);
// Marks an invitation's status as changed by the host (sets invitations_modifiees).
void noter_invitation_modifiee(EtatLan& etat, const json& invitation);

// Applies a parsed Snapshot: identity, settings, accounts (merged with the
// host's own unpulled changes), invitations (likewise), tables and tombstones
// with the unpulled mutation log replayed onto them; revision + 1.
void appliquer_snapshot(EtatLan& etat, const json& snapshot);

// The EtatServeurWifi text for the running value `actif`.
std::string etat_serveur_json(const EtatLan& etat, bool actif, std::uint64_t maintenant);

}  // namespace moltra::lan

#pragma once
// wifi_state.json: what of the LAN state survives a restart (sessions, applied
// operation ids, revision). The caller holds the state's lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

// <local data folder>/MOLTRA/<sanitised package id>/wifi_state.json, or
// nothing when the system has no local data folder.
std::optional<std::filesystem::path> chemin_etat_wifi(std::string_view identifiant_paquet);

// The file's text: {"applied_op_uuids":[...],"revision":N,"sessions":[...]}.
std::string texte_etat_wifi(const EtatLan& etat);

// Writes the state file (owner-only, replaced atomically); failures are ignored.
void persister_etat_wifi(const EtatLan& etat);

// Reloads the state file of `identifiant_paquet` into `etat`: sessions that
// are still rechargeable at `maintenant` replace those in memory, applied ids
// replace those in memory, the revision is never lowered. A missing or
// unreadable file changes nothing.
void recharger_etat_wifi(EtatLan& etat, std::uint64_t maintenant);

}  // namespace moltra::lan

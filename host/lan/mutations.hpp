#pragma once
// Versioned changes sent by secondary devices (POST /api/wifi/mutate): role
// check, idempotency by operation id, version arithmetic, tombstones and the
// mutation log. The caller holds the lock and has checked the session.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

using nlohmann::json;

inline constexpr std::size_t OPERATIONS_GARDEES = 1000;

struct ReponseApi {
  std::uint16_t statut = 200;
  json corps;
};

// Applies the Mutation `corps` for the checked `compte` at `maintenant`.
ReponseApi appliquer_mutation(EtatLan& etat, const json& compte, const json& corps,
                              std::uint64_t maintenant);

}  // namespace moltra::lan

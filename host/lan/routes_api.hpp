#pragma once
// The nine JSON routes under /api/wifi/ that secondary devices call. Each
// reads its input, takes the state's lock, builds its answer and releases the
// lock; the server writes the answer afterwards.
#include <cstdint>
#include <optional>

#include "lan/http.hpp"
#include "lan/wifi_runtime.hpp"

namespace moltra::lan {

// The answer of the API route that `requete` names (method and path matched
// exactly), or nothing when it names none.
std::optional<ReponseHttp> repondre_route_api(const RequeteHttp& requete, WifiRuntime& runtime);

// The same at a given time (milliseconds since the epoch).
std::optional<ReponseHttp> repondre_route_api(const RequeteHttp& requete, EtatVerrouille& etat,
                                              std::uint64_t maintenant);

}  // namespace moltra::lan

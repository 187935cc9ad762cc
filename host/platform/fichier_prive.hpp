#pragma once
// Files only their owner may read: the LAN state holds session digests and
// applied operation ids that no other user of the computer should see.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moltra::platform {

// Writes `contenu` to a temporary file beside `cible` created with owner-only
// permissions (0600), flushes it and renames it over `cible`. On failure the
// temporary file is removed, `cible` is left as it was, and the system's
// error text is returned.
std::optional<std::string> ecrire_fichier_prive(const std::filesystem::path& cible,
                                                std::string_view contenu);

// The whole file, or nothing when it cannot be read or is larger than `taille_max`.
std::optional<std::string> lire_fichier(const std::filesystem::path& chemin,
                                        std::size_t taille_max);

}  // namespace moltra::platform

#pragma once
// Reading a whole file, bounded so that a huge or hostile file cannot exhaust memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace moltra::platform {

// The whole regular file, or nothing when it cannot be read or is larger than `taille_max`.
std::optional<std::string> lire_fichier(const std::filesystem::path& chemin,
                                        std::size_t taille_max);

}  // namespace moltra::platform

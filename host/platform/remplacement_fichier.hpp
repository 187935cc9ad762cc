#pragma once
// Writing a whole file so that readers see either the old content or the new
// one, never a truncated mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moltra::platform {

// Writes `contenu` to a new temporary file beside `cible`, flushes it to disk
// and renames it over `cible` (created or replaced). On failure the temporary
// file is removed, `cible` is left as it was, and the system's error text is
// returned.
std::optional<std::string> remplacer_fichier(const std::filesystem::path& cible,
                                             std::string_view contenu);

}  // namespace moltra::platform

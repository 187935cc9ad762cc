#pragma once
// Writing a whole file so that readers see either the old content or the new
// one, never a truncated mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moltra::platform {

// Who may read the written file: anyone the umask allows, or only its owner
// (the LAN state holds session digests no other user should see).
enum class Acces { Ordinaire, Proprietaire };

// Writes `contenu` to a new temporary file beside `cible`, flushes it to disk
// and renames it over `cible` (created or replaced). On failure the temporary
// file is removed, `cible` is left as it was, and the system's error text is
// returned. With `Acces::Proprietaire` the file is created 0600 whatever the umask.
std::optional<std::string> remplacer_fichier(const std::filesystem::path& cible,
                                             std::string_view contenu,
                                             Acces acces = Acces::Ordinaire);

}  // namespace moltra::platform

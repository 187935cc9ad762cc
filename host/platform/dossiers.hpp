#pragma once
// User folders as this system knows them, mapped onto the XDG layout. XDG
// variables holding a relative path are ignored, as if unset.
#include <filesystem>
#include <optional>
#include <string>

namespace moltra::platform {

// Value of an environment variable, absent when unset or empty.
std::optional<std::string> variable_environnement(const char* nom);

// The user's local application data folder: LOCALAPPDATA when set, else
// $XDG_DATA_HOME, else ~/.local/share. Absent when none can be found.
std::optional<std::filesystem::path> dossier_donnees_locales();

// The user's documents folder: XDG_DOCUMENTS_DIR (from the environment or
// user-dirs.dirs), else ~/Documents. Absent without a home folder.
std::optional<std::filesystem::path> dossier_documents();

// The user's home folder (HOME), absent when unset.
std::optional<std::filesystem::path> dossier_profil();

// The temporary folder: $TMPDIR, else /tmp.
std::filesystem::path dossier_temporaire();

}  // namespace moltra::platform

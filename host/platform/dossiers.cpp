/*
 * Finds the user's home, local data, documents and temporary folders from environment variables,
 * falling back step by step to fixed places under the home folder or /tmp. Every lookup goes
 * through variable_environnement, so an empty variable counts as unset. XDG variables also pass
 * through dossier_xdg, which drops relative paths as well. Only the documents folder reads a file:
 * user-dirs.dirs in the configuration folder, consulted when XDG_DOCUMENTS_DIR is not in the
 * environment.
 */
#include "platform/dossiers.hpp"

#include <cstdlib>
#include <fstream>

namespace moltra::platform {

namespace fs = std::filesystem;

std::optional<std::string> variable_environnement(const char* nom) {
  const char* valeur = std::getenv(nom);
  if (valeur == nullptr || *valeur == '\0') return std::nullopt;
  return std::string(valeur);
}

namespace {

// An XDG folder given as a relative path is invalid and ignored, as the XDG
// rules say: it would name a folder under whatever the working folder is.
std::optional<fs::path> dossier_xdg(const char* nom) {
  auto valeur = variable_environnement(nom);
  if (!valeur || fs::path(*valeur).is_relative()) return std::nullopt;
  return fs::path(*valeur);
}

}  // namespace

std::optional<fs::path> dossier_profil() {
  if (auto home = variable_environnement("HOME")) return fs::path(*home);
  return std::nullopt;
}

std::optional<fs::path> dossier_donnees_locales() {
  if (auto v = variable_environnement("LOCALAPPDATA")) return fs::path(*v);
  if (auto v = dossier_xdg("XDG_DATA_HOME")) return *v;
  // Example: with HOME=/home/a and neither LOCALAPPDATA nor an absolute XDG_DATA_HOME set, the
  // answer is /home/a/.local/share.
  if (auto home = dossier_profil()) return *home / ".local" / "share";
  return std::nullopt;
}

namespace {

// Reads XDG_DOCUMENTS_DIR from ~/.config/user-dirs.dirs ("$HOME/Documents" form).
std::optional<fs::path> documents_depuis_user_dirs(const fs::path& home) {
  fs::path config = home / ".config";
  if (auto v = dossier_xdg("XDG_CONFIG_HOME")) config = *v;
  std::ifstream fichier(config / "user-dirs.dirs");
  std::string ligne;
  const std::string cle = "XDG_DOCUMENTS_DIR=";
  while (std::getline(fichier, ligne)) {
    // Only lines that begin exactly with the key match; indented or commented lines are skipped.
    if (ligne.rfind(cle, 0) != 0) continue;
    std::string valeur = ligne.substr(cle.size());
    if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')
      valeur = valeur.substr(1, valeur.size() - 2);
    const std::string prefixe = "$HOME";
    // Example: home /home/a and the line XDG_DOCUMENTS_DIR="$HOME/Docs" give /home/a/Docs once the
    // quotes are stripped.
    if (valeur.rfind(prefixe, 0) == 0) return fs::path(home.string() + valeur.substr(prefixe.size()));
    // A value that is neither $HOME-based nor absolute is passed over, and later lines are still
    // searched.
    if (!valeur.empty() && valeur.front() == '/') return fs::path(valeur);
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> dossier_documents() {
  if (auto v = dossier_xdg("XDG_DOCUMENTS_DIR")) return *v;
  auto home = dossier_profil();
  if (!home) return std::nullopt;
  if (auto p = documents_depuis_user_dirs(*home)) return p;
  return *home / "Documents";
}

fs::path dossier_temporaire() {
  if (auto v = variable_environnement("TMPDIR")) return fs::path(*v);
  return fs::path("/tmp");
}

}  // namespace moltra::platform

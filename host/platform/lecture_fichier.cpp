/*
 * Reads a whole regular file into memory, refusing it up front by its reported size and again
 * after reading, in case it grew meanwhile.
 */
#include "platform/lecture_fichier.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace moltra::platform {

namespace fs = std::filesystem;

std::optional<std::string> lire_fichier(const fs::path& chemin, std::size_t taille_max) {
  std::error_code code;
  // Missing paths, folders and devices are refused here; errors stay in `code`.
  if (!fs::is_regular_file(chemin, code)) return std::nullopt;
  const auto taille = fs::file_size(chemin, code);
  if (code || taille > taille_max) return std::nullopt;
  std::ifstream fichier(chemin, std::ios::binary);
  if (!fichier) return std::nullopt;
  std::string contenu((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  if (fichier.bad() || contenu.size() > taille_max) return std::nullopt;
  return contenu;
}

}  // namespace moltra::platform

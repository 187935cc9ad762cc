/*
 * Writes a file only its owner may read by creating a fresh temporary file beside the target,
 * filling and flushing it, then renaming it over the target. It also reads a whole file back under
 * a size ceiling. The temporary name comes from nom_temporaire and is opened with O_EXCL, so a
 * name already taken is retried rather than reused. Keeping the temporary in the target's folder
 * keeps the rename on one filesystem.
 */
#include "platform/fichier_prive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace moltra::platform {

namespace fs = std::filesystem;

namespace {

std::string texte_erreur(int code) { return std::system_category().message(code); }

fs::path nom_temporaire(const fs::path& cible) {
  // Only needs to be unlikely to collide: O_EXCL settles the rest.
  static thread_local std::mt19937_64 alea{std::random_device{}()};
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string suffixe;
  // One 64-bit draw gives 16 hex digits, 4 bits each; for /d/etat.json the name is
  // /d/.etat.json.<16 digits>.tmp.
  for (std::uint64_t v = alea(), i = 0; i < 16; ++i, v >>= 4) suffixe += chiffres[v & 0xF];
  return cible.parent_path() / ("." + cible.filename().string() + "." + suffixe + ".tmp");
}

bool ecrire_tout(int fd, std::string_view contenu) {
  while (!contenu.empty()) {
    const ssize_t n = ::write(fd, contenu.data(), contenu.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contenu.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> ecrire_fichier_prive(const fs::path& cible, std::string_view contenu) {
  fs::path temporaire;
  int fd = -1;
  // Only EEXIST leads to another name, at most 8 times; any other open error is returned at once.
  for (int essai = 0; essai < 8 && fd < 0; ++essai) {
    temporaire = nom_temporaire(cible);
    fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) return texte_erreur(errno);
  }
  if (fd < 0) return texte_erreur(EEXIST);

  int erreur = 0;
  // The umask may only narrow 0600; fchmod makes sure of it whatever the umask.
  if (::fchmod(fd, 0600) != 0) erreur = errno;
  if (erreur == 0 && (!ecrire_tout(fd, contenu) || ::fsync(fd) != 0)) erreur = errno;
  // close runs even after a failed write or fsync, so the descriptor is never left open; its own
  // error is kept only when nothing failed before.
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur == 0 && ::rename(temporaire.c_str(), cible.c_str()) != 0) erreur = errno;
  if (erreur != 0) {
    ::unlink(temporaire.c_str());
    return texte_erreur(erreur);
  }
  return std::nullopt;
}

std::optional<std::string> lire_fichier(const fs::path& chemin, std::size_t taille_max) {
  std::error_code code;
  const auto taille = fs::file_size(chemin, code);
  // The size is checked before reading so a huge file is never loaded, and again after reading in
  // case it grew in between.
  if (code || taille > taille_max) return std::nullopt;
  std::ifstream fichier(chemin, std::ios::binary);
  if (!fichier) return std::nullopt;
  std::string contenu((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  if (fichier.bad() || contenu.size() > taille_max) return std::nullopt;
  return contenu;
}

}  // namespace moltra::platform

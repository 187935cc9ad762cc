#include "platform/remplacement_fichier.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

namespace moltra::platform {

namespace fs = std::filesystem;

namespace {

std::string texte_erreur(int code) { return std::system_category().message(code); }

// A short hidden name beside the target (so a long target name cannot make it
// too long), unlikely to collide; O_EXCL settles the rest.
fs::path nom_temporaire(const fs::path& cible) {
  static thread_local std::mt19937_64 alea{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffixe;
  for (std::uint64_t v = alea(), i = 0; i < 12; ++i, v >>= 4) suffixe += kHex[v & 0xF];
  return cible.parent_path() / (".moltra-" + suffixe + ".tmp");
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

std::optional<std::string> remplacer_fichier(const fs::path& cible, std::string_view contenu,
                                             Acces acces) {
  const bool prive = acces == Acces::Proprietaire;
  fs::path temporaire;
  int fd = -1;
  for (int essai = 0; essai < 16 && fd < 0; ++essai) {
    temporaire = nom_temporaire(cible);
    fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                prive ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return texte_erreur(errno);
  }
  if (fd < 0) return texte_erreur(EEXIST);

  int erreur = 0;
  // The umask may only narrow 0600; fchmod makes sure of it whatever the umask.
  if (prive && ::fchmod(fd, 0600) != 0) erreur = errno;
  if (erreur == 0 && (!ecrire_tout(fd, contenu) || ::fsync(fd) != 0)) erreur = errno;
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur == 0 && ::rename(temporaire.c_str(), cible.c_str()) != 0) erreur = errno;
  if (erreur != 0) {
    ::unlink(temporaire.c_str());
    return texte_erreur(erreur);
  }
  return std::nullopt;
}

}  // namespace moltra::platform

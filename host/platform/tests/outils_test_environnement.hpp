#pragma once
// Test helpers: a scratch folder removed afterwards, environment variables
// restored afterwards, and waiting for a file a detached program writes.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace moltra::test {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "moltra-test-XXXXXX").string();
    if (::mkdtemp(modele.data()) != nullptr) chemin_ = modele;
  }
  ~DossierTemporaire() {
    std::error_code ignore;
    std::filesystem::remove_all(chemin_, ignore);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Saves the named variables and puts them back when it goes out of scope.
class EnvironnementSauve {
 public:
  EnvironnementSauve(std::initializer_list<const char*> noms) {
    for (const char* nom : noms) {
      const char* v = ::getenv(nom);
      sauves_[nom] = v ? std::optional<std::string>(v) : std::nullopt;
    }
  }
  ~EnvironnementSauve() {
    for (const auto& [nom, valeur] : sauves_) {
      if (valeur)
        ::setenv(nom.c_str(), valeur->c_str(), 1);
      else
        ::unsetenv(nom.c_str());
    }
  }
  EnvironnementSauve(const EnvironnementSauve&) = delete;
  EnvironnementSauve& operator=(const EnvironnementSauve&) = delete;

  void definir(const char* nom, const std::string& valeur) { ::setenv(nom, valeur.c_str(), 1); }
  void retirer(const char* nom) { ::unsetenv(nom); }

 private:
  std::map<std::string, std::optional<std::string>> sauves_;
};

inline std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << f.rdbuf();
  return contenu.str();
}

inline void ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// Waits until `chemin` exists and its writer has finished (a ".fin" marker
// file beside it), or the delay runs out. Empty when it never came.
inline std::optional<std::string> attendre_fichier(
    const std::filesystem::path& chemin,
    std::chrono::milliseconds delai = std::chrono::seconds(10)) {
  const auto fin = std::chrono::steady_clock::now() + delai;
  std::filesystem::path marque = chemin;
  marque += ".fin";
  while (std::chrono::steady_clock::now() < fin) {
    if (std::filesystem::exists(marque)) return lire_fichier(chemin);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// A shell script that appends each argument it receives, NUL-terminated, to
// `journal`, then creates `journal`.fin.
inline void ecrire_programme_enregistreur(const std::filesystem::path& programme,
                                          const std::filesystem::path& journal) {
  ecrire_fichier(programme,
                 "#!/bin/sh\n"
                 "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '" +
                     journal.string() + "'\n: > '" + journal.string() + ".fin'\n");
  std::filesystem::permissions(programme, std::filesystem::perms::owner_all);
}

}  // namespace moltra::test

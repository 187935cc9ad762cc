/*
 * Saves bytes sent as base64 to a file under a per-application folder. Both names are sanitised
 * and the content is decoded before anything touches disk. Then the folder is created and the file
 * replaced through platform::remplacer_fichier. The desktop opener is started only for the
 * application's own file kinds. Failures come back as French error results, and success answers
 * the path made valid UTF-8.
 */
#include "files/enregistrer_fichier_local.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "files/base64_hote.hpp"
#include "files/nom_fichier_sur.hpp"
#include "files/utf8.hpp"
#include "platform/dossiers.hpp"
#include "platform/processus.hpp"
#include "platform/remplacement_fichier.hpp"

namespace moltra::files {

namespace fs = std::filesystem;

fs::path dossier_base_enregistrement() {
  if (auto documents = platform::dossier_documents()) return *documents;
  if (auto donnees = platform::dossier_donnees_locales()) return *donnees;
  return platform::dossier_temporaire();
}

bool ouverture_autorisee(const fs::path& fichier) {
  std::string extension = fichier.extension().string();
  // tolower gets each byte as unsigned char, so ".PDF" matches ".pdf". A name with no extension
  // gives an empty string and is refused.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".pdf" || extension == ".csv" || extension == ".json" || extension == ".txt";
}

ResultatCommande enregistrer_fichier_local(std::string_view dossier_app,
                                           std::string_view nom_fichier,
                                           std::string_view contenu_base64, bool ouvrir_apres) {
  const std::string dossier = nom_fichier_sur(dossier_app, "MOLTRA");
  const std::string fichier = nom_fichier_sur(nom_fichier, "document-moltra.pdf");

  // Decoding comes first, so invalid base64 returns before any folder is created.
  const std::optional<std::string> octets =
      decoder_base64_hote(filtrer_espaces_base64(contenu_base64));
  if (!octets) return ResultatCommande::erreur("Caractère base64 invalide");

  const fs::path chemin_dossier = dossier_base_enregistrement() / dossier;
  std::error_code erreur;
  // The error_code overload reports failure instead of throwing, for example when a regular file
  // stands where a folder must go.
  fs::create_directories(chemin_dossier, erreur);
  if (erreur) {
    return ResultatCommande::erreur("Création dossier impossible : " +
                                    utf8_valide(erreur.message()));
  }

  const fs::path chemin = chemin_dossier / fichier;
  if (auto echec = platform::remplacer_fichier(chemin, *octets)) {
    return ResultatCommande::erreur("Écriture fichier impossible : " + utf8_valide(*echec));
  }

  // Only the kinds of file this application produces are handed to the
  // desktop: a name chosen elsewhere must not make us launch a program.
  if (ouvrir_apres && ouverture_autorisee(chemin)) {
    // Absolute, so that no relative folder setting can read as an option.
    fs::path absolu = fs::absolute(chemin, erreur);
    // If the absolute path cannot be built, the path as joined is used.
    if (erreur) absolu = chemin;
    // The path goes as its own element of the argument list. The result does not depend on whether
    // the program starts.
    platform::lancer_programme_detache({"xdg-open", absolu.string()});
  }
  // The file on disk keeps any invalid bytes of the base folder; only the returned text has them
  // replaced.
  return ResultatCommande::texte(utf8_valide(chemin.string()));
}

}  // namespace moltra::files

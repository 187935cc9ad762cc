#pragma once
// Saving a file that the page produced (PDF, CSV, backup, package) to disk.
#include <filesystem>
#include <string_view>

#include "app/resultat.hpp"

namespace moltra::files {

// Where saved files go: the Documents folder, else the local application
// data folder, else the temporary folder.
std::filesystem::path dossier_base_enregistrement();

// True for the kinds of file this application writes and may hand to the
// desktop's viewer (.pdf, .csv, .json, .txt, any case).
bool ouverture_autorisee(const std::filesystem::path& fichier);

// Decodes `contenu_base64` and writes it as base folder / dossier_app /
// nom_fichier (both names sanitised), replacing any file of that name; opens
// it afterwards when asked. Answers the full path, or a French error.
ResultatCommande enregistrer_fichier_local(std::string_view dossier_app,
                                           std::string_view nom_fichier,
                                           std::string_view contenu_base64, bool ouvrir_apres);

}  // namespace moltra::files

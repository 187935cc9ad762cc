/*
 * Checks which folder dossier_donnees_locales and dossier_documents pick from environment
 * variables and user-dirs.dirs files, one table row per case. The Dossiers fixture saves the
 * variables it touches and puts them back after each test. It also provides a scratch folder that
 * is removed afterwards. Each row sets every variable its function reads, so no row inherits a
 * value left by the row before.
 */
#include "platform/dossiers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/tests/outils_test_environnement.hpp"

namespace moltra::platform {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::EnvironnementSauve;

// A variable's value for one case: absent (unset) or the text given.
using Valeur = std::optional<std::string>;

class Dossiers : public ::testing::Test {
 protected:
  EnvironnementSauve env{"HOME", "LOCALAPPDATA", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                         "XDG_CONFIG_HOME"};
  DossierTemporaire bac;

  void regler(const char* nom, const Valeur& valeur) {
    // An absent value unsets the variable rather than setting it to an empty string, so those two
    // states stay distinct.
    valeur ? env.definir(nom, *valeur) : env.retirer(nom);
  }
  // Builds an absolute path inside the scratch folder; absolute values matter because the cases
  // expect relative ones to be skipped.
  std::string sous(const char* nom) const { return (bac.chemin() / nom).string(); }
};

TEST_F(Dossiers, DonneesLocalesLocalappdataDAbordPuisXdgPuisLeDossierPersonnel) {
  struct Cas {
    const char* description;
    Valeur localappdata, xdg_data_home, home;
    std::optional<fs::path> attendu;
  };
  const fs::path b = bac.chemin();
  // Rows run from the highest priority down. The relative XDG_DATA_HOME row falls through to
  // HOME/.local/share. The last row, with only a relative XDG_DATA_HOME and no HOME, expects no
  // folder at all.
  const Cas cas[] = {
      {"LOCALAPPDATA d'abord", sous("local"), sous("data"), sous("maison"), b / "local"},
      {"sinon XDG_DATA_HOME", std::nullopt, sous("data"), sous("maison"), b / "data"},
      {"XDG_DATA_HOME relatif ignore", std::nullopt, "donnees/relatives", sous("maison"),
       b / "maison" / ".local" / "share"},
      {"sinon ~/.local/share", std::nullopt, std::nullopt, sous("maison"),
       b / "maison" / ".local" / "share"},
      {"rien", std::nullopt, "relatif", std::nullopt, std::nullopt},
  };
  for (const Cas& c : cas) {
    regler("LOCALAPPDATA", c.localappdata);
    regler("XDG_DATA_HOME", c.xdg_data_home);
    regler("HOME", c.home);
    EXPECT_EQ(dossier_donnees_locales(), c.attendu) << c.description;
  }
}

TEST_F(Dossiers, DocumentsSelonXdgPuisUserDirsPuisDocumentsDuDossierPersonnel) {
  const fs::path maison = bac.chemin() / "maison";
  const fs::path config = bac.chemin() / "config";
  fs::create_directories(maison / ".config");
  fs::create_directories(config);
  // The comment line is expected to be skipped, with $HOME expanded from HOME and the quotes
  // dropped, giving maison/Mes documents.
  test::ecrire_fichier(maison / ".config" / "user-dirs.dirs",
                       "# xdg-user-dirs\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  test::ecrire_fichier(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/papiers\"\n");
  struct Cas {
    const char* description;
    Valeur documents, config_home, home;
    std::optional<fs::path> attendu;
  };
  // The vide row points XDG_CONFIG_HOME at a folder with no user-dirs.dirs and expects
  // HOME/Documents, so the file under HOME/.config is not read once XDG_CONFIG_HOME is set.
  const Cas cas[] = {
      {"XDG_DOCUMENTS_DIR d'abord", sous("docs"), std::nullopt, maison.string(),
       bac.chemin() / "docs"},
      {"XDG_DOCUMENTS_DIR relatif ignore: user-dirs.dirs", "docs", std::nullopt, maison.string(),
       maison / "Mes documents"},
      {"user-dirs.dirs sous XDG_CONFIG_HOME", std::nullopt, config.string(), maison.string(),
       fs::path("/srv/papiers")},
      {"XDG_CONFIG_HOME relatif ignore", std::nullopt, "config", maison.string(),
       maison / "Mes documents"},
      {"sans user-dirs.dirs: ~/Documents", std::nullopt, sous("vide"), maison.string(),
       maison / "Documents"},
      {"sans dossier personnel: rien", "docs", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Cas& c : cas) {
    regler("XDG_DOCUMENTS_DIR", c.documents);
    regler("XDG_CONFIG_HOME", c.config_home);
    regler("HOME", c.home);
    EXPECT_EQ(dossier_documents(), c.attendu) << c.description;
  }
}

}  // namespace
}  // namespace moltra::platform

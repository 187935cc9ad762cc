/*
 * Checks the enregistrer_fichier_local command as reached by name through traiter_commande. The
 * JSON arguments are read, the file is written under a scratch home, and the full path comes back
 * as text. Every environment variable the folder rules use is pointed into a temporary folder, and
 * EnvironnementSauve restores it when the bench goes away.
 */
#include <gtest/gtest.h>

#include <future>

#include "app/dispatch.hpp"
#include "platform/tests/outils_test_environnement.hpp"

namespace moltra::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct BancFichier {
  Application app;
  lan::WifiRuntime runtime;
  PoolTaches pool{1};
  Contexte contexte{app, runtime, pool};
  test::EnvironnementSauve env{"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "PATH"};
  test::DossierTemporaire bac;

  // Removing XDG_CONFIG_HOME and setting XDG_DOCUMENTS_DIR makes bac/Documents the base folder.
  // PATH points at a folder that is never created, so no opener program can be found.
  BancFichier() {
    env.retirer("XDG_CONFIG_HOME");
    env.definir("HOME", bac.chemin().string());
    env.definir("XDG_DOCUMENTS_DIR", (bac.chemin() / "Documents").string());
    env.definir("PATH", (bac.chemin() / "sans-programmes").string());
  }

  ResultatCommande appeler(const json& arguments) {
    std::promise<ResultatCommande> promesse;
    auto futur = promesse.get_future();
    traiter_commande(contexte, "enregistrer_fichier_local", arguments,
                     [&promesse](const ResultatCommande& r) { promesse.set_value(r); });
    return futur.get();
  }
};

TEST(EnregistrerFichierLocalCommande, EcritEtRendLeCheminParLaTableDesCommandes) {
  BancFichier banc;
  // cleEnTrop is a key the command does not read, so it must not cause a failure; "QUJD" decodes
  // to "ABC".
  const auto r = banc.appeler({{"dossierApp", "MOLTRA Creche Solidaire Pro"},
                               {"nomFichier", "recu-1700000000000.pdf"},
                               {"contenuBase64", "QUJD"},
                               {"ouvrirApres", false},
                               {"cleEnTrop", 1}});
  ASSERT_EQ(r.genre, ResultatCommande::Genre::Texte) << r.valeur;
  const fs::path attendu =
      banc.bac.chemin() / "Documents" / "MOLTRA Creche Solidaire Pro" / "recu-1700000000000.pdf";
  EXPECT_EQ(r.valeur, attendu.string());
  EXPECT_EQ(test::lire_fichier(attendu), "ABC");
}

TEST(EnregistrerFichierLocalCommande, ArgumentAbsentOuMalTypeEchoueAvantToutEcriture) {
  const json complet = {{"dossierApp", "MOLTRA"},
                        {"nomFichier", "a.pdf"},
                        {"contenuBase64", "QUJD"},
                        {"ouvrirApres", true}};
  struct Cas {
    const char* cle;
    json valeur;  // null: key removed
    const char* morceau_attendu;
  };
  const Cas cas[] = {
      {"ouvrirApres", nullptr, "missing required key ouvrirApres"},
      {"ouvrirApres", "true", "expected a boolean"},
      {"contenuBase64", nullptr, "missing required key contenuBase64"},
      {"nomFichier", 12, "expected a string"},
      {"dossierApp", nullptr, "missing required key dossierApp"},
  };
  for (const Cas& c : cas) {
    // A fresh bench per case, so the Documents check at the end sees only what this case could
    // have written.
    BancFichier banc;
    json arguments = complet;
    // A null valeur means the key is dropped. Anything else replaces it, like the string "true",
    // which must not pass for a boolean.
    if (c.valeur.is_null())
      arguments.erase(c.cle);
    else
      arguments[c.cle] = c.valeur;
    const auto r = banc.appeler(arguments);
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur) << c.cle;
    EXPECT_NE(r.valeur.find(c.morceau_attendu), std::string::npos) << r.valeur;
    // The command must fail before any folder is created, even though ouvrirApres is true in the
    // full set.
    EXPECT_FALSE(fs::exists(banc.bac.chemin() / "Documents")) << c.cle;
  }
}

}  // namespace
}  // namespace moltra::app

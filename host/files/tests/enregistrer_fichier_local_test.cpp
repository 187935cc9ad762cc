/*
 * Exercises enregistrer_fichier_local against a scratch home. The fixture saves and clears every
 * variable the base-folder rules read, and points HOME at bac/maison so files land in documents().
 * A derived fixture puts a recording xdg-open first on PATH and reads its arguments back from a
 * journal file. EnvironnementSauve restores all the variables after each test.
 */
#include "files/enregistrer_fichier_local.hpp"

#include <gtest/gtest.h>

#include "platform/tests/outils_test_environnement.hpp"

namespace moltra::files {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::EnvironnementSauve;
using test::lire_fichier;

// Every variable the folder rules and the open step look at, pointed at a
// scratch folder and restored afterwards.
class EnregistrerFichierLocal : public ::testing::Test {
 protected:
  EnvironnementSauve env{"HOME",         "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME",
                         "LOCALAPPDATA", "XDG_DATA_HOME",     "TMPDIR",
                         "PATH"};
  DossierTemporaire bac;

  // Only HOME is set, so the base folder is HOME/Documents; PATH is saved but left as it was.
  void SetUp() override {
    for (const char* nom :
         {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "LOCALAPPDATA", "XDG_DATA_HOME", "TMPDIR"})
      env.retirer(nom);
    env.definir("HOME", (bac.chemin() / "maison").string());
  }

  fs::path documents() const { return bac.chemin() / "maison" / "Documents"; }
};

TEST_F(EnregistrerFichierLocal, EcritLesOctetsDecodesSousDocumentsEtRendLeChemin) {
  // The two-byte "ç" becomes one "_", and the newline inside the base64 is filtered out;
  // "JVBE\nRi0x" decodes to "%PDF-1".
  const auto r = enregistrer_fichier_local("MOLTRA", "re\xC3\xA7u.pdf", "JVBE\nRi0x", false);
  ASSERT_EQ(r.genre, ResultatCommande::Genre::Texte) << r.valeur;
  const fs::path attendu = documents() / "MOLTRA" / "re_u.pdf";
  EXPECT_EQ(r.valeur, attendu.string());
  EXPECT_EQ(lire_fichier(attendu), "%PDF-1");
}

TEST_F(EnregistrerFichierLocal, NomsDangereuxRestentDansLeDossierDeLApplication) {
  const auto r = enregistrer_fichier_local("../..", "../../.bashrc", "QUJD", false);
  ASSERT_TRUE(r.ok()) << r.valeur;
  // "../.." loses its outer dots and keeps one "_"; the file name still holds "..".
  EXPECT_EQ(r.valeur, (documents() / "_" / "document-moltra.pdf").string());
  // "/" turns into "_" in both names, so neither can name an absolute path.
  const auto r2 = enregistrer_fichier_local("/etc", "/etc/passwd", "QUJD", false);
  ASSERT_TRUE(r2.ok()) << r2.valeur;
  EXPECT_EQ(r2.valeur, (documents() / "_etc" / "_etc_passwd").string());
}

TEST_F(EnregistrerFichierLocal, RemplaceUnFichierExistantDeMemeNom) {
  // Six bytes are written first, then empty content under the same name. The file must end up
  // empty, not keep or extend the old bytes.
  ASSERT_TRUE(enregistrer_fichier_local("MOLTRA", "export.csv", "QUJDREVG", false).ok());
  const auto r = enregistrer_fichier_local("MOLTRA", "export.csv", "", false);
  ASSERT_TRUE(r.ok()) << r.valeur;
  EXPECT_EQ(lire_fichier(r.valeur), "");
  // One entry only: the replacement leaves no second file in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(documents() / "MOLTRA"), {}), 1);
}

TEST_F(EnregistrerFichierLocal, Base64InvalideNeCreeRien) {
  // Each content fails at a different character: "-", "_", a vertical tab, or a byte of "é". The
  // refusal comes before any disk step even with ouvrir_apres true.
  for (const char* contenu : {"QUJ-", "QU_D", "QU\vJD", "QUJD\xC3\xA9"}) {
    const auto r = enregistrer_fichier_local("MOLTRA", "a.pdf", contenu, true);
    EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur);
    EXPECT_EQ(r.valeur, "Caract\xC3\xA8re base64 invalide");
  }
  // Not even maison is created, since decoding fails before the folder step.
  EXPECT_FALSE(fs::exists(bac.chemin() / "maison"));
}

TEST_F(EnregistrerFichierLocal, DossierDeBaseSelonLEnvironnement) {
  struct Cas {
    const char* description;
    bool documents_xdg, home, localappdata, xdg_data, tmpdir;
    fs::path attendu;
  };
  const fs::path b = bac.chemin();
  // Without HOME, LOCALAPPDATA is used as it is, with no Documents folder below it.
  const Cas cas[] = {
      {"XDG_DOCUMENTS_DIR d'abord", true, true, true, true, true, b / "docs"},
      {"sinon ~/Documents", false, true, true, true, true, b / "maison" / "Documents"},
      {"sans dossier personnel: LOCALAPPDATA, sans Documents", false, false, true, true, true,
       b / "local"},
      {"sinon XDG_DATA_HOME", false, false, false, true, true, b / "data"},
      {"sans rien: dossier temporaire", false, false, false, false, true, b / "tmp"},
  };
  // Each case sets or clears all five variables, so no value carries over from the case before.
  for (const Cas& c : cas) {
    c.documents_xdg ? env.definir("XDG_DOCUMENTS_DIR", (b / "docs").string())
                    : env.retirer("XDG_DOCUMENTS_DIR");
    c.home ? env.definir("HOME", (b / "maison").string()) : env.retirer("HOME");
    c.localappdata ? env.definir("LOCALAPPDATA", (b / "local").string())
                   : env.retirer("LOCALAPPDATA");
    c.xdg_data ? env.definir("XDG_DATA_HOME", (b / "data").string()) : env.retirer("XDG_DATA_HOME");
    c.tmpdir ? env.definir("TMPDIR", (b / "tmp").string()) : env.retirer("TMPDIR");

    // "Crèche" gives "Cr_che", the empty file name falls back to document-moltra.pdf, and "QQ"
    // decodes to "A".
    const auto r = enregistrer_fichier_local(
        "Cr\xC3\xA8"
        "che",
        "", "QQ", false);
    ASSERT_TRUE(r.ok()) << c.description << ": " << r.valeur;
    const fs::path attendu = c.attendu / "Cr_che" / "document-moltra.pdf";
    EXPECT_EQ(r.valeur, attendu.string()) << c.description;
    EXPECT_EQ(lire_fichier(attendu), "A") << c.description;
  }
}

TEST_F(EnregistrerFichierLocal, CheminRenduEnUtf8ValideMemeSiLeDossierNeLEstPas) {
  // "\xFF" is not valid UTF-8. The file is written at the real path, while the answer shows the
  // U+FFFD replacement bytes in its place.
  env.definir("XDG_DOCUMENTS_DIR", (bac.chemin() / "docs\xFF").string());
  const auto r = enregistrer_fichier_local("MOLTRA", "a.txt", "QUJD", false);
  ASSERT_TRUE(r.ok()) << r.valeur;
  EXPECT_EQ(r.valeur, (bac.chemin() / "docs\xEF\xBF\xBD" / "MOLTRA" / "a.txt").string());
  EXPECT_EQ(lire_fichier(bac.chemin() / "docs\xFF" / "MOLTRA" / "a.txt"), "ABC");
}

TEST_F(EnregistrerFichierLocal, DossierImpossibleACreer) {
  // The base folder is a regular file, so create_directories fails. The answer must start with the
  // French prefix and go on with a non-empty reason.
  env.definir("XDG_DOCUMENTS_DIR", (bac.chemin() / "fichier").string());
  test::ecrire_fichier(bac.chemin() / "fichier", "pas un dossier");
  const auto r = enregistrer_fichier_local("MOLTRA", "a.pdf", "QUJD", false);
  EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur);
  EXPECT_EQ(r.valeur.rfind("Cr\xC3\xA9"
                           "ation dossier impossible : ",
                           0),
            0u)
      << r.valeur;
  EXPECT_GT(r.valeur.size(), std::string("Cr\xC3\xA9"
                                         "ation dossier impossible : ")
                                 .size());
}

TEST_F(EnregistrerFichierLocal, FichierImpossibleAEcrire) {
  // a.pdf is a non-empty folder, so replacing it fails with the system's "Is a directory" text.
  // The folder and its content stay.
  fs::create_directories(documents() / "MOLTRA" / "a.pdf" / "occupe");
  const auto r = enregistrer_fichier_local("MOLTRA", "a.pdf", "QUJD", false);
  EXPECT_EQ(r.genre, ResultatCommande::Genre::Erreur);
  EXPECT_EQ(r.valeur,
            "\xC3\x89"
            "criture fichier impossible : Is a directory");
  EXPECT_TRUE(fs::is_directory(documents() / "MOLTRA" / "a.pdf" / "occupe"));
}

// The open step, watched through a fake xdg-open first on PATH.
class OuvertureApresEnregistrement : public EnregistrerFichierLocal {
 protected:
  DossierTemporaire outils;
  fs::path journal = outils.chemin() / "xdg-open.args";

  void SetUp() override {
    EnregistrerFichierLocal::SetUp();
    // The recorder stands in for xdg-open, and PATH keeps /usr/bin and /bin after it.
    test::ecrire_programme_enregistreur(outils.chemin() / "xdg-open", journal);
    env.definir("PATH", outils.chemin().string() + ":/usr/bin:/bin");
  }
};

TEST_F(OuvertureApresEnregistrement, OuvreLeCheminCommeUnSeulArgumentLitteral) {
  const fs::path piege = bac.chemin() / "pirate";
  // The base folder name holds quotes and shell command substitutions that would create piege if
  // the path were ever run through a shell.
  const fs::path base = bac.chemin() / ("mes docs \"cit\xC3\xA9s\" 'a' $(touch " + piege.string() +
                                        ") `touch " + piege.string() + "`");
  env.definir("XDG_DOCUMENTS_DIR", base.string());
  // The upper-case extension checks that the kind test ignores case.
  const auto r = enregistrer_fichier_local("MOLTRA", "facture.PDF", "QUJD", true);
  ASSERT_TRUE(r.ok()) << r.valeur;
  const fs::path chemin = base / "MOLTRA" / "facture.PDF";
  EXPECT_EQ(r.valeur, chemin.string());
  const auto args = test::attendre_fichier(journal);
  ASSERT_TRUE(args.has_value()) << "xdg-open was not started";
  // The journal must hold exactly one NUL-terminated argument: the whole path, unsplit.
  EXPECT_EQ(*args, chemin.string() + '\0');
  EXPECT_FALSE(fs::exists(piege));
}

TEST_F(OuvertureApresEnregistrement, NOuvreQueLesGenresDeFichiersDeLApplication) {
  struct Cas {
    const char* nom;
    bool ouvrir_apres;
  };
  // Each is written; none may be handed to xdg-open.
  const Cas refuses[] = {{"lanceur.desktop", true}, {"script.sh", true}, {"programme.exe", true},
                         {"sans-extension", true},  {"page.html", true}, {"export.csv", false}};
  // export.csv is an allowed kind but is saved with ouvrir_apres false, so it counts among the
  // refused ones.
  for (const Cas& c : refuses) {
    const auto r = enregistrer_fichier_local("MOLTRA", c.nom, "QUJD", c.ouvrir_apres);
    ASSERT_TRUE(r.ok()) << c.nom << ": " << r.valeur;
    EXPECT_EQ(lire_fichier(r.valeur), "ABC") << c.nom;
  }
  // Then the application's own kinds, each awaited in turn: the recorder appends, so
  // any launch of a refused file above would show up in the journal too.
  std::string attendu;
  for (const char* nom : {"sauvegarde.json", "export.CSV", "notes.txt", "recu.pdf"}) {
    // The .fin marker from the previous launch is removed first, so the wait below sees this
    // launch.
    fs::remove(fs::path(journal.string() + ".fin"));
    const auto r = enregistrer_fichier_local("MOLTRA", nom, "QUJD", true);
    ASSERT_TRUE(r.ok()) << nom << ": " << r.valeur;
    // attendu grows by one NUL-terminated path per launch, matching what the recorder has
    // appended.
    attendu += r.valeur + '\0';
    const auto args = test::attendre_fichier(journal);
    ASSERT_TRUE(args.has_value()) << nom << " was not opened";
    EXPECT_EQ(*args, attendu);
  }
}

TEST_F(OuvertureApresEnregistrement, ProgrammeDOuvertureAbsentNEmpechePasLeSucces) {
  // PATH points at a folder with no xdg-open, so the program cannot be found. The save must still
  // answer its path.
  env.definir("PATH", (bac.chemin() / "vide").string());
  const auto r = enregistrer_fichier_local("MOLTRA", "recu.pdf", "QUJD", true);
  ASSERT_EQ(r.genre, ResultatCommande::Genre::Texte) << r.valeur;
  EXPECT_EQ(lire_fichier(r.valeur), "ABC");
}

}  // namespace
}  // namespace moltra::files

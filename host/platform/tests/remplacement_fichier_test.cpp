/*
 * Checks remplacer_fichier, which returns no value on success and the system's error text on
 * failure. Content must be fully replaced, a failed write must leave the old file as it was, and
 * no temporary file may remain in the folder either way.
 */
#include "platform/remplacement_fichier.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/tests/outils_test_environnement.hpp"

namespace moltra::platform {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lire_fichier;

// Counts a folder's entries; the tests expect exactly one, so any leftover temporary file shows
// up.
std::size_t nombre_entrees(const fs::path& dossier) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dossier), {}));
}

TEST(RemplacerFichier, CreeOuRemplaceToutLeContenu) {
  DossierTemporaire bac;
  const fs::path cible = bac.chemin() / "recu.pdf";
  // The length 20 keeps the embedded NUL and the bytes after it; the later shorter write then
  // proves no old tail survives.
  ASSERT_FALSE(remplacer_fichier(cible, std::string("long contenu\0binaire", 20)).has_value());
  EXPECT_EQ(lire_fichier(cible), std::string("long contenu\0binaire", 20));
  ASSERT_FALSE(remplacer_fichier(cible, "court").has_value());
  EXPECT_EQ(lire_fichier(cible), "court");
  ASSERT_FALSE(remplacer_fichier(cible, "").has_value());
  EXPECT_EQ(lire_fichier(cible), "");
  EXPECT_EQ(nombre_entrees(bac.chemin()), 1u) << "no temporary file may stay behind";
}

TEST(RemplacerFichier, EcritureInterrompueLaisseLAncienFichierIntact) {
  DossierTemporaire bac;
  const fs::path cible = bac.chemin() / "sauvegarde.json";
  test::ecrire_fichier(cible, "{\"bon\":true}");

  // A file-size limit makes the write fail half-way (EFBIG instead of a signal).
  rlimit avant{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
  // Ignoring SIGXFSZ turns going past the limit into a failed write instead of a signal ending the
  // test process.
  auto* ancien_signal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit petite = avant;
  petite.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
  // The limit and the signal are restored right after this call and before any ASSERT, since a
  // failing ASSERT returns early and would leave the 64-byte limit set.
  const auto erreur = remplacer_fichier(cible, std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &avant);
  ::signal(SIGXFSZ, ancien_signal);

  ASSERT_TRUE(erreur.has_value());
  EXPECT_FALSE(erreur->empty());
  EXPECT_EQ(lire_fichier(cible), "{\"bon\":true}");
  EXPECT_EQ(nombre_entrees(bac.chemin()), 1u) << "the partial temporary file is removed";
}

TEST(RemplacerFichier, EchoueAvecLeTexteDuSysteme) {
  DossierTemporaire bac;
  // Missing folder, and a target that is a folder.
  EXPECT_EQ(remplacer_fichier(bac.chemin() / "absent" / "f.txt", "x"),
            std::optional<std::string>("No such file or directory"));
  fs::create_directory(bac.chemin() / "dossier");
  test::ecrire_fichier(bac.chemin() / "dossier" / "garde", "g");
  // Replacing a folder must fail without touching it: garde keeps its content, and the count of
  // one shows nothing else was created.
  const auto erreur = remplacer_fichier(bac.chemin() / "dossier", "x");
  ASSERT_TRUE(erreur.has_value());
  EXPECT_EQ(*erreur, "Is a directory");
  EXPECT_EQ(lire_fichier(bac.chemin() / "dossier" / "garde"), "g");
  EXPECT_EQ(nombre_entrees(bac.chemin()), 1u);
}

}  // namespace
}  // namespace moltra::platform

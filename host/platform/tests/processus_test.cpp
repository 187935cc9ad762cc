/*
 * Checks that lancer_programme_detache passes arguments byte for byte without a shell and returns
 * before the program ends, leaving no child to reap. It also checks that inherited descriptors are
 * closed, stdout goes to /dev/null, and each way of failing to start yields false. The programs
 * are small shell scripts in a scratch folder. Each reports through a journal file plus a .fin
 * marker that attendre_fichier polls for.
 */
#include "platform/processus.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/tests/outils_test_environnement.hpp"

namespace moltra::platform {
namespace {

namespace fs = std::filesystem;
using test::attendre_fichier;
using test::DossierTemporaire;
using test::EnvironnementSauve;

// Builds the journal the recording script should write, with each argument followed by one NUL;
// for {"a", ""} that is a, NUL, NUL.
std::string separes_par_nul(std::initializer_list<std::string> arguments) {
  std::string s;
  for (const auto& a : arguments) s += a + '\0';
  return s;
}

TEST(LancerProgrammeDetache, PasseChaqueArgumentTelQuelSansShell) {
  DossierTemporaire bac;
  EnvironnementSauve env{"PATH"};
  const fs::path journal = bac.chemin() / "arguments";
  test::ecrire_programme_enregistreur(bac.chemin() / "enregistreur", journal);
  // The scratch folder comes first so the bare name enregistreur resolves to the script, while the
  // two standard folders keep ordinary commands reachable.
  env.definir("PATH", bac.chemin().string() + ":/usr/bin:/bin");

  const fs::path piege = bac.chemin() / "pirate";
  // If a shell parsed this argument, any of these quoting and substitution forms would run touch
  // and create piege, which the last check rules out.
  const std::string dangereux = "/dos sier/\"cit\xC3\xA9\" 'x' $(touch " + piege.string() +
                                ") `touch " + piege.string() + "`; touch " + piege.string() +
                                " | & > <.pdf";
  ASSERT_TRUE(lancer_programme_detache({"enregistreur", dangereux, "", "*"}));

  const auto recu = attendre_fichier(journal);
  ASSERT_TRUE(recu.has_value()) << "the program never ran";
  // The program name itself is not recorded because $@ skips it. The empty argument must survive
  // as its own entry, and * must arrive unexpanded.
  EXPECT_EQ(*recu, separes_par_nul({dangereux, "", "*"}));
  EXPECT_FALSE(fs::exists(piege));
}

TEST(LancerProgrammeDetache, NAttendPasLeProgrammeEtNeLaissePasDeZombie) {
  DossierTemporaire bac;
  const fs::path programme = bac.chemin() / "lent";
  const fs::path journal = bac.chemin() / "etat";
  // Reports where its stdout goes and whether the descriptor given as $1 reached it.
  test::ecrire_fichier(programme,
                       "#!/bin/sh\n"
                       "sleep 1\n"
                       "sortie=$(readlink /proc/$$/fd/1)\n"
                       "{ echo \"$sortie\"; [ -e /proc/$$/fd/$1 ] && echo herite "
                       "|| echo ferme; } > '" +
                           journal.string() + "'\n: > '" + journal.string() + ".fin'\n");
  fs::permissions(programme, fs::perms::owner_all);
  const int fd = ::open("/dev/zero", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(fd, 0);

  const auto debut = std::chrono::steady_clock::now();
  ASSERT_TRUE(lancer_programme_detache({programme.string(), std::to_string(fd)}));
  // The script sleeps one second, so returning in under 800 ms shows the call did not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(800));

  // The intermediate child was reaped and the program is not our child.
  errno = 0;
  // With no children left at all, waitpid fails with ECHILD instead of returning 0 for a
  // still-running child.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  // fd stays open here until the script has reported, so a ferme result can only come from the
  // launch closing it in the child.
  const auto etat = attendre_fichier(journal);
  ::close(fd);
  ASSERT_TRUE(etat.has_value());
  EXPECT_EQ(*etat, "/dev/null\nferme\n");
}

TEST(LancerProgrammeDetache, EchecDeDemarrageSignaleSansRienLancer) {
  DossierTemporaire bac;
  EnvironnementSauve env{"PATH"};
  const fs::path non_executable = bac.chemin() / "texte";
  test::ecrire_fichier(non_executable, "#!/bin/sh\n");
  fs::permissions(non_executable, fs::perms::owner_read | fs::perms::owner_write);
  // A program left in the current folder is never picked through an empty PATH entry.
  env.definir("PATH", ":.");
  // PATH holds only current-folder entries, so looking up sh is expected to fail and the call must
  // return false.
  EXPECT_FALSE(lancer_programme_detache({"sh", "-c", "true"}));
  EXPECT_FALSE(lancer_programme_detache({}));
  EXPECT_FALSE(lancer_programme_detache({""}));
  EXPECT_FALSE(lancer_programme_detache({non_executable.string()}));
  EXPECT_FALSE(lancer_programme_detache({(bac.chemin() / "absent").string()}));
}

TEST(LancerProgrammeDetache, ProgrammeIllisibleAuLancementSignaleUnEchec) {
  DossierTemporaire bac;
  // Executable bit set but no interpreter line and not a binary: exec fails.
  const fs::path faux = bac.chemin() / "faux";
  test::ecrire_fichier(faux, std::string("\x7f"
                                         "ELF garbage",
                                         12));
  fs::permissions(faux, fs::perms::owner_all);
  EXPECT_FALSE(lancer_programme_detache({faux.string()}));
}

}  // namespace
}  // namespace moltra::platform

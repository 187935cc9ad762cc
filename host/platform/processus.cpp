#include "platform/processus.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "platform/dossiers.hpp"

extern char** environ;

namespace moltra::platform {

namespace {

bool executable(const std::string& chemin) {
  struct stat info {};
  return ::stat(chemin.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(chemin.c_str(), X_OK) == 0;
}

// PATH lookup done before forking, so the child only calls async-signal-safe
// functions. Empty or relative PATH entries are skipped: a program is never
// picked from whatever the current folder happens to be.
std::optional<std::string> resoudre_programme(const std::string& programme) {
  if (programme.empty()) return std::nullopt;
  if (programme.find('/') != std::string::npos) {
    if (executable(programme)) return programme;
    return std::nullopt;
  }
  const std::string path = variable_environnement("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::string_view reste = path;
  while (true) {
    const auto fin = reste.find(':');
    const std::string_view dossier = reste.substr(0, fin);
    if (!dossier.empty() && dossier.front() == '/') {
      std::string candidat(dossier);
      candidat += '/';
      candidat += programme;
      if (executable(candidat)) return candidat;
    }
    if (fin == std::string_view::npos) return std::nullopt;
    reste.remove_prefix(fin + 1);
  }
}

void fermer(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool lancer_programme_detache(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const std::optional<std::string> programme = resoudre_programme(arguments.front());
  if (!programme) return false;

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The grandchild writes its exec errno here; a close-on-exec end that just
  // closes means the program started.
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return false;
  int lecture = tube[0], ecriture = tube[1];

  const pid_t enfant = ::fork();
  if (enfant < 0) {
    fermer(lecture);
    fermer(ecriture);
    return false;
  }
  if (enfant == 0) {
    // Double fork: the intermediate child exits at once and is reaped below;
    // the program is adopted by init and never becomes our zombie.
    ::setsid();
    const pid_t petit_enfant = ::fork();
    if (petit_enfant != 0) ::_exit(petit_enfant < 0 ? 1 : 0);
    // The program starts with the default signal state, not the host's.
    sigset_t aucun;
    ::sigemptyset(&aucun);
    ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const int nul = ::open("/dev/null", O_RDWR);
    if (nul >= 0) {
      ::dup2(nul, STDIN_FILENO);
      ::dup2(nul, STDOUT_FILENO);
    }
    const int garde = ecriture > STDERR_FILENO ? ecriture : -1;
    if (garde >= 0) {
      if (garde > 3) ::close_range(3, static_cast<unsigned>(garde) - 1, 0);
      ::close_range(static_cast<unsigned>(garde) + 1, ~0U, 0);
    }
    ::execve(programme->c_str(), argv.data(), environ);
    const int erreur = errno;
    [[maybe_unused]] const ssize_t ecrit = ::write(ecriture, &erreur, sizeof erreur);
    ::_exit(127);
  }

  fermer(ecriture);
  int statut = 0;
  while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
  }
  bool demarre = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  int erreur_exec = 0;
  ssize_t lu;
  do {
    lu = ::read(lecture, &erreur_exec, sizeof erreur_exec);
  } while (lu < 0 && errno == EINTR);
  if (lu > 0) demarre = false;
  fermer(lecture);
  return demarre;
}

}  // namespace moltra::platform

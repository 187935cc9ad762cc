#pragma once
// TCP sockets for the LAN server: an owning descriptor, a listener, and
// reads and writes that never wait longer than they are told to. Writes
// never raise SIGPIPE.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltra::platform {

// Owns one socket descriptor; closes it when destroyed.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int descripteur) : descripteur_(descripteur) {}
  ~Socket() { fermer(); }
  Socket(Socket&& autre) noexcept : descripteur_(autre.liberer()) {}
  Socket& operator=(Socket&& autre) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool valide() const { return descripteur_ >= 0; }
  int descripteur() const { return descripteur_; }
  void fermer();
  int liberer();

 private:
  int descripteur_ = -1;
};

// The system's text for an error number (errno).
std::string texte_erreur_systeme(int numero);

// A listener or an error: `erreur` is the system's text when `socket` is invalid.
struct Ecoute {
  Socket socket;
  std::string erreur;
};

// A TCP listener bound on 0.0.0.0 (or `adresse`) at `port` (0: the system
// chooses). Blocking until rendre_non_bloquant.
Ecoute ouvrir_ecoute(std::uint16_t port, const std::string& adresse = "0.0.0.0");

// The port a socket is bound to, or the system's error text in `erreur`.
std::optional<std::uint16_t> port_local(const Socket& socket, std::string& erreur);

// Non-blocking mode; false with the system's error text in `erreur`.
bool rendre_non_bloquant(const Socket& socket, std::string& erreur);

// One accepted connection (itself non-blocking) and its peer's IPv4 address text.
struct Connexion {
  Socket socket;
  std::string adresse_pair;
};

enum class IssueAccept { Acceptee, Aucune, Erreur };

// Accepts one waiting connection from a non-blocking listener. Aucune: no
// connection is waiting; Erreur: any other failure.
IssueAccept accepter(const Socket& ecoute, Connexion& connexion);

// Waits at most `delai` until `socket` can be read (or has failed / ended).
bool attendre_lisible(const Socket& socket, std::chrono::milliseconds delai);

// Waits at most `delai` for any of `descripteurs` (-1 entries ignored) to be
// readable; answers, per descriptor, whether it is ready (error and hang-up
// count as ready, so that the next read reports them).
std::vector<bool> attendre_lisibles(const std::vector<int>& descripteurs,
                                    std::chrono::milliseconds delai);

// Reads up to `taille` bytes, waiting at most `delai` for data. Answers the
// byte count, 0 at the end of the stream, -1 on an error or a time-out.
long recevoir(const Socket& socket, char* tampon, std::size_t taille,
              std::chrono::milliseconds delai);

// Reads what is already there without waiting: the byte count, 0 at the end of
// the stream, -1 on an error, -2 when nothing is waiting.
long recevoir_sans_attendre(const Socket& socket, char* tampon, std::size_t taille);

// Writes all of `donnees`; each wait for the peer lasts at most `delai`, and
// nothing is written after `limite`. False when the write stopped early.
bool envoyer_tout(const Socket& socket, std::string_view donnees, std::chrono::milliseconds delai,
                  std::chrono::steady_clock::time_point limite);

// A blocking TCP connection to `adresse`:`port` (tests, benchmarks, local clients).
// Invalid on failure.
Socket connecter_tcp(const std::string& adresse, std::uint16_t port,
                     std::chrono::milliseconds delai);

// Ends the sending half (the peer reads the end of the stream).
void fermer_ecriture(const Socket& socket);

// Closes with a reset instead of an orderly end (SO_LINGER 0).
void fermer_brutalement(Socket& socket);

// The local IPv4 address the system would use to reach `adresse`:`port`
// (a UDP socket connected without sending anything), or nothing.
std::optional<std::string> adresse_sortante_ipv4(const std::string& adresse, std::uint16_t port);

}  // namespace moltra::platform

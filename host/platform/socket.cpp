/*
 * Wraps POSIX IPv4 TCP sockets for the LAN server. Socket owns one descriptor and closes it on
 * destruction or move-assignment, and free functions open a listener, accept non-blocking
 * connections, and read or write with bounded waits. Every wait goes through poll: attendre
 * restarts it after a signal with only the time left before a steady-clock deadline. recevoir and
 * envoyer_tout pair a non-blocking call with such a wait whenever the kernel has nothing ready.
 * Errors come back as the system's text, false or a negative count, never as exceptions.
 */
#include "platform/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace moltra::platform {

namespace {

using horloge = std::chrono::steady_clock;

int millisecondes_poll(std::chrono::milliseconds delai) {
  if (delai.count() <= 0) return 0;
  // poll takes an int of milliseconds: zero or negative becomes an immediate check, and long
  // delays are capped, so 90000 ms becomes 60000.
  return static_cast<int>(std::min<long long>(delai.count(), 60'000));
}

// poll() for one descriptor, restarted after a signal until the time is spent.
bool attendre(int descripteur, short evenements, std::chrono::milliseconds delai) {
  // The deadline is fixed once, so a restart after EINTR waits only for the time still left.
  const auto fin = horloge::now() + delai;
  for (;;) {
    pollfd p{descripteur, evenements, 0};
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now());
    const int n = ::poll(&p, 1, millisecondes_poll(reste));
    // A positive count also covers error and hang-up events, so true does not promise data.
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool adresse_ipv4(const std::string& texte, std::uint16_t port, sockaddr_in& adresse) {
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  // The port is stored in network order; false for text that is not a dotted IPv4 address, such as
  // a host name.
  return ::inet_pton(AF_INET, texte.c_str(), &adresse.sin_addr) == 1;
}

std::string texte_ipv4(const sockaddr_in& adresse) {
  char texte[INET_ADDRSTRLEN] = {};
  // An empty string when the address cannot be formatted.
  if (::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte) == nullptr) return {};
  return texte;
}

}  // namespace

Socket& Socket::operator=(Socket&& autre) noexcept {
  // Without this check a self-move would close the descriptor it is about to take back.
  if (this != &autre) {
    fermer();
    descripteur_ = autre.liberer();
  }
  return *this;
}

void Socket::fermer() {
  if (descripteur_ >= 0) ::close(descripteur_);
  descripteur_ = -1;
}

// Hands the descriptor to the caller; this Socket will no longer close it.
int Socket::liberer() {
  const int d = descripteur_;
  descripteur_ = -1;
  return d;
}

std::string texte_erreur_systeme(int numero) {
  char tampon[256] = {};
  // The GNU strerror_r may return a static text instead of filling the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return ::strerror_r(numero, tampon, sizeof tampon);
#else
  // The XSI variant returns 0 on success; otherwise the text is built from the number, e.g.
  // "erreur 22".
  if (::strerror_r(numero, tampon, sizeof tampon) != 0) return "erreur " + std::to_string(numero);
  return tampon;
#endif
}

Ecoute ouvrir_ecoute(std::uint16_t port, const std::string& adresse) {
  Ecoute resultat;
  sockaddr_in a{};
  // Bad address text is reported with EINVAL's text before any socket is created.
  if (!adresse_ipv4(adresse, port, a)) {
    resultat.erreur = texte_erreur_systeme(EINVAL);
    return resultat;
  }
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s.valide()) {
    resultat.erreur = texte_erreur_systeme(errno);
    return resultat;
  }
  // Lets a restarted server bind again while old connections linger in TIME_WAIT;
  // on this system it never lets two listeners share a port.
  int un = 1;
  ::setsockopt(s.descripteur(), SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  // On failure `s` goes out of scope and its destructor closes the descriptor.
  if (::bind(s.descripteur(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(s.descripteur(), SOMAXCONN) != 0) {
    resultat.erreur = texte_erreur_systeme(errno);
    return resultat;
  }
  resultat.socket = std::move(s);
  return resultat;
}

// After a listener was opened on port 0, this is how the chosen port is learned.
std::optional<std::uint16_t> port_local(const Socket& socket, std::string& erreur) {
  sockaddr_in a{};
  socklen_t taille = sizeof a;
  if (::getsockname(socket.descripteur(), reinterpret_cast<sockaddr*>(&a), &taille) != 0) {
    erreur = texte_erreur_systeme(errno);
    return std::nullopt;
  }
  if (a.sin_family != AF_INET) {
    erreur = texte_erreur_systeme(EAFNOSUPPORT);
    return std::nullopt;
  }
  return ntohs(a.sin_port);
}

bool rendre_non_bloquant(const Socket& socket, std::string& erreur) {
  const int drapeaux = ::fcntl(socket.descripteur(), F_GETFL, 0);
  if (drapeaux < 0 || ::fcntl(socket.descripteur(), F_SETFL, drapeaux | O_NONBLOCK) != 0) {
    erreur = texte_erreur_systeme(errno);
    return false;
  }
  return true;
}

IssueAccept accepter(const Socket& ecoute, Connexion& connexion) {
  sockaddr_in pair{};
  socklen_t taille = sizeof pair;
  // accept4 sets non-blocking and close-on-exec on the new descriptor in the same call.
  const int d = ::accept4(ecoute.descripteur(), reinterpret_cast<sockaddr*>(&pair), &taille,
                          SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (d < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return IssueAccept::Aucune;
    return IssueAccept::Erreur;
  }
  connexion.socket = Socket(d);
  // The peer text stays empty for a non-IPv4 peer.
  connexion.adresse_pair = pair.sin_family == AF_INET ? texte_ipv4(pair) : std::string();
  return IssueAccept::Acceptee;
}

bool attendre_lisible(const Socket& socket, std::chrono::milliseconds delai) {
  return attendre(socket.descripteur(), POLLIN, delai);
}

std::vector<bool> attendre_lisibles(const std::vector<int>& descripteurs,
                                    std::chrono::milliseconds delai) {
  std::vector<pollfd> p;
  p.reserve(descripteurs.size());
  for (int d : descripteurs) p.push_back(pollfd{d, POLLIN, 0});
  std::vector<bool> prets(descripteurs.size(), false);
  const int n = ::poll(p.data(), static_cast<nfds_t>(p.size()), millisecondes_poll(delai));
  // A time-out or an interrupted poll leaves every entry false.
  if (n <= 0) return prets;
  for (std::size_t i = 0; i < p.size(); ++i)
    prets[i] = p[i].fd >= 0 && (p[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0;
  return prets;
}

long recevoir_sans_attendre(const Socket& socket, char* tampon, std::size_t taille) {
  for (;;) {
    // MSG_DONTWAIT makes this call non-blocking whatever the socket's mode.
    const ssize_t n = ::recv(socket.descripteur(), tampon, taille, MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // -2 keeps "nothing yet" apart from the -1 error, so recevoir knows to wait and retry.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
    return -1;
  }
}

long recevoir(const Socket& socket, char* tampon, std::size_t taille,
              std::chrono::milliseconds delai) {
  // Example: with delai 500 ms and data arriving after 200 ms, the first read gives -2, poll
  // waits, and the second read returns the bytes.
  const auto fin = horloge::now() + delai;
  for (;;) {
    const long n = recevoir_sans_attendre(socket, tampon, taille);
    if (n != -2) return n;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now());
    if (reste.count() <= 0 || !attendre(socket.descripteur(), POLLIN, reste)) return -1;
  }
}

bool envoyer_tout(const Socket& socket, std::string_view donnees, std::chrono::milliseconds delai,
                  horloge::time_point limite) {
  std::size_t envoye = 0;
  while (envoye < donnees.size()) {
    const auto maintenant = horloge::now();
    // limite is checked before every send; time_point::max() means no overall limit.
    if (maintenant >= limite) return false;
    const ssize_t n = ::send(socket.descripteur(), donnees.data() + envoye, donnees.size() - envoye,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      envoye += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // Full send buffer: wait for the peer, at most `delai` and never past `limite`.
    auto attente = delai;
    // With 0.4 ms left, the cast gives 0 ms and the added millisecond makes it 1; the next pass
    // then stops at the limite check.
    if (limite != horloge::time_point::max())
      attente = std::min(
          attente, std::chrono::duration_cast<std::chrono::milliseconds>(limite - maintenant) +
                       std::chrono::milliseconds(1));
    if (!attendre(socket.descripteur(), POLLOUT, attente)) return false;
  }
  return true;
}

Socket connecter_tcp(const std::string& adresse, std::uint16_t port,
                     std::chrono::milliseconds delai) {
  sockaddr_in a{};
  if (!adresse_ipv4(adresse, port, a)) return {};
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s.valide()) return {};
  if (::connect(s.descripteur(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    // A non-blocking connect answers EINPROGRESS; the socket turns writable when the attempt ends,
    // and SO_ERROR tells whether it succeeded.
    if (errno != EINPROGRESS || !attendre(s.descripteur(), POLLOUT, delai)) return {};
    int erreur = 0;
    socklen_t taille = sizeof erreur;
    if (::getsockopt(s.descripteur(), SOL_SOCKET, SO_ERROR, &erreur, &taille) != 0 || erreur != 0)
      return {};
  }
  int un = 1;
  ::setsockopt(s.descripteur(), IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  const int drapeaux = ::fcntl(s.descripteur(), F_GETFL, 0);
  // The connected socket goes back to blocking mode; a failing fcntl leaves it non-blocking.
  if (drapeaux >= 0) ::fcntl(s.descripteur(), F_SETFL, drapeaux & ~O_NONBLOCK);
  return s;
}

void fermer_ecriture(const Socket& socket) { ::shutdown(socket.descripteur(), SHUT_WR); }

void fermer_brutalement(Socket& socket) {
  // Lingering on with a zero time makes close drop unsent data and send a reset.
  linger l{1, 0};
  ::setsockopt(socket.descripteur(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
  socket.fermer();
}

std::optional<std::string> adresse_sortante_ipv4(const std::string& adresse, std::uint16_t port) {
  sockaddr_in cible{};
  if (!adresse_ipv4(adresse, port, cible)) return std::nullopt;
  // Connecting a UDP socket sends no packet; it only makes the system pick a route and a source
  // address.
  Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!s.valide()) return std::nullopt;
  sockaddr_in locale{};
  locale.sin_family = AF_INET;
  locale.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s.descripteur(), reinterpret_cast<sockaddr*>(&locale), sizeof locale) != 0)
    return std::nullopt;
  if (::connect(s.descripteur(), reinterpret_cast<sockaddr*>(&cible), sizeof cible) != 0)
    return std::nullopt;
  sockaddr_in lue{};
  socklen_t taille = sizeof lue;
  if (::getsockname(s.descripteur(), reinterpret_cast<sockaddr*>(&lue), &taille) != 0 ||
      lue.sin_family != AF_INET)
    return std::nullopt;
  // After connect, getsockname reports the source address the route selected.
  return texte_ipv4(lue);
}

}  // namespace moltra::platform

// The LAN server seen from outside: raw HTTP over loopback sockets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lan/serveur_http.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using horloge = std::chrono::steady_clock;

// Embedded page. The host meta element is inserted just before its </head>.
const std::string INDEX = "<html><head><title>MOLTRA</title></head><body></body></html>";
// What page routes send: INDEX with META_HOTE placed just before </head>. A request for
// /index.html itself gets plain INDEX.
const std::string INDEX_AVEC_META =
    "<html><head><title>MOLTRA</title><meta name=\"moltra-wifi-host\" content=\"1\" /></head>"
    "<body></body></html>";

// Builds an Application whose lire_actif serves only the given map, keyed by paths without a
// leading slash; any other path gives nullopt.
app::Application application_avec(std::map<std::string, std::string> actifs) {
  app::Application a;
  // The map is moved into the lambda, so it still exists after this function returns.
  a.lire_actif = [actifs =
                      std::move(actifs)](std::string_view chemin) -> std::optional<std::string> {
    auto it = actifs.find(std::string(chemin));
    if (it == actifs.end()) return std::nullopt;
    return it->second;
  };
  return a;
}

// Keeps brut so that a connection closed without any bytes can be told apart from a short answer.
struct Reponse {
  std::string brut;
  std::string tete;
  std::string corps;
  int statut = 0;
  bool vide() const { return brut.empty(); }
  // Searches for CRLF, the name and ": ", so the status line never matches and the name's case
  // must be exact. For "Content-Length" (14 characters) the value starts 18 characters after p.
  // Relies on tete ending with CRLF.
  std::string entete(const std::string& nom) const {
    const auto p = tete.find("\r\n" + nom + ": ");
    if (p == std::string::npos) return {};
    const auto debut = p + 4 + nom.size();
    return tete.substr(debut, tete.find("\r\n", debut) - debut);
  }
};

// Unlike the API suite's reader, it keeps every received byte even when no header block arrives.
Reponse lire_reponse(platform::Socket& s, std::chrono::milliseconds delai = 3s) {
  Reponse r;
  char tampon[65536];
  const auto fin = horloge::now() + delai;
  while (horloge::now() < fin) {
    const long n = platform::recevoir(
        s, tampon, sizeof tampon,
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now()));
    if (n <= 0) break;
    r.brut.append(tampon, static_cast<std::size_t>(n));
  }
  const auto p = r.brut.find("\r\n\r\n");
  if (p != std::string::npos) {
    r.tete = r.brut.substr(0, p + 2);
    r.corps = r.brut.substr(p + 4);
    // Leaves statut at 0 when the header block is too short to hold a status code.
    if (r.tete.size() > 12) r.statut = std::stoi(r.tete.substr(9, 3));
  }
  return r;
}

// Starts a server on a free loopback port when constructed and clears the shared running flag when
// destroyed. EXPECT is used because fatal assertions cannot be used in a constructor.
struct Serveur {
  std::shared_ptr<std::atomic<bool>> en_marche = std::make_shared<std::atomic<bool>>(true);
  WifiRuntime runtime;
  std::uint16_t port = 0;

  // runtime gets the same flag that is passed to lancer_serveur_http, so clearing en_marche stops
  // both.
  explicit Serveur(const app::Application& app, ReglagesServeur reglages = {}) {
    runtime.en_marche = en_marche;
    auto ecoute = platform::ouvrir_ecoute(0, "127.0.0.1");
    EXPECT_TRUE(ecoute.socket.valide()) << ecoute.erreur;
    std::string erreur;
    port = platform::port_local(ecoute.socket, erreur).value_or(0);
    EXPECT_TRUE(platform::rendre_non_bloquant(ecoute.socket, erreur));
    EXPECT_TRUE(lancer_serveur_http(std::move(ecoute.socket), en_marche, app, runtime, reglages));
  }
  ~Serveur() { en_marche->store(false); }

  platform::Socket connecter() const { return platform::connecter_tcp("127.0.0.1", port, 2s); }

  // One connection per exchange, read until the server closes or delai passes.
  Reponse echanger(const std::string& requete, std::chrono::milliseconds delai = 3s) const {
    platform::Socket s = connecter();
    EXPECT_TRUE(s.valide());
    EXPECT_TRUE(platform::envoyer_tout(s, requete, 2s, horloge::time_point::max()));
    return lire_reponse(s, delai);
  }
};

// Each test gets its own folder tree. secret.txt sits above dist so traversal attempts have a
// target, and dist holds files that are not embedded, including a 3 MB script with an upper-case
// extension.
class ServeurHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device alea;
    base_ = fs::temp_directory_path() /
            ("moltra-serveur-" + std::to_string(alea()) + "-" + std::to_string(alea()));
    // Clears any leftover folder of the same name before filling it.
    fs::remove_all(base_);
    fs::create_directories(base_ / "dist" / "assets");
    ecrire(base_ / "secret.txt", "secret");
    ecrire(base_ / "dist" / "dev.css", "body{}");
    ecrire(base_ / "dist" / "a b.txt", "espace");
    ecrire(base_ / "dist" / "assets" / "GROS.JS", std::string(3'000'000, 'x'));
    // dist is the on-disk folder the server falls back to for files the embedded map lacks.
    reglages_.dossier_interface = base_ / "dist";
  }
  void TearDown() override { fs::remove_all(base_); }

  static void ecrire(const fs::path& chemin, const std::string& contenu) {
    // Binary mode writes the bytes unchanged.
    std::ofstream(chemin, std::ios::binary) << contenu;
  }

  // Embedded assets: the page, a script and an SVG icon.
  app::Application app_ = application_avec(
      {{"index.html", INDEX}, {"assets/app.js", "console.log(1)"}, {"icones/logo.svg", "<svg/>"}});
  fs::path base_;
  ReglagesServeur reglages_;
};

TEST_F(ServeurHttp, AnswersTheSinglePageWithHeadersInTheirFixedOrder) {
  Serveur serveur(app_, reglages_);
  const Reponse r = serveur.echanger("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  // The exact bytes: header order, CORS headers, no-store, Connection: close, then the page with
  // its meta element.
  EXPECT_EQ(r.brut,
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "Content-Length: " +
                std::to_string(INDEX_AVEC_META.size()) +
                "\r\n"
                "Access-Control-Allow-Origin: *\r\n"
                "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
                "Access-Control-Allow-Headers: Content-Type, Authorization\r\n"
                "Cache-Control: no-store\r\n"
                "Connection: close\r\n"
                "\r\n" +
                INDEX_AVEC_META);
}

struct CasRoute {
  const char* nom;
  std::string requete;
  int statut;
  std::string type;
  std::string corps;
};

TEST_F(ServeurHttp, RoutesEachRequestToItsAnswer) {
  Serveur serveur(app_, reglages_);
  // OPTIONS gets an empty 204 on any path. GET on API routes, on paths without a dot, on folders
  // and under /rejoindre-equipe gets the page. Other methods on static paths get 405, and a
  // missing dotted file gets 404. "+" decodes as a space. Traversal in any encoding, an encoded
  // NUL and a double leading slash give 404. The method's case is ignored.
  const CasRoute cas[] = {
      {"options", "OPTIONS /n/importe/quoi HTTP/1.1\r\n\r\n", 204, "text/plain", ""},
      {"options_api", "OPTIONS /api/wifi/login HTTP/1.1\r\n\r\n", 204, "text/plain", ""},
      {"get_sur_route_post", "GET /api/wifi/login HTTP/1.1\r\n\r\n", 200,
       "text/html; charset=utf-8", INDEX_AVEC_META},
      {"put", "PUT /api/wifi/login HTTP/1.1\r\n\r\n", 405, "text/plain", "Method Not Allowed"},
      {"post_racine", "POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 405, "text/plain",
       "Method Not Allowed"},
      {"delete", "DELETE /assets/app.js HTTP/1.1\r\n\r\n", 405, "text/plain", "Method Not Allowed"},
      {"lien_invitation", "GET /rejoindre-equipe?invite=123456 HTTP/1.1\r\n\r\n", 200,
       "text/html; charset=utf-8", INDEX_AVEC_META},
      {"sous_lien_invitation", "GET /rejoindre-equipe/v2.1 HTTP/1.1\r\n\r\n", 200,
       "text/html; charset=utf-8", INDEX_AVEC_META},
      {"ecran_sans_point", "GET /equipe/parametres HTTP/1.1\r\n\r\n", 200,
       "text/html; charset=utf-8", INDEX_AVEC_META},
      {"dossier", "GET /assets/ HTTP/1.1\r\n\r\n", 200, "text/html; charset=utf-8",
       INDEX_AVEC_META},
      {"index_sans_meta", "GET /index.html HTTP/1.1\r\n\r\n", 200, "text/html; charset=utf-8",
       INDEX},
      {"actif_embarque", "GET /assets/app.js HTTP/1.1\r\n\r\n", 200,
       "application/javascript; charset=utf-8", "console.log(1)"},
      {"actif_svg", "GET /icones/logo.svg HTTP/1.1\r\n\r\n", 200, "image/svg+xml", "<svg/>"},
      {"script_absent", "GET /assets/absent.js HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
      {"fichier_de_developpement", "GET /dev.css HTTP/1.1\r\n\r\n", 200, "text/css; charset=utf-8",
       "body{}"},
      {"plus_est_un_espace", "GET /a+b.txt HTTP/1.1\r\n\r\n", 200, "application/octet-stream",
       "espace"},
      {"remontee_encodee", "GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n", 404, "text/plain",
       "Not Found"},
      {"remontee_barre_encodee", "GET /..%2fsecret.txt HTTP/1.1\r\n\r\n", 404, "text/plain",
       "Not Found"},
      {"remontee_simple", "GET /../secret.txt HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
      {"chemin_absolu", "GET //etc/hostname.txt HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
      {"nul_encode", "GET /dev.css%00.png HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
      {"methode_minuscule", "get /dev.css HTTP/1.1\r\n\r\n", 200, "text/css; charset=utf-8",
       "body{}"},
      {"route_api_avec_barre_finale", "GET /api/wifi/info/ HTTP/1.1\r\n\r\n", 200,
       "text/html; charset=utf-8", INDEX_AVEC_META},
  };
  // SCOPED_TRACE tags each failure with the case name.
  for (const CasRoute& c : cas) {
    SCOPED_TRACE(c.nom);
    const Reponse r = serveur.echanger(c.requete);
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.entete("Content-Type"), c.type);
    // Content-Length must match the body actually sent, and the CORS header must be on every
    // answer, errors included.
    EXPECT_EQ(r.entete("Content-Length"), std::to_string(c.corps.size()));
    EXPECT_EQ(r.entete("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(r.corps, c.corps);
  }
}

TEST_F(ServeurHttp, HeadAnswersTheGetHeadersWithoutABody) {
  Serveur serveur(app_, reglages_);
  const Reponse get = serveur.echanger("GET / HTTP/1.1\r\n\r\n");
  const Reponse head = serveur.echanger("HEAD / HTTP/1.1\r\n\r\n");
  // HEAD sends the same header block as GET, including the length of the body it leaves out.
  EXPECT_EQ(head.tete, get.tete);
  EXPECT_EQ(head.entete("Content-Length"), std::to_string(INDEX_AVEC_META.size()));
  EXPECT_EQ(head.corps, "");
  // For a file, the length is the file's size, 3000000, even though no body is sent.
  const Reponse fichier = serveur.echanger("HEAD /assets/GROS.JS HTTP/1.1\r\n\r\n");
  EXPECT_EQ(fichier.entete("Content-Length"), "3000000");
  EXPECT_EQ(fichier.entete("Content-Type"), "application/javascript; charset=utf-8");
  EXPECT_EQ(fichier.corps, "");
}

TEST_F(ServeurHttp, PageWithoutHeadCloseGetsTheMetaElementFirst) {
  Serveur serveur(application_avec({{"index.html", "<p>sans tete</p>"}}), reglages_);
  // Without a </head> in the page, the meta element is put before the whole page.
  const Reponse r = serveur.echanger("GET /rejoindre-equipe HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r.corps, std::string(META_HOTE) + "<p>sans tete</p>");
}

TEST_F(ServeurHttp, MissingIndexAnswersIndexIntrouvable) {
  Serveur serveur(application_avec({}), reglages_);
  const Reponse r = serveur.echanger("GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r.statut, 404);
  EXPECT_EQ(r.corps, "index.html introuvable");
}

// When index.html is not embedded, it is read from dist. The meta element is injected for / but
// not for /index.html.
TEST_F(ServeurHttp, IndexFromTheDevelopmentFolderWhenNotEmbedded) {
  ecrire(base_ / "dist" / "index.html", "<head></head>dev");
  Serveur serveur(application_avec({}), reglages_);
  EXPECT_EQ(serveur.echanger("GET / HTTP/1.1\r\n\r\n").corps,
            "<head>" + std::string(META_HOTE) + "</head>dev");
  EXPECT_EQ(serveur.echanger("GET /index.html HTTP/1.1\r\n\r\n").corps, "<head></head>dev");
}

TEST_F(ServeurHttp, GivesUpWithoutAnswerOnOversizedOrBrokenHeaders) {
  Serveur serveur(app_, reglages_);
  // A 70000-byte header line, a request with no request line, and a request line with no path or
  // version.
  const std::string cas[] = {
      "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a') + "\r\n\r\n",
      "\r\n\r\n",
      "GET\r\n\r\n",
  };
  for (const std::string& requete : cas) {
    const auto debut = horloge::now();
    const Reponse r = serveur.echanger(requete);
    // Each gets no bytes at all, and within a second, so the server does not wait for its deadline
    // before giving up.
    EXPECT_TRUE(r.vide()) << r.tete;
    EXPECT_LT(horloge::now() - debut, 1s);
  }
  // An end of stream before the blank line: closed at once, without answer.
  platform::Socket s = serveur.connecter();
  platform::envoyer_tout(s, "GET / HTTP/1.1\r\n", 1s, horloge::time_point::max());
  // fermer_ecriture sends an end of stream while the connection stays open for reading.
  platform::fermer_ecriture(s);
  EXPECT_TRUE(lire_reponse(s, 1s).vide());
}

TEST_F(ServeurHttp, ShortBodyEndedByThePeerIsHandledWithWhatArrived) {
  Serveur serveur(app_, reglages_);
  platform::Socket s = serveur.connecter();
  // 100 bytes are promised but only 3 arrive before the end of stream; the server answers with
  // those instead of waiting for the rest.
  platform::envoyer_tout(s, "PUT /x HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", 1s,
                         horloge::time_point::max());
  platform::fermer_ecriture(s);
  const auto debut = horloge::now();
  EXPECT_EQ(lire_reponse(s).statut, 405);
  EXPECT_LT(horloge::now() - debut, 1s);
}

TEST_F(ServeurHttp, ADeclaredLengthBeyondFourMebibytesIsAnsweredAfterFourMebibytes) {
  // A 4 s deadline, so only reaching the cap can explain an answer within 1.5 s.
  reglages_.delai_requete = 4s;
  Serveur serveur(app_, reglages_);
  platform::Socket s = serveur.connecter();
  // A declared length of ten billion, followed by exactly LIMITE_CORPS bytes.
  ASSERT_TRUE(platform::envoyer_tout(
      s, "PUT /x HTTP/1.1\r\nContent-Length: 10000000000\r\n\r\n" + std::string(LIMITE_CORPS, 'z'),
      3s, horloge::time_point::max()));
  // The peer stays connected: only the cap can end the body before the deadline.
  const auto debut = horloge::now();
  EXPECT_EQ(lire_reponse(s, 3s).statut, 405);
  EXPECT_LT(horloge::now() - debut, 1500ms);
}

TEST_F(ServeurHttp, SilentConnectionsDoNotDelayANormalRequest) {
  Serveur serveur(app_, reglages_);
  std::vector<platform::Socket> muettes;
  // 200 idle connections, with half of them stalled mid request line, must not hold up the request
  // that follows.
  for (int i = 0; i < 200; ++i) {
    muettes.push_back(serveur.connecter());
    ASSERT_TRUE(muettes.back().valide());
  }
  // Half of them even start a request and stall.
  for (std::size_t i = 0; i < muettes.size(); i += 2)
    platform::envoyer_tout(muettes[i], "GET / HT", 1s, horloge::time_point::max());
  std::this_thread::sleep_for(100ms);
  const auto debut = horloge::now();
  const Reponse r = serveur.echanger("GET /dev.css HTTP/1.1\r\n\r\n", 2s);
  EXPECT_EQ(r.statut, 200);
  EXPECT_LT(horloge::now() - debut, 1s);
}

TEST_F(ServeurHttp, ADrippingClientIsDroppedAtTheRequestDeadline) {
  // The request below is 128 bytes sent one every 20 ms, about 2.6 s in all, so the 400 ms
  // deadline falls well before its end.
  reglages_.delai_requete = 400ms;
  Serveur serveur(app_, reglages_);
  platform::Socket s = serveur.connecter();
  const std::string requete = "GET / HTTP/1.1\r\nX-Lent: " + std::string(100, 'a') + "\r\n\r\n";
  const auto debut = horloge::now();
  bool coupe = false;
  for (char c : requete) {
    if (!platform::envoyer_tout(s, std::string(1, c), 1s, horloge::time_point::max())) {
      coupe = true;
      break;
    }
    char octet;
    // A non-blocking peek: 0 or -1 means the server has closed the connection.
    const long n = platform::recevoir_sans_attendre(s, &octet, 1);
    if (n == 0 || n == -1) {
      coupe = true;
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(coupe);
  EXPECT_LT(horloge::now() - debut, 1500ms);
  // Dropped with no answer at all.
  EXPECT_TRUE(lire_reponse(s, 500ms).vide());
}

// Holds the one slot of a server limited to one connection: its body has not arrived yet.
platform::Socket occuper_le_creneau(const Serveur& serveur) {
  // The headers promise 3 bytes that are not sent yet. The 150 ms pause lets the server accept
  // this connection and take the slot before the caller connects again.
  platform::Socket lente = serveur.connecter();
  platform::envoyer_tout(lente, "PUT /x HTTP/1.1\r\nContent-Length: 3\r\n\r\n", 1s,
                         horloge::time_point::max());
  std::this_thread::sleep_for(150ms);
  return lente;
}

TEST_F(ServeurHttp, RequestsBeyondTheCapWaitForAFreeSlot) {
  reglages_.connexions_max = 1;
  Serveur serveur(app_, reglages_);
  platform::Socket lente = occuper_le_creneau(serveur);
  platform::Socket suivante = serveur.connecter();
  platform::envoyer_tout(suivante, "GET /dev.css HTTP/1.1\r\n\r\n", 1s, horloge::time_point::max());
  // 300 ms with nothing back and no close: the connection waits in the queue.
  EXPECT_TRUE(lire_reponse(suivante, 300ms).vide());  // still waiting, not closed
  // The 3 promised bytes complete the body, so the slow request ends with 405 and frees the slot
  // for the queued one.
  platform::envoyer_tout(lente, "abc", 1s, horloge::time_point::max());
  EXPECT_EQ(lire_reponse(lente).statut, 405);
  EXPECT_EQ(lire_reponse(suivante).statut, 200);
}

TEST_F(ServeurHttp, RequestsBeyondTheCapAndTheQueueAreClosedAtOnce) {
  reglages_.connexions_max = 1;
  // With no queue, a connection beyond the single slot is closed at once.
  reglages_.file_max = 0;
  Serveur serveur(app_, reglages_);
  platform::Socket lente = occuper_le_creneau(serveur);
  const auto debut = horloge::now();
  EXPECT_TRUE(serveur.echanger("GET /dev.css HTTP/1.1\r\n\r\n").vide());
  EXPECT_LT(horloge::now() - debut, 1s);
  platform::envoyer_tout(lente, "abc", 1s, horloge::time_point::max());
  EXPECT_EQ(lire_reponse(lente).statut, 405);
  // Gives the server a moment to release the slot before the last request.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(serveur.echanger("GET /dev.css HTTP/1.1\r\n\r\n").statut, 200);
}

TEST_F(ServeurHttp, AQueuedRequestIsDroppedAtItsDeadline) {
  reglages_.connexions_max = 1;
  reglages_.delai_requete = 500ms;
  // The slow connection keeps its slot until the 1.5 s connection deadline, while the queued
  // request's deadline is 0.5 s.
  reglages_.delai_connexion = 1500ms;
  ecrire(base_ / "dist" / "enorme.bin", std::string(48'000'000, 'x'));  // beyond socket buffers
  Serveur serveur(app_, reglages_);
  // Holds the slot while its large answer stalls: it reads nothing.
  platform::Socket lente = serveur.connecter();
  platform::envoyer_tout(lente, "GET /enorme.bin HTTP/1.1\r\n\r\n", 1s, horloge::time_point::max());
  std::this_thread::sleep_for(150ms);
  platform::Socket suivante = serveur.connecter();
  platform::envoyer_tout(suivante, "GET /dev.css HTTP/1.1\r\n\r\n", 1s, horloge::time_point::max());
  // The slot comes back after about 1.5 s, long after the waiting request's 0.5 s.
  const auto debut = horloge::now();
  EXPECT_TRUE(lire_reponse(suivante, 3s).vide());
  // Closed without an answer around the time the slot frees, and before 2.5 s.
  EXPECT_LT(horloge::now() - debut, 2500ms);
  EXPECT_EQ(serveur.echanger("GET /dev.css HTTP/1.1\r\n\r\n").statut, 200);
}

TEST_F(ServeurHttp, StaticFilesAreServedWhileTheStateLockIsHeld) {
  Serveur serveur(app_, reglages_);
  // The state lock is held for the whole request; static files must be served without taking it.
  std::lock_guard<std::mutex> verrou(serveur.runtime.etat->verrou);
  const auto debut = horloge::now();
  EXPECT_EQ(serveur.echanger("GET / HTTP/1.1\r\n\r\n", 2s).statut, 200);
  EXPECT_LT(horloge::now() - debut, 1s);
}

TEST_F(ServeurHttp, APeerThatResetsMidAnswerNeitherKillsNorStopsTheHost) {
  Serveur serveur(app_, reglages_);
  for (int i = 0; i < 5; ++i) {
    platform::Socket s = serveur.connecter();
    platform::envoyer_tout(s, "GET /assets/GROS.JS HTTP/1.1\r\n\r\n", 1s,
                           horloge::time_point::max());
    char tampon[100];
    platform::recevoir(s, tampon, sizeof tampon, 1s);  // the answer has started
    // An abrupt close after the first bytes of a 3 MB answer leaves the server writing to a reset
    // connection.
    platform::fermer_brutalement(s);
  }
  // Reset while the server still waits for the body: its answer then goes to
  // a dead connection (a write that would raise SIGPIPE).
  for (int i = 0; i < 3; ++i) {
    platform::Socket s = serveur.connecter();
    platform::envoyer_tout(s, "PUT /x HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 1s,
                           horloge::time_point::max());
    std::this_thread::sleep_for(100ms);
    platform::fermer_brutalement(s);
  }
  std::this_thread::sleep_for(100ms);
  // The host still serves normally after eight resets.
  EXPECT_EQ(serveur.echanger("GET /dev.css HTTP/1.1\r\n\r\n").statut, 200);
}

TEST_F(ServeurHttp, ALargeFileArrivesWhole) {
  Serveur serveur(app_, reglages_);
  const Reponse r = serveur.echanger("GET /assets/GROS.JS HTTP/1.1\r\n\r\n", 5s);
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps.size(), 3'000'000u);
}

TEST_F(ServeurHttp, ClearingTheRunningFlagFreesThePortAndFinishesStartedRequests) {
  auto serveur = std::make_unique<Serveur>(app_, reglages_);
  const std::uint16_t port = serveur->port;
  platform::Socket commencee = serveur->connecter();
  platform::envoyer_tout(commencee, "GET /dev.css HTTP/1.1\r\n", 1s, horloge::time_point::max());
  std::this_thread::sleep_for(300ms);  // accepted, its header block still arriving

  // Stops the server while the started request is still mid-header.
  serveur->en_marche->store(false);
  // The loop looks at the flag every 30 ms; a loaded machine may need a few turns.
  auto nouvelle = platform::ouvrir_ecoute(port, "127.0.0.1");
  // Retries for up to 100 × 20 ms, about 2 s, until the port can be bound again.
  for (int essai = 0; essai < 100 && !nouvelle.socket.valide(); ++essai) {
    std::this_thread::sleep_for(20ms);
    nouvelle = platform::ouvrir_ecoute(port, "127.0.0.1");
  }
  EXPECT_TRUE(nouvelle.socket.valide()) << nouvelle.erreur;
  nouvelle.socket.fermer();

  // The blank line completes the header block after the stop, and the started request is still
  // answered.
  platform::envoyer_tout(commencee, "\r\n", 1s, horloge::time_point::max());
  EXPECT_EQ(lire_reponse(commencee).statut, 200);
}

TEST(TypeContenuFichier, ByTheEndOfTheNameIgnoringAsciiCase) {
  const std::pair<const char*, const char*> cas[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"a.JS", "application/javascript; charset=utf-8"},
      {"m.mjs", "application/javascript; charset=utf-8"},
      {"s.Css", "text/css; charset=utf-8"},
      {"i.svg", "image/svg+xml"},
      {"i.PNG", "image/png"},
      {"p.jpg", "image/jpeg"},
      {"p.jpeg", "image/jpeg"},
      {"d.json", "application/json; charset=utf-8"},
      {"f.woff2", "font/woff2"},
      {"favicon.ico", "image/x-icon"},
      {"f.woff", "application/octet-stream"},
      {"sans", "application/octet-stream"},
      {"html", "application/octet-stream"},
  };
  // "f.woff" falls back to octet-stream while "woff2" has its own type, and a bare "html" without
  // a dot is not read as an extension.
  for (const auto& [nom, type] : cas) EXPECT_EQ(type_contenu_fichier(nom), type) << nom;
}

TEST(FichierStatique, EmbeddedAssetWithItsStoreTypeElseNothingAndNeverAboveTheFolder) {
  const app::Application a = application_avec({{"assets/app.js", "x"}, {"a..b.js", "y"}});
  // Leading slashes are stripped, however many there are, before the lookup in the embedded map.
  const auto actif = servir_fichier_statique(a, "///assets/app.js");
  ASSERT_TRUE(actif);
  EXPECT_EQ(actif->octets, "x");
  EXPECT_EQ(actif->type_contenu, "application/javascript; charset=utf-8");
  EXPECT_FALSE(servir_fichier_statique(a, "/a..b.js"));  // ".." anywhere, even inside a name
  EXPECT_FALSE(servir_fichier_statique(a, "/absent.js"));
}

TEST(InjectionMeta, OnlyBeforeTheFirstHeadClose) {
  // Only the first </head> gets the meta element; the second head is left as it was.
  EXPECT_EQ(injecter_meta_hote("<head></head><head></head>"),
            "<head>" + std::string(META_HOTE) + "</head><head></head>");
  // Pins the element's length at 44 bytes, which the size checks in other tests depend on.
  EXPECT_EQ(META_HOTE.size(), 44u);
}

}  // namespace
}  // namespace moltra::lan

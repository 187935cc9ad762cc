#pragma once
// The LAN HTTP server: accept loop, one request per connection, routing to
// the API, the static files and the single page.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/actifs.hpp"
#include "lan/http.hpp"
#include "lan/wifi_runtime.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {

inline constexpr std::string_view META_HOTE = "<meta name=\"moltra-wifi-host\" content=\"1\" />";

struct ReglagesServeur {
  // Connections answered at once (one thread each).
  std::size_t connexions_max = 64;
  // Complete requests waiting for a free thread; beyond it one more is closed
  // without an answer.
  std::size_t file_max = 256;
  // Connections whose header block is still arriving; beyond it the oldest is dropped.
  std::size_t en_attente_max = 512;
  // From accept to the end of the request (headers and body).
  std::chrono::milliseconds delai_requete{10000};
  // From accept to the end of the answer.
  std::chrono::milliseconds delai_connexion{30000};
  // Interface files that are not embedded (development), relative to the working folder.
  std::filesystem::path dossier_interface = "../dist";
};

// Content type of a development file by the end of its name (ASCII case ignored).
std::string type_contenu_fichier(std::string_view chemin);

struct FichierServi {
  std::string octets;
  std::string type_contenu;
};

// The embedded asset, else the file under `dossier_interface`; nothing for a
// path holding "..", or when neither has it.
std::optional<FichierServi> servir_fichier_statique(
    const app::Application& app, std::string_view chemin,
    const std::filesystem::path& dossier_interface = "../dist");

// The host meta element put in front of the first "</head>".
std::string injecter_meta_hote(std::string_view page);

// The answer to one request (HEAD gets the GET answer; the writer drops its body).
ReponseHttp traiter_requete(const RequeteHttp& requete, const app::Application& app,
                            WifiRuntime& runtime, const ReglagesServeur& reglages = {});

// Runs the accept loop on the calling thread until `en_marche` turns false,
// then closes the listener. `ecoute` must be non-blocking.
void boucle_accept(std::shared_ptr<std::atomic<bool>> en_marche, platform::Socket ecoute,
                   std::shared_ptr<const app::Application> app, WifiRuntime runtime,
                   ReglagesServeur reglages = {});

// Starts boucle_accept on a thread of its own (never joined). The application
// handle is copied so that no connection outlives what it reads. False when the
// thread could not be started (the listener is then closed).
bool lancer_serveur_http(platform::Socket ecoute, std::shared_ptr<std::atomic<bool>> en_marche,
                         const app::Application& app, const WifiRuntime& runtime,
                         ReglagesServeur reglages = {});

}  // namespace moltra::lan

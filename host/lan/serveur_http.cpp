#include "lan/serveur_http.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "lan/routes_api.hpp"
#include "platform/lecture_fichier.hpp"

namespace moltra::lan {

namespace {

namespace fs = std::filesystem;
using horloge = std::chrono::steady_clock;

// Files of the built interface are a few MiB at most; anything far larger is not ours.
constexpr std::size_t TAILLE_FICHIER_STATIQUE_MAX = 64u * 1024 * 1024;

bool finit_par_sans_casse(std::string_view texte, std::string_view fin) {
  if (texte.size() < fin.size()) return false;
  const std::string_view queue = texte.substr(texte.size() - fin.size());
  return std::equal(queue.begin(), queue.end(), fin.begin(), [](char a, char b) {
    auto bas = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return bas(a) == bas(b);
  });
}

ReponseHttp page_unique(const app::Application& app, const ReglagesServeur& reglages) {
  auto fichier = servir_fichier_statique(app, "index.html", reglages.dossier_interface);
  if (!fichier) return reponse_texte(404, "index.html introuvable");
  const std::string texte = utf8_avec_remplacement(fichier->octets);
  std::string page = texte.find("</head>") != std::string::npos ? injecter_meta_hote(texte)
                                                                : std::string(META_HOTE) + texte;
  return ReponseHttp{200, std::string(TYPE_HTML), std::move(page)};
}

bool vise_page_unique(std::string_view chemin) {
  if (chemin == "/" || chemin == "/rejoindre-equipe" || chemin.starts_with("/rejoindre-equipe/"))
    return true;
  const std::size_t barre = chemin.rfind('/');
  const std::string_view dernier =
      barre == std::string_view::npos ? chemin : chemin.substr(barre + 1);
  return dernier.find('.') == std::string_view::npos;
}

// --- Connections ----------------------------------------------------------

// A connection whose header block is complete.
struct Prete {
  platform::Connexion connexion;
  std::string tampon;
  std::size_t fin_entete = 0;
  horloge::time_point acceptee;
};

// What the accept thread and the connection threads share.
struct Partage {
  std::shared_ptr<const app::Application> app;
  WifiRuntime runtime;
  ReglagesServeur reglages;
  std::mutex verrou_file;  // guards en_cours and file only
  std::size_t en_cours = 0;
  std::deque<Prete> file;
};

// A connection whose header block is still arriving.
struct EnAttente {
  platform::Connexion connexion;
  std::string tampon;
  horloge::time_point acceptee;
  horloge::time_point derniere_lecture;
};

// Reads the body, answers and closes. The header block is already in `tampon`.
void traiter_connexion_wifi(Prete prete, Partage& partage) {
  platform::Connexion connexion = std::move(prete.connexion);
  const auto limite_requete = prete.acceptee + partage.reglages.delai_requete;
  const auto limite_connexion = prete.acceptee + partage.reglages.delai_connexion;

  std::uint64_t longueur = 0;
  auto requete =
      analyser_bloc_entete(std::string_view(prete.tampon).substr(0, prete.fin_entete), longueur);
  if (!requete) return;  // given up: closed without an answer
  requete->adresse_client = connexion.adresse_pair;

  std::string corps = prete.tampon.substr(prete.fin_entete);
  prete.tampon = std::string();
  if (corps.size() < longueur) corps.reserve(static_cast<std::size_t>(longueur));
  char morceau[TAILLE_MORCEAU];
  while (corps.size() < longueur) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite_requete - horloge::now());
    if (reste.count() <= 0) break;
    const long n = platform::recevoir(connexion.socket, morceau, sizeof morceau,
                                      std::min(DELAI_LECTURE, reste));
    if (n <= 0) break;  // short body: handled with what arrived
    const auto manque = static_cast<std::size_t>(longueur - corps.size());
    corps.append(morceau, std::min(static_cast<std::size_t>(n), manque));
  }
  if (corps.size() > longueur) corps.resize(static_cast<std::size_t>(longueur));
  requete->corps = std::move(corps);

  // Built first (API routes take and release the lock inside), then written
  // with no lock held.
  const ReponseHttp reponse =
      traiter_requete(*requete, *partage.app, partage.runtime, partage.reglages);
  ecrire_reponse_http(connexion.socket, reponse, requete->methode == "HEAD", limite_connexion);
}

// Body of a connection thread: answers its connection, then those that
// waited for a free slot, and gives its slot back when none is left. Never
// lets an exception escape.
void fil_connexion_wifi(Prete prete, std::shared_ptr<Partage> partage) {
  for (;;) {
    try {
      traiter_connexion_wifi(std::move(prete), *partage);
    } catch (...) {
      // The connection closes without an answer; the host goes on.
    }
    std::lock_guard<std::mutex> verrou(partage->verrou_file);
    // Those whose request deadline passed while they waited are dropped.
    const auto maintenant = horloge::now();
    while (!partage->file.empty() &&
           maintenant - partage->file.front().acceptee >= partage->reglages.delai_requete)
      partage->file.pop_front();
    if (partage->file.empty()) {
      --partage->en_cours;
      return;
    }
    prete = std::move(partage->file.front());
    partage->file.pop_front();
  }
}

// Hands a complete header block to a thread of its own; beyond the cap it
// waits for a free slot in a bounded queue, beyond that it is closed at once.
void confier(Prete prete, const std::shared_ptr<Partage>& partage) {
  {
    std::lock_guard<std::mutex> verrou(partage->verrou_file);
    if (partage->en_cours >= partage->reglages.connexions_max) {
      if (partage->file.size() < partage->reglages.file_max)
        partage->file.push_back(std::move(prete));
      return;
    }
    ++partage->en_cours;
  }
  try {
    std::thread(fil_connexion_wifi, std::move(prete), partage).detach();
  } catch (...) {
    std::lock_guard<std::mutex> verrou(partage->verrou_file);
    --partage->en_cours;  // no thread: the connection is closed
  }
}

enum class Lecture { Attendre, Complete, Abandon };

// Reads what has arrived on a waiting connection, without blocking.
Lecture lire_entete(EnAttente& a, std::size_t& fin_entete, horloge::time_point maintenant) {
  char morceau[TAILLE_MORCEAU];
  for (;;) {
    if (a.tampon.size() > LIMITE_BLOC_ENTETE) return Lecture::Abandon;
    const long n = platform::recevoir_sans_attendre(a.connexion.socket, morceau, sizeof morceau);
    if (n == -2) return Lecture::Attendre;
    if (n <= 0) return Lecture::Abandon;
    a.derniere_lecture = maintenant;
    // Only the new bytes and the three before them can complete the blank line.
    const std::size_t depart = a.tampon.size() >= 3 ? a.tampon.size() - 3 : 0;
    a.tampon.append(morceau, static_cast<std::size_t>(n));
    if (a.tampon.size() >= 4) {
      if (auto fin = fin_bloc_entete(std::string_view(a.tampon).substr(depart))) {
        fin_entete = depart + *fin;
        return Lecture::Complete;
      }
    }
  }
}

}  // namespace

std::string type_contenu_fichier(std::string_view chemin) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".json", "application/json; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},
  };
  for (const auto& [fin, type] : types)
    if (finit_par_sans_casse(chemin, fin)) return std::string(type);
  return "application/octet-stream";
}

std::optional<FichierServi> servir_fichier_statique(const app::Application& app,
                                                    std::string_view chemin,
                                                    const fs::path& dossier_interface) {
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  if (chemin.find("..") != std::string_view::npos) return std::nullopt;
  // A NUL would cut the name short at the system call.
  if (chemin.find('\0') != std::string_view::npos) return std::nullopt;
  if (app.lire_actif) {
    if (auto octets = app.lire_actif(chemin))
      return FichierServi{std::move(*octets), app::type_mime(chemin)};
  }
  const fs::path relatif{std::string(chemin)};
  // A rooted name ("C:\...", "\\serveur\...") would leave the interface folder.
  if (relatif.has_root_path()) return std::nullopt;
  auto octets = platform::lire_fichier(dossier_interface / relatif, TAILLE_FICHIER_STATIQUE_MAX);
  if (!octets) return std::nullopt;
  return FichierServi{std::move(*octets), type_contenu_fichier(chemin)};
}

std::string injecter_meta_hote(std::string_view page) {
  const std::size_t p = page.find("</head>");
  if (p == std::string_view::npos) return std::string(page);
  std::string r;
  r.reserve(page.size() + META_HOTE.size());
  r.append(page.substr(0, p));
  r.append(META_HOTE);
  r.append(page.substr(p));
  return r;
}

ReponseHttp traiter_requete(const RequeteHttp& requete, const app::Application& app,
                            WifiRuntime& runtime, const ReglagesServeur& reglages) {
  if (requete.methode == "OPTIONS") return reponse_texte(204, "");
  if (auto api = repondre_route_api(requete, runtime)) return std::move(*api);
  if (requete.methode == "GET" || requete.methode == "HEAD") {
    if (vise_page_unique(requete.chemin_decode)) return page_unique(app, reglages);
    auto fichier = servir_fichier_statique(app, requete.chemin_decode, reglages.dossier_interface);
    if (!fichier) return reponse_texte(404, "Not Found");
    return ReponseHttp{200, std::move(fichier->type_contenu), std::move(fichier->octets)};
  }
  return reponse_texte(405, "Method Not Allowed");
}

void boucle_accept(std::shared_ptr<std::atomic<bool>> en_marche, platform::Socket ecoute,
                   std::shared_ptr<const app::Application> app, WifiRuntime runtime,
                   ReglagesServeur reglages) {
  auto partage = std::make_shared<Partage>();
  partage->app = std::move(app);
  partage->runtime = std::move(runtime);
  partage->reglages = std::move(reglages);
  const std::size_t en_attente_max = std::max<std::size_t>(1, partage->reglages.en_attente_max);

  // Header blocks are gathered here, on the accept thread, so that silent or
  // slow clients hold no thread and no slot; only complete requests get one.
  std::deque<EnAttente> attentes;
  std::vector<int> descripteurs;

  while (ecoute.valide() || !attentes.empty()) {
    // Stopping closes the listener at once; requests already arriving are finished.
    if (ecoute.valide() && !en_marche->load(std::memory_order_seq_cst)) ecoute.fermer();

    descripteurs.clear();
    descripteurs.push_back(ecoute.valide() ? ecoute.descripteur() : -1);
    for (const auto& a : attentes) descripteurs.push_back(a.connexion.socket.descripteur());
    const auto prets = platform::attendre_lisibles(descripteurs, std::chrono::milliseconds(30));
    const auto maintenant = horloge::now();

    // Waiting connections: read what arrived, hand complete ones over, drop the rest.
    std::deque<EnAttente> suivantes;
    for (std::size_t i = 0; i < attentes.size(); ++i) {
      EnAttente& a = attentes[i];
      Lecture issue = Lecture::Attendre;
      std::size_t fin_entete = 0;
      if (prets[i + 1]) issue = lire_entete(a, fin_entete, maintenant);
      if (issue == Lecture::Complete) {
        confier(Prete{std::move(a.connexion), std::move(a.tampon), fin_entete, a.acceptee},
                partage);
      } else if (issue == Lecture::Attendre && maintenant - a.derniere_lecture < DELAI_LECTURE &&
                 maintenant - a.acceptee < partage->reglages.delai_requete) {
        suivantes.push_back(std::move(a));
      }
      // Abandon, read time-out or request deadline: closed without an answer.
    }
    attentes = std::move(suivantes);

    if (!ecoute.valide() || !prets[0]) continue;
    for (;;) {
      platform::Connexion connexion;
      const auto issue = platform::accepter(ecoute, connexion);
      if (issue == platform::IssueAccept::Aucune) break;
      if (issue == platform::IssueAccept::Erreur) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        break;
      }
      // Full: the oldest waiting connection makes room for the newcomer.
      if (attentes.size() >= en_attente_max) attentes.pop_front();
      const auto instant = horloge::now();
      attentes.push_back(EnAttente{std::move(connexion), {}, instant, instant});
    }
  }
}

bool lancer_serveur_http(platform::Socket ecoute, std::shared_ptr<std::atomic<bool>> en_marche,
                         const app::Application& app, const WifiRuntime& runtime,
                         ReglagesServeur reglages) {
  auto copie = std::make_shared<const app::Application>(app);
  try {
    std::thread([en_marche = std::move(en_marche), ecoute = std::move(ecoute),
                 copie = std::move(copie), runtime, reglages = std::move(reglages)]() mutable {
      try {
        boucle_accept(std::move(en_marche), std::move(ecoute), std::move(copie), std::move(runtime),
                      std::move(reglages));
      } catch (...) {
        // Out of memory in the loop: the server ends, the host goes on.
      }
    }).detach();
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace moltra::lan

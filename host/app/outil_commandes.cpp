// moltra-commands: the host's command dispatch and embedded assets without a
// window, one JSON request per line on stdin, one JSON answer per line on stdout.
// Test harness only; browser tests back the page's invoke with it.
#include <iostream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "app/dispatch.hpp"

int main() {
  using nlohmann::json;
  std::ios::sync_with_stdio(false);
  std::mutex sortie;
  auto ecrire = [&sortie](const json& ligne) {
    std::lock_guard<std::mutex> garde(sortie);
    std::cout << ligne.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
  };

  moltra::app::Application application;
  moltra::lan::WifiRuntime runtime;
  {
    moltra::app::PoolTaches pool;
    moltra::app::Contexte contexte{application, runtime, pool};
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
      if (ligne.find_first_not_of(" \t\r") == std::string::npos) continue;
      json requete = json::parse(ligne, nullptr, false);
      if (!requete.is_object()) {
        ecrire({{"id", nullptr}, {"ok", false}, {"error", "requête illisible"}});
        continue;
      }
      json id = requete.contains("id") ? requete["id"] : json(nullptr);
      std::string nom = requete.value("name", json("")).is_string()
                            ? requete.value("name", std::string())
                            : std::string();
      json arguments = requete.contains("args") ? requete["args"] : json(nullptr);
      moltra::app::traiter_commande(
          contexte, nom, arguments, [id, ecrire](const moltra::ResultatCommande& r) {
            if (r.genre == moltra::ResultatCommande::Genre::Erreur)
              ecrire({{"id", id}, {"ok", false}, {"error", r.valeur}});
            else if (r.genre == moltra::ResultatCommande::Genre::Texte)
              ecrire({{"id", id}, {"ok", true}, {"value", r.valeur}});
            else
              ecrire({{"id", id}, {"ok", true}, {"value", nullptr}});
          });
    }
  }  // the pool drains pending async answers before the program ends
  return 0;
}

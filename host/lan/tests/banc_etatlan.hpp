/*
 * Test bench shared by the LAN state tests. `DossierLocal` gives each test a fresh random
 * temporary folder and points `LOCALAPPDATA` at it before any state is written, then removes the
 * folder afterwards. It also locates and reads the state file under
 * `MOLTRA/<paquet>/wifi_state.json`. The builders make an account that carries non-empty secrets
 * and a `RequeteHttp` with a JSON body. `appeler` runs a request through `repondre_route_api`,
 * checks that the content type is JSON, and returns the status with the parsed body.
 */
#pragma once
// Shared test bench of the LAN state tests: a private local data folder for
// the state file, and small builders of accounts, requests and answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "lan/http.hpp"
#include "lan/routes_api.hpp"
#include "lan/wifi_runtime.hpp"

namespace moltra::lan::banc {

using nlohmann::json;
namespace fs = std::filesystem;

// Every test gets its own LOCALAPPDATA, so the state file never touches the user's.
class DossierLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two `random_device` draws go into the folder name, so tests running side by side do not
    // share a folder.
    std::random_device alea;
    dossier_ = fs::temp_directory_path() /
               ("moltra-etatlan-" + std::to_string(alea()) + std::to_string(alea()));
    fs::create_directories(dossier_);
    ::setenv("LOCALAPPDATA", dossier_.c_str(), 1);
  }
  void TearDown() override {
    // The `error_code` overload keeps a cleanup failure from throwing inside `TearDown`.
    std::error_code ignore;
    fs::remove_all(dossier_, ignore);
  }

  fs::path fichier_etat(const std::string& paquet = "com.moltra.app") const {
    return dossier_ / "MOLTRA" / paquet / "wifi_state.json";
  }

  json lire_fichier_etat(const std::string& paquet = "com.moltra.app") const {
    std::ifstream f(fichier_etat(paquet));
    std::stringstream texte;
    texte << f.rdbuf();
    // Parsing without exceptions turns a missing or unreadable file into a discarded value, so the
    // test's assertions fail instead of the test crashing.
    return json::parse(texte.str(), nullptr, false);
  }

  fs::path dossier_;
};

inline json compte(const std::string& id, const std::string& identifiant, const std::string& role,
                   bool actif = true) {
  // The secret fields are non-empty and differ per identifiant, so tests can see them blanked in
  // client copies.
  return {{"id", id},
          {"identifiant", identifiant},
          {"nom_affiche", identifiant},
          {"nom_complet", "Nom " + identifiant},
          {"role", role},
          {"actif", actif},
          {"sel_hex", "sel-" + identifiant},
          {"pin_hash_hex", "pin-" + identifiant},
          {"reconnect_secret", "secret-" + identifiant}};
}

struct Reponse {
  std::uint16_t statut = 0;
  json corps;
};

inline RequeteHttp requete(const std::string& methode, const std::string& chemin,
                           const json& corps = nullptr, const std::string& jeton = "",
                           const std::string& requete_brute = "",
                           const std::string& adresse = "192.168.1.20") {
  RequeteHttp r;
  r.methode = methode;
  r.chemin_decode = chemin;
  r.requete_brute = requete_brute;
  r.jeton_porteur = jeton;
  // A null body gives an empty body string, not the text "null".
  r.corps = corps.is_null() ? std::string() : corps.dump();
  r.adresse_client = adresse;
  return r;
}

inline Reponse appeler(EtatVerrouille& etat, const RequeteHttp& r, std::uint64_t maintenant) {
  auto reponse = repondre_route_api(r, etat, maintenant);
  // A request that is not an API route gives status 0 and a null body.
  if (!reponse) return {};
  EXPECT_EQ(reponse->type_contenu, "application/json; charset=utf-8");
  return {reponse->statut, json::parse(reponse->corps, nullptr, false)};
}

}  // namespace moltra::lan::banc

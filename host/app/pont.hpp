#pragma once
// The page side of the desktop bridge and the messages that cross it. The
// window code only moves these texts between WebKit and traiter_commande.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/resultat.hpp"

namespace moltra::app {

// Name of the script message handler the bridge posts to.
inline constexpr const char* CANAL_PONT = "moltra";

// Refusal given to a call that does not come from the application's page.
inline constexpr const char* APPEL_REFUSE =
    "Appel refusé : cette page n'est pas celle de l'application.";

// A fresh random secret (64 hex digits). Only the script injected into the
// top frame knows it, so a message without it comes from some other frame.
// Absent when the system has no randomness to give.
std::optional<std::string> generer_jeton_pont();

// The user script run at document start in the top frame: publishes
// window.__MOLTRA_INTERNALS__.invoke and window.__MOLTRA__.core.invoke.
std::string script_pont(std::string_view jeton);

struct AppelPage {
  std::string nom;
  nlohmann::json arguments;  // null when the page gave none
};

// The call a message carries; absent when it is unreadable or lacks the secret.
std::optional<AppelPage> lire_appel(std::string_view message_json, std::string_view jeton);

// What the script receives: {"ok":true,"valeur":text|null} or {"ok":false,"erreur":text}.
std::string reponse_pont(const ResultatCommande& resultat);

}  // namespace moltra::app

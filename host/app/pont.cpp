/*
 * Makes the bridge secret, builds the page script around it, checks each incoming message against
 * it, and turns a command result into reply text. The secret from generer_jeton_pont must be the
 * one given to both script_pont and lire_appel, or every call is refused. Names and secrets enter
 * the script only as JSON string literals, and replies are serialized with invalid UTF-8 replaced.
 */
#include "app/pont.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

namespace moltra::app {

using nlohmann::json;

std::optional<std::string> generer_jeton_pont() {
  std::array<unsigned char, 32> octets{};
  // RAND_bytes returns 1 only on success; any other result gives no secret at all rather than a
  // weak one.
  if (RAND_bytes(octets.data(), static_cast<int>(octets.size())) != 1) return std::nullopt;
  static constexpr char HEXA[] = "0123456789abcdef";
  std::string jeton;
  // Each byte becomes two digits, high half first: 0xA3 gives "a3", so 32 bytes give 64
  // characters.
  for (unsigned char o : octets) {
    jeton += HEXA[o >> 4];
    jeton += HEXA[o & 0x0f];
  }
  return jeton;
}

std::string script_pont(std::string_view jeton) {
  // The secret and the channel are captured before any page script runs;
  // rejections always carry a plain text, as the page expects.
  std::string script = R"JS((function () {
  "use strict";
  var gestionnaires = window.webkit && window.webkit.messageHandlers;
  var canal = gestionnaires && gestionnaires[)JS";
  // dump() yields a quoted, escaped JavaScript string literal, so the value cannot end the
  // surrounding code.
  script += json(CANAL_PONT).dump();
  script += R"JS(];
  if (!canal) return;
  var jeton = )JS";
  script += json(std::string(jeton)).dump();
  script += R"JS(;
  function texte(e) {
    if (typeof e === "string") return e;
    if (e && typeof e.message === "string") return e.message;
    return String(e);
  }
  function invoke(nom, args) {
    var envoi;
    try {
      envoi = canal.postMessage({ jeton: jeton, nom: String(nom), args: args === undefined ? null : args });
    } catch (e) {
      return Promise.reject(texte(e));
    }
    return Promise.resolve(envoi).then(function (r) {
      if (r && r.ok === true) return r.valeur === undefined ? null : r.valeur;
      throw r && typeof r.erreur === "string" ? r.erreur : "Réponse illisible de l'application.";
    }, function (e) {
      throw texte(e);
    });
  }
  var publier = function (nom, valeur) {
    Object.defineProperty(window, nom, { value: valeur, enumerable: true });
  };
  publier("__MOLTRA_INTERNALS__", Object.freeze({ invoke: invoke }));
  publier("__MOLTRA__", Object.freeze({ core: Object.freeze({ invoke: invoke }) }));
})();
)JS";
  return script;
}

std::optional<AppelPage> lire_appel(std::string_view message_json, std::string_view jeton) {
  const json message = json::parse(message_json, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto j = message.find("jeton");
  // An empty expected secret refuses everything, so an empty jeton in a message can never match
  // it.
  if (j == message.end() || !j->is_string() || jeton.empty()) return std::nullopt;
  const std::string& recu = j->get_ref<const std::string&>();
  // The length is compared first because CRYPTO_memcmp reads exactly jeton.size() bytes of both;
  // its running time does not depend on where the bytes differ.
  if (recu.size() != jeton.size() || CRYPTO_memcmp(recu.data(), jeton.data(), jeton.size()) != 0)
    return std::nullopt;
  const auto n = message.find("nom");
  if (n == message.end() || !n->is_string()) return std::nullopt;
  const auto a = message.find("args");
  // args is passed on as given, of any JSON type; the command's argument reading decides whether
  // it fits.
  return AppelPage{n->get<std::string>(), a == message.end() ? json(nullptr) : *a};
}

std::string reponse_pont(const ResultatCommande& resultat) {
  json reponse;
  switch (resultat.genre) {
    case ResultatCommande::Genre::Texte:
      reponse = {{"ok", true}, {"valeur", resultat.valeur}};
      break;
    case ResultatCommande::Genre::Rien:
      reponse = {{"ok", true}, {"valeur", nullptr}};
      break;
    case ResultatCommande::Genre::Erreur:
      reponse = {{"ok", false}, {"erreur", resultat.valeur}};
      break;
  }
  // A body's text that is not valid UTF-8 must not make the reply throw.
  return reponse.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace moltra::app

/*
 * Reads named fields of a JSON object with type checks and keeps the first failure as a message
 * naming the key and the command. Each getter goes through valeur, which returns nullptr once an
 * error exists, so each later read returns its default (empty string, false, 0) without touching
 * the object or overwriting the message.
 */
#include "app/arguments.hpp"

namespace moltra::app {

Arguments::Arguments(const nlohmann::json& objet, std::string_view commande)
    : objet_(objet), commande_(commande) {}

// Later failures are dropped, so erreur() always names the first bad key.
void Arguments::echouer(const char* cle, std::string_view raison) {
  if (erreur_) return;
  erreur_ = "invalid args `" + std::string(cle) + "` for command `" + commande_ + "`: " +
            std::string(raison);
}

const nlohmann::json* Arguments::valeur(const char* cle) {
  if (erreur_) return nullptr;
  // A non-object such as null or an array is reported the same way as a missing key.
  if (!objet_.is_object()) {
    echouer(cle, "command " + commande_ + " missing required key " + cle);
    return nullptr;
  }
  auto it = objet_.find(cle);
  if (it == objet_.end()) {
    echouer(cle, "command " + commande_ + " missing required key " + cle);
    return nullptr;
  }
  return &*it;
}

std::string Arguments::texte(const char* cle) {
  const auto* v = valeur(cle);
  if (v == nullptr) return {};
  if (!v->is_string()) {
    echouer(cle, std::string("invalid type: ") + v->type_name() + ", expected a string");
    return {};
  }
  return v->get<std::string>();
}

bool Arguments::booleen(const char* cle) {
  const auto* v = valeur(cle);
  if (v == nullptr) return false;
  if (!v->is_boolean()) {
    echouer(cle, std::string("invalid type: ") + v->type_name() + ", expected a boolean");
    return false;
  }
  return v->get<bool>();
}

std::uint16_t Arguments::port(const char* cle) {
  const auto* v = valeur(cle);
  if (v == nullptr) return 0;
  // Accepts 0 to 65535 whether stored unsigned or signed: 47820 passes, -1 and 70000 fail as
  // "invalid value", and "47820" as a string or 80.0 fail as "invalid type".
  if (v->is_number_unsigned() && v->get<std::uint64_t>() <= 65535)
    return static_cast<std::uint16_t>(v->get<std::uint64_t>());
  // An object built in C++ holds a non-negative integer as signed.
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= 65535)
    return static_cast<std::uint16_t>(v->get<std::int64_t>());
  if (v->is_number_integer() && !v->is_number_unsigned()) {
    echouer(cle, "invalid value: integer `" + v->dump() + "`, expected u16");
    return 0;
  }
  if (v->is_number_unsigned()) {
    echouer(cle, "invalid value: integer `" + v->dump() + "`, expected u16");
    return 0;
  }
  echouer(cle, std::string("invalid type: ") + v->type_name() + ", expected u16");
  return 0;
}

}  // namespace moltra::app

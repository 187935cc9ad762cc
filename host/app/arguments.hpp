#pragma once
// Typed reading of a command's named arguments. The first failure is kept and
// later reads return defaults, so a body never runs on a bad call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace moltra::app {

class Arguments {
 public:
  Arguments(const nlohmann::json& objet, std::string_view commande);
  // The object is read in place: a temporary would be gone before the reads.
  Arguments(nlohmann::json&&, std::string_view) = delete;

  std::string texte(const char* cle);
  bool booleen(const char* cle);
  std::uint16_t port(const char* cle);

  const std::optional<std::string>& erreur() const { return erreur_; }

 private:
  const nlohmann::json* valeur(const char* cle);
  void echouer(const char* cle, std::string_view raison);

  const nlohmann::json& objet_;
  std::string commande_;
  std::optional<std::string> erreur_;
};

}  // namespace moltra::app

#pragma once
// What a command body answers: a text, nothing, or a French error message.
#include <string>
#include <utility>

namespace moltra {

struct ResultatCommande {
  enum class Genre { Texte, Rien, Erreur };
  Genre genre = Genre::Rien;
  std::string valeur;

  static ResultatCommande texte(std::string t) { return {Genre::Texte, std::move(t)}; }
  static ResultatCommande rien() { return {Genre::Rien, {}}; }
  static ResultatCommande erreur(std::string message) { return {Genre::Erreur, std::move(message)}; }

  bool ok() const { return genre != Genre::Erreur; }
};

}  // namespace moltra

/*
 * Rebuilds a name character by character from a small ASCII set, then trims it. It falls back to a
 * default when nothing remains or the name could still climb out of a folder.
 */
#include "files/nom_fichier_sur.hpp"

#include "files/utf8.hpp"

namespace moltra::files {

bool caractere_nom_sur(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         c == U' ' || c == U'_' || c == U'-' || c == U'.';
}

std::string nom_fichier_sur(std::string_view nom, std::string_view defaut) {
  std::string sortie;
  sortie.reserve(nom.size());
  for (std::size_t i = 0; i < nom.size();) {
    char32_t point = 0;
    std::size_t longueur = sequence_utf8(nom, i, point);
    if (longueur == 0) {
      longueur = 1;  // an invalid byte stands for one character
      point = U'\uFFFD';
    }
    // A safe code point is ASCII, so the cast keeps it intact. A two-byte "ç" still gives a single
    // "_".
    sortie += caractere_nom_sur(point) ? static_cast<char>(point) : '_';
    i += longueur;
  }

  // Spaces are trimmed before dots and not again after. So " . a . " becomes ". a ." and then " a
  // ".
  std::string_view reste = sortie;
  while (!reste.empty() && reste.front() == ' ') reste.remove_prefix(1);
  while (!reste.empty() && reste.back() == ' ') reste.remove_suffix(1);
  while (!reste.empty() && reste.front() == '.') reste.remove_prefix(1);
  while (!reste.empty() && reste.back() == '.') reste.remove_suffix(1);

  // Trace "../..": "/" becomes "_", giving ".._..", and dot trimming leaves "_". "../../.bashrc"
  // still holds ".." inside, so it gives defaut.
  if (reste.empty() || reste.find("..") != std::string_view::npos) return std::string(defaut);
  return std::string(reste);
}

}  // namespace moltra::files

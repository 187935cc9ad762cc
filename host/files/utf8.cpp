/*
 * Checks and repairs UTF-8 text. sequence_utf8 validates one sequence against the strict lead-byte
 * and second-byte ranges and decodes it. utf8_valide walks the text with it, copying each
 * well-formed sequence unchanged and writing one U+FFFD for each byte where no sequence starts, so
 * E2 82 41 becomes U+FFFD U+FFFD A.
 */
#include "files/utf8.hpp"

namespace moltra::files {

std::size_t sequence_utf8(std::string_view s, std::size_t i, char32_t& point) {
  if (i >= s.size()) return 0;
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = octet(i);
  if (b0 < 0x80) {
    point = b0;
    return 1;
  }
  std::size_t longueur = 0;
  unsigned char min1 = 0x80, max1 = 0xBF;
  char32_t valeur = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    longueur = 2;
    valeur = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    longueur = 3;
    valeur = b0 & 0x0F;
    if (b0 == 0xE0) min1 = 0xA0;  // overlong
    if (b0 == 0xED) max1 = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    longueur = 4;
    valeur = b0 & 0x07;
    if (b0 == 0xF0) min1 = 0x90;  // overlong
    if (b0 == 0xF4) max1 = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Length is checked before any continuation byte, so a sequence cut short by the end of the text
  // fails even when the bytes that are present are valid.
  if (i + longueur > s.size()) return 0;
  for (std::size_t k = 1; k < longueur; ++k) {
    const unsigned char b = octet(i + k);
    if (b < (k == 1 ? min1 : 0x80) || b > (k == 1 ? max1 : 0xBF)) return 0;
    valeur = (valeur << 6) | (b & 0x3F);
  }
  point = valeur;
  return longueur;
}

std::string utf8_valide(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    char32_t point = 0;
    const std::size_t longueur = sequence_utf8(texte, i, point);
    if (longueur == 0) {
      sortie += "\xEF\xBF\xBD";
      ++i;
    } else {
      sortie.append(texte.substr(i, longueur));
      i += longueur;
    }
  }
  return sortie;
}

}  // namespace moltra::files

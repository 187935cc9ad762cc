/*
 * Finds an embedded file by exact path in the generated table, brotli-decodes it into a string
 * sized from the recorded uncompressed length, and picks a content type from a path's extension.
 * lire_actif_embarque goes through trouver_actif, so a path must match a table entry byte for
 * byte, with no normalising; type_mime works on any path string.
 */
#include "app/actifs.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace moltra::app {

// Linear scan where the first match wins; an empty table or an unknown path gives nullptr.
const Actif* trouver_actif(std::string_view chemin) {
  for (const Actif& a : actifs_embarques())
    if (chemin == a.chemin) return &a;
  return nullptr;
}

std::optional<std::string> lire_actif_embarque(std::string_view chemin) {
  const Actif* a = trouver_actif(chemin);
  if (a == nullptr) return std::nullopt;
  // The buffer is pre-sized to the recorded size so the decoder writes in place; taille tells the
  // decoder how much room there is and comes back as the count written.
  std::string sortie(a->taille, '\0');
  std::size_t taille = sortie.size();
  auto* destination = reinterpret_cast<std::uint8_t*>(sortie.data());
  // A failed decode, or one that yields fewer bytes than recorded, gives nullopt rather than a
  // truncated file.
  if (BrotliDecoderDecompress(a->taille_compressee, a->donnees, &taille, destination) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      taille != a->taille)
    return std::nullopt;
  return sortie;
}

std::string type_mime(std::string_view chemin) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json; charset=utf-8"},
  }};
  // Lowercasing first lets "INDEX.HTML" match ".html".
  std::string minuscule(chemin);
  std::transform(minuscule.begin(), minuscule.end(), minuscule.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Suffix match in table order: for "a/b.woff2" (9 chars) ".woff2" (6) compares from index 3 and
  // matches, while ".woff" compares "woff2" from index 4 and does not.
  for (const auto& [extension, type] : types)
    if (minuscule.size() >= extension.size() &&
        minuscule.compare(minuscule.size() - extension.size(), extension.size(), extension) == 0)
      return std::string(type);
  return "application/octet-stream";
}

}  // namespace moltra::app

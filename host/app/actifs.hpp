#pragma once
// The built web interface, embedded brotli-compressed at build time.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace moltra::app {

struct Actif {
  const char* chemin;  // relative to dist/, "/" separated, e.g. "assets/index.js"
  const unsigned char* donnees;
  std::size_t taille_compressee;
  std::size_t taille;
};

// The table generated from dist/ (empty when the interface was not built).
std::span<const Actif> actifs_embarques();

const Actif* trouver_actif(std::string_view chemin);

// The decoded bytes of an embedded file; absent when it is not embedded or
// does not decode to its recorded size.
std::optional<std::string> lire_actif_embarque(std::string_view chemin);

// Content type by file extension, "application/octet-stream" when unknown.
std::string type_mime(std::string_view chemin);

// The application handle given to command bodies: how they reach the assets.
struct Application {
  std::function<std::optional<std::string>(std::string_view)> lire_actif = lire_actif_embarque;
};

}  // namespace moltra::app

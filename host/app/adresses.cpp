/*
 * Classifies URIs by case-insensitive prefix and turns an application address into the path of an
 * embedded file. chemin_actif builds on est_adresse_application: it strips the origin, the query,
 * the fragment and any leading slashes, then percent-decodes. It rejects bad escapes, NUL bytes
 * and dot segments, so its result can go straight to an exact table lookup.
 */
#include "app/adresses.hpp"

#include <cctype>

#include "app/identite.hpp"

namespace moltra::app {

namespace {

// Folds ASCII case byte by byte; the cast to unsigned char keeps bytes above 127 from reaching
// tolower as negative values.
bool commence_par_sans_casse(std::string_view texte, std::string_view prefixe) {
  if (texte.size() < prefixe.size()) return false;
  for (std::size_t i = 0; i < prefixe.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(texte[i])) !=
        std::tolower(static_cast<unsigned char>(prefixe[i])))
      return false;
  return true;
}

// Any non-hex character gives -1, which the caller treats as a bad escape.
int valeur_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only "%XX" is decoded; a '+' stays a '+'.
std::optional<std::string> decoder_pourcents(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '%') {
      sortie += texte[i];
      continue;
    }
    // A '%' needs two characters after it: in "a%4" i is 1, i+2 is 3, equal to the size, so it is
    // rejected.
    if (i + 2 >= texte.size()) return std::nullopt;
    const int fort = valeur_hexa(texte[i + 1]);
    const int faible = valeur_hexa(texte[i + 2]);
    if (fort < 0 || faible < 0) return std::nullopt;
    // For example "%2F" gives 2*16+15 = 47, a '/', so an escaped slash is a real separator by the
    // time dot segments are checked.
    sortie += static_cast<char>(fort * 16 + faible);
    i += 2;
  }
  return sortie;
}

}  // namespace

bool est_adresse_application(std::string_view uri) {
  const std::string_view origine = ORIGINE_ACTIFS;
  if (!commence_par_sans_casse(uri, origine)) return false;
  const std::string_view reste = uri.substr(origine.size());
  // The origin must end right there, so the origin followed by more host characters is not the
  // application.
  return reste.empty() || reste.front() == '/' || reste.front() == '?' || reste.front() == '#';
}

bool est_navigation_interne(std::string_view uri) {
  return est_adresse_application(uri) || commence_par_sans_casse(uri, "about:") ||
         commence_par_sans_casse(uri, "blob:") || commence_par_sans_casse(uri, "data:");
}

bool est_lien_web(std::string_view uri) {
  return commence_par_sans_casse(uri, "http://") || commence_par_sans_casse(uri, "https://");
}

std::optional<std::string> chemin_actif(std::string_view uri) {
  if (!est_adresse_application(uri)) return std::nullopt;
  std::string_view chemin = uri.substr(std::string_view(ORIGINE_ACTIFS).size());
  // With neither '?' nor '#', find_first_of gives npos and substr keeps the whole string.
  chemin = chemin.substr(0, chemin.find_first_of("?#"));
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  auto decode = decoder_pourcents(chemin);
  if (!decode || decode->find('\0') != std::string::npos) return std::nullopt;
  // The bare origin, "/" and "//" all name the root page.
  if (decode->empty()) return std::string("index.html");
  // The table lookup is exact, but dot segments never name an embedded file.
  std::string_view reste = *decode;
  // Whole segments are compared, so "a/../b" stops at ".." while "a/.b" or "a..b" pass.
  while (true) {
    const std::size_t fin = reste.find('/');
    const std::string_view segment = reste.substr(0, fin);
    if (segment == "." || segment == "..") return std::nullopt;
    if (fin == std::string_view::npos) break;
    reste.remove_prefix(fin + 1);
  }
  return decode;
}

}  // namespace moltra::app

/*
 * Supplies the small HTTP/1.1 layer of the LAN server and the text helpers it needs. Requests are
 * cut at the first blank line. The header block is repaired to valid UTF-8 and parsed for the
 * method, decoded path, raw query, bearer token and Content-Length, and the body is taken from the
 * bytes that follow. Responses use a fixed header set with permissive CORS and Connection: close,
 * written with platform::envoyer_tout. Time helpers give epoch milliseconds and ISO-8601 UTC text.
 */
#include "lan/http.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace moltra::lan {

namespace {

using nlohmann::json;

constexpr std::string_view REMPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// The default bounds accept any continuation byte; the second byte of E0, ED, F0 and F4 sequences
// gets narrower bounds.
bool continuation(unsigned char c, unsigned char bas = 0x80, unsigned char haut = 0xBF) {
  return c >= bas && c <= haut;
}

int valeur_hexa(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the Unicode white-space character at `i` of valid UTF-8, 0 if none.
std::size_t espace_en(std::string_view t, std::size_t i) {
  // Reads t[i] without a bound check, so callers must pass i below t.size(). Bytes past the end
  // read as 0 and match nothing.
  const auto c = static_cast<unsigned char>(t[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  auto octet = [&](std::size_t k) {
    return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0;
  };
  if (c == 0xC2 && (octet(1) == 0x85 || octet(1) == 0xA0)) return 2;
  if (c == 0xE1 && octet(1) == 0x9A && octet(2) == 0x80) return 3;
  if (c == 0xE2 && octet(1) == 0x80 &&
      (octet(2) <= 0x8A || octet(2) == 0xA8 || octet(2) == 0xA9 || octet(2) == 0xAF) &&
      octet(2) >= 0x80)
    return 3;
  if (c == 0xE2 && octet(1) == 0x81 && octet(2) == 0x9F) return 3;
  if (c == 0xE3 && octet(1) == 0x80 && octet(2) == 0x80) return 3;
  return 0;
}

// Start offset of the last white-space character ending at `fin`, or `fin`.
std::size_t debut_espace_final(std::string_view t, std::size_t fin) {
  // Tries lengths 1 to 3 backwards. A two-byte space at the end fails at length 1, since its last
  // byte alone is a continuation byte, and matches at length 2.
  for (std::size_t longueur = 1; longueur <= 3 && longueur <= fin; ++longueur)
    if (espace_en(t, fin - longueur) == longueur) return fin - longueur;
  return fin;
}

// Trimmed of Unicode white space at both ends (the text is valid UTF-8).
std::string_view rogner(std::string_view t) {
  std::size_t debut = 0;
  while (debut < t.size()) {
    const std::size_t n = espace_en(t, debut);
    if (n == 0) break;
    debut += n;
  }
  std::size_t fin = t.size();
  while (fin > debut) {
    const std::size_t d = debut_espace_final(t, fin);
    // The d < debut test stops trailing trimming from reaching back into what the leading loop
    // already consumed.
    if (d == fin || d < debut) break;
    fin = d;
  }
  return t.substr(debut, fin - debut);
}

// The first two white-space separated words of a line.
std::pair<std::string_view, std::string_view> deux_premiers_mots(std::string_view ligne) {
  std::array<std::string_view, 2> mots{};
  std::size_t trouves = 0;
  std::size_t i = 0;
  // Missing words come back as empty views; for example, a line with one word gives that word and
  // "".
  while (i < ligne.size() && trouves < 2) {
    while (i < ligne.size()) {
      const std::size_t n = espace_en(ligne, i);
      if (n == 0) break;
      i += n;
    }
    const std::size_t debut = i;
    while (i < ligne.size() && espace_en(ligne, i) == 0) ++i;
    if (i > debut) mots[trouves++] = ligne.substr(debut, i - debut);
  }
  return {mots[0], mots[1]};
}

std::string majuscules_ascii(std::string_view t) {
  std::string r(t);
  // ASCII only; the bytes of multi-byte UTF-8 are all above 0x7F and are left alone.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string minuscules_ascii(std::string_view t) {
  std::string r(t);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace

std::string utf8_avec_remplacement(std::string_view o) {
  std::string r;
  r.reserve(o.size());
  std::size_t i = 0;
  const std::size_t n = o.size();
  auto octet = [&](std::size_t k) { return static_cast<unsigned char>(o[k]); };
  while (i < n) {
    const unsigned char c = octet(i);
    if (c < 0x80) {
      r.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t longueur = 0;
    unsigned char bas = 0x80, haut = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      longueur = 3;
      if (c == 0xE0) bas = 0xA0;
      if (c == 0xED) haut = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      longueur = 4;
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    }
    // Bytes that cannot lead a sequence, including stray continuation bytes, each become one
    // U+FFFD.
    if (longueur == 0) {
      r += REMPLACEMENT;
      ++i;
      continue;
    }
    // The longest valid prefix of the sequence is replaced by one U+FFFD.
    std::size_t k = 1;
    bool complet = true;
    for (; k < longueur; ++k) {
      const bool ok = i + k < n &&
                      (k == 1 ? continuation(octet(i + k), bas, haut) : continuation(octet(i + k)));
      if (!ok) {
        complet = false;
        break;
      }
    }
    if (complet) {
      r.append(o.substr(i, longueur));
      i += longueur;
    } else {
      r += REMPLACEMENT;
      // Only the valid prefix is skipped, and the byte that broke it starts the next round.
      // Example: E2 82 41 gives U+FFFD then A, and a sequence cut by the end gives one U+FFFD.
      i += k;
    }
  }
  return r;
}

std::string decoder_formulaire_url(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    // A '%' needs two hex digits after it: "%41" at the end still decodes, while "%4" or "%zz" is
    // kept literally.
    if (c == '%' && i + 2 < texte.size()) {
      const int h = valeur_hexa(static_cast<unsigned char>(texte[i + 1]));
      const int l = valeur_hexa(static_cast<unsigned char>(texte[i + 2]));
      if (h >= 0 && l >= 0) {
        octets.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    // '+' becomes a space only when written as '+'; "%2B" yields a literal '+'. The decoded bytes
    // are then repaired to valid UTF-8.
    octets.push_back(c == '+' ? ' ' : c);
  }
  return utf8_avec_remplacement(octets);
}

std::string parametre_requete(std::string_view requete_brute, std::string_view nom) {
  std::size_t debut = 0;
  // Parameters are split on '&', and the first one whose undecoded name equals nom wins. Parts
  // without '=' are skipped, so "a=1&b=x+y" with nom b gives "x y". An empty query returns an
  // empty string.
  while (debut <= requete_brute.size()) {
    std::size_t fin = requete_brute.find('&', debut);
    if (fin == std::string_view::npos) fin = requete_brute.size();
    const std::string_view partie = requete_brute.substr(debut, fin - debut);
    const std::size_t egal = partie.find('=');
    if (egal != std::string_view::npos && partie.substr(0, egal) == nom)
      return decoder_formulaire_url(partie.substr(egal + 1));
    debut = fin + 1;
  }
  return {};
}

std::string json_compact(const json& valeur) {
  // The replace handler substitutes invalid UTF-8 in strings with U+FFFD instead of throwing
  // during the dump.
  return valeur.dump(-1, ' ', false, json::error_handler_t::replace);
}

// --- Time ---------------------------------------------------------------

std::uint64_t maintenant_ms() {
  const auto depuis = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(depuis).count();
  // A clock before the epoch is clamped to 0.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::string iso_depuis_ms(std::uint64_t ms) {
  // Days to a proleptic Gregorian date (H. Hinnant's civil_from_days).
  const std::uint64_t jours = ms / 86'400'000;
  const std::uint64_t reste = ms % 86'400'000;
  // Example: 0 ms gives z 719468, era 4, jour_ere 135080, annee_ere 369, jour_annee 306, mp 10,
  // day 1 and month 1. The year 1969 is then raised to 1970, giving 1970-01-01T00:00:00.000Z.
  const long long z = static_cast<long long>(jours) + 719468;
  const long long ere = z / 146097;
  const long long jour_ere = z - ere * 146097;
  const long long annee_ere =
      (jour_ere - jour_ere / 1460 + jour_ere / 36524 - jour_ere / 146096) / 365;
  long long annee = annee_ere + ere * 400;
  const long long jour_annee = jour_ere - (365 * annee_ere + annee_ere / 4 - annee_ere / 100);
  const long long mp = (5 * jour_annee + 2) / 153;
  const long long jour = jour_annee - (153 * mp + 2) / 5 + 1;
  const long long mois = mp < 10 ? mp + 3 : mp - 9;
  // mp counts months from March, so January and February (mp 10 and 11) belong to the next
  // calendar year.
  if (mois <= 2) ++annee;
  char texte[64];
  std::snprintf(texte, sizeof texte, "%04lld-%02lld-%02lldT%02llu:%02llu:%02llu.%03lluZ", annee,
                mois, jour, static_cast<unsigned long long>(reste / 3'600'000),
                static_cast<unsigned long long>(reste / 60'000 % 60),
                static_cast<unsigned long long>(reste / 1000 % 60),
                static_cast<unsigned long long>(reste % 1000));
  return texte;
}

std::string maintenant_iso() { return iso_depuis_ms(maintenant_ms()); }

// --- Responses ----------------------------------------------------------

std::string_view phrase_raison(std::uint16_t statut) {
  // Any status not listed keeps its number but gets the Internal Server Error phrase.
  switch (statut) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 429:
      return "Too Many Requests";
    default:
      return "Internal Server Error";
  }
}

std::string entete_reponse_http(std::uint16_t statut, std::string_view type_contenu,
                                std::size_t longueur_corps) {
  std::string t;
  t.reserve(256);
  t += "HTTP/1.1 ";
  t += std::to_string(statut);
  t += ' ';
  t += phrase_raison(statut);
  t += "\r\nContent-Type: ";
  t += type_contenu;
  t += "\r\nContent-Length: ";
  // The body's full length, even when the caller sends the header only.
  t += std::to_string(longueur_corps);
  t += "\r\nAccess-Control-Allow-Origin: *"
       "\r\nAccess-Control-Allow-Methods: GET, POST, OPTIONS"
       "\r\nAccess-Control-Allow-Headers: Content-Type, Authorization"
       "\r\nCache-Control: no-store"
       "\r\nConnection: close"
       "\r\n\r\n";
  return t;
}

ReponseHttp reponse_texte(std::uint16_t statut, std::string_view texte) {
  return ReponseHttp{statut, std::string(TYPE_TEXTE), std::string(texte)};
}

ReponseHttp reponse_json(std::uint16_t statut, const json& valeur) {
  return ReponseHttp{statut, std::string(TYPE_JSON), json_compact(valeur)};
}

ReponseHttp refus_json(std::uint16_t statut, std::string_view message) {
  return reponse_json(statut, json{{"erreur", std::string(message)}, {"ok", false}});
}

void ecrire_reponse_http(const platform::Socket& connexion, std::uint16_t statut,
                         std::string_view type_contenu, std::string_view corps, bool tete_seule,
                         std::chrono::steady_clock::time_point limite) {
  const std::string tete = entete_reponse_http(statut, type_contenu, corps.size());
  // Two writes; the second is tried even when the first failed. Nothing is retried.
  platform::envoyer_tout(connexion, tete, DELAI_ECRITURE, limite);
  if (!tete_seule && !corps.empty())
    platform::envoyer_tout(connexion, corps, DELAI_ECRITURE, limite);
}

void ecrire_reponse_http(const platform::Socket& connexion, const ReponseHttp& reponse,
                         bool tete_seule, std::chrono::steady_clock::time_point limite) {
  ecrire_reponse_http(connexion, reponse.statut, reponse.type_contenu, reponse.corps, tete_seule,
                      limite);
}

void ecrire_reponse_json(const platform::Socket& connexion, std::uint16_t statut,
                         const json& valeur) {
  ecrire_reponse_http(connexion, statut, TYPE_JSON, json_compact(valeur));
}

// --- Request parsing ------------------------------------------------------

std::optional<std::size_t> fin_bloc_entete(std::string_view tampon) {
  // Only CRLF CRLF counts as the end; the offset returned is just past it, where the body starts.
  const std::size_t p = tampon.find("\r\n\r\n");
  if (p == std::string_view::npos) return std::nullopt;
  return p + 4;
}

std::uint64_t lire_longueur_contenu(std::string_view valeur) {
  if (!valeur.empty() && valeur.front() == '+') valeur.remove_prefix(1);
  // One leading '+' is allowed. Any other non-digit, an empty value or a value that would overflow
  // gives 0, and the result is capped at LIMITE_CORPS. Example: "+12" gives 12 and "12a" gives 0.
  if (valeur.empty()) return 0;
  std::uint64_t n = 0;
  for (char c : valeur) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::uint64_t>(c - '0');
    if (n > (std::numeric_limits<std::uint64_t>::max() - chiffre) / 10) return 0;
    n = n * 10 + chiffre;
  }
  return std::min(n, LIMITE_CORPS);
}

std::optional<RequeteHttp> analyser_bloc_entete(std::string_view bloc,
                                                std::uint64_t& longueur_corps) {
  longueur_corps = 0;
  // Repaired first because rogner and espace_en expect valid UTF-8; every view below points into
  // this copy.
  const std::string texte = utf8_avec_remplacement(bloc);
  const std::string_view t = texte;

  RequeteHttp requete;
  bool premiere = true;
  std::size_t debut = 0;
  while (debut < t.size()) {
    std::size_t fin = t.find('\n', debut);
    const bool derniere = fin == std::string_view::npos;
    if (derniere) fin = t.size();
    std::string_view ligne = t.substr(debut, fin - debut);
    // A CR is stripped only from lines that ended with LF.
    if (!derniere && !ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    debut = fin + 1;

    if (premiere) {
      premiere = false;
      const auto [methode, cible] = deux_premiers_mots(ligne);
      // The request line needs a method and a target. The query keeps its raw encoding for
      // parametre_requete, while the path is decoded.
      if (methode.empty() || cible.empty()) return std::nullopt;
      requete.methode = majuscules_ascii(methode);
      const std::size_t q = cible.find('?');
      const std::string_view chemin = cible.substr(0, q);
      requete.requete_brute =
          q == std::string_view::npos ? std::string() : std::string(cible.substr(q + 1));
      requete.chemin_decode = decoder_formulaire_url(chemin);
      continue;
    }
    const std::size_t deux_points = ligne.find(':');
    // Lines without ':' are ignored, and a repeated header keeps its last value.
    if (deux_points == std::string_view::npos) continue;
    const std::string nom = minuscules_ascii(rogner(ligne.substr(0, deux_points)));
    const std::string_view valeur = rogner(ligne.substr(deux_points + 1));
    if (nom == "authorization") {
      // Only the exact prefixes "Bearer " and "bearer " are recognised; any other scheme leaves
      // jeton_porteur unchanged.
      if (valeur.size() >= 7 &&
          (valeur.substr(0, 7) == "Bearer " || valeur.substr(0, 7) == "bearer "))
        requete.jeton_porteur = std::string(rogner(valeur.substr(7)));
    } else if (nom == "content-length") {
      longueur_corps = lire_longueur_contenu(valeur);
    }
  }
  // An empty block has no request line and is rejected.
  if (premiere) return std::nullopt;
  return requete;
}

std::optional<RequeteHttp> analyser_requete(std::string_view octets) {
  // The header block as the server reads it: 4096-byte reads, given up once
  // more than LIMITE_BLOC_ENTETE bytes are held without a blank line.
  std::size_t lus = 0;
  std::optional<std::size_t> fin;
  while (!fin) {
    // The search ends with nothing when the input runs out without a blank line, or when more than
    // LIMITE_BLOC_ENTETE bytes are held.
    if (lus > LIMITE_BLOC_ENTETE || lus >= octets.size()) return std::nullopt;
    lus = std::min(octets.size(), lus + TAILLE_MORCEAU);
    // Each round searches the whole prefix read so far, so a blank line split across two reads is
    // still found.
    if (lus >= 4) fin = fin_bloc_entete(octets.substr(0, lus));
  }
  std::uint64_t longueur = 0;
  auto requete = analyser_bloc_entete(octets.substr(0, *fin), longueur);
  if (!requete) return std::nullopt;
  const std::string_view reste = octets.substr(*fin);
  // The body is Content-Length bytes or whatever follows the header block, whichever is shorter;
  // any extra bytes are dropped.
  requete->corps = std::string(
      reste.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(longueur, reste.size()))));
  return requete;
}

}  // namespace moltra::lan

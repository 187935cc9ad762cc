/*
 * Reads JSON text from outside through a depth pre-scan and a parse whose exceptions are caught,
 * then offers typed look-ups that fall back to defaults instead of throwing, plus UTF-8 text
 * helpers. lire_json runs profondeur_acceptable over the raw bytes before parsing, and
 * lire_corps_json turns any failure into an empty object. Every key accessor goes through
 * valeur_cle, which yields nullptr for non-objects and absent keys. decoder_utf8 feeds both
 * premiers_caracteres and minuscules, which step over malformed bytes one at a time rather than
 * failing.
 */
#include "lan/lecture_json.hpp"

namespace moltra::lan {

namespace {

// Nesting depth of a JSON text, counted outside strings, without parsing it:
// nlohmann's own recursion (destruction, dump) must never see a deep document.
bool profondeur_acceptable(std::string_view texte) {
  std::size_t profondeur = 0;
  bool dans_chaine = false;
  bool echappe = false;
  for (char c : texte) {
    // Inside a string brackets are plain text, and a backslash escapes the next byte so that \"
    // does not end the string: in "a\"[" the bracket is not counted.
    if (dans_chaine) {
      if (echappe) {
        echappe = false;
      } else if (c == '\\') {
        echappe = true;
      } else if (c == '"') {
        dans_chaine = false;
      }
      continue;
    }
    if (c == '"') {
      dans_chaine = true;
    } else if (c == '[' || c == '{') {
      // The check is made on the opening bracket, so 64 nested arrays pass and the 65th "[" fails
      // at once without scanning the rest.
      if (++profondeur > PROFONDEUR_JSON_MAX) return false;
    } else if ((c == ']' || c == '}') && profondeur > 0) {
      // An unmatched closer leaves the count at 0 rather than wrapping; such text then fails in
      // json::parse.
      --profondeur;
    }
  }
  return true;
}

void ajouter_utf8(std::string& sortie, char32_t c) {
  // Encodes one code point in 1 to 4 bytes chosen by range; U+00E9 gives 0xC3 then 0xA9.
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at `i` and its code point; 0 when
// the bytes there do not form one.
std::size_t decoder_utf8(std::string_view t, std::size_t i, char32_t& c) {
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char b0 = octet(i);
  std::size_t longueur = 0;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  // The lead byte fixes the sequence length and its own payload bits; 0xC3 gives length 2 with
  // payload 0x03.
  if ((b0 & 0xE0) == 0xC0) {
    longueur = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    longueur = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    longueur = 4;
    c = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (i + longueur > t.size()) return 0;
  for (std::size_t k = 1; k < longueur; ++k) {
    // Each continuation byte must have the form 10xxxxxx; its low six bits are shifted into the
    // code point.
    if ((octet(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (octet(i + k) & 0x3F);
  }
  return longueur;
}

char32_t minuscule(char32_t c) {
  // ASCII capitals and the Latin-1 capitals U+00C0 to U+00DE move up by 0x20, except U+00D7, which
  // is kept.
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  // In this block capitals and small letters alternate, so the result depends on parity and on the
  // sub-range: U+0100 gives U+0101, U+0139 gives U+013A, and U+0178 gives U+00FF.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    const bool pair = (c % 2) == 0;
    if (c <= 0x137) return (pair && c != 0x138) ? c + 1 : c;
    if (c <= 0x148) return pair ? c : c + 1;
    if (c <= 0x177) return (pair && c != 0x149) ? c + 1 : c;
    return (c <= 0x17E && !pair) ? c + 1 : c;
  }
  // Greek capitals move up by 0x20, skipping U+03A2; Cyrillic U+0410 to U+042F move by 0x20 and
  // U+0400 to U+040F by 0x50.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

std::optional<json> lire_json(std::string_view texte, std::string* erreur) {
  if (!profondeur_acceptable(texte)) {
    if (erreur) *erreur = "imbrication trop profonde";
    return std::nullopt;
  }
  try {
    // A parse exception has its text copied into erreur when one is given; with a null erreur only
    // the empty result remains.
    return json::parse(texte.begin(), texte.end());
  } catch (const std::exception& e) {
    if (erreur) *erreur = e.what();
    return std::nullopt;
  }
}

json lire_corps_json(std::string_view texte) {
  auto valeur = lire_json(texte);
  // Any failure, deep nesting included, reads as {}, so callers see absent keys rather than an
  // error.
  return valeur ? std::move(*valeur) : json::object();
}

const json* valeur_cle(const json& objet, std::string_view cle) {
  // A non-object and a missing key both read as nullptr, so callers need only one test.
  if (!objet.is_object()) return nullptr;
  auto it = objet.find(cle);
  return it == objet.end() ? nullptr : &*it;
}

std::string texte_ou(const json& objet, std::string_view cle, std::string_view defaut) {
  const json* v = valeur_cle(objet, cle);
  // A key holding a number or null also falls back: {"id":5} gives the default.
  if (v != nullptr && v->is_string()) return v->get_ref<const std::string&>();
  return std::string(defaut);
}

bool est_texte(const json& objet, std::string_view cle) {
  const json* v = valeur_cle(objet, cle);
  return v != nullptr && v->is_string();
}

std::optional<std::uint64_t> entier_non_signe(const json& objet, std::string_view cle) {
  const json* v = valeur_cle(objet, cle);
  // Floats such as 2.0 are turned away along with non-numbers; only integer-typed values go on.
  if (v == nullptr || !v->is_number_integer()) return std::nullopt;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  // Values built in memory are signed even when non-negative.
  const std::int64_t signe = v->get<std::int64_t>();
  if (signe < 0) return std::nullopt;
  return static_cast<std::uint64_t>(signe);
}

bool est_vrai(const json& objet, std::string_view cle) {
  const json* v = valeur_cle(objet, cle);
  // The string "true" or the number 1 reads as false.
  return v != nullptr && v->is_boolean() && v->get<bool>();
}

std::string ecrire_json(const json& valeur) {
  // Indent -1 gives a single line; error_handler_t::replace puts U+FFFD for invalid UTF-8 instead
  // of throwing.
  return valeur.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string rogner(std::string_view texte) {
  const char* blancs = " \t\n\r\f\v";
  const auto debut = texte.find_first_not_of(blancs);
  // Empty or all-blank text gives the empty string.
  if (debut == std::string_view::npos) return {};
  const auto fin = texte.find_last_not_of(blancs);
  // For "  ab \n" debut is 2 and fin is 3, giving "ab".
  return std::string(texte.substr(debut, fin - debut + 1));
}

std::string premiers_caracteres(std::string_view texte, std::size_t nombre) {
  std::size_t i = 0;
  // A malformed byte counts as one character, so the cut never lands inside a well-formed
  // sequence: "é" with nombre 1 keeps both of its bytes.
  for (std::size_t n = 0; n < nombre && i < texte.size(); ++n) {
    char32_t c = 0;
    const std::size_t longueur = decoder_utf8(texte, i, c);
    i += longueur == 0 ? 1 : longueur;
  }
  return std::string(texte.substr(0, i));
}

std::string minuscules(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    char32_t c = 0;
    const std::size_t longueur = decoder_utf8(texte, i, c);
    // A byte that starts no valid sequence is copied unchanged and the scan moves one byte on.
    if (longueur == 0) {
      sortie += texte[i++];
      continue;
    }
    ajouter_utf8(sortie, minuscule(c));
    i += longueur;
  }
  return sortie;
}

}  // namespace moltra::lan

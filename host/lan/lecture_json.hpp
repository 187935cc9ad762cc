#pragma once
// Guarded reading of JSON that comes from the page or from a peer: every key
// is read through one helper that applies its default, so that a wrong type,
// a deep nesting or a huge number can never throw its way out.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace moltra::lan {

using nlohmann::json;

// Deepest nesting of arrays and objects accepted in a document.
inline constexpr std::size_t PROFONDEUR_JSON_MAX = 64;

// Parses one JSON document; absent when it does not parse or nests deeper
// than PROFONDEUR_JSON_MAX. `erreur` receives the reader's description.
std::optional<json> lire_json(std::string_view texte, std::string* erreur = nullptr);

// A request body as JSON: what does not parse reads as the empty object.
json lire_corps_json(std::string_view texte);

// The value of `cle` when `objet` is an object holding it, else nullptr.
const json* valeur_cle(const json& objet, std::string_view cle);

// The key's text when it holds a string, else `defaut`.
std::string texte_ou(const json& objet, std::string_view cle, std::string_view defaut = "");

// True when the key holds a string.
bool est_texte(const json& objet, std::string_view cle);

// The key's value when it is a non-negative integer written without fraction
// or exponent (so numbers beyond 2^64-1 never qualify).
std::optional<std::uint64_t> entier_non_signe(const json& objet, std::string_view cle);

// True only when the key holds the JSON boolean true.
bool est_vrai(const json& objet, std::string_view cle);

// Compact text, keys in sorted order; invalid UTF-8 is replaced, never thrown.
std::string ecrire_json(const json& valeur);

// White space trimmed at both ends.
std::string rogner(std::string_view texte);

// The first `nombre` characters (UTF-8 code points) of `texte`.
std::string premiers_caracteres(std::string_view texte, std::size_t nombre);

// Lower case for identifiers: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals are lowered; other characters are kept as they are.
std::string minuscules(std::string_view texte);

}  // namespace moltra::lan

#pragma once
// One HTTP/1.1 request and its answer as the LAN server sees them, and the
// small text and time helpers that the API routes share.
//
// API routes (lan/routes_api.hpp) build a ReponseHttp and give it back to the
// server, which writes it after the route has released the WifiRuntime lock,
// so that a slow client never holds the lock.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/socket.hpp"

namespace moltra::lan {

// Limits of one connection.
inline constexpr std::size_t LIMITE_BLOC_ENTETE = 65535;  // bytes read before giving up
inline constexpr std::size_t TAILLE_MORCEAU = 4096;
inline constexpr std::uint64_t LIMITE_CORPS = 4194304;  // 4 MiB
inline constexpr std::chrono::milliseconds DELAI_LECTURE{5000};
inline constexpr std::chrono::milliseconds DELAI_ECRITURE{5000};

struct RequeteHttp {
  std::string methode;         // upper-cased first word of the request line
  std::string chemin_decode;   // target before its first "?", form-urldecoded
  std::string requete_brute;   // target after its first "?", still encoded
  std::string jeton_porteur;   // bearer token, "" when none
  std::string corps;           // body bytes, at most the declared length
  std::string adresse_client;  // peer IPv4 address text ("" when unknown)
};

struct ReponseHttp {
  std::uint16_t statut = 200;
  std::string type_contenu = "text/plain";
  std::string corps;
};

inline constexpr std::string_view TYPE_JSON = "application/json; charset=utf-8";
inline constexpr std::string_view TYPE_HTML = "text/html; charset=utf-8";
inline constexpr std::string_view TYPE_TEXTE = "text/plain";

// --- Text helpers ---------------------------------------------------------

// Bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8_avec_remplacement(std::string_view octets);

// "%XX" escapes (either case) decoded, "+" as a space, anything else kept;
// the result read as UTF-8 with replacement.
std::string decoder_formulaire_url(std::string_view texte);

// The decoded value of the first `nom=` part of a raw query, "" when absent.
std::string parametre_requete(std::string_view requete_brute, std::string_view nom);

// Compact JSON with sorted keys (invalid UTF-8 in texts replaced, never throws).
std::string json_compact(const nlohmann::json& valeur);

// --- Time ---------------------------------------------------------------

// Milliseconds since the Unix epoch from the system clock; 0 before the epoch.
std::uint64_t maintenant_ms();
// ISO-8601 UTC text with milliseconds, "1970-01-01T00:00:00.000Z" form.
std::string maintenant_iso();
std::string iso_depuis_ms(std::uint64_t ms);

// --- Responses ----------------------------------------------------------

std::string_view phrase_raison(std::uint16_t statut);

// Status line, the seven header lines in their fixed order and the blank line.
std::string entete_reponse_http(std::uint16_t statut, std::string_view type_contenu,
                                std::size_t longueur_corps);

ReponseHttp reponse_texte(std::uint16_t statut, std::string_view texte);
ReponseHttp reponse_json(std::uint16_t statut, const nlohmann::json& valeur);
// A refusal: {"erreur":message,"ok":false}.
ReponseHttp refus_json(std::uint16_t statut, std::string_view message);

// Writes the head, then the body as a second write; errors are ignored. With
// `tete_seule` (HEAD) the head announces the body's length but no body follows.
// Nothing is written after `limite`.
void ecrire_reponse_http(
    const platform::Socket& connexion, std::uint16_t statut, std::string_view type_contenu,
    std::string_view corps, bool tete_seule = false,
    std::chrono::steady_clock::time_point limite = std::chrono::steady_clock::time_point::max());
void ecrire_reponse_http(
    const platform::Socket& connexion, const ReponseHttp& reponse, bool tete_seule = false,
    std::chrono::steady_clock::time_point limite = std::chrono::steady_clock::time_point::max());
void ecrire_reponse_json(const platform::Socket& connexion, std::uint16_t statut,
                         const nlohmann::json& valeur);

// --- Request parsing ------------------------------------------------------

// Offset just after the first CR LF CR LF of `tampon`, or nothing.
std::optional<std::size_t> fin_bloc_entete(std::string_view tampon);

// A Content-Length value as a count (digits, one leading "+"; anything else,
// or an overflow, is 0), capped at LIMITE_CORPS.
std::uint64_t lire_longueur_contenu(std::string_view valeur);

// The header block (up to and including its blank line) read into a request
// without its body; `longueur_corps` gets the declared body length. Nothing
// when the request line lacks a method or a target.
std::optional<RequeteHttp> analyser_bloc_entete(std::string_view bloc,
                                                std::uint64_t& longueur_corps);

// A whole request held in memory, read as the server reads a connection that
// ends after these bytes: nothing when the server would give up.
std::optional<RequeteHttp> analyser_requete(std::string_view octets);

}  // namespace moltra::lan

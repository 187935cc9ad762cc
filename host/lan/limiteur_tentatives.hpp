#pragma once
// Failed guesses on the LAN API (sign-in PIN, invitation codes, reconnect
// secrets, salt look-ups), counted per account identifier and per source
// address over a sliding window, so that six digits cannot be tried one by one.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace moltra::lan {

struct LimiteurTentatives {
  // Failures remembered for this long.
  static constexpr std::uint64_t FENETRE_MS = 15 * 60 * 1000;
  // Failures within the window after which a key is refused until the oldest
  // of them leaves the window.
  static constexpr std::size_t MAX_PAR_IDENTIFIANT = 5;
  static constexpr std::size_t MAX_PAR_ADRESSE = 20;
  // Keys kept at most (the oldest activity is forgotten first).
  static constexpr std::size_t CLES_MAX = 4096;

  std::map<std::string, std::deque<std::uint64_t>> echecs;
};

// Key for an account identifier (already trimmed and lower-cased).
std::string cle_identifiant(const std::string& identifiant);
// Key for a source address; the empty address gets no key of its own.
std::string cle_adresse(const std::string& adresse);

// Milliseconds until `cle` may try again, or nothing when it may try now.
std::optional<std::uint64_t> attente_restante(LimiteurTentatives& limiteur, const std::string& cle,
                                              std::uint64_t maintenant);

void noter_echec(LimiteurTentatives& limiteur, const std::string& cle, std::uint64_t maintenant);

// A success forgets the failures of `cle` (used for identifiers only: a source
// address keeps its count, so one good account cannot reset guessing).
void oublier_echecs(LimiteurTentatives& limiteur, const std::string& cle);

// The French refusal text for a wait of `attente_ms`.
std::string message_trop_de_tentatives(std::uint64_t attente_ms);

}  // namespace moltra::lan

/*
 * Counts failed attempts per key in a map from key to a deque of failure times, oldest first, and
 * refuses a key once its failures within the window reach that key's limit. noter_echec appends
 * and trims a deque, attente_restante purges expired times and computes the wait, and
 * oublier_echecs drops a key outright. The caller supplies every timestamp, so all functions go by
 * its clock; keys starting with "id:" use MAX_PAR_IDENTIFIANT, all others MAX_PAR_ADRESSE.
 */
#include "lan/limiteur_tentatives.hpp"

#include <algorithm>

namespace moltra::lan {

namespace {

std::size_t plafond(const std::string& cle) {
  // rfind with position 0 is a prefix test on "id:".
  return cle.rfind("id:", 0) == 0 ? LimiteurTentatives::MAX_PAR_IDENTIFIANT
                                  : LimiteurTentatives::MAX_PAR_ADRESSE;
}

void purger(std::deque<std::uint64_t>& dates, std::uint64_t maintenant) {
  // Times not before maintenant are kept, which also keeps the subtraction from wrapping when the
  // clock goes back.
  while (!dates.empty() && maintenant > dates.front() &&
         maintenant - dates.front() >= LimiteurTentatives::FENETRE_MS)
    dates.pop_front();
}

// Drops the keys whose failures all left the window, then, when still too
// many, the keys with the oldest latest failure.
void borner(LimiteurTentatives& limiteur, std::uint64_t maintenant) {
  for (auto it = limiteur.echecs.begin(); it != limiteur.echecs.end();) {
    purger(it->second, maintenant);
    it = it->second.empty() ? limiteur.echecs.erase(it) : std::next(it);
  }
  while (limiteur.echecs.size() > LimiteurTentatives::CLES_MAX) {
    // After the purge no deque is empty, so back() is valid for every key left.
    auto plus_ancienne = std::min_element(
        limiteur.echecs.begin(), limiteur.echecs.end(),
        [](const auto& a, const auto& b) { return a.second.back() < b.second.back(); });
    limiteur.echecs.erase(plus_ancienne);
  }
}

}  // namespace

std::string cle_identifiant(const std::string& identifiant) { return "id:" + identifiant; }

std::string cle_adresse(const std::string& adresse) {
  // The empty key is ignored by attente_restante and noter_echec, so an unknown address is never
  // counted.
  return adresse.empty() ? std::string() : "ip:" + adresse;
}

std::optional<std::uint64_t> attente_restante(LimiteurTentatives& limiteur, const std::string& cle,
                                              std::uint64_t maintenant) {
  if (cle.empty()) return std::nullopt;
  auto it = limiteur.echecs.find(cle);
  if (it == limiteur.echecs.end()) return std::nullopt;
  purger(it->second, maintenant);
  const std::size_t limite = plafond(cle);
  if (it->second.size() < limite) return std::nullopt;
  // Free again when enough failures have left the window.
  const std::uint64_t libere =
      it->second[it->second.size() - limite] + LimiteurTentatives::FENETRE_MS;
  // The answer is never 0, so a refused key always reports some wait.
  return libere > maintenant ? libere - maintenant : 1;
}

void noter_echec(LimiteurTentatives& limiteur, const std::string& cle, std::uint64_t maintenant) {
  if (cle.empty()) return;
  auto& dates = limiteur.echecs[cle];
  dates.push_back(maintenant);
  // No key needs more failures than its limit to stay refused.
  while (dates.size() > plafond(cle)) dates.pop_front();
  if (limiteur.echecs.size() > LimiteurTentatives::CLES_MAX) borner(limiteur, maintenant);
}

void oublier_echecs(LimiteurTentatives& limiteur, const std::string& cle) {
  limiteur.echecs.erase(cle);
}

std::string message_trop_de_tentatives(std::uint64_t attente_ms) {
  // Rounds up to whole minutes, at least 1: 60001 ms gives 2 minutes.
  const std::uint64_t minutes = std::max<std::uint64_t>(1, (attente_ms + 59'999) / 60'000);
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(minutes) +
         (minutes > 1 ? " minutes." : " minute.");
}

}  // namespace moltra::lan

/*
 * Saves and restores the part of the LAN state that outlives a restart: sessions, applied
 * operation ids and the revision, as one JSON document in a per-package file. persister_etat_wifi
 * puts the text of texte_etat_wifi in place of the old file; recharger_etat_wifi reads it back
 * with each key handled on its own, so a file lacking one key leaves that part of memory as it
 * was.
 */
#include "lan/persistance_wifi.hpp"

#include <algorithm>
#include <system_error>

#include "files/nom_fichier_sur.hpp"
#include "lan/etat_lan.hpp"
#include "lan/lecture_json.hpp"
#include "platform/dossiers.hpp"
#include "platform/lecture_fichier.hpp"
#include "platform/remplacement_fichier.hpp"

namespace moltra::lan {

namespace fs = std::filesystem;

namespace {

// Far above what 1000 ids and a day of sessions take; a bigger file is not ours.
constexpr std::size_t TAILLE_FICHIER_MAX = 64 * 1024 * 1024;

}  // namespace

std::optional<fs::path> chemin_etat_wifi(std::string_view identifiant_paquet) {
  const auto base = platform::dossier_donnees_locales();
  if (!base) return std::nullopt;
  return *base / "MOLTRA" / files::nom_fichier_sur(identifiant_paquet, "com.moltra.app") /
         "wifi_state.json";
}

std::string texte_etat_wifi(const EtatLan& etat) {
  return ecrire_json({{"applied_op_uuids", etat.applied_op_uuids},
                      {"revision", etat.revision},
                      {"sessions", etat.sessions}});
}

void persister_etat_wifi(const EtatLan& etat) {
  const auto chemin = chemin_etat_wifi(etat.identifiant_paquet);
  if (!chemin) return;
  // Folder creation errors are dropped, and so is the result of the replace: persisting reports
  // nothing to its caller.
  std::error_code ignore;
  fs::create_directories(chemin->parent_path(), ignore);
  (void)platform::remplacer_fichier(*chemin, texte_etat_wifi(etat), platform::Acces::Proprietaire);
}

void recharger_etat_wifi(EtatLan& etat, std::uint64_t maintenant) {
  const auto chemin = chemin_etat_wifi(etat.identifiant_paquet);
  if (!chemin) return;
  const auto texte = platform::lire_fichier(*chemin, TAILLE_FICHIER_MAX);
  if (!texte) return;
  const auto document = lire_json(*texte);
  if (!document) return;

  // A present array replaces the in-memory sessions wholly, even when every entry is filtered out;
  // an absent key or a non-array keeps them.
  if (const json* sessions = valeur_cle(*document, "sessions"); sessions && sessions->is_array()) {
    etat.sessions.clear();
    for (const json& s : *sessions)
      if (session_rechargeable(maintenant, s)) etat.sessions.push_back(s);
  }
  if (const json* ids = valeur_cle(*document, "applied_op_uuids"); ids && ids->is_array()) {
    etat.applied_op_uuids.clear();
    // Non-string entries are skipped rather than failing the whole reload.
    for (const json& id : *ids)
      if (id.is_string()) etat.applied_op_uuids.push_back(id.get<std::string>());
  }
  // Memory at 12 and file at 9 stays 12; file at 15 gives 15.
  if (const auto revision = entier_non_signe(*document, "revision"))
    etat.revision = std::max(etat.revision, *revision);
}

}  // namespace moltra::lan

/*
 * Keeps the host's copy of the LAN data in step with snapshots from the owner's page while
 * collaborator changes wait to be pulled. appliquer_snapshot replaces each snapshot section. It
 * merges in what the host changed itself (account keys and invitation statuses recorded by the
 * noter_ functions) and replays the pending mutation log onto tables and tombstones, so unpulled
 * changes survive the replacement. The session and request predicates judge expiry and inactivity
 * from millisecond timestamps stored in the JSON objects, and etat_serveur_json uses them to build
 * the state reply.
 */
#include "lan/etat_lan.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "lan/http.hpp"
#include "lan/lecture_json.hpp"

namespace moltra::lan {

namespace {

constexpr std::array<std::string_view, 5> TABLES_MODULES = {
    "enfants_inscrits_garderie_quartier",         "pointage_presences_remises_garderie",
    "nounous_taties_planning_garderie",           "repas_bouillies_hygiene_eveil_garderie",
    "cotisations_journalieres_forfaits_garderie",
};

std::vector<json> copie_tableau(const json& tableau) {
  return std::vector<json>(tableau.begin(), tableau.end());
}

// The first match wins when ids repeat; elements without a text id never match.
const json* trouver_par_id(const std::vector<json>& liste, const std::string& id) {
  for (const json& element : liste)
    if (est_texte(element, "id") && texte_ou(element, "id") == id) return &element;
  return nullptr;
}

// The snapshot's accounts, with the keys that the host changed since the last
// pull taken from the host's copy of the same account.
std::vector<json> fusionner_comptes(const EtatLan& etat, const json& comptes_snapshot) {
  std::vector<json> fusion = copie_tableau(comptes_snapshot);
  for (json& compte : fusion) {
    if (!compte.is_object() || !est_texte(compte, "id")) continue;
    const std::string id = texte_ou(compte, "id");
    auto champs = etat.champs_comptes_hote.find(id);
    if (champs == etat.champs_comptes_hote.end()) continue;
    const json* hote = trouver_par_id(etat.comptes, id);
    // If the host no longer has that account, the snapshot's version stays as it is.
    if (hote == nullptr || !hote->is_object()) continue;
    for (const std::string& champ : champs->second) {
      // Example: after the host set reconnect_secret on account a, the snapshot's a takes the
      // host's value for that key only. A key missing from the host's copy is erased.
      if (const json* v = valeur_cle(*hote, champ)) {
        compte[champ] = *v;
      } else {
        compte.erase(champ);
      }
    }
  }
  return fusion;
}

std::vector<json> fusionner_invitations(const EtatLan& etat, const json& invitations_snapshot) {
  std::vector<json> fusion = copie_tableau(invitations_snapshot);
  for (json& invitation : fusion) {
    if (!invitation.is_object()) continue;
    // Matched by cle_invitation, so the host's status wins only for the same code, account and
    // creation time.
    auto statut = etat.statuts_invitations_hote.find(cle_invitation(invitation));
    if (statut != etat.statuts_invitations_hote.end()) invitation["statut"] = statut->second;
  }
  return fusion;
}

void revoquer_sessions_sans_compte_actif(EtatLan& etat) {
  for (json& session : etat.sessions) {
    if (!session.is_object()) continue;
    const json* compte = trouver_par_id(etat.comptes, texte_ou(session, "compte_id"));
    // Only ever sets revoquee: a session whose account is missing or not actif is revoked, and a
    // later reactivation does not bring it back.
    if (compte == nullptr || !est_vrai(*compte, "actif")) session["revoquee"] = true;
  }
}

// The logged changes not yet pulled, replayed onto the snapshot's tables.
void rejouer_sur_tables(const std::vector<json>& mutations, json& tables) {
  for (const json& entree : mutations) {
    const std::string table = texte_ou(entree, "table");
    if (table.empty()) continue;
    // operator[] on the object adds a null entry for an unknown table. That entry becomes an empty
    // array, so an upsert can create the table.
    json& tableau = tables[table];
    if (tableau.is_null()) tableau = json::array();
    if (!tableau.is_array()) continue;
    const std::string type = texte_ou(entree, "type");
    if (type == "upsert") {
      const json* record = valeur_cle(entree, "record");
      if (record == nullptr) continue;
      const std::string id = texte_ou(*record, "id");
      auto it = std::find_if(tableau.begin(), tableau.end(), [&](const json& e) {
        return est_texte(e, "id") && texte_ou(e, "id") == id;
      });
      // The first record with the same id is replaced, otherwise the record is appended. Types
      // other than upsert and delete are ignored.
      if (it != tableau.end()) {
        *it = *record;
      } else {
        tableau.push_back(*record);
      }
    } else if (type == "delete") {
      retirer_par_id(tableau, texte_ou(entree, "id"));
    }
  }
}

// The same replay onto the snapshot's tombstones: a delete still unpulled
// keeps the tombstone the host wrote for it, so the record stays deleted for
// collaborators; an upsert still unpulled keeps its record alive.
void rejouer_sur_tombstones(const std::vector<json>& mutations, const std::vector<json>& anciennes,
                            std::vector<json>& tombstones) {
  for (const json& entree : mutations) {
    const std::string table = texte_ou(entree, "table");
    if (table.empty()) continue;
    const std::string type = texte_ou(entree, "type");
    if (type == "delete") {
      const std::string id = texte_ou(entree, "id");
      json tombstone;
      // Searched from the end, so the latest old tombstone for this table and id is kept with its
      // original time and author.
      for (auto it = anciennes.rbegin(); it != anciennes.rend(); ++it) {
        if (texte_ou(*it, "table") == table && est_texte(*it, "id") && texte_ou(*it, "id") == id) {
          tombstone = *it;
          break;
        }
      }
      if (tombstone.is_null())
        tombstone = {{"table", table},
                     {"id", id},
                     {"deleted_at", maintenant_iso()},
                     {"deleted_by", texte_ou(entree, "utilisateur", "collab")}};
      // Any copy already in the snapshot is removed first, leaving exactly one tombstone per table
      // and id.
      retirer_tombstone(tombstones, table, id);
      tombstones.push_back(std::move(tombstone));
    } else if (type == "upsert") {
      const json* record = valeur_cle(entree, "record");
      if (record != nullptr) retirer_tombstone(tombstones, table, texte_ou(*record, "id"));
    }
  }
}

}  // namespace

bool est_table_module(std::string_view table) {
  return std::find(TABLES_MODULES.begin(), TABLES_MODULES.end(), table) != TABLES_MODULES.end();
}

std::uint64_t ecart_depuis(std::uint64_t maintenant, const json& objet, std::string_view cle) {
  const auto valeur = entier_non_signe(objet, cle);
  if (!valeur) return maintenant;
  // Example: now 1000 and key 400 give 600; key 1200 gives 0.
  return *valeur > maintenant ? 0 : maintenant - *valeur;
}

bool session_active(std::uint64_t maintenant, const json& session) {
  if (est_vrai(session, "revoquee")) return false;
  const auto expire = entier_non_signe(session, "expire_le_ms");
  // Expiry is strict: a session whose expire_le_ms equals now is already over, and one without the
  // key is never active.
  if (!expire || *expire <= maintenant) return false;
  // A missing or non-integer derniere_activite_ms counts as an age of maintenant, so the session
  // counts as idle unless maintenant itself is at most INACTIVITE_SESSION_MS.
  return ecart_depuis(maintenant, session, "derniere_activite_ms") <= INACTIVITE_SESSION_MS;
}

bool demande_en_attente(std::uint64_t maintenant, const json& demande) {
  // A request without cree_le_ms gets the age maintenant, so it is pending only while maintenant
  // is at most DUREE_DEMANDE_MS.
  return texte_ou(demande, "statut") == "en_attente" && est_texte(demande, "statut") &&
         ecart_depuis(maintenant, demande, "cree_le_ms") <= DUREE_DEMANDE_MS;
}

bool session_rechargeable(std::uint64_t maintenant, const json& session) {
  if (est_vrai(session, "revoquee")) return false;
  const auto expire = entier_non_signe(session, "expire_le_ms");
  // Same tests as session_active, without the inactivity limit.
  return expire && *expire > maintenant;
}

void retirer_par_id(json& tableau, std::string_view id) {
  if (!tableau.is_array()) return;
  json garde = json::array();
  for (json& element : tableau)
    if (!(est_texte(element, "id") && texte_ou(element, "id") == id))
      garde.push_back(std::move(element));
  tableau = std::move(garde);
}

void retirer_tombstone(std::vector<json>& tombstones, std::string_view table, std::string_view id) {
  std::erase_if(tombstones, [&](const json& t) {
    return est_texte(t, "table") && est_texte(t, "id") && texte_ou(t, "table") == table &&
           texte_ou(t, "id") == id;
  });
}

void incrementer_revision(EtatLan& etat) {
  if (etat.revision < std::numeric_limits<std::uint64_t>::max()) ++etat.revision;
}

std::string cle_invitation(const json& invitation) {
  return texte_ou(invitation, "code") + "|" + texte_ou(invitation, "collaborateur_id") + "|" +
         texte_ou(invitation, "cree_le");
}

void noter_compte_modifie(EtatLan& etat, const json& compte, const std::string& champ) {
  // A set, so marking the same key twice records it once.
  etat.champs_comptes_hote[texte_ou(compte, "id")].insert(champ);
  etat.comptes_modifies = true;
}

void noter_invitation_modifiee(EtatLan& etat, const json& invitation) {
  etat.statuts_invitations_hote[cle_invitation(invitation)] = texte_ou(invitation, "statut");
  etat.invitations_modifiees = true;
}

void appliquer_snapshot(EtatLan& etat, const json& snapshot) {
  // Each section is applied only when it is present with the expected type; an absent section
  // keeps the previous value.
  if (est_texte(snapshot, "app_nom")) etat.app_nom = texte_ou(snapshot, "app_nom");
  if (est_texte(snapshot, "app_version")) etat.app_version = texte_ou(snapshot, "app_version");
  if (est_texte(snapshot, "identifiant_paquet"))
    etat.identifiant_paquet = texte_ou(snapshot, "identifiant_paquet");

  if (const json* structure = valeur_cle(snapshot, "structure");
      structure && structure->is_object())
    etat.structure = *structure;

  if (const json* comptes = valeur_cle(snapshot, "comptes"); comptes && comptes->is_array()) {
    etat.comptes =
        etat.comptes_modifies ? fusionner_comptes(etat, *comptes) : copie_tableau(*comptes);
    // Runs after every accounts replacement, so a deactivation in the snapshot ends that account's
    // sessions.
    revoquer_sessions_sans_compte_actif(etat);
  }

  if (const json* invitations = valeur_cle(snapshot, "invitations");
      invitations && invitations->is_array()) {
    etat.invitations = etat.invitations_modifiees ? fusionner_invitations(etat, *invitations)
                                                  : copie_tableau(*invitations);
  }

  if (const json* tables = valeur_cle(snapshot, "tables"); tables && tables->is_object()) {
    // Replayed on a copy, then moved into the map. Clearing first drops tables that the snapshot
    // no longer lists.
    json copie = *tables;
    rejouer_sur_tables(etat.mutations, copie);
    etat.tables.clear();
    for (auto& [nom, valeur] : copie.items()) etat.tables[nom] = std::move(valeur);
  }

  if (const json* tombstones = valeur_cle(snapshot, "tombstones");
      tombstones && tombstones->is_array()) {
    std::vector<json> nouvelles = copie_tableau(*tombstones);
    // The old tombstones are still in etat.tombstones here, which is where the replay looks for
    // the host's own deleted entries.
    rejouer_sur_tombstones(etat.mutations, etat.tombstones, nouvelles);
    etat.tombstones = std::move(nouvelles);
  }

  // Bumped even when the snapshot held no recognised section.
  incrementer_revision(etat);
}

std::string etat_serveur_json(const EtatLan& etat, bool actif, std::uint64_t maintenant) {
  json sessions = json::array();
  for (const json& s : etat.sessions)
    if (session_active(maintenant, s)) sessions.push_back(s);
  json demandes = json::array();
  for (const json& d : etat.demandes)
    if (demande_en_attente(maintenant, d)) demandes.push_back(d);
  // url_base is empty while stopped, although ip and port are still reported.
  const std::string url =
      actif ? "http://" + etat.ip_locale + ":" + std::to_string(etat.port) : std::string();
  return ecrire_json({{"actif", actif},
                      {"demandes", std::move(demandes)},
                      {"ip", etat.ip_locale},
                      {"port", etat.port},
                      {"revision", etat.revision},
                      {"sessions", std::move(sessions)},
                      {"url_base", url}});
}

}  // namespace moltra::lan

/*
 * Applies one write operation sent by a secondary device to the shared LAN state: checks the
 * account's role, the body's fields and whether its op_uuid was already applied, then either
 * removes a record and leaves a tombstone or inserts or replaces it with a raised version. Both
 * paths record the op_uuid, append to the mutation journal, increment the revision and persist the
 * state before answering, so the revision in the answer is the one saved. Refusals change nothing
 * and return an object with ok false.
 */
#include "lan/mutations.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "lan/etat_lan.hpp"
#include "lan/http.hpp"
#include "lan/lecture_json.hpp"
#include "lan/persistance_wifi.hpp"

namespace moltra::lan {

namespace {

ReponseApi refus(std::uint16_t statut, const char* message) {
  return {statut, {{"erreur", message}, {"ok", false}}};
}

// Linear search over the remembered op_uuids.
bool deja_appliquee(const EtatLan& etat, const std::string& op_uuid) {
  return std::find(etat.applied_op_uuids.begin(), etat.applied_op_uuids.end(), op_uuid) !=
         etat.applied_op_uuids.end();
}

ReponseApi supprimer(EtatLan& etat, const json& corps, const std::string& table,
                     const std::string& op_uuid, const std::string& utilisateur,
                     const std::string& maintenant_texte) {
  const std::string id = texte_ou(corps, "id");
  if (id.empty()) return refus(400, "Identifiant à supprimer manquant.");
  // A missing or non-array table is no error; the tombstone and journal entry are still written.
  if (auto it = etat.tables.find(table); it != etat.tables.end() && it->second.is_array())
    retirer_par_id(it->second, id);
  retirer_tombstone(etat.tombstones, table, id);
  etat.tombstones.push_back({{"table", table},
                             {"id", id},
                             {"deleted_at", maintenant_texte},
                             {"deleted_by", utilisateur}});
  etat.applied_op_uuids.push_back(op_uuid);
  etat.mutations.push_back({{"op_uuid", op_uuid},
                            {"type", "delete"},
                            {"table", table},
                            {"id", id},
                            {"utilisateur", utilisateur}});
  incrementer_revision(etat);
  persister_etat_wifi(etat);
  return {200, {{"ok", true}, {"revision", etat.revision}}};
}

ReponseApi enregistrer(EtatLan& etat, const json& corps, const std::string& table,
                       const std::string& op_uuid, const std::string& utilisateur,
                       const std::string& maintenant_texte) {
  const json* envoye = valeur_cle(corps, "record");
  // The record must be a JSON object; an array or a string is refused like an absent one.
  if (envoye == nullptr || !envoye->is_object()) return refus(400, "Enregistrement manquant.");
  json record = *envoye;
  const std::string id = texte_ou(record, "id");
  if (id.empty()) return refus(400, "Identifiant d'enregistrement manquant.");
  const std::optional<std::uint64_t> base = entier_non_signe(corps, "base_version");
  constexpr std::uint64_t VERSION_MAX = std::numeric_limits<std::uint64_t>::max();

  // operator[] creates an absent table as null, which the next line turns into an array.
  json& liste = etat.tables[table];
  // Snapshots always give arrays; anything else is no list of records.
  if (!liste.is_array()) liste = json::array();
  // Records whose id is not a string never match.
  auto trouve = std::find_if(liste.begin(), liste.end(), [&](const json& e) {
    return est_texte(e, "id") && texte_ou(e, "id") == id;
  });

  std::uint64_t version = 1;
  std::string creation = maintenant_texte;
  if (trouve != liste.end()) {
    // A stored record without a usable version counts as version 1.
    const std::uint64_t courante = entier_non_signe(*trouve, "version_enregistrement").value_or(1);
    // A base below the stored version means the client edited an older copy, so the answer is 409
    // with the current record, unless force is true; a missing base_version skips the check. Base
    // 3 against stored 4 is refused.
    if (base && !est_vrai(corps, "force") && *base < courante) {
      return {409,
              {{"ok", false},
               {"conflict", true},
               {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
               {"current", *trouve},
               {"revision", etat.revision}}};
    }
    // The new version follows the larger of base and stored: base 7 against stored 4 gives 8, base
    // 4 against 4 gives 5; a new record starts at 1.
    const std::uint64_t depart = (base && *base > courante) ? *base : courante;
    // A version at the very top could only wrap back to 0.
    if (depart == VERSION_MAX) return refus(400, "Version d'enregistrement invalide.");
    version = depart + 1;
    // An existing record keeps its creation time; fields sent under these five names are
    // overwritten.
    creation = texte_ou(*trouve, "cree_le", maintenant_texte);
  }
  record["version_enregistrement"] = version;
  record["op_uuid"] = op_uuid;
  record["cree_le"] = creation;
  record["modifie_le"] = maintenant_texte;
  record["est_formation"] = false;
  if (trouve != liste.end()) {
    *trouve = record;
  } else {
    liste.push_back(record);
  }
  retirer_tombstone(etat.tombstones, table, id);
  etat.applied_op_uuids.push_back(op_uuid);
  // Only the last OPERATIONS_GARDEES op_uuids are kept, the oldest erased first.
  if (etat.applied_op_uuids.size() > OPERATIONS_GARDEES)
    etat.applied_op_uuids.erase(
        etat.applied_op_uuids.begin(),
        etat.applied_op_uuids.end() - static_cast<std::ptrdiff_t>(OPERATIONS_GARDEES));
  etat.mutations.push_back({{"op_uuid", op_uuid},
                            {"type", "upsert"},
                            {"table", table},
                            {"record", record},
                            {"utilisateur", utilisateur}});
  incrementer_revision(etat);
  persister_etat_wifi(etat);
  return {200, {{"ok", true}, {"record", std::move(record)}, {"revision", etat.revision}}};
}

}  // namespace

ReponseApi appliquer_mutation(EtatLan& etat, const json& compte, const json& corps,
                              std::uint64_t maintenant) {
  // Any role outside the three that may write reads as "lecteur", as on the page.
  std::string role = texte_ou(compte, "role", "lecteur");
  if (role != "proprietaire" && role != "gestionnaire" && role != "operateur") role = "lecteur";
  const std::string utilisateur = texte_ou(compte, "identifiant", "collab");
  const std::string type = texte_ou(corps, "type");
  const std::string table = texte_ou(corps, "table");
  const std::string op_uuid = texte_ou(corps, "op_uuid");

  // Role checks come before field checks, so a lecteur gets 403 even for an incomplete body.
  if (role == "lecteur") return refus(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur")
    return refus(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  if (table.empty() || op_uuid.empty())
    return refus(400, "Paramètres de mutation incomplets (table/op_uuid).");
  // An operation already applied is answered as such whatever the rest of its body.
  if (deja_appliquee(etat, op_uuid))
    return {200, {{"idempotent", true}, {"ok", true}, {"revision", etat.revision}}};
  // Secondary devices change module records only, never accounts or the journal.
  if (!est_table_module(table))
    return refus(400, "Table non modifiable : seules les fiches des modules sont partagées.");

  // One timestamp text serves for deleted_at, cree_le and modifie_le alike.
  const std::string maintenant_texte = iso_depuis_ms(maintenant);
  if (type == "delete")
    return supprimer(etat, corps, table, op_uuid, utilisateur, maintenant_texte);
  if (type == "upsert")
    return enregistrer(etat, corps, table, op_uuid, utilisateur, maintenant_texte);
  // Any other type, the empty one included, is refused before anything is recorded.
  return refus(400, "Type de mutation inconnu.");
}

}  // namespace moltra::lan

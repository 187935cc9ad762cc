// libFuzzer harness for the reading of one request: whatever the bytes, the
// reader answers or gives up, within its limits, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lan/http.hpp"

namespace {

void exiger(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace moltra::lan;
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);

  if (auto requete = analyser_requete(octets)) {
    exiger(!requete->methode.empty());
    for (char c : requete->methode) exiger(c < 'a' || c > 'z');
    exiger(requete->corps.size() <= LIMITE_CORPS);
    exiger(requete->corps.size() <= taille);
    // Texts of the request are valid UTF-8: replacing again changes nothing.
    exiger(utf8_avec_remplacement(requete->chemin_decode) == requete->chemin_decode);
    exiger(utf8_avec_remplacement(requete->jeton_porteur) == requete->jeton_porteur);
    (void)parametre_requete(requete->requete_brute, "identifiant");
  }

  const std::string decode = decoder_formulaire_url(octets);
  exiger(decode.size() <= 3 * taille);
  exiger(utf8_avec_remplacement(decode) == decode);
  (void)lire_longueur_contenu(octets);
  exiger(lire_longueur_contenu(octets) <= LIMITE_CORPS);
  return 0;
}

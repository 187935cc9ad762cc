#include "app/configuration.hpp"

#include <initializer_list>
#include <string_view>

#include "app/identite.hpp"

namespace moltra::app {

namespace {

std::string directive(std::string_view nom, std::initializer_list<std::string_view> sources) {
  std::string texte(nom);
  for (std::string_view source : sources) {
    texte += ' ';
    texte += source;
  }
  return texte;
}

// No script, style or frame directive: those fall back to default-src.
// connect-src: the maker's site (update endpoints), our scheme as the IPC
// form and as the asset origin, then loopback on any port.
std::string politique_securite() {
  const std::string schema_ipc = std::string(SCHEMA_ACTIFS) + ":";
  const std::string directives[] = {
      directive("default-src", {"'self'", "'unsafe-inline'", "'unsafe-eval'", "data:", "blob:"}),
      directive("img-src", {"'self'", "data:", "blob:"}),
      directive("font-src", {"'self'", "data:"}),
      directive("connect-src",
                {"'self'", "https://moltra-apps.example", "https://www.moltra-apps.example",
                 schema_ipc, ORIGINE_ACTIFS, "http://127.0.0.1:*", "http://localhost:*"}),
  };
  std::string politique;
  for (const std::string& d : directives) {
    if (!politique.empty()) politique += "; ";
    politique += d;
  }
  return politique;
}

}  // namespace

ConfigurationDeclaree construire_configuration() {
  ConfigurationDeclaree c;
  c.nom_produit = NOM_PRODUIT;
  c.identifiant = IDENTIFIANT_BUNDLE;
  c.version = VERSION;
  c.origine_actifs = ORIGINE_ACTIFS;
  c.politique_securite = politique_securite();
  c.fenetre.label = "main";
  c.fenetre.titre = NOM_PRODUIT;
  c.fenetre.contenu = "index.html";
  c.fenetre.largeur = 1200;
  c.fenetre.hauteur = 800;
  c.fenetre.largeur_min = 360;
  c.fenetre.hauteur_min = 560;
  c.fenetre.redimensionnable = true;
  c.fenetre.centree = false;
  return c;
}

}  // namespace moltra::app

#pragma once
// The declared configuration: identity, the one window, the content-security
// policy and where the interface comes from. Fixed at build time.
#include <string>

namespace moltra::app {

struct ConfigurationFenetre {
  std::string label;
  std::string titre;
  std::string contenu;  // page of the embedded interface
  int largeur = 0;
  int hauteur = 0;
  int largeur_min = 0;
  int hauteur_min = 0;
  bool redimensionnable = true;
  bool centree = false;
};

struct ConfigurationDeclaree {
  std::string nom_produit;
  std::string identifiant;
  std::string version;
  std::string origine_actifs;  // the one origin serving the embedded interface
  std::string politique_securite;  // content-security policy header value
  ConfigurationFenetre fenetre;
};

ConfigurationDeclaree construire_configuration();

}  // namespace moltra::app

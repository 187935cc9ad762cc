/*
 * Checks the declared configuration: the exact content security policy text, the main window's
 * label, title, size and limits, and the identity and asset origin, which match the constants of
 * identite.hpp.
 */
#include "app/configuration.hpp"

#include <gtest/gtest.h>

namespace moltra::app {
namespace {

TEST(Configuration, PolicyHasFourDirectivesInOrderWithLoopbackOnAnyPort) {
  // The policy is compared as one string, so reordering a directive or changing a space fails the
  // test.
  EXPECT_EQ(construire_configuration().politique_securite,
            "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
            "img-src 'self' data: blob:; "
            "font-src 'self' data:; "
            "connect-src 'self' https://moltra-apps.example https://www.moltra-apps.example "
            "moltra: moltra://app http://127.0.0.1:* http://localhost:*");
}

TEST(Configuration, MainWindowOpensAt1200By800OnIndexWithMinimum360By560) {
  const ConfigurationDeclaree c = construire_configuration();
  EXPECT_EQ(c.fenetre.label, "main");
  EXPECT_EQ(c.fenetre.titre, "MOLTRA Crèche Solidaire Pro");
  EXPECT_EQ(c.fenetre.contenu, "index.html");
  EXPECT_EQ(c.fenetre.largeur, 1200);
  EXPECT_EQ(c.fenetre.hauteur, 800);
  EXPECT_EQ(c.fenetre.largeur_min, 360);
  EXPECT_EQ(c.fenetre.hauteur_min, 560);
  EXPECT_TRUE(c.fenetre.redimensionnable);
  EXPECT_FALSE(c.fenetre.centree);
}

TEST(Configuration, IdentityAndAssetOrigin) {
  const ConfigurationDeclaree c = construire_configuration();
  EXPECT_EQ(c.nom_produit, "MOLTRA Crèche Solidaire Pro");
  EXPECT_EQ(c.identifiant, "com.moltra.creche-solidaire");
  EXPECT_EQ(c.version, "2.2.0");
  // The page's stored data belongs to this origin, so the test pins it.
  EXPECT_EQ(c.origine_actifs, "moltra://app");
}

}  // namespace
}  // namespace moltra::app

/*
 * Checks the Arguments reader. Each typed getter reads one key of the given object, and the first
 * failure is kept in erreur() as a text that names the key.
 */
#include <gtest/gtest.h>

#include "app/arguments.hpp"

namespace moltra::app {
namespace {

using nlohmann::json;

// One port case: the JSON text, whether it is accepted, and the value expected if it is.
struct CasPort {
  const char* arguments;
  bool ok;
  int attendu;
};

TEST(Arguments, PortAcceptsOnlyIntegersFrom0To65535) {
  // The parser stores non-negative integers as unsigned, negatives as signed and 47820.5 as a
  // float. 18446744073709551615, the largest unsigned 64-bit value, must be refused rather than
  // cut into range.
  const CasPort cas[] = {
      {R"({"port":47820})", true, 47820},    {R"({"port":0})", true, 0},
      {R"({"port":65535})", true, 65535},    {R"({"port":65536})", false, 0},
      {R"({"port":-1})", false, 0},          {R"({"port":"47820"})", false, 0},
      {R"({"port":47820.5})", false, 0},     {R"({"port":null})", false, 0},
      {R"({})", false, 0},                   {R"(null)", false, 0},
      {R"({"port":18446744073709551615})", false, 0},
  };
  for (const auto& c : cas) {
    json objet = json::parse(c.arguments);
    Arguments a(objet, "demarrer_serveur_wifi");
    auto valeur = a.port("port");
    EXPECT_EQ(!a.erreur().has_value(), c.ok) << c.arguments;
    if (c.ok) {
      EXPECT_EQ(valeur, c.attendu);
    }
  }
}

// Objects built in C++ (tests, other callers) hold small integers as signed.
TEST(Arguments, PortBuiltInCppAsSignedIntegerIsReadTheSameWay) {
  struct Cas {
    json valeur;
    bool ok;
    int attendu;
  };
  const Cas cas[] = {{json(47820), true, 47820}, {json(0), true, 0},   {json(65535), true, 65535},
                     {json(65536), false, 0},    {json(-1), false, 0}, {json(-47820), false, 0}};
  for (const Cas& c : cas) {
    // Guards the premise: a json built from an int is stored signed, so these cases take the
    // signed path.
    ASSERT_TRUE(c.valeur.is_number_integer() && !c.valeur.is_number_unsigned()) << c.valeur;
    const json objet = {{"port", c.valeur}};
    Arguments a(objet, "demarrer_serveur_wifi");
    const auto valeur = a.port("port");
    EXPECT_EQ(!a.erreur().has_value(), c.ok) << c.valeur;
    if (c.ok) {
      EXPECT_EQ(valeur, c.attendu);
    }
  }
}

TEST(Arguments, TextAndBooleanAreTypedAndExtraKeysIgnored) {
  json objet = {{"nomFichier", "a.pdf"}, {"ouvrirApres", false}, {"autre", 3}};
  Arguments a(objet, "enregistrer_fichier_local");
  EXPECT_EQ(a.texte("nomFichier"), "a.pdf");
  EXPECT_FALSE(a.booleen("ouvrirApres"));
  EXPECT_FALSE(a.erreur());

  // The text "true" is not a boolean, and the error names the key.
  const json mal_type = {{"ouvrirApres", "true"}};
  Arguments b(mal_type, "enregistrer_fichier_local");
  b.booleen("ouvrirApres");
  ASSERT_TRUE(b.erreur());
  EXPECT_NE(b.erreur()->find("ouvrirApres"), std::string::npos);
}

TEST(Arguments, FirstMissingKeyIsReportedAndLaterReadsAreSkipped) {
  const json objet = {{"nomFichier", 12}};
  Arguments a(objet, "enregistrer_fichier_local");
  a.texte("dossierApp");
  // nomFichier is also mistyped here, yet the kept error still names dossierApp, the first
  // failure.
  a.texte("nomFichier");
  ASSERT_TRUE(a.erreur());
  EXPECT_NE(a.erreur()->find("missing required key dossierApp"), std::string::npos);
}

}  // namespace
}  // namespace moltra::app

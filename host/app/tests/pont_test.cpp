/*
 * Checks the page-to-host bridge. lire_appel accepts a JSON call only with the exact secret and a
 * string name, and reponse_pont turns a ResultatCommande into the JSON reply. generer_jeton_pont
 * makes new secrets, and script_pont yields the page script that carries one.
 */
#include "app/pont.hpp"

#include <gtest/gtest.h>

namespace moltra::app {
namespace {

using nlohmann::json;

// A 64-character secret, the same length generer_jeton_pont produces.
const std::string JETON(64, 'a');

TEST(Pont, ACallCarriesTheSecretANameAndOptionalArguments) {
  auto appel = lire_appel(
      R"({"jeton":")" + JETON + R"(","nom":"demarrer_serveur_wifi","args":{"port":47820}})", JETON);
  ASSERT_TRUE(appel.has_value());
  EXPECT_EQ(appel->nom, "demarrer_serveur_wifi");
  EXPECT_EQ(appel->arguments, (json{{"port", 47820}}));

  // Without "args", arguments is JSON null rather than an empty object.
  appel = lire_appel(R"({"jeton":")" + JETON + R"(","nom":"arreter_serveur_wifi"})", JETON);
  ASSERT_TRUE(appel.has_value());
  EXPECT_TRUE(appel->arguments.is_null());
}

TEST(Pont, MessagesWithoutTheRightSecretOrNameAreRefused) {
  const std::string autre(64, 'b');
  // In order: no secret, another secret, a secret one character short, a numeric secret, no name,
  // a numeric name, a JSON string instead of an object, text that is not JSON, and an empty
  // message.
  const std::string messages[] = {
      std::string(R"({"nom":"arreter_serveur_wifi"})"),
      R"({"jeton":")" + autre + R"(","nom":"arreter_serveur_wifi"})",
      R"({"jeton":")" + JETON.substr(1) + R"(","nom":"arreter_serveur_wifi"})",
      R"({"jeton":42,"nom":"arreter_serveur_wifi"})",
      R"({"jeton":")" + JETON + R"("})",
      R"({"jeton":")" + JETON + R"(","nom":7})",
      std::string("\"arreter_serveur_wifi\""),
      std::string("pas du json"),
      std::string(""),
  };
  for (const std::string& message : messages)
    EXPECT_FALSE(lire_appel(message, JETON).has_value()) << message;
  // A bridge without a secret accepts nothing.
  EXPECT_FALSE(lire_appel(R"({"jeton":"","nom":"x"})", "").has_value());
}

TEST(Pont, AnswersTellTextNothingAndFailureApart) {
  // A text result is carried as an escaped JSON string, not spliced in as JSON. Keys come out
  // sorted, as nlohmann::json objects keep them.
  EXPECT_EQ(reponse_pont(ResultatCommande::texte(R"({"ok":true})")),
            R"({"ok":true,"valeur":"{\"ok\":true}"})");
  EXPECT_EQ(reponse_pont(ResultatCommande::rien()), R"({"ok":true,"valeur":null})");
  EXPECT_EQ(reponse_pont(ResultatCommande::erreur("Échec d'écriture")),
            R"({"erreur":"Échec d'écriture","ok":false})");
  // Invalid UTF-8 from a body is replaced, never thrown.
  EXPECT_NO_THROW(reponse_pont(ResultatCommande::texte(std::string("a\xff", 2))));
}

TEST(Pont, SecretsAreFreshRandomHex) {
  const auto a = generer_jeton_pont();
  const auto b = generer_jeton_pont();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 64u);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
  // Two calls must differ, so the secret is not a fixed value.
  EXPECT_NE(*a, *b);
}

TEST(Pont, ScriptPublishesBothInvokeFunctionsOverTheChannelWithTheSecret) {
  const std::string script = script_pont(JETON);
  // The secret must appear as a double-quoted JavaScript string literal.
  EXPECT_NE(script.find("\"" + JETON + "\""), std::string::npos);
  EXPECT_NE(script.find(R"(gestionnaires["moltra"])"), std::string::npos);
  EXPECT_NE(script.find(R"(publier("__MOLTRA_INTERNALS__", Object.freeze({ invoke: invoke }));)"),
            std::string::npos);
  EXPECT_NE(
      script.find(
          R"(publier("__MOLTRA__", Object.freeze({ core: Object.freeze({ invoke: invoke }) }));)"),
      std::string::npos);
}

}  // namespace
}  // namespace moltra::app

/*
 * Runs decoder_base64_hote after filtrer_espaces_base64, the same pair enregistrer_fichier_local
 * uses. Each input in the table comes with the bytes expected, or std::nullopt for a refusal.
 */
#include "files/base64_hote.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace moltra::files {
namespace {

struct CasBase64 {
  const char* description;
  std::string entree;
  std::optional<std::string> attendu;  // absent: "Caractère base64 invalide"
};

// gtest uses this PrintTo to show a failing parameter by its description.
void PrintTo(const CasBase64& cas, std::ostream* os) { *os << cas.description; }

class DecoderBase64Hote : public ::testing::TestWithParam<CasBase64> {};

TEST_P(DecoderBase64Hote, DecodeCommeLeFichierEnvoyeParLaPage) {
  const CasBase64& cas = GetParam();
  EXPECT_EQ(decoder_base64_hote(filtrer_espaces_base64(cas.entree)), cas.attendu)
      << cas.description;
}

// Breaks the text into 76-character lines ending in CR LF, so the filter must drop both before
// decoding.
std::string en_lignes_de_76(const std::string& s) {
  std::string sortie;
  for (std::size_t i = 0; i < s.size(); i += 76) sortie += s.substr(i, 76) + "\r\n";
  return sortie;
}

// kLongDecode is the expected decoding of kLong. Its multi-byte UTF-8 checks that bytes above 0x7F
// come out right.
const std::string kLong =
    "TU9MVFJBIENyw6hjaGUgU29saWRhaXJlIFBybyAtIHJlw6d1IG7CsDEyIC0gMTAgMDAwIEZDRkEgLSBt"
    "YW1hbiBBd2EsIG1hcmNow6kgVG90w7MsIEJyYXp6YXZpbGxl";
const std::string kLongDecode =
    "MOLTRA Cr\xC3\xA8"
    "che Solidaire Pro - re\xC3\xA7u n\xC2\xB0"
    "12 - 10 000 FCFA - maman Awa, "
    "march\xC3\xA9 Tot\xC3\xB3, Brazzaville";

// Cases cover full, short and padded groups, and text after "=", valid or not. They also cover
// whitespace removal and URL-alphabet and other foreign characters. The data URI prefix is refused
// at ":" rather than stripped.
INSTANTIATE_TEST_SUITE_P(
    Cas, DecoderBase64Hote,
    ::testing::Values(
        CasBase64{"vide: fichier vide", "", ""}, CasBase64{"groupe complet", "QUJD", "ABC"},
        CasBase64{"trois caracteres: deux octets", "QUI", "AB"},
        CasBase64{"deux caracteres: un octet", "QQ", "A"}, CasBase64{"remplissage", "QQ==", "A"},
        CasBase64{"un seul caractere: rien", "Q", ""},
        CasBase64{"lecture arretee au premier =", "QQ==QUJD", "A"},
        CasBase64{"= au milieu: la suite est ignoree, meme invalide", "QUJD=!!-_", "ABC"},
        CasBase64{"octets hauts", "/+8A", std::string("\xFF\xEF\x00", 3)},
        CasBase64{"espaces, tabulations, sauts de ligne et de page ignores", " Q\tU\nJ\fD\r ",
                  "ABC"},
        CasBase64{"lignes de 76 caracteres", en_lignes_de_76(kLong), kLongDecode},
        CasBase64{"sans coupure", kLong, kLongDecode},
        CasBase64{"alphabet URL: tiret", "QUJ-", std::nullopt},
        CasBase64{"alphabet URL: souligne", "QU_D", std::nullopt},
        CasBase64{"tabulation verticale refusee", "QU\vJD", std::nullopt},
        CasBase64{"caractere non ASCII", "QUJD\xC3\xA9", std::nullopt},
        CasBase64{"octet nul", std::string("QU\0JD", 5), std::nullopt},
        CasBase64{"prefixe data URI", "data:application/pdf;base64,QUJD", std::nullopt}),
    [](const ::testing::TestParamInfo<CasBase64>& info) {
      // Names use the index because the descriptions hold spaces and punctuation that gtest names
      // cannot carry.
      return "cas_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace moltra::files

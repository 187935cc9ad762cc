/*
 * Checks nom_fichier_sur against a table of names and the results expected when the default is
 * "defaut.pdf". It then checks that the default comes back without being sanitised, and which
 * characters caractere_nom_sur lets through.
 */
#include "files/nom_fichier_sur.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using moltra::files::caractere_nom_sur;
using moltra::files::nom_fichier_sur;

struct CasNom {
  const char* description;
  std::string nom;
  std::string attendu;
};

void PrintTo(const CasNom& cas, std::ostream* os) { *os << cas.description; }

class NomFichierSur : public ::testing::TestWithParam<CasNom> {};

TEST_P(NomFichierSur, NeGardeQueDesNomsQuiRestentDansLeDossier) {
  const CasNom& cas = GetParam();
  EXPECT_EQ(nom_fichier_sur(cas.nom, "defaut.pdf"), cas.attendu) << cas.description;
}

// Used by the rows that expect the fallback; it must equal the default passed to nom_fichier_sur
// in the test above.
const std::string kDefaut = "defaut.pdf";

// Rows cover one "_" per code point whatever its byte length, path separators, ".." inside a name,
// and names left empty after trimming. They also cover invalid or overlong UTF-8, counted one byte
// at a time. Trace for "..\note.txt": "\" becomes "_", giving ".._note.txt", and trimming the
// leading dots leaves "_note.txt".
INSTANTIATE_TEST_SUITE_P(
    Cas, NomFichierSur,
    ::testing::Values(CasNom{"nom ordinaire", "facture-2026_01.pdf", "facture-2026_01.pdf"},
                      CasNom{"lettres accentuees et barre: un _ par caractere",
                             "Re\xC3\xA7u n\xC2\xB0"
                             "12/2026.pdf",
                             "Re_u n_12_2026.pdf"},
                      CasNom{"remontee de dossier Windows", "..\\note.txt", "_note.txt"},
                      CasNom{"deux points a l'interieur", "a..b.pdf", kDefaut},
                      CasNom{"trois points", "...", kDefaut},
                      CasNom{"trois espaces", "   ", kDefaut}, CasNom{"vide", "", kDefaut},
                      CasNom{"points exterieurs retires, espaces interieurs gardes", " . a . ",
                             " a "},
                      CasNom{"chemin absolu", "/etc/passwd", "_etc_passwd"},
                      CasNom{"emoji de quatre octets",
                             "b\xF0\x9F\x98\x80"
                             "b.txt",
                             "b_b.txt"},
                      CasNom{"espace insecable",
                             "a\xC2\xA0"
                             "b",
                             "a_b"},
                      CasNom{"deux-points, tabulation, saut de ligne", "a:b\tc\nd", "a_b_c_d"},
                      CasNom{"octets invalides comptes un par un",
                             "a\xFF\xFE"
                             "b",
                             "a__b"},
                      CasNom{"sequence tronquee", "a\xC3", "a_"},
                      CasNom{"forme trop longue refusee octet par octet",
                             "a\xC0\xAF"
                             "b",
                             "a__b"},
                      CasNom{"point cache en tete", ".bashrc", "bashrc"},
                      CasNom{"point final", "rapport.", "rapport"},
                      CasNom{"espace insecable seul garde comme _", "\xC2\xA0", "_"}),
    [](const ::testing::TestParamInfo<CasNom>& info) {
      // Names use the index, since the descriptions hold spaces and punctuation.
      return "cas_" + std::to_string(info.index);
    });

TEST(NomFichierSur, RendLeDefautTelQuel) {
  // ".." alone trims to nothing and falls back. The default holds ".." and a non-ASCII letter, yet
  // comes back byte for byte.
  EXPECT_EQ(nom_fichier_sur("..",
                            "Cr\xC3\xA8"
                            "che ../x"),
            "Cr\xC3\xA8"
            "che ../x");
}

TEST(CaractereNomSur, AccepteSeulementLesCaracteresDeNomSurs) {
  for (char32_t c : {U'a', U'Z', U'0', U'9', U' ', U'_', U'-', U'.'})
    EXPECT_TRUE(caractere_nom_sur(c));
  // "é", the no-break space and an emoji are refused along with separators and control characters:
  // only the listed ASCII characters pass.
  for (char32_t c : {U'/', U'\\', U':', U'\t', U'\n', U'\0', U'\u00E9', U'\u00A0', U'\U0001F600'})
    EXPECT_FALSE(caractere_nom_sur(c));
}

}  // namespace

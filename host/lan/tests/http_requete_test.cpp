// Reading one request, the text helpers and the exact bytes of an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "lan/http.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {
namespace {

using nlohmann::json;

// One row of the reading table. When lue is false, analyser_requete must return nothing and the
// remaining fields are never compared. nom also names the generated test.
struct CasRequete {
  const char* nom;
  std::string octets;
  bool lue;
  std::string methode;
  std::string chemin;
  std::string requete;
  std::string jeton;
  std::string corps;
};

// gtest calls this to print a failing parameter, so a failure shows only the case name rather than
// bytes that can run past 65536.
void PrintTo(const CasRequete& cas, std::ostream* os) { *os << cas.nom; }

class LectureRequete : public ::testing::TestWithParam<CasRequete> {};

// ASSERT_EQ stops the test when presence differs, so an empty result is never dereferenced. Cases
// expected to be rejected end right after that check.
TEST_P(LectureRequete, ReadsEachFieldOrGivesUp) {
  const CasRequete& cas = GetParam();
  const auto requete = analyser_requete(cas.octets);
  ASSERT_EQ(requete.has_value(), cas.lue);
  if (!cas.lue) return;
  EXPECT_EQ(requete->methode, cas.methode);
  EXPECT_EQ(requete->chemin_decode, cas.chemin);
  EXPECT_EQ(requete->requete_brute, cas.requete);
  EXPECT_EQ(requete->jeton_porteur, cas.jeton);
  EXPECT_EQ(requete->corps, cas.corps);
}

// Fills one header line with 70000 bytes, far beyond the 65536-byte head that the two edge cases
// below pin down.
const std::string GRAND_ENTETE = "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a') + "\r\n\r\n";
// "GET / HTTP/1.1\r\nX: " is 19 bytes and the closing "\r\n\r\n" is 4. So 65536 - 23 filler bytes
// makes the head exactly 65536 bytes and it is accepted, while the next constant is one byte
// longer and refused.
const std::string ENTETE_AU_BORD =
    "GET / HTTP/1.1\r\nX: " + std::string(65536 - 19 - 4, 'a') + "\r\n\r\n";  // ends at 65536
const std::string ENTETE_JUSTE_APRES =
    "GET / HTTP/1.1\r\nX: " + std::string(65537 - 19 - 4, 'a') + "\r\n\r\n";

// The rows set these rules. A lowercase method is uppercased. The query is kept raw while the path
// is decoded. A version and extra words are optional. Bare LF never ends the head. "Bearer" and
// "bearer" match but "BEARER" does not. The token is trimmed, and a later Basic header leaves the
// last bearer token in place. The body is cut at Content-Length, kept as is when short, and empty
// when the length is malformed. Invalid path bytes become U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cas, LectureRequete,
    ::testing::Values(
        CasRequete{"simple", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", true, "GET", "/a", "", "", ""},
        CasRequete{"methode_minuscule", "get / HTTP/1.1\r\n\r\n", true, "GET", "/", "", "", ""},
        CasRequete{"requete_gardee_encodee", "GET /x?a=%20b&c HTTP/1.1\r\n\r\n", true, "GET", "/x",
                   "a=%20b&c", "", ""},
        CasRequete{"chemin_decode", "GET /a%20b+c%zz HTTP/1.1\r\n\r\n", true, "GET", "/a b c%zz",
                   "", "", ""},
        CasRequete{"sans_version", "GET /\r\n\r\n", true, "GET", "/", "", "", ""},
        CasRequete{"mots_en_trop", "GET / HTTP/1.1 encore\r\n\r\n", true, "GET", "/", "", "", ""},
        CasRequete{"sans_cible", "GET\r\n\r\n", false, "", "", "", "", ""},
        CasRequete{"ligne_vide", "\r\n\r\n", false, "", "", "", "", ""},
        CasRequete{"sans_ligne_vide", "GET / HTTP/1.1\r\nHost: x\r\n", false, "", "", "", "", ""},
        CasRequete{"vide", "", false, "", "", "", "", ""},
        CasRequete{"lf_seuls_ne_terminent_pas", "GET / HTTP/1.1\n\n", false, "", "", "", "", ""},
        CasRequete{"entete_trop_grand", GRAND_ENTETE, false, "", "", "", "", ""},
        CasRequete{"entete_au_bord", ENTETE_AU_BORD, true, "GET", "/", "", "", ""},
        CasRequete{"entete_juste_apres", ENTETE_JUSTE_APRES, false, "", "", "", "", ""},
        CasRequete{"porteur", "GET / HTTP/1.1\r\nAuthorization: Bearer  abc \r\n\r\n", true, "GET",
                   "/", "", "abc", ""},
        CasRequete{"porteur_minuscule", "GET / HTTP/1.1\r\nauthorization: bearer xyz\r\n\r\n", true,
                   "GET", "/", "", "xyz", ""},
        CasRequete{"porteur_majuscules", "GET / HTTP/1.1\r\nAuthorization: BEARER xyz\r\n\r\n",
                   true, "GET", "/", "", "", ""},
        CasRequete{"porteur_vide", "GET / HTTP/1.1\r\nAuthorization: Bearer \r\n\r\n", true, "GET",
                   "/", "", "", ""},
        CasRequete{"basic", "GET / HTTP/1.1\r\nAuthorization: Basic dXNlcg==\r\n\r\n", true, "GET",
                   "/", "", "", ""},
        CasRequete{"dernier_porteur_gagne",
                   "GET / HTTP/1.1\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b\r\n"
                   "Authorization: Basic c\r\n\r\n",
                   true, "GET", "/", "", "b", ""},
        CasRequete{"corps", "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", true, "POST",
                   "/p", "", "", "hello"},
        CasRequete{"corps_coupe_a_la_longueur",
                   "POST /p HTTP/1.1\r\ncontent-length: +3\r\n\r\nabcGET / HTTP/1.1\r\n\r\n", true,
                   "POST", "/p", "", "", "abc"},
        CasRequete{"corps_court", "POST /p HTTP/1.1\r\nContent-Length: 10\r\n\r\nab", true, "POST",
                   "/p", "", "", "ab"},
        CasRequete{"longueur_avec_lettre", "POST /p HTTP/1.1\r\nContent-Length: 1x\r\n\r\n{}", true,
                   "POST", "/p", "", "", ""},
        CasRequete{"sans_longueur", "POST /p HTTP/1.1\r\n\r\n{}", true, "POST", "/p", "", "", ""},
        CasRequete{"derniere_longueur_gagne",
                   "POST /p HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nabc", true,
                   "POST", "/p", "", "", "ab"},
        CasRequete{"ligne_sans_deux_points", "GET / HTTP/1.1\r\nbizarre\r\n\r\n", true, "GET", "/",
                   "", "", ""},
        CasRequete{"utf8_invalide_remplace", "GET /\xFF HTTP/1.1\r\n\r\n", true, "GET",
                   "/\xEF\xBF\xBD", "", "", ""}),
    [](const ::testing::TestParamInfo<CasRequete>& info) { return std::string(info.param.nom); });

// Only one optional '+' followed by digits is read; anything else gives 0. Values above
// LIMITE_CORPS, 4194304, are capped. 18446744073709551615 is 2^64-1 and still fits, so it is
// capped, while one more overflows and gives 0 rather than the cap.
TEST(LongueurContenu, DigitsOnlyWithOneLeadingPlusCappedAtFourMebibytes) {
  const std::pair<std::string, std::uint64_t> cas[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"-5", 0},
      {"++5", 0},
      {"4 2", 0},
      {"0x10", 0},
      {"10000000000", LIMITE_CORPS},
      {"4194304", 4194304},
      {"4194305", LIMITE_CORPS},
      {"18446744073709551615", LIMITE_CORPS},
      {"18446744073709551616", 0},  // overflows 64 bits
      {"99999999999999999999999", 0},
  };
  // The input is printed between quotes so that the empty case stays visible in a failure message.
  for (const auto& [valeur, attendu] : cas)
    EXPECT_EQ(lire_longueur_contenu(valeur), attendu) << "\"" << valeur << "\"";
}

// Supplies 4194304 + 100 body bytes under a ten-thousand-million length. The body stops at exactly
// LIMITE_CORPS and the extra 100 bytes are left unread.
TEST(LongueurContenu, TenThousandMillionReadsAtMostFourMebibytes) {
  std::string octets = "POST /p HTTP/1.1\r\nContent-Length: 10000000000\r\n\r\n";
  octets += std::string(LIMITE_CORPS + 100, 'z');
  const auto requete = analyser_requete(octets);
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->corps.size(), LIMITE_CORPS);
}

// An escape needs two hex digits, or the '%' stays literal. In "%%41" the first '%' is followed by
// "%4" and stays, then "%41" gives 'A'. "%2B" gives a literal '+', since only a raw '+' becomes a
// space. The decoded bytes then pass through UTF-8 replacement, so "%FF" and a lone "%C3" become
// U+FFFD.
TEST(DecodageUrl, DecodesEscapesAndPlusKeepsTheRest) {
  const std::pair<std::string, std::string> cas[] = {
      {"a%20b", "a b"},
      {"a+b", "a b"},
      {"%2e%2E", ".."},
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"%%41", "%A"},
      {"100%", "100%"},
      {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%C3", "\xEF\xBF\xBD"},
      {"%2B", "+"},
  };
  for (const auto& [entree, attendu] : cas)
    EXPECT_EQ(decoder_formulaire_url(entree), attendu) << entree;
}

// A truncated sequence with a valid start costs one replacement. In the other invalid rows each
// byte is replaced on its own. ED A0 80 gives three, because A0 cannot follow ED. C0 AF gives two.
// F4 90 80 80 lies past U+10FFFF and gives four.
TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
  const std::pair<std::string, std::string> cas[] = {
      {"abc", "abc"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\x80", "\xEF\xBF\xBD"},
      {"\xE2\x82", "\xEF\xBF\xBD"},  // truncated: one replacement
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(utf8_avec_remplacement(entree), attendu);
}

// Pairs are split on '&'. A name ends at its first '=', and the value keeps any later '='. A pair
// without '=' and an empty pair never match. An empty value returns "", the same result as an
// absent name.
TEST(ParametreRequete, FirstExactRawNameWinsAndValueIsDecoded) {
  EXPECT_EQ(parametre_requete("identifiant=Awa+K%C3%A9", "identifiant"), "Awa K\xC3\xA9");
  EXPECT_EQ(parametre_requete("a=1&a=2", "a"), "1");
  EXPECT_EQ(parametre_requete("a&a=2", "a"), "2");
  EXPECT_EQ(parametre_requete("x=1&demande_id=dem-1=2", "demande_id"), "dem-1=2");
  EXPECT_EQ(parametre_requete("A=1", "a"), "");
  EXPECT_EQ(parametre_requete("%61=1", "a"), "");  // names are compared raw
  EXPECT_EQ(parametre_requete("", "a"), "");
  EXPECT_EQ(parametre_requete("a=", "a"), "");
  EXPECT_EQ(parametre_requete("b=1&&a=3", "a"), "3");
}

// Keys are ordered by byte value: 'Z' (0x5A) comes before 'a' (0x61), and é, starting 0xC3, comes
// last. Invalid UTF-8 in a string is replaced rather than raised as an error.
TEST(JsonCompact, KeysSortedByBytesAndNoWhiteSpace) {
  json v = {
      {"ok", true}, {"erreur", "Code PIN incorrect."}, {"Z", 1}, {"\xC3\xA9", 2}, {"a", {3, 4}}};
  EXPECT_EQ(json_compact(v),
            "{\"Z\":1,\"a\":[3,4],\"erreur\":\"Code PIN incorrect.\",\"ok\":true,\"\xC3\xA9\":2}");
  EXPECT_EQ(json_compact(json("\xFF")), "\"\xEF\xBF\xBD\"");  // never throws
}

// The refusal body has the keys erreur then ok, following the same byte ordering as json_compact.
TEST(Refus, IsTheCompactErrorObject) {
  const ReponseHttp r = refus_json(401, "Jeton de session manquant.");
  EXPECT_EQ(r.statut, 401);
  EXPECT_EQ(r.type_contenu, "application/json; charset=utf-8");
  EXPECT_EQ(r.corps, "{\"erreur\":\"Jeton de session manquant.\",\"ok\":false}");
}

// Only the codes listed first have their own phrase. Any other code, including 201 and 503, maps
// to the 500 phrase.
TEST(PhraseRaison, FixedTableElseInternalServerError) {
  const std::pair<std::uint16_t, std::string_view> cas[] = {
      {200, "OK"},
      {204, "No Content"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {409, "Conflict"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {503, "Internal Server Error"},
      {201, "Internal Server Error"},
  };
  for (const auto& [statut, phrase] : cas) EXPECT_EQ(phrase_raison(statut), phrase) << statut;
}

// 951782400007 is midnight on 29 February 2000 plus 7 ms, which checks leap days and millisecond
// padding. Fixed width makes string order match time order, which is what EXPECT_GE relies on. The
// 1.6e12 floor shows the clock counts milliseconds, not seconds.
TEST(Temps, IsoTextFromMillisecondsIsZeroPaddedUtc) {
  EXPECT_EQ(iso_depuis_ms(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_depuis_ms(951782400007), "2000-02-29T00:00:00.007Z");
  EXPECT_EQ(iso_depuis_ms(1798761599999), "2026-12-31T23:59:59.999Z");
  EXPECT_EQ(iso_depuis_ms(253402300799999), "9999-12-31T23:59:59.999Z");
  const std::uint64_t avant = maintenant_ms();
  const std::string iso = maintenant_iso();
  ASSERT_EQ(iso.size(), 24u);
  EXPECT_GE(iso, iso_depuis_ms(avant));
  EXPECT_GT(avant, 1'600'000'000'000u);
}

// The writer's bytes as a peer reads them over loopback.
std::string lu_par_le_pair(const std::function<void(const platform::Socket&)>& ecrire) {
  // Port 0 lets the system choose a free port, which port_local then reads back for the client.
  auto ecoute = platform::ouvrir_ecoute(0, "127.0.0.1");
  std::string erreur;
  const auto port = platform::port_local(ecoute.socket, erreur);
  platform::Socket client = platform::connecter_tcp("127.0.0.1", *port, std::chrono::seconds(2));
  platform::Connexion serveur;
  // A non-blocking listener lets accept return at once. The loop retries up to 100 times at 5 ms
  // intervals until the connection arrives.
  EXPECT_TRUE(platform::rendre_non_bloquant(ecoute.socket, erreur));
  for (int i = 0;
       i < 100 && platform::accepter(ecoute.socket, serveur) != platform::IssueAccept::Acceptee;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ecrire(serveur.socket);
  // Closing the server side gives the client end of stream. Without it, the read loop would end
  // only on its 2 s timeout.
  serveur.socket.fermer();
  std::string lu;
  char tampon[4096];
  for (;;) {
    // Stops on end of stream, an error or a timeout (n <= 0). Everything received before that is
    // returned.
    const long n = platform::recevoir(client, tampon, sizeof tampon, std::chrono::seconds(2));
    if (n <= 0) break;
    lu.append(tampon, static_cast<std::size_t>(n));
  }
  return lu;
}

// The 31 bytes are {"erreur":"Conflit","ok":false}. The keys come out sorted even though ok was
// written first.
TEST(EcritureReponse, ExactHeaderLinesInOrderThenTheBody) {
  const std::string lu = lu_par_le_pair([](const platform::Socket& s) {
    ecrire_reponse_json(s, 409, json{{"ok", false}, {"erreur", "Conflit"}});
  });
  EXPECT_EQ(lu,
            "HTTP/1.1 409 Conflict\r\n"
            "Content-Type: application/json; charset=utf-8\r\n"
            "Content-Length: 31\r\n"
            "Access-Control-Allow-Origin: *\r\n"
            "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
            "Access-Control-Allow-Headers: Content-Type, Authorization\r\n"
            "Cache-Control: no-store\r\n"
            "Connection: close\r\n"
            "\r\n"
            "{\"erreur\":\"Conflit\",\"ok\":false}");
}

// With the last argument true, only the head is sent. It still announces the 10-byte body length,
// so it matches entete_reponse_http for that length byte for byte.
TEST(EcritureReponse, HeadOnlyAnnouncesTheLengthWithoutTheBody) {
  const std::string lu = lu_par_le_pair([](const platform::Socket& s) {
    ecrire_reponse_http(s, 200, "text/plain", "0123456789", true);
  });
  EXPECT_EQ(lu, entete_reponse_http(200, "text/plain", 10));
  EXPECT_NE(lu.find("\r\nContent-Length: 10\r\n"), std::string::npos);
}

}  // namespace
}  // namespace moltra::lan

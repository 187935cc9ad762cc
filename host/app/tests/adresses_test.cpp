#include "app/adresses.hpp"

#include <gtest/gtest.h>

namespace moltra::app {
namespace {

TEST(Adresses, AnApplicationAddressNamesAnEmbeddedFile) {
  // An empty path and the bare origin both resolve to index.html, and a query or fragment is
  // dropped. Escapes decode as UTF-8 bytes, so %C3%A8 becomes è and %20 a space.
  const std::pair<const char*, const char*> cas[] = {
      {"moltra://app/index.html", "index.html"},
      {"moltra://app/", "index.html"},
      {"moltra://app", "index.html"},
      {"moltra://app/?x=1#y", "index.html"},
      {"moltra://app/assets/index-Vya2rb8u.js", "assets/index-Vya2rb8u.js"},
      {"moltra://app/assets/a.js?v=2", "assets/a.js"},
      {"moltra://app/icones/mod%C3%A8le%20vide.svg", "icones/modèle vide.svg"},
  };
  for (const auto& [uri, chemin] : cas) {
    const auto r = chemin_actif(uri);
    ASSERT_TRUE(r.has_value()) << uri;
    EXPECT_EQ(*r, chemin) << uri;
  }
}

TEST(Adresses, OtherOriginsBadEscapesAndDotSegmentsNameNothing) {
  // The host must be exactly app, so a longer host sharing its prefix fails. Truncated or non-hex
  // escapes, an escaped NUL, and dot segments, even escaped ones, are all refused.
  for (const char* uri :
       {"moltra://apparent/index.html", "moltra://autre/index.html", "http://app/index.html",
        "moltra:app/index.html", "moltra://app/%2", "moltra://app/%zz", "moltra://app/a%00.html",
        "moltra://app/../secret", "moltra://app/assets/%2E%2E/x", "moltra://app/./index.html", ""})
    EXPECT_FALSE(chemin_actif(uri).has_value()) << uri;
}

TEST(Adresses, OnlyTheApplicationLoadsInTheMainFrame) {
  EXPECT_TRUE(est_adresse_application("moltra://app/index.html"));
  EXPECT_FALSE(est_adresse_application("moltra://app.exemple/index.html"));
  EXPECT_FALSE(est_adresse_application("https://moltra-apps.example/"));
  EXPECT_FALSE(est_adresse_application("about:blank"));
}

TEST(Adresses, FramesMayAlsoLoadPrintDocumentsButNoWebPage) {
  // Frames also accept blank, srcdoc, blob and data documents, but no http, file or javascript
  // address.
  for (const char* uri : {"moltra://app/index.html", "about:blank", "about:srcdoc",
                          "blob:moltra://app/1234", "data:text/html,<p>x</p>"})
    EXPECT_TRUE(est_navigation_interne(uri)) << uri;
  for (const char* uri : {"https://moltra-apps.example/", "http://192.168.1.10:47820/",
                          "file:///etc/passwd", "javascript:alert(1)", "ftp://x/"})
    EXPECT_FALSE(est_navigation_interne(uri)) << uri;
}

TEST(Adresses, OnlyWebLinksGoToTheSystemBrowser) {
  // The scheme is matched without regard to case, but it must start the text and be followed by
  // two slashes.
  for (const char* uri : {"https://wa.me/242000000", "http://example.org", "HTTPS://EXAMPLE.ORG/"})
    EXPECT_TRUE(est_lien_web(uri)) << uri;
  for (const char* uri : {"file:///etc/passwd", "moltra://app/", "mailto:a@b.c", "-https://x",
                          "javascript:alert(1)", "https:/x", ""})
    EXPECT_FALSE(est_lien_web(uri)) << uri;
}

}  // namespace
}  // namespace moltra::app

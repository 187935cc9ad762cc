/*
 * Checks the embedded asset table against the built interface directory given by MOLTRA_DIST_TEST.
 * Every file there is found under its relative path with identical bytes, and the counts match.
 * Non-canonical paths find nothing, and type_mime picks the type from the last extension
 * regardless of case.
 */
#include "app/actifs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace moltra::app {
namespace {

namespace fs = std::filesystem;

std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// The executable must serve exactly what the interface build produced.
TEST(Actifs, EveryFileOfTheBuiltInterfaceDecodesToItsOriginalBytes) {
  const fs::path dist = MOLTRA_DIST_TEST;
  ASSERT_TRUE(fs::is_regular_file(dist / "index.html")) << "build the interface first";
  std::size_t fichiers = 0;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    ++fichiers;
    // generic_string uses forward slashes, giving keys such as "assets/index.css" on every
    // platform.
    const std::string relatif = fs::relative(e.path(), dist).generic_string();
    const auto contenu = lire_actif_embarque(relatif);
    ASSERT_TRUE(contenu.has_value()) << relatif << " is not embedded";
    EXPECT_EQ(*contenu, lire(e.path())) << relatif;
  }
  // With every file found, this count catches embedded entries that no built file accounts for.
  EXPECT_EQ(actifs_embarques().size(), fichiers);
}

TEST(Actifs, UnknownOrNonCanonicalPathsAreNotFound) {
  // Lookup is exact: no leading slash or dot, no case folding and no trailing slash.
  for (const char* chemin :
       {"", "absent.html", "/index.html", "./index.html", "INDEX.HTML", "index.html/"})
    EXPECT_FALSE(lire_actif_embarque(chemin).has_value()) << chemin;
}

TEST(Actifs, ContentTypeFollowsTheExtensionInAnyCase) {
  const std::pair<const char*, const char*> cas[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/index-Vya2rb8u.js", "application/javascript; charset=utf-8"},
      {"assets/index.css", "text/css; charset=utf-8"},
      {"icones/accueil.svg", "image/svg+xml"},
      {"icones/icone-192.PNG", "image/png"},
      {"assets/roboto.woff2", "font/woff2"},
      {"favicon.ico", "image/x-icon"},
      {"LISEZMOI", "application/octet-stream"},
      {"index.html.br", "application/octet-stream"},
  };
  for (const auto& [chemin, type] : cas) EXPECT_EQ(type_mime(chemin), type) << chemin;
}

}  // namespace
}  // namespace moltra::app

#pragma once
// Which addresses belong to the application, which embedded file an address
// names, and which links may be handed to the system's browser.
#include <optional>
#include <string>
#include <string_view>

namespace moltra::app {

// The page's own address: "moltra://app/…" (the origin alone counts too).
bool est_adresse_application(std::string_view uri);

// A frame may load the application, or the blank, blob and data documents
// that printing builds; the main frame only the application (checked apart).
bool est_navigation_interne(std::string_view uri);

// An http:// or https:// link, the only kind given to the system's browser.
bool est_lien_web(std::string_view uri);

// The embedded file an application address names: query and fragment
// dropped, percent escapes decoded, "index.html" for the root. Absent for
// other origins, bad escapes, NUL bytes and "." or ".." segments.
std::optional<std::string> chemin_actif(std::string_view uri);

}  // namespace moltra::app

#pragma once
// The host's lenient base64 reader for files sent by the page.
#include <optional>
#include <string>
#include <string_view>

namespace moltra::files {

// `texte` without spaces, tabs, line feeds, form feeds and carriage returns
// (the vertical tab stays, and is then refused by the decoder).
std::string filtrer_espaces_base64(std::string_view texte);

// Standard alphabet; reading stops at the end or at the first "=", whatever
// follows; a short last group gives what its bits hold and left-over bits
// are dropped. Absent when a character outside the alphabet comes first.
std::optional<std::string> decoder_base64_hote(std::string_view texte);

}  // namespace moltra::files

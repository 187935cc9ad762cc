#pragma once
// Reading UTF-8 one code point at a time, tolerating invalid bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace moltra::files {

// Length of the well-formed UTF-8 sequence that starts at `debut`, its code
// point stored in `point`; 0 when none starts there (stray continuation byte,
// overlong form, surrogate, value past U+10FFFF or a cut sequence).
std::size_t sequence_utf8(std::string_view texte, std::size_t debut, char32_t& point);

// `texte` with every invalid byte replaced by U+FFFD, so that it can always
// travel as a JSON string.
std::string utf8_valide(std::string_view texte);

}  // namespace moltra::files

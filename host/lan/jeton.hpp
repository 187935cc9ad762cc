#pragma once
// Session tokens and reconnect secrets, their digests, and comparisons of
// secrets that take the same time wherever the texts differ.
#include <string>
#include <string_view>

namespace moltra::lan {

// A new token: 32 bytes from the system's cryptographic random source as 64
// lower-case hex digits.
std::string generer_jeton();

// Lower-case hex SHA-256 of `texte`.
std::string sha256_hex(std::string_view texte);

// Same length and same bytes, every byte looked at (CRYPTO_memcmp).
bool textes_concordent(std::string_view a, std::string_view b);

}  // namespace moltra::lan

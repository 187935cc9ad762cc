/*
 * Decodes the standard base64 alphabet six bits at a time, after a separate pass has dropped
 * whitespace. It stops at the first "=" and keeps whatever whole bytes the bits read so far make.
 */
#include "files/base64_hote.hpp"

#include <cstdint>

namespace moltra::files {

namespace {

// Any other character gives -1, including "-", "_", the NUL byte and every byte at or above 0x80.
int valeur_base64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string filtrer_espaces_base64(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (char c : texte) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
    sortie += c;
  }
  return sortie;
}

std::optional<std::string> decoder_base64_hote(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size() / 4 * 3 + 3);
  std::uint32_t tampon = 0;
  int bits = 0;
  for (char c : texte) {
    if (c == '=') break;
    const int v = valeur_base64(c);
    if (v < 0) return std::nullopt;
    // At most 12 unread bits are ever held. Trace for "QQ": Q is 16, so after two characters
    // tampon is 1040 with 12 bits. 1040 >> 4 is 65 ("A"), and the last 4 bits are dropped at the
    // end.
    tampon = (tampon << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets += static_cast<char>((tampon >> bits) & 0xFF);
      tampon &= (1u << bits) - 1;
    }
  }
  return octets;
}

}  // namespace moltra::files

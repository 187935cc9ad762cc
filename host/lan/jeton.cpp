/*
 * Produces random session tokens and SHA-256 digests as lower-case hex, and compares secrets
 * through OpenSSL. Both generer_jeton and sha256_hex hand their raw bytes to the shared hex
 * helper, so each output is twice as long as its input: 64 digits for either 32-byte value.
 */
#include "lan/jeton.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace moltra::lan {

namespace {

// Each byte gives two digits, high nibble first, so the byte 0xA5 becomes "a5".
std::string hex(const unsigned char* octets, std::size_t taille) {
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string sortie;
  sortie.reserve(taille * 2);
  for (std::size_t i = 0; i < taille; ++i) {
    sortie += chiffres[octets[i] >> 4];
    sortie += chiffres[octets[i] & 0x0F];
  }
  return sortie;
}

}  // namespace

std::string generer_jeton() {
  std::array<unsigned char, 32> octets{};
  // A token that is not random would open sessions to guessing: never fall back.
  if (RAND_bytes(octets.data(), static_cast<int>(octets.size())) != 1)
    throw std::runtime_error("Source aléatoire du système indisponible.");
  return hex(octets.data(), octets.size());
}

std::string sha256_hex(std::string_view texte) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> empreinte{};
  SHA256(reinterpret_cast<const unsigned char*>(texte.data()), texte.size(), empreinte.data());
  return hex(empreinte.data(), empreinte.size());
}

bool textes_concordent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Two empty texts are equal without calling CRYPTO_memcmp with a zero length.
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace moltra::lan

/*
 * Finds the IPv4 address that other devices on the LAN should use to reach this host. Text is
 * parsed strictly into four bytes and filtered by adresse_utilisable. detecter_ip_locale takes the
 * first usable answer from the routing probes, then from the interface list.
 */
#include "lan/adresse_locale.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/reseau.hpp"
#include "platform/socket.hpp"

namespace moltra::lan {

namespace {

// The four bytes of a dotted-decimal IPv4 text, or nothing.
std::optional<std::array<unsigned, 4>> octets_ipv4(std::string_view texte) {
  std::array<unsigned, 4> octets{};
  std::size_t i = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (k > 0) {
      if (i >= texte.size() || texte[i] != '.') return std::nullopt;
      ++i;
    }
    std::size_t chiffres = 0;
    unsigned valeur = 0;
    while (i < texte.size() && texte[i] >= '0' && texte[i] <= '9' && chiffres < 3) {
      valeur = valeur * 10 + static_cast<unsigned>(texte[i] - '0');
      ++i;
      ++chiffres;
    }
    if (chiffres == 0 || valeur > 255) return std::nullopt;
    octets[k] = valeur;
  }
  if (i != texte.size()) return std::nullopt;
  return octets;
}

}  // namespace

bool adresse_utilisable(std::string_view adresse) {
  const auto o = octets_ipv4(adresse);
  if (!o) return false;
  if ((*o)[0] == 127) return false;
  if ((*o)[0] == 0 && (*o)[1] == 0 && (*o)[2] == 0 && (*o)[3] == 0) return false;
  return !((*o)[0] == 169 && (*o)[1] == 254);
}

std::string detecter_ip_locale() {
  static constexpr std::array<std::pair<const char*, std::uint16_t>, 7> CIBLES = {{
      {"192.168.1.1", 80},
      {"192.168.0.1", 80},
      {"192.168.137.1", 80},
      {"192.168.43.1", 80},
      {"10.0.0.1", 80},
      {"172.16.0.1", 80},
      {"8.8.8.8", 80},
  }};
  for (const auto& [adresse, port] : CIBLES) {
    auto locale = platform::adresse_sortante_ipv4(adresse, port);
    if (locale && adresse_utilisable(*locale)) return *locale;
  }
  for (const std::string& adresse : platform::adresses_ipv4_interfaces())
    if (adresse_utilisable(adresse)) return adresse;
  return "127.0.0.1";
}

}  // namespace moltra::lan

/*
 * Lists the IPv4 addresses of interfaces that are up by walking the getifaddrs list and formatting
 * each address with inet_ntop.
 */
#include "platform/reseau.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace moltra::platform {

std::vector<std::string> adresses_ipv4_interfaces() {
  std::vector<std::string> adresses;
  ifaddrs* liste = nullptr;
  // When the list cannot be read, the answer is empty, as if there were no interface.
  if (::getifaddrs(&liste) != 0) return adresses;
  for (ifaddrs* i = liste; i != nullptr; i = i->ifa_next) {
    // Entries with no address or of another family, such as IPv6, are skipped.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0) continue;
    char texte[INET_ADDRSTRLEN] = {};
    const auto* adresse = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (::inet_ntop(AF_INET, &adresse->sin_addr, texte, sizeof texte) != nullptr)
      adresses.emplace_back(texte);
  }
  ::freeifaddrs(liste);
  return adresses;
}

}  // namespace moltra::platform

#pragma once
// The principal's LAN address, as shown in invitation links and discovery replies.
#include <optional>
#include <string>
#include <string_view>

namespace moltra::lan {

// True for an IPv4 text that a collaborator could reach: not 127.x, not
// 0.0.0.0, not link-local 169.254.x.
bool adresse_utilisable(std::string_view adresse);

// The local IPv4 address as dotted text; never fails ("127.0.0.1" at worst).
// Asks the system which interface would reach the usual gateways, then, when
// none is routed (a hotspot without an uplink), the interfaces themselves.
std::string detecter_ip_locale();

}  // namespace moltra::lan

#pragma once
// The computer's own IPv4 addresses, read from its network interfaces.
#include <string>
#include <vector>

namespace moltra::platform {

// The IPv4 addresses of the interfaces that are up, as dotted text, in the
// system's order (loopback included; callers filter).
std::vector<std::string> adresses_ipv4_interfaces();

}  // namespace moltra::platform

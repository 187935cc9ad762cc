#pragma once
// Starting other programs (file viewers, the installer) without waiting for them.
#include <string>
#include <vector>

namespace moltra::platform {

// Starts `arguments[0]` (looked up on PATH when it holds no "/") with the
// given argument vector, never through a shell, in its own session and
// detached from this process, which does not wait for it and leaves no
// zombie behind. Its standard input and output go to /dev/null and it
// inherits no other descriptor than standard error. True when the program
// was found and started; callers that only care to try may ignore it.
bool lancer_programme_detache(const std::vector<std::string>& arguments);

}  // namespace moltra::platform

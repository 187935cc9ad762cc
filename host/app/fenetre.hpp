#pragma once
// The window and its web view: the only code that knows GTK and WebKitGTK.
#include <optional>
#include <string>

#include "app/configuration.hpp"
#include "app/dispatch.hpp"

namespace moltra::app {

// Opens the window "main" on the embedded interface and runs the event loop
// on the calling thread until the window closes. Answers the shell's error
// text when the application cannot be built or started (no display, ...).
std::optional<std::string> executer_application(const ConfigurationDeclaree& configuration,
                                                Contexte& contexte, int argc, char** argv);

}  // namespace moltra::app

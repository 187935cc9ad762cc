#pragma once
// Safe file and folder names: what the host writes to disk never leaves the
// folder it was meant for, whatever name the page or a peer sends.
#include <string>
#include <string_view>

namespace moltra::files {

// True for the characters a name may keep: ASCII letters and digits, the
// space, "_", "-" and ".".
bool caractere_nom_sur(char32_t c);

// Every character outside caractere_nom_sur becomes one "_" (a character is
// a UTF-8 code point; each byte of an invalid sequence counts as one), then
// spaces and then dots are trimmed at both ends. An empty result, or one
// still holding "..", gives `defaut` unchanged.
std::string nom_fichier_sur(std::string_view nom, std::string_view defaut);

}  // namespace moltra::files

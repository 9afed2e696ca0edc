#pragma once

// Input and output files of the command line tool. Both report a failure as one line on standard error.

#include "data/Lignes.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vireclat {
struct Empreinte;
}

namespace vireclat::cli {

// Prints "vireclat-cli: <message>" on standard error.
void erreur(std::string_view message);

// Reports that `chemin` could not be read, and why.
void erreurDeLecture(const std::string& chemin, const std::error_code& e);

// Reads a handling file in text mode, as the editor's open command does; pipes, FIFOs and "-" (standard
// input) too, up to the size limit. `arret`: where a Ctrl-Z stopped the text before the end of the file.
bool lireEntree(const std::string& chemin, std::string& contenu, std::optional<ArretCtrlZ>& arret);

// Writes `octets` to standard output for "-", otherwise replaces the file atomically: after a failure an
// existing file is exactly as it was. With `lue`, a file that is no longer what was read is refused.
bool ecrireSortie(const std::string& chemin, std::string_view octets, const Empreinte* lue = nullptr);

} // namespace vireclat::cli

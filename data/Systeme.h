#pragma once

// The few system calls behind opening and saving, one implementation per platform (SystemePosix.cpp,
// SystemeWindows.cpp). Internal to the data library: front ends use Fichier.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace vireclat::systeme {

// Reads the raw bytes of `chemin` into `octets`, at most `limite` of them (more fails with tropGrand).
// `fichiersOrdinaires`: anything but a regular file is refused, and a FIFO is never waited on. Otherwise pipes,
// FIFOs and devices are read too, and "-" is standard input.
std::error_code lireOctets(const std::string& chemin, bool fichiersOrdinaires, std::size_t limite, std::string& octets);

// Writes `octets` into `chemin` without losing anything (see ecrireFichierSur in Fichier.h).
std::error_code ecrireSur(const std::string& chemin, std::string_view octets);

} // namespace vireclat::systeme

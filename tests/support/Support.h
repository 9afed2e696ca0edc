#pragma once

// Helpers shared by the test programs: temporary folders, whole-file I/O, SHA-256.

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class DossierTemp {
public:
    DossierTemp();
    ~DossierTemp();
    DossierTemp(const DossierTemp&) = delete;
    DossierTemp& operator=(const DossierTemp&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }
    std::string operator/(std::string_view nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path chemin_;
};

std::string lireOctets(const std::string& chemin);
void ecrireOctets(const std::string& chemin, std::string_view octets);

std::string sha256Hex(std::string_view octets);

// The stock data set as the editor writes it (in memory, LF line ends).
std::string texteStock();

} // namespace testsupport

#pragma once

// The tool's commands. Each returns the process exit code: 0 done, 1 the check found something, 2 failure.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {
class Modele;
struct Ecart;
} // namespace vireclat

namespace vireclat::cli {

inline constexpr int kSucces = 0;
inline constexpr int kTrouve = 1;
inline constexpr int kEchec = 2;

int stock(const std::string& sortie);
int normaliser(const std::string& entree, const std::string& sortie);
int differences(const std::string& entree, bool json);
int verifier(const std::string& entree);

// The editor's start-up and one open command on `entree`, skipped lines reported. False after a message.
bool ouvrir(Modele& modele, const std::string& entree);
// Saves as the editor does into `sortie` ("-": standard output). Returns the exit code.
int enregistrer(Modele& modele, const std::string& sortie);
// Prints changed values as diff does, one tab-separated line each or a JSON array.
int afficherEcarts(const std::vector<Ecart>& liste, bool json);
// A JSON string; bytes of 0x80 and above are taken as Latin-1.
void json(std::ostream& out, std::string_view s);

} // namespace vireclat::cli

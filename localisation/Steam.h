#pragma once

// The game as Steam installs it: Steam's library folders and the game's app manifest, both in Valve's text
// key-value format. Their content is untrusted: a malformed file gives nothing, never a path outside a library.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

inline constexpr std::string_view identifiantSteamJeu = "12120";
// Deeper nesting or bigger files are refused rather than read: real ones are a few levels and kilobytes.
inline constexpr std::size_t profondeurMaxVdf = 32;
inline constexpr std::size_t tailleMaxVdf = 1 << 20;

// A key with either a text value or a block of children.
struct NoeudVdf {
    std::string cle;
    std::string valeur;
    std::vector<NoeudVdf> enfants;
    bool bloc = false;
    bool operator==(const NoeudVdf&) const = default;
};

// The top-level entries, or nothing when the text is malformed, too deep or too big.
std::optional<std::vector<NoeudVdf>> lireVdf(std::string_view texte);

// Library paths listed in libraryfolders.vdf, old form ("1" "path") and new form ("1" { "path" "..." }).
std::vector<std::string> dossiersBibliotheques(std::string_view libraryfolders);

// The manifest's "installdir" when it is a single folder name (no separator, no "..").
std::optional<std::string> dossierInstallation(std::string_view manifeste);

// <library>/steamapps/common/<installdir>/data/handling.cfg when the manifest names it and it is a regular file.
std::optional<std::string> handlingDansBibliotheque(const std::string& bibliotheque);

// Where Steam may be installed for this user, most likely first; only those that exist.
std::vector<std::string> racinesSteam();

// The game's handling.cfg in any Steam library, with the library it was found in.
struct TrouveSteam {
    std::string chemin;
    std::string bibliotheque;
};
std::optional<TrouveSteam> chercherDansSteam(std::vector<std::string>* endroitsVus = nullptr);

} // namespace localisation

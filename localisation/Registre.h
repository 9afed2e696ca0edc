#pragma once

// Where the game keeps its handling.cfg, found through its registry entry.
// On Windows the registry itself is read; elsewhere the system.reg file of a Wine prefix.
// Every failure gives an empty result and nothing else: the open command then simply proposes nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

// The game's installer writes the key; "ExePath" holds the quoted path of gta_sa.exe.
inline constexpr std::string_view cleInstallation = "SOFTWARE\\Rockstar Games\\GTA San Andreas\\Installation";
inline constexpr std::string_view valeurExePath = "ExePath";
// Size of the buffer a Wine prefix's value is read into; the value's data, its final NUL included, must fit. The
// Windows registry is read whole, in UTF-16.
inline constexpr std::size_t tailleTamponExePath = 255;

// A place that named the game's file and was passed over: where (as Emplacement::comment), the path when one was
// made, and why, in French.
struct Ecarte {
    std::string comment;
    std::string chemin;
    std::string raison;
};

// Raw "ExePath" text up to its first NUL: the registry on Windows (32-bit view first, the
// installer's), the Wine prefix's system.reg elsewhere ($WINEPREFIX, else ~/.wine).
std::optional<std::string> lireExePath();

// "ExePath" from a Wine system.reg file, then from its content. The content is untrusted.
std::optional<std::string> lireExePathWine(const std::string& systemReg);
std::optional<std::string> lireExePathWineTexte(std::string_view contenu);
// The same from content that arrives in pieces, as a file is read.
std::optional<std::string> lireExePathWineMorceaux(const std::vector<std::string_view>& morceaux);

// The text less its first character and its last 11, followed by "data\handling.cfg".
// Bytes are counted as they are; a text of 12 bytes or fewer leaves only the suffix.
std::string cheminHandlingPropose(const std::string& exePath);

// Local path of an absolute Windows drive path inside a Wine prefix: <prefix>/dosdevices/x:/...,
// else <prefix>/drive_c/... for C:. Nothing for other paths or ".." climbing above the drive.
std::optional<std::string> cheminLocalWine(const std::string& prefixe, const std::string& cheminWindows);

// The local path of the game's handling.cfg the registry points at, or nothing; `comment` then says which
// registry (view or Wine prefix). Whether it opens is the caller's test.
std::optional<std::string> propositionRegistre(std::string& comment, std::vector<std::string>* endroitsVus = nullptr);

// Every path the registry points at, in the order to try them: on Windows the 32-bit view's, then the native
// one's. A value that is there but unusable (not a text, empty, not terminated, too short) goes to `ecartes`.
struct Proposition {
    std::string chemin;
    std::string comment;
};
std::vector<Proposition> propositionsRegistre(std::vector<std::string>* endroitsVus = nullptr,
                                              std::vector<Ecarte>* ecartes = nullptr);

} // namespace localisation

/*
 * Tries the registry first, then Steam's libraries, to find the game's handling.cfg. A registry
 * path whose file is absent is held back and returned only when Steam has none either.
 */
#include "Localiser.h"
#include "Registre.h"
#include "Steam.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace localisation {

std::optional<Emplacement> localiserJeu(std::vector<std::string>* endroitsVus)
{
    std::optional<Emplacement> registre;
    std::string comment;
    if (auto chemin = propositionRegistre(comment, endroitsVus)) {
        registre = Emplacement{std::move(*chemin), std::move(comment)};
        std::error_code ec;
        // The path is UTF-8 text; passing it as char8_t keeps fs::path on Windows from reading the
        // bytes in the ANSI code page.
        const std::u8string u(registre->chemin.begin(), registre->chemin.end());
        registre->fichier = fs::is_regular_file(fs::status(fs::path(u), ec));
        if (registre->fichier)
            return registre;
    }
    // A stale registry entry (the game since moved to Steam) must not hide the Steam copy.
    if (auto steam = chercherDansSteam(endroitsVus))
        return Emplacement{std::move(steam->chemin), "bibliothèque Steam " + steam->bibliotheque, true};
    return registre;
}

std::optional<std::string> fichierJeuPropose()
{
    auto e = localiserJeu();
    if (!e)
        return std::nullopt;
    return std::move(e->chemin);
}

} // namespace localisation

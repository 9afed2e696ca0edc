#include "Localiser.h"
#include "Registre.h"
#include "SansCasse.h"
#include "Steam.h"

#include <algorithm>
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

namespace {

fs::path chemin(const std::string& octets)
{
    return fs::path(std::u8string(octets.begin(), octets.end()));
}

std::string octets(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

} // namespace

std::string dossierJeu(const std::string& fichierJeu)
{
    return octets(chemin(fichierJeu).parent_path().parent_path());
}

std::vector<std::string> fichiersModloader(const std::string& fichierJeu)
{
    std::vector<std::string> trouves;
    std::error_code ec;
    const fs::path jeu = chemin(fichierJeu).parent_path().parent_path();
    for (fs::directory_iterator it(jeu, fs::directory_options::skip_permission_denied, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        if (!egauxSansCasse(octets(it->path().filename()), "modloader") || !it->is_directory(ec))
            continue;
        // Links to folders are not followed: a loop cannot keep the search going.
        for (fs::recursive_directory_iterator m(it->path(), fs::directory_options::skip_permission_denied, ec), f;
             !ec && m != f; m.increment(ec))
            if (egauxSansCasse(octets(m->path().filename()), "handling.cfg") && m->is_regular_file(ec))
                trouves.push_back(octets(m->path()));
    }
    std::sort(trouves.begin(), trouves.end());
    return trouves;
}

std::optional<std::string> fichierJeuPropose()
{
    auto e = localiserJeu();
    if (!e)
        return std::nullopt;
    return std::move(e->chemin);
}

} // namespace localisation

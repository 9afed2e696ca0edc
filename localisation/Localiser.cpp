#include "Localiser.h"
#include "Registre.h"
#include "Steam.h"

#include "data/Fichier.h"
#include "data/Textes.h"
#include "data/Utf16.h"

#include <system_error>

namespace localisation {

namespace {

// Why a path was not taken, as it follows "<where> indique <path>, ".
std::string pourquoiPasPris(const std::error_code& e)
{
    using E = std::errc;
    if (e == E::no_such_file_or_directory || e == E::not_a_directory || e == E::is_a_directory ||
        e == vireclat::ErreurFichier::pasUnFichier)
        return "qui n'est pas un fichier";
    if (e == E::filename_too_long)
        return "dont le nom est trop long";
    return "qui n'est pas lisible (" + vireclat::enFrancais(vireclat::raisonFichier(e)) + ")";
}

// Past what Windows takes, whatever the call: 255 UTF-16 units in a name, 32,767 in a path. Elsewhere the system
// says so itself.
bool nomTropLong([[maybe_unused]] const std::string& chemin)
{
#ifdef _WIN32
    const std::u16string u = vireclat::utf16DepuisUtf8(chemin);
    if (u.size() > 32767)
        return true;
    std::size_t debut = 0;
    for (std::size_t i = 0; i <= u.size(); ++i)
        if (i == u.size() || u[i] == u'\\' || u[i] == u'/') {
            if (i - debut > 255)
                return true;
            debut = i + 1;
        }
#endif
    return false;
}

} // namespace

std::optional<Emplacement> localiserJeu(std::vector<std::string>* endroitsVus, std::vector<Ecarte>* ecartes)
{
    std::optional<Emplacement> registre;
    for (Proposition& p : propositionsRegistre(endroitsVus, ecartes)) {
        // Taken only when it opens for reading, found without waiting: a folder the user may not read, or a
        // name the system cannot take, must not hide another view or the Steam copy either.
        const std::error_code e = nomTropLong(p.chemin) ? std::make_error_code(std::errc::filename_too_long)
                                                        : vireclat::ouvrableSansAttente(p.chemin);
        Emplacement trouve{std::move(p.chemin), std::move(p.comment), !e};
        if (trouve.fichier)
            return trouve;
        if (ecartes)
            ecartes->push_back({trouve.comment, trouve.chemin, pourquoiPasPris(e)});
        if (!registre)
            registre = std::move(trouve);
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

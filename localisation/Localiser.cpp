#include "Localiser.h"
#include "Registre.h"
#include "SansCasse.h"
#include "Steam.h"

#include "data/Fichier.h"
#include "data/Textes.h"
#include "data/Utf16.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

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

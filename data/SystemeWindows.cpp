#include "Systeme.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

namespace vireclat::systeme {

namespace fs = std::filesystem;

std::error_code lireOctets(const std::string& chemin, bool, std::size_t, std::string& octets)
{
    std::error_code erreur;
    const auto statut = fs::status(chemin, erreur);
    if (erreur)
        return erreur;
    if (fs::is_directory(statut))
        return std::make_error_code(std::errc::is_a_directory);
    std::ifstream f(chemin, std::ios::binary);
    if (!f)
        return {errno ? errno : EIO, std::generic_category()};
    octets.clear();
    char tampon[1 << 16];
    while (f.read(tampon, sizeof tampon) || f.gcount() > 0)
        octets.append(tampon, static_cast<std::size_t>(f.gcount()));
    if (f.bad())
        return std::make_error_code(std::errc::io_error);
    return {};
}

std::error_code ecrireSur(const std::string& chemin, std::string_view octets)
{
    std::error_code erreur;
    const auto statut = fs::status(chemin, erreur);
    if (erreur && statut.type() != fs::file_type::not_found)
        return erreur;
    erreur.clear();
    if (fs::exists(statut) && !fs::is_regular_file(statut))
        return std::make_error_code(std::errc::operation_not_supported);
    std::random_device alea;
    const std::string temp = chemin + ".tmp" + std::to_string(alea());
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f)
            return {errno ? errno : EACCES, std::generic_category()};
        f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
        f.flush();
        if (!f) {
            f.close();
            fs::remove(temp, erreur);
            return std::make_error_code(std::errc::no_space_on_device);
        }
    }
    fs::rename(temp, chemin, erreur);
    if (erreur) {
        std::error_code ignore;
        fs::remove(temp, ignore);
    }
    return erreur;
}

} // namespace vireclat::systeme

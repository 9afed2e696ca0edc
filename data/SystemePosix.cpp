#include "Systeme.h"

#include "Fichier.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vireclat::systeme {

namespace fs = std::filesystem;

namespace {

std::error_code erreurSysteme(int e)
{
    return {e, std::generic_category()};
}

bool ecrireTout(int fd, std::string_view octets, std::error_code& erreur)
{
    while (!octets.empty()) {
        const ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            erreur = erreurSysteme(errno);
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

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
        return erreurSysteme(errno ? errno : EIO);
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
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(chemin.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                            : std::errc::operation_not_supported);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return erreurSysteme(errno);
    }

    std::string modele = chemin + ".XXXXXX";
    const int fd = ::mkstemp(modele.data());
    if (fd < 0)
        return erreurSysteme(errno);
    bool ok = ecrireTout(fd, octets, erreur);
    if (ok && ::fchmod(fd, mode) != 0) {
        erreur = erreurSysteme(errno);
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        erreur = erreurSysteme(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        erreur = erreurSysteme(errno);
        ok = false;
    }
    if (ok && ::rename(modele.c_str(), chemin.c_str()) != 0) {
        erreur = erreurSysteme(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(modele.c_str());
    return erreur;
}

} // namespace vireclat::systeme

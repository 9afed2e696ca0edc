#include "TexteFichier.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vireclat {

namespace fs = std::filesystem;

std::string depuisModeTexte(std::string_view octets)
{
    const auto fin = octets.find('\x1A');
    if (fin != std::string_view::npos)
        octets = octets.substr(0, fin);
    std::string out;
    out.reserve(octets.size());
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (octets[i] == '\r' && i + 1 < octets.size() && octets[i + 1] == '\n')
            continue;
        out.push_back(octets[i]);
    }
    return out;
}

std::string versModeTexte(std::string_view texte)
{
    std::string out;
    out.reserve(texte.size() + texte.size() / 32);
    for (char c : texte) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool lireFichierTexte(const std::string& chemin, std::string& contenu, std::error_code& erreur)
{
    erreur.clear();
    const auto statut = fs::status(chemin, erreur);
    if (erreur)
        return false;
    if (fs::is_directory(statut)) {
        erreur = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = std::error_code(errno ? errno : EIO, std::generic_category());
        return false;
    }
    std::string brut;
    char tampon[1 << 16];
    while (f.read(tampon, sizeof tampon) || f.gcount() > 0)
        brut.append(tampon, static_cast<std::size_t>(f.gcount()));
    if (f.bad()) {
        erreur = std::make_error_code(std::errc::io_error);
        return false;
    }
    contenu = depuisModeTexte(brut);
    return true;
}

#ifndef _WIN32

namespace {

bool ecrireTout(int fd, std::string_view octets, std::error_code& erreur)
{
    while (!octets.empty()) {
        const ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            erreur = std::error_code(errno, std::generic_category());
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool ecrireFichierAtomique(const std::string& chemin, std::string_view octets, std::error_code& erreur)
{
    erreur.clear();
    if (chemin.empty()) {
        erreur = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(chemin.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            erreur = std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                              : std::errc::operation_not_supported);
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        erreur = std::error_code(errno, std::generic_category());
        return false;
    }

    std::string modele = chemin + ".XXXXXX";
    const int fd = ::mkstemp(modele.data());
    if (fd < 0) {
        erreur = std::error_code(errno, std::generic_category());
        return false;
    }
    bool ok = ecrireTout(fd, octets, erreur);
    if (ok && ::fchmod(fd, mode) != 0) {
        erreur = std::error_code(errno, std::generic_category());
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        erreur = std::error_code(errno, std::generic_category());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        erreur = std::error_code(errno, std::generic_category());
        ok = false;
    }
    if (ok && ::rename(modele.c_str(), chemin.c_str()) != 0) {
        erreur = std::error_code(errno, std::generic_category());
        ok = false;
    }
    if (!ok)
        ::unlink(modele.c_str());
    return ok;
}

#else

bool ecrireFichierAtomique(const std::string& chemin, std::string_view octets, std::error_code& erreur)
{
    erreur.clear();
    if (chemin.empty()) {
        erreur = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    const auto statut = fs::status(chemin, erreur);
    if (erreur && statut.type() != fs::file_type::not_found)
        return false;
    erreur.clear();
    if (fs::exists(statut) && !fs::is_regular_file(statut)) {
        erreur = std::make_error_code(std::errc::operation_not_supported);
        return false;
    }
    std::random_device alea;
    const std::string temp = chemin + ".tmp" + std::to_string(alea());
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            erreur = std::error_code(errno ? errno : EACCES, std::generic_category());
            return false;
        }
        f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
        f.flush();
        if (!f) {
            erreur = std::make_error_code(std::errc::no_space_on_device);
            f.close();
            fs::remove(temp, erreur);
            erreur = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
    }
    fs::rename(temp, chemin, erreur);
    if (erreur) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        return false;
    }
    return true;
}

#endif

std::string raisonEnFrancais(const std::error_code& erreur)
{
    if (erreur.category() == std::generic_category() || erreur.category() == std::system_category()) {
        switch (erreur.value()) {
        case ENOENT: return "fichier ou dossier introuvable";
        case ENOTDIR: return "un élément du chemin n'est pas un dossier";
        case EISDIR: return "c'est un dossier, pas un fichier";
        case EACCES:
        case EPERM: return "accès refusé";
        case EROFS: return "support en lecture seule";
        case ENOSPC: return "plus de place sur le disque";
        case EFBIG: return "fichier trop grand pour le système (limite de taille atteinte)";
        case EBUSY:
        case ETXTBSY: return "fichier verrouillé ou occupé";
        case ENAMETOOLONG: return "nom de fichier trop long";
        case EIO: return "erreur d'entrée-sortie";
        case ENOTSUP: return "ce n'est pas un fichier ordinaire";
        default: break;
        }
    }
    return erreur.message();
}

} // namespace vireclat

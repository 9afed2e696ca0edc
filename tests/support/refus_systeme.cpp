// Preloaded (LD_PRELOAD) into the tool by tests, it makes the system refuse what some file systems refuse:
// VIRECLAT_REFUS lists what, separated by commas.
//   flock              flock fails with ENOLCK (NFS without its lock service)
//   fcntl              fcntl's lock commands fail with ENOLCK too
//   fichier-verrou     a lock file (a name with ".vireclat-verrou-") cannot be created: EACCES
//   fchown=N, fchmod=N fchown or fchmod fails with errno N (FAT: 38, ENOSYS)
// Everything else goes to the real call.
// When VIRECLAT_JOURNAL names a file, the save's steps are appended to it, one call a line, in the order they are
// made: "fsync PATH R", "fdatasync PATH R", "rename FROM TO R", "ftruncate PATH SIZE R", "pwrite PATH R",
// "unlink PATH R", "flock PATH R" (R the result, PATH the descriptor's file).

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The value of `nom` in VIRECLAT_REFUS: 0 when absent, 1 for a bare name, N for "nom=N".
int refus(std::string_view nom)
{
    const char* liste = std::getenv("VIRECLAT_REFUS");
    if (!liste)
        return 0;
    for (std::string_view reste = liste; !reste.empty();) {
        const auto virgule = reste.find(',');
        const std::string_view element = reste.substr(0, virgule);
        reste = virgule == std::string_view::npos ? std::string_view() : reste.substr(virgule + 1);
        if (element == nom)
            return 1;
        if (element.size() > nom.size() + 1 && element.starts_with(nom) && element[nom.size()] == '=') {
            int valeur = 0;
            std::from_chars(element.data() + nom.size() + 1, element.data() + element.size(), valeur);
            return valeur;
        }
    }
    return 0;
}

template <typename Fonction>
Fonction reelle(const char* nom)
{
    return reinterpret_cast<Fonction>(::dlsym(RTLD_NEXT, nom));
}

// The file a descriptor is open on.
std::string cheminDe(int fd)
{
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
    char chemin[PATH_MAX];
    const ssize_t n = ::readlink(lien, chemin, sizeof chemin);
    return n > 0 ? std::string(chemin, static_cast<std::size_t>(n)) : "?";
}

// A folder descriptor and a name as one path, as the *at calls read them.
std::string cheminA(int dossier, const char* nom)
{
    if (nom[0] == '/' || dossier == AT_FDCWD)
        return nom;
    return cheminDe(dossier) + "/" + nom;
}

// Appends one line to the journal, errno left as the call set it.
void noter(const std::string& ligne)
{
    const char* journal = std::getenv("VIRECLAT_JOURNAL");
    if (!journal || !*journal)
        return;
    const int erreur = errno;
    const int fd =
        reelle<int (*)(const char*, int, ...)>("open")(journal, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string texte = ligne + "\n";
        // One write with O_APPEND: the lines of threads or processes that share the journal do not mix.
        [[maybe_unused]] const ssize_t n = ::write(fd, texte.data(), texte.size());
        ::close(fd);
    }
    errno = erreur;
}

bool commandeDeVerrou(int commande)
{
    switch (commande) {
    case F_SETLK:
    case F_SETLKW:
#ifdef F_OFD_SETLK
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
#endif
        return true;
    default: return false;
    }
}

int fcntlCommun(const char* nom, int fd, int commande, void* argument)
{
    if (commandeDeVerrou(commande) && refus("fcntl")) {
        errno = ENOLCK;
        return -1;
    }
    return reelle<int (*)(int, int, ...)>(nom)(fd, commande, argument);
}

bool fichierVerrouRefuse(const char* chemin, int drapeaux)
{
    return (drapeaux & O_CREAT) && std::string_view(chemin).find(".vireclat-verrou-") != std::string_view::npos &&
           refus("fichier-verrou");
}

template <typename Appel>
int ouvrirCommun(const char* nom, const char* chemin, int drapeaux, mode_t mode)
{
    if (fichierVerrouRefuse(chemin, drapeaux)) {
        errno = EACCES;
        return -1;
    }
    return reelle<Appel>(nom)(chemin, drapeaux, mode);
}

} // namespace

extern "C" {

int flock(int fd, int operation) noexcept
{
    if ((operation & (LOCK_EX | LOCK_SH)) && refus("flock")) {
        errno = ENOLCK;
        return -1;
    }
    const int r = reelle<int (*)(int, int)>("flock")(fd, operation);
    if (operation & (LOCK_EX | LOCK_SH))
        noter("flock " + cheminDe(fd) + " " + std::to_string(r));
    return r;
}

int fsync(int fd)
{
    const int r = reelle<int (*)(int)>("fsync")(fd);
    noter("fsync " + cheminDe(fd) + " " + std::to_string(r));
    return r;
}

int fdatasync(int fd)
{
    const int r = reelle<int (*)(int)>("fdatasync")(fd);
    noter("fdatasync " + cheminDe(fd) + " " + std::to_string(r));
    return r;
}

int rename(const char* de, const char* vers) noexcept
{
    const int r = reelle<int (*)(const char*, const char*)>("rename")(de, vers);
    noter(std::string("rename ") + de + " " + vers + " " + std::to_string(r));
    return r;
}

int renameat(int dossierDe, const char* de, int dossierVers, const char* vers) noexcept
{
    const int r = reelle<int (*)(int, const char*, int, const char*)>("renameat")(dossierDe, de, dossierVers, vers);
    noter("rename " + cheminA(dossierDe, de) + " " + cheminA(dossierVers, vers) + " " + std::to_string(r));
    return r;
}

int ftruncate(int fd, off_t taille) noexcept
{
    const int r = reelle<int (*)(int, off_t)>("ftruncate")(fd, taille);
    noter("ftruncate " + cheminDe(fd) + " " + std::to_string(taille) + " " + std::to_string(r));
    return r;
}

ssize_t pwrite(int fd, const void* octets, size_t n, off_t position)
{
    const ssize_t r = reelle<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, octets, n, position);
    noter("pwrite " + cheminDe(fd) + " " + std::to_string(r));
    return r;
}

int ftruncate64(int fd, off64_t taille) noexcept
{
    const int r = reelle<int (*)(int, off64_t)>("ftruncate64")(fd, taille);
    noter("ftruncate " + cheminDe(fd) + " " + std::to_string(taille) + " " + std::to_string(r));
    return r;
}

ssize_t pwrite64(int fd, const void* octets, size_t n, off64_t position)
{
    const ssize_t r = reelle<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, octets, n, position);
    noter("pwrite " + cheminDe(fd) + " " + std::to_string(r));
    return r;
}

int unlink(const char* chemin) noexcept
{
    const int r = reelle<int (*)(const char*)>("unlink")(chemin);
    noter(std::string("unlink ") + chemin + " " + std::to_string(r));
    return r;
}

int unlinkat(int dossier, const char* nom, int drapeaux) noexcept
{
    const int r = reelle<int (*)(int, const char*, int)>("unlinkat")(dossier, nom, drapeaux);
    noter("unlink " + cheminA(dossier, nom) + " " + std::to_string(r));
    return r;
}

// The argument is an int or a pointer: passed on as a pointer-sized value, as the ABI passes either.
int fcntl(int fd, int commande, ...)
{
    va_list arguments;
    va_start(arguments, commande);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return fcntlCommun("fcntl", fd, commande, argument);
}

int fcntl64(int fd, int commande, ...)
{
    va_list arguments;
    va_start(arguments, commande);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return fcntlCommun("fcntl64", fd, commande, argument);
}

int open(const char* chemin, int drapeaux, ...)
{
    mode_t mode = 0;
    if (drapeaux & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, drapeaux);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    return ouvrirCommun<int (*)(const char*, int, ...)>("open", chemin, drapeaux, mode);
}

int open64(const char* chemin, int drapeaux, ...)
{
    mode_t mode = 0;
    if (drapeaux & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, drapeaux);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    return ouvrirCommun<int (*)(const char*, int, ...)>("open64", chemin, drapeaux, mode);
}

int fchown(int fd, uid_t proprietaire, gid_t groupe) noexcept
{
    if (const int e = refus("fchown")) {
        errno = e;
        return -1;
    }
    return reelle<int (*)(int, uid_t, gid_t)>("fchown")(fd, proprietaire, groupe);
}

int fchmod(int fd, mode_t mode) noexcept
{
    if (const int e = refus("fchmod")) {
        errno = e;
        return -1;
    }
    return reelle<int (*)(int, mode_t)>("fchmod")(fd, mode);
}
}

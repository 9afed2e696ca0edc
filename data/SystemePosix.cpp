#include "Systeme.h"

#include "Fichier.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vireclat::systeme {

namespace {

std::error_code erreurSysteme(int e = errno)
{
    return {e, std::generic_category()};
}

class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    int lacher() { return std::exchange(fd_, -1); }
    // A close that fails may have lost written data: it must be reported.
    int fermer()
    {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

std::error_code typeRefuse(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::make_error_code(std::errc::is_a_directory);
    return ErreurFichier::pasUnFichier;
}

ssize_t lireSansInterruption(int fd, char* tampon, std::size_t taille)
{
    for (;;) {
        const ssize_t lu = ::read(fd, tampon, taille);
        if (lu >= 0 || errno != EINTR)
            return lu;
    }
}

// Reads from the current offset to the end. A regular file goes into one buffer of its announced size; what
// comes beyond (a stream, a growing file) is read in blocks joined once at the end, so an endless stream costs
// neither copies nor zero-filling before it reaches the limit.
std::error_code lireTout(int fd, std::size_t prevu, std::size_t limite, std::string& octets)
{
    if (prevu > limite)
        return ErreurFichier::tropGrand;
    // One byte more than announced, so that the end of a regular file is seen without a block.
    octets.resize(prevu + 1);
    std::size_t n = 0;
    while (n < octets.size()) {
        const ssize_t lu = lireSansInterruption(fd, octets.data() + n, octets.size() - n);
        if (lu < 0)
            return erreurSysteme();
        if (lu == 0) {
            octets.resize(n);
            return {};
        }
        n += static_cast<std::size_t>(lu);
    }
    if (n > limite)
        return ErreurFichier::tropGrand;

    constexpr std::size_t taille = std::size_t{1} << 20;
    std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> blocs;
    std::size_t total = n;
    for (bool fin = false; !fin;) {
        auto bloc = std::make_unique_for_overwrite<char[]>(taille);
        std::size_t rempli = 0;
        while (rempli < taille) {
            const ssize_t lu = lireSansInterruption(fd, bloc.get() + rempli, taille - rempli);
            if (lu < 0)
                return erreurSysteme();
            if (lu == 0) {
                fin = true;
                break;
            }
            rempli += static_cast<std::size_t>(lu);
            total += static_cast<std::size_t>(lu);
            if (total > limite)
                return ErreurFichier::tropGrand;
        }
        blocs.emplace_back(std::move(bloc), rempli);
    }
    octets.reserve(total);
    for (auto& [bloc, rempli] : blocs) {
        octets.append(bloc.get(), rempli);
        bloc.reset();
    }
    return {};
}

std::error_code ecrireTout(int fd, std::string_view octets, off_t position)
{
    while (!octets.empty()) {
        const ssize_t n = ::pwrite(fd, octets.data(), octets.size(), position);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return erreurSysteme();
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
        position += n;
    }
    return {};
}

std::string dossierDe(const std::string& chemin)
{
    const auto barre = chemin.find_last_of('/');
    if (barre == std::string::npos)
        return ".";
    return barre == 0 ? "/" : chemin.substr(0, barre);
}

// Creates a new file of a short fixed-length name in `dossier`. A new target is created with 0666 so that the
// kernel applies the umask, as for any other new file; a replacement starts private and gets the old mode later.
int creerTemporaire(const std::string& dossier, bool nouveau, std::string& temporaire)
{
    static constexpr char kLettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 alea(std::random_device{}());
    std::uniform_int_distribution<std::size_t> lettre(0, sizeof kLettres - 2);
    for (int essai = 0; essai < 100; ++essai) {
        temporaire = dossier + "/.vireclat-";
        for (int i = 0; i < 6; ++i)
            temporaire += kLettres[lettre(alea)];
        const int fd =
            ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, nouveau ? 0666 : 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void synchroniserDossier(const std::string& dossier)
{
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a temporary file of a short fixed-length name beside the target and renames it over the target: the
// file is replaced whole or not at all. `dossierRefuse` tells a folder the user may not write.
std::error_code remplacer(const std::string& cible, const struct stat* ancien, std::string_view octets,
                          const Controle& controle, bool& dossierRefuse)
{
    const std::string dossier = dossierDe(cible);
    std::string temporaire;
    Descripteur fd(creerTemporaire(dossier, ancien == nullptr, temporaire));
    if (fd.get() < 0) {
        dossierRefuse = errno == EACCES || errno == EPERM;
        return erreurSysteme();
    }
    std::error_code e = ecrireTout(fd.get(), octets, 0);
    if (!e && ancien) {
        // Only root may give the file away; a user may still keep the group. Chown first: it clears set-id bits.
        if (::fchown(fd.get(), ancien->st_uid, ancien->st_gid) != 0)
            (void)!::fchown(fd.get(), static_cast<uid_t>(-1), ancien->st_gid);
    }
    if (!e && ancien && ::fchmod(fd.get(), ancien->st_mode & 07777) != 0)
        e = erreurSysteme();
    if (!e && ::fsync(fd.get()) != 0)
        e = erreurSysteme();
    if (fd.fermer() != 0 && !e)
        e = erreurSysteme();
    if (!e && controle)
        e = controle();
    if (!e && ::rename(temporaire.c_str(), cible.c_str()) != 0)
        e = erreurSysteme();
    if (e)
        ::unlink(temporaire.c_str());
    else
        synchroniserDossier(dossier);
    return e;
}

// Rewrites the file's own bytes, for hard links (every name must see the new content) and for a folder where no
// temporary file can be made. The space is reserved first, so a full disk fails before anything changes; if a
// write still fails, the old bytes, kept in memory, are put back.
std::error_code ecrireEnPlace(const std::string& cible, std::string_view octets, const Controle& controle)
{
    Descripteur fd(::open(cible.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return erreurSysteme();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return erreurSysteme();
    if (!S_ISREG(st.st_mode))
        return typeRefuse(st.st_mode);
    std::string ancien;
    if (auto e = lireTout(fd.get(), static_cast<std::size_t>(st.st_size), tailleMaximale, ancien))
        return e;
    if (controle)
        if (auto e = controle())
            return e;

    if (octets.size() > ancien.size()) {
        const int r = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(octets.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) {
            // The fallback of posix_fallocate may have grown the file.
            (void)!::ftruncate(fd.get(), static_cast<off_t>(ancien.size()));
            return erreurSysteme(r);
        }
    }
    std::error_code e = ecrireTout(fd.get(), octets, 0);
    if (!e && ::ftruncate(fd.get(), static_cast<off_t>(octets.size())) != 0)
        e = erreurSysteme();
    if (!e && ::fsync(fd.get()) != 0)
        e = erreurSysteme();
    if (!e)
        return fd.fermer() != 0 ? erreurSysteme() : std::error_code{};

    const bool remis = !ecrireTout(fd.get(), ancien, 0) &&
                       ::ftruncate(fd.get(), static_cast<off_t>(ancien.size())) == 0 && ::fsync(fd.get()) == 0;
    return remis ? e : ErreurFichier::ecritureInterrompue;
}

// The user's own right to write the file decides, whatever the folder allows. Root may write anything, so for
// root a file with no write bit at all is read-only, as a desktop editor shows it.
std::error_code verifierEcriture(const std::string& cible, const struct stat& st)
{
    if (::faccessat(AT_FDCWD, cible.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return ErreurFichier::lectureSeule;
        return erreurSysteme();
    }
    if (::geteuid() == 0 && (st.st_mode & 0222) == 0)
        return ErreurFichier::lectureSeule;
    return {};
}

void noterEmpreinte(const struct stat& st, Empreinte* empreinte)
{
    if (!empreinte || !S_ISREG(st.st_mode))
        return;
    empreinte->connue = true;
    empreinte->peripherique = static_cast<std::uint64_t>(st.st_dev);
    empreinte->inoeud = static_cast<std::uint64_t>(st.st_ino);
    empreinte->taille = static_cast<std::uint64_t>(st.st_size);
    empreinte->secondes = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    empreinte->nanosecondes = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
}

// The type is known before anything is opened: opening a FIFO or a device can wait or act.
std::error_code statOrdinaire(const std::string& chemin, struct stat& st)
{
    if (::stat(chemin.c_str(), &st) != 0)
        return erreurSysteme();
    if (!S_ISREG(st.st_mode))
        return typeRefuse(st.st_mode);
    return {};
}

// flock(LOCK_EX) on `fd`, waiting until `limite` at most.
std::error_code prendre(int fd, bool sansLimite, std::chrono::steady_clock::time_point limite)
{
    for (;;) {
        if (::flock(fd, sansLimite ? LOCK_EX : LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || sansLimite)
            return erreurSysteme();
        if (std::chrono::steady_clock::now() >= limite)
            return std::make_error_code(std::errc::device_or_resource_busy);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

std::error_code identite(const std::string& chemin, std::uint64_t& peripherique, std::uint64_t& inoeud)
{
    struct stat st {};
    if (auto e = statOrdinaire(chemin, st))
        return e;
    peripherique = static_cast<std::uint64_t>(st.st_dev);
    inoeud = static_cast<std::uint64_t>(st.st_ino);
    return {};
}

std::error_code lireOctets(const std::string& chemin, bool fichiersOrdinaires, std::size_t limite, std::string& octets,
                           Empreinte* empreinte)
{
    if (chemin == "-" && !fichiersOrdinaires) {
        struct stat st {};
        if (::fstat(0, &st) != 0)
            return erreurSysteme();
        if (S_ISDIR(st.st_mode))
            return typeRefuse(st.st_mode);
        return lireTout(0, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, limite, octets);
    }
    if (fichiersOrdinaires) {
        struct stat st {};
        if (auto e = statOrdinaire(chemin, st))
            return e;
    }
    // Non-blocking, in case the name was swapped for a FIFO in between; checked again below.
    const int drapeaux = O_RDONLY | O_CLOEXEC | O_NOCTTY | (fichiersOrdinaires ? O_NONBLOCK : 0);
    Descripteur fd(::open(chemin.c_str(), drapeaux));
    if (fd.get() < 0)
        return erreurSysteme();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return erreurSysteme();
    if (S_ISDIR(st.st_mode) || (fichiersOrdinaires && !S_ISREG(st.st_mode)))
        return typeRefuse(st.st_mode);
    noterEmpreinte(st, empreinte);
    return lireTout(fd.get(), S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, limite, octets);
}

std::error_code ecrireSur(const std::string& chemin, std::string_view octets, const Controle& controle)
{
    // Follow symbolic links to the final target: that file is replaced, in its own folder, and the links stay.
    std::string cible = chemin;
    struct stat st {};
    for (int liens = 0;; ++liens) {
        if (::lstat(cible.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return erreurSysteme();
            if (liens > 0) {
                struct stat dossier {};
                if (::stat(dossierDe(cible).c_str(), &dossier) != 0 || !S_ISDIR(dossier.st_mode))
                    return ErreurFichier::dossierDuLienAbsent;
            }
            bool dossierRefuse = false;
            return remplacer(cible, nullptr, octets, controle, dossierRefuse);
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (liens == 40)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        std::string lien(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(cible.c_str(), lien.data(), lien.size());
        if (n < 0)
            return erreurSysteme();
        lien.resize(static_cast<std::size_t>(n));
        cible = lien.front() == '/' ? lien : dossierDe(cible) + "/" + lien;
    }

    if (!S_ISREG(st.st_mode))
        return typeRefuse(st.st_mode);
    if (auto e = verifierEcriture(cible, st))
        return e;
    if (st.st_nlink > 1)
        return ecrireEnPlace(cible, octets, controle);
    bool dossierRefuse = false;
    const std::error_code e = remplacer(cible, &st, octets, controle, dossierRefuse);
    return dossierRefuse ? ecrireEnPlace(cible, octets, controle) : e;
}

} // namespace vireclat::systeme

namespace vireclat {

std::error_code verrouiller(const std::string& chemin, Verrou& verrou, std::chrono::milliseconds attente)
{
    using namespace systeme;
    verrou.liberer();
    const bool sansLimite = attente == std::chrono::milliseconds::max();
    const auto limite =
        sansLimite ? std::chrono::steady_clock::time_point::max() : std::chrono::steady_clock::now() + attente;
    for (;;) {
        struct stat st {};
        if (auto e = statOrdinaire(chemin, st))
            return e;
        // Read-only is enough for flock, and the user may not have more.
        Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat tenu {};
        if (fd.get() < 0 || ::fstat(fd.get(), &tenu) != 0)
            return erreurSysteme();
        if (!S_ISREG(tenu.st_mode))
            return typeRefuse(tenu.st_mode);
        if (auto e = prendre(fd.get(), sansLimite, limite)) {
            // Some network file systems have no locks: the check before writing still stands.
            if (e == std::errc::no_lock_available || e == std::errc::operation_not_supported ||
                e == std::errc::bad_file_descriptor)
                return {};
            return e;
        }
        // The holder may have saved meanwhile, putting a new file under the name: that one is the file to lock.
        if (::stat(chemin.c_str(), &st) != 0)
            return erreurSysteme();
        if (st.st_dev == tenu.st_dev && st.st_ino == tenu.st_ino) {
            verrou.poignee_ = fd.lacher();
            return {};
        }
    }
}

void Verrou::liberer()
{
    if (tenu())
        ::close(static_cast<int>(std::exchange(poignee_, kAucune)));
}

} // namespace vireclat

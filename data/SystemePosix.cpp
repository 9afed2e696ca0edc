#include "Systeme.h"

#include "Fichier.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif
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

Etape crochetEtape = nullptr;

void etape()
{
    if (crochetEtape)
        crochetEtape();
}

std::error_code ecrireTout(int fd, std::string_view octets, off_t position)
{
    // In blocks under a test's hook, so that it can stop the save in the middle of a write.
    const std::size_t bloc = crochetEtape ? std::size_t{64} << 10 : octets.size();
    while (!octets.empty()) {
        const ssize_t n = ::pwrite(fd, octets.data(), std::min(octets.size(), bloc), position);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return erreurSysteme();
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
        position += n;
        etape();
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

std::string nomDe(const std::string& chemin)
{
    return chemin.substr(chemin.find_last_of('/') + 1);
}

// Every name a save makes is <racine><kMarque>...: its temporary files <racine>.vireclat-<pid>-XXXXXX, and the copy
// of a save in place <racine>.vireclat-sauvegarde.
constexpr std::string_view kMarque = ".vireclat-";
constexpr std::string_view kCopie = "sauvegarde";
// The longest tail after the root: the marker, a process id, a dash and six letters.
constexpr std::size_t kQueue = kMarque.size() + 10 + 1 + 6;

std::string hexadecimal(std::uint64_t valeur)
{
    char texte[17];
    std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(valeur));
    return texte;
}

// The root of the names a save makes for the file named `nom`: that name, hidden with a dot beside the file, so
// that a save tells its own target's leftovers from other files' ones. A name too long to take the tail is cut
// (not inside a UTF-8 character) and ends with the hash of the whole name.
std::string racine(std::string_view nom, bool cachee)
{
    std::string r = cachee ? "." : "";
    const std::size_t place = NAME_MAX - kQueue - r.size();
    if (nom.size() <= place)
        return r.append(nom);
    const std::string hache = "~" + hexadecimal(fnv1a64(nom));
    std::size_t coupe = place - hache.size();
    while (coupe > 0 && (static_cast<unsigned char>(nom[coupe]) & 0xC0) == 0x80)
        --coupe;
    return r.append(nom.substr(0, coupe)).append(hache);
}

// Whether a file could not be created in a folder because the folder takes none: closed to the user, or on a
// read-only mount while the target, writable, is mounted over its name from elsewhere (a container's one-file
// volume in a read-only tree).
bool dossierFerme(int e)
{
    return e == EACCES || e == EPERM || e == EROFS;
}

// Whether a call failed because the file system has no such thing (no owners, no modes, no attributes).
bool nonPrisEnCharge(int e)
{
    return e == ENOSYS || e == EOPNOTSUPP || e == ENOTSUP;
}

// Creates a new file <racine>.vireclat-<pid>-XXXXXX in `dossier`: the process id tells a later save whether the
// file is a leftover of a process that is gone (see nettoyerRestes). A new target is created with 0666 so that
// the kernel applies the umask, as for any other new file; a replacement or a copy starts private.
int creerTemporaire(const std::string& dossier, const std::string& racine, bool nouveau, std::string& temporaire)
{
    static constexpr char kLettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 alea(std::random_device{}());
    std::uniform_int_distribution<std::size_t> lettre(0, sizeof kLettres - 2);
    for (int essai = 0; essai < 100; ++essai) {
        temporaire = dossier + "/" + racine + std::string(kMarque) + std::to_string(::getpid()) + "-";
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

// Removes the temporary files of saves of the same target whose process is gone: a save killed before its rename
// leaves one, as large as the file. Another target's, a live process's and anything not named like ours stay.
void nettoyerRestes(const std::string& dossier, const std::string& racine)
{
    DIR* d = ::opendir(dossier.c_str());
    if (!d)
        return;
    const std::string debut = racine + std::string(kMarque);
    while (const dirent* entree = ::readdir(d)) {
        std::string_view nom = entree->d_name;
        if (!nom.starts_with(debut))
            continue;
        nom.remove_prefix(debut.size());
        const auto tiret = nom.find('-');
        if (tiret == std::string_view::npos || nom.size() != tiret + 7 ||
            !std::all_of(nom.begin() + static_cast<std::ptrdiff_t>(tiret) + 1, nom.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        pid_t pid = 0;
        const auto [fin, erreur] = std::from_chars(nom.data(), nom.data() + tiret, pid);
        if (erreur != std::errc{} || fin != nom.data() + tiret || pid <= 0)
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(d), entree->d_name, 0);
    }
    ::closedir(d);
}

void synchroniserDossier(const std::string& dossier)
{
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#ifdef __linux__
// POSIX ACLs are these attributes. A file that loses or gains one changes who may read it.
bool estUneAcl(const char* nom)
{
    return std::string_view(nom) == "system.posix_acl_access" || std::string_view(nom) == "system.posix_acl_default";
}

// What the process may not set: another namespace's attribute, a label the policy refuses.
bool refuse(int e)
{
    return e == EPERM || e == EACCES || e == EINVAL || nonPrisEnCharge(e);
}

// A name list or a value of `cible`, grown until it fits. A plain file lists nothing: one call.
template <typename Appel>
ssize_t lireAttribut(std::vector<char>& tampon, Appel appel)
{
    for (;;) {
        ssize_t n = appel(tampon.data(), tampon.size());
        if (n >= 0 || errno != ERANGE)
            return n;
        n = appel(nullptr, 0);
        if (n < 0)
            return n;
        tampon.resize(static_cast<std::size_t>(n) + 256);
    }
}
#endif

// Gives the temporary file `fd` the extended attributes of `cible`, ACLs included, after its owner and mode: setting
// an ACL sets the mode's group bits to its mask, a chmod after it would rewrite that mask. An attribute the process
// may not set is left out, except an ACL: without it the file would open to or close on other users, so
// `aclRefusee` tells the caller to write in place instead, which keeps the file's own.
std::error_code copierAttributs(const std::string& cible, int fd, bool& aclRefusee)
{
#ifdef __linux__
    std::vector<char> noms(1024);
    const ssize_t taille = lireAttribut(noms, [&](char* t, std::size_t n) { return ::listxattr(cible.c_str(), t, n); });
    if (taille < 0)
        return nonPrisEnCharge(errno) ? std::error_code{} : erreurSysteme();
    bool aclAcces = false;
    std::vector<char> valeur(256);
    for (const char* nom = noms.data(); nom < noms.data() + taille; nom += std::strlen(nom) + 1) {
        aclAcces = aclAcces || std::string_view(nom) == "system.posix_acl_access";
        const ssize_t n =
            lireAttribut(valeur, [&](char* t, std::size_t m) { return ::getxattr(cible.c_str(), nom, t, m); });
        if (n < 0) {
            // Gone since the list, or not readable by this process.
            if (errno == ENODATA || refuse(errno))
                continue;
            return erreurSysteme();
        }
        if (::fsetxattr(fd, nom, valeur.data(), static_cast<std::size_t>(n), 0) == 0)
            continue;
        if (!refuse(errno))
            return erreurSysteme();
        if (estUneAcl(nom)) {
            aclRefusee = true;
            return {};
        }
    }
    // One that a folder's default ACL gave the new file would open it to other users.
    if (!aclAcces && ::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA &&
        !nonPrisEnCharge(errno)) {
        aclRefusee = true;
        return {};
    }
#else
    (void)cible;
    (void)fd;
    (void)aclRefusee;
#endif
    return {};
}

// Writes a temporary file beside the target and renames it over the target: the file is replaced whole or not
// at all. `enPlace` tells that the target must be rewritten in place instead, nothing being changed: the user may
// not write the folder, the new file could not get the target's owner, group or ACL (a user writing someone
// else's file through its group or an ACL would otherwise take it over), or the target is a mount point.
std::error_code remplacer(const std::string& cible, const struct stat* ancien, std::string_view octets,
                          const Controle& controle, bool& enPlace)
{
    const std::string dossier = dossierDe(cible);
    const std::string racineCible = racine(nomDe(cible), true);
    std::string temporaire;
    Descripteur fd(creerTemporaire(dossier, racineCible, ancien == nullptr, temporaire));
    if (fd.get() < 0) {
        enPlace = dossierFerme(errno);
        return erreurSysteme();
    }
    std::error_code e;
    // What the new file already has is not set again: a file system without owners or modes (FAT, some FUSE
    // mounts) refuses the call even when nothing would change.
    struct stat neuf {};
    if (ancien && ::fstat(fd.get(), &neuf) != 0)
        e = erreurSysteme();
    // Before the write, so that a file the user cannot give back costs nothing. Only root may give a file away,
    // and a user may only give it a group of theirs; a file system that cannot set an owner cannot either. The
    // file itself keeps its owner: it is then rewritten in place.
    if (!e && ancien && (neuf.st_uid != ancien->st_uid || neuf.st_gid != ancien->st_gid) &&
        ::fchown(fd.get(), ancien->st_uid, ancien->st_gid) != 0) {
        enPlace = errno == EPERM || errno == EINVAL || nonPrisEnCharge(errno);
        e = erreurSysteme();
    }
    if (!e)
        e = ecrireTout(fd.get(), octets, 0);
    // After the write, which clears set-id bits and file capabilities. A mode the file system cannot set stays
    // with the file, rewritten in place.
    if (!e && ancien && (neuf.st_mode & 07777) != (ancien->st_mode & 07777) &&
        ::fchmod(fd.get(), ancien->st_mode & 07777) != 0) {
        enPlace = nonPrisEnCharge(errno);
        e = erreurSysteme();
    }
    if (!e && ancien) {
        e = copierAttributs(cible, fd.get(), enPlace);
        if (enPlace && !e)
            e = std::make_error_code(std::errc::operation_not_permitted);
    }
    if (!e && ::fsync(fd.get()) != 0)
        e = erreurSysteme();
    if (fd.fermer() != 0 && !e)
        e = erreurSysteme();
    etape();
    if (!e && controle)
        e = controle();
    if (!e && ::rename(temporaire.c_str(), cible.c_str()) != 0) {
        // A file bound over another (mount --bind, a container's volume) cannot be renamed over: only its bytes
        // can change.
        enPlace = errno == EBUSY;
        e = erreurSysteme();
    }
    etape();
    if (e)
        ::unlink(temporaire.c_str());
    else
        synchroniserDossier(dossier);
    nettoyerRestes(dossier, racineCible);
    return e;
}

// Where a save in place keeps its copy when the file's own folder is closed to the user: the user's state folder
// ($XDG_STATE_HOME/vireclat, else ~/.local/state/vireclat), which outlives a reboot where /tmp may not. Empty
// without a home.
std::string dossierEtat()
{
    if (const char* etat = std::getenv("XDG_STATE_HOME"); etat && etat[0] == '/')
        return std::string(etat) + "/vireclat";
    if (const char* maison = std::getenv("HOME"); maison && maison[0] == '/')
        return std::string(maison) + "/.local/state/vireclat";
    return {};
}

// The folder and every missing parent, private as the XDG folders are.
bool creerDossiers(const std::string& dossier)
{
    for (std::size_t barre = dossier.find('/', 1);; barre = dossier.find('/', barre + 1)) {
        const std::string partie = dossier.substr(0, barre);
        if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (barre == std::string::npos)
            break;
    }
    struct stat st {};
    return ::stat(dossier.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The full name of `cible` with its folders' links resolved, whichever way the file was named.
std::string cheminReel(const std::string& cible)
{
    char* dossier = ::realpath(dossierDe(cible).c_str(), nullptr);
    if (!dossier)
        return cible;
    std::string reel = dossier;
    std::free(dossier);
    return (reel == "/" ? "" : reel) + "/" + nomDe(cible);
}

// Where the copy of the old bytes of a save in place goes: beside the file, hidden, or in the state folder under
// the file's name and the hash of its full name, as another folder's file may have the same name.
struct Copie {
    std::string dossier;
    std::string racine;
    std::string chemin() const { return dossier + "/" + racine + std::string(kMarque) + std::string(kCopie); }
};

Copie copieACote(const std::string& cible)
{
    return {dossierDe(cible), racine(nomDe(cible), true)};
}

Copie copieDansEtat(const std::string& cible, const std::string& etat)
{
    return {etat, racine(nomDe(cible) + "-" + hexadecimal(fnv1a64(cheminReel(cible))), false)};
}

// Writes the old bytes into a temporary file, syncs it and renames it into the copy's name: the copy is complete
// whenever it exists under that name. A copy a stopped save left may be the only whole version of the file: it is
// never replaced (copieEnAttente). Writers hold the file's lock, so no save of ours is still writing it. Beside the
// file, the copy is as readable as the file, by its owner and group where the user may give them: the open names
// it to whoever opens the file, who must be able to read it back when someone else's save left it.
std::error_code garderCopie(const std::string& cible, const struct stat& fichier, std::string_view ancien, Copie& copie)
{
    if (auto e = copieEnAttente(cible, ancien))
        return e;
    copie = copieACote(cible);
    std::string temporaire;
    int brut = creerTemporaire(copie.dossier, copie.racine, false, temporaire);
    if (brut < 0 && dossierFerme(errno)) {
        // The folder is closed to the user, which is why the save is in place.
        const std::string etat = dossierEtat();
        if (etat.empty() || !creerDossiers(etat))
            return ErreurFichier::copieImpossible;
        copie = copieDansEtat(cible, etat);
        brut = creerTemporaire(copie.dossier, copie.racine, false, temporaire);
        if (brut < 0 && dossierFerme(errno))
            return ErreurFichier::copieImpossible;
    }
    Descripteur fd(brut);
    if (fd.get() < 0)
        return erreurSysteme();
    // Another group's rights stay off: a copy the user cannot give the file's group stays private.
    if (copie.dossier == copieACote(cible).dossier && (::fchown(fd.get(), fichier.st_uid, fichier.st_gid) == 0 ||
                                                       ::fchown(fd.get(), static_cast<uid_t>(-1), fichier.st_gid) == 0))
        (void)::fchmod(fd.get(), fichier.st_mode & 0666);
    std::error_code e = ecrireTout(fd.get(), ancien, 0);
    if (!e && ::fsync(fd.get()) != 0)
        e = erreurSysteme();
    if (fd.fermer() != 0 && !e)
        e = erreurSysteme();
    etape();
    if (!e && ::rename(temporaire.c_str(), copie.chemin().c_str()) != 0)
        e = erreurSysteme();
    if (e) {
        ::unlink(temporaire.c_str());
        return e;
    }
    synchroniserDossier(copie.dossier);
    etape();
    return {};
}

void retirerCopie(const Copie& copie)
{
    if (::unlink(copie.chemin().c_str()) == 0)
        synchroniserDossier(copie.dossier);
    etape();
}

// The file's own descriptor, for a save in place (see reecrireEnPlace).
class EnPlacePosix : public FichierEnPlace {
public:
    EnPlacePosix(const std::string& cible, int fd, const struct stat& st)
        : cible_(cible), fd_(fd), st_(st), taille_(static_cast<std::size_t>(st.st_size)), mode_(st.st_mode & 07777)
    {
#ifdef __linux__
        std::vector<char> valeur(64);
        const ssize_t n =
            lireAttribut(valeur, [&](char* t, std::size_t m) { return ::fgetxattr(fd_.get(), kCapacites, t, m); });
        if (n >= 0)
            capacites_.assign(valeur.data(), static_cast<std::size_t>(n));
#endif
    }
    std::error_code lire(std::string& ancien) override
    {
        return lireTout(fd_.get(), taille_, tailleMaximale, ancien);
    }
    std::error_code garderCopie(std::string_view ancien) override
    {
        return systeme::garderCopie(cible_, st_, ancien, copie_);
    }
    void nettoyerRestes() override
    {
        systeme::nettoyerRestes(copie_.dossier, copie_.racine);
    }
    void retirerCopie() override
    {
        systeme::retirerCopie(copie_);
    }
    std::error_code reserver(std::size_t taille) override
    {
        const int r = ::posix_fallocate(fd_.get(), 0, static_cast<off_t>(taille));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL)
            return erreurSysteme(r);
        etape();
        return {};
    }
    std::error_code ecrire(std::string_view octets) override
    {
        return ecrireTout(fd_.get(), octets, 0);
    }
    std::error_code couper(std::size_t taille) override
    {
        return ::ftruncate(fd_.get(), static_cast<off_t>(taille)) == 0 ? std::error_code() : erreurSysteme();
    }
    std::error_code synchroniser() override
    {
        remettreDroits();
        return ::fsync(fd_.get()) == 0 ? std::error_code() : erreurSysteme();
    }
    std::error_code fermer() override
    {
        return fd_.fermer() == 0 ? std::error_code() : erreurSysteme();
    }
    void etape() override
    {
        systeme::etape();
    }

private:
#ifdef __linux__
    static constexpr const char* kCapacites = "security.capability";
#endif

    // A write or a cut clears the set-id bits (unless the process may keep them) and the file capabilities: they
    // are put back as far as the user may, which a replacement does with its chmod and attributes.
    void remettreDroits()
    {
        struct stat st {};
        if (::fstat(fd_.get(), &st) == 0 && (st.st_mode & 07777) != mode_)
            ::fchmod(fd_.get(), mode_);
#ifdef __linux__
        if (!capacites_.empty() && ::fgetxattr(fd_.get(), kCapacites, nullptr, 0) < 0)
            ::fsetxattr(fd_.get(), kCapacites, capacites_.data(), capacites_.size(), 0);
#endif
    }

    const std::string& cible_;
    Descripteur fd_;
    struct stat st_;
    std::size_t taille_;
    mode_t mode_;
    std::string capacites_; // security.capability, empty when the file has none
    Copie copie_;
};

// For hard links (every name must see the new content) and for a folder where no temporary file can be made.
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
    EnPlacePosix fichier(cible, fd.lacher(), st);
    return reecrireEnPlace(fichier, octets, controle);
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
    // File times come from the real-time clock.
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    empreinte->priseA = static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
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

// Whether a lock call failed because the file system has no such locks (NFS without its lock service, some FUSE
// mounts, a kernel without open file description locks), not because someone holds the lock.
bool verrouRefuse(const std::error_code& e)
{
    using E = std::errc;
    return e == E::no_lock_available || e == E::operation_not_supported || e == E::not_supported ||
           e == E::function_not_supported || e == E::bad_file_descriptor || e == E::invalid_argument;
}

// flock(LOCK_EX) on `fd`, or an open file description lock (fcntl, `ofd`): both belong to the open file, not to
// the process, so a read of the same file that opens and closes it meanwhile keeps them. A classic fcntl lock is
// not used: any close of the file in this process would drop it. Waits until `limite` at most.
std::error_code prendre(int fd, bool ecriture, bool ofd, bool sansLimite, std::chrono::steady_clock::time_point limite)
{
    for (;;) {
        int r = -1;
        if (!ofd) {
            r = ::flock(fd, sansLimite ? LOCK_EX : LOCK_EX | LOCK_NB);
        } else {
#ifdef F_OFD_SETLK
            // A write lock needs a descriptor open for writing; a user who may only read takes a read lock, which
            // still waits for a writer.
            struct flock zone {};
            zone.l_type = ecriture ? F_WRLCK : F_RDLCK;
            zone.l_whence = SEEK_SET;
            r = ::fcntl(fd, sansLimite ? F_OFD_SETLKW : F_OFD_SETLK, &zone);
#else
            (void)ecriture;
            errno = EOPNOTSUPP;
#endif
        }
        if (r == 0)
            return {};
        if (errno == EINTR)
            continue;
        if ((errno != EWOULDBLOCK && errno != EAGAIN && !(ofd && errno == EACCES)) || sansLimite)
            return erreurSysteme();
        if (std::chrono::steady_clock::now() >= limite)
            return std::make_error_code(std::errc::device_or_resource_busy);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The lock files this process holds, by the descriptor its Verrou keeps, so that liberer removes them.
std::mutex mutexFichiersVerrou;
std::map<int, std::string> fichiersVerrou;

std::string nomHote()
{
    char hote[256] = {};
    if (::gethostname(hote, sizeof hote - 1) != 0)
        return {};
    return hote;
}

// Whether the lock file `chemin` was left by a process that is gone: one of this host whose process id names no
// process, or one left empty for long (its maker was stopped between creating and writing it). One of another
// host is never taken for stale: nothing here can tell. `inoeud` gets the file that was looked at.
bool verrouLaisse(const std::string& chemin, ino_t& inoeud)
{
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    inoeud = st.st_ino;
    char texte[512];
    const ssize_t n = lireSansInterruption(fd.get(), texte, sizeof texte - 1);
    if (n <= 0)
        return n == 0 && std::time(nullptr) - st.st_mtim.tv_sec > 10;
    const std::string_view contenu(texte, static_cast<std::size_t>(n));
    const auto espace = contenu.find(' ');
    if (espace == std::string_view::npos)
        return false;
    pid_t pid = 0;
    const auto [fin, erreur] = std::from_chars(contenu.data(), contenu.data() + espace, pid);
    std::string_view hote = contenu.substr(espace + 1);
    if (hote.ends_with('\n'))
        hote.remove_suffix(1);
    return erreur == std::errc{} && fin == contenu.data() + espace && pid > 0 && hote == nomHote() &&
           ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes a stale lock file, unless another process replaced it meanwhile: moved aside first, it is removed only if
// it is still the file that was looked at, else put back.
void retirerVerrouLaisse(const std::string& chemin, ino_t inoeud)
{
    const std::string aCote = chemin + "-" + std::to_string(::getpid());
    if (::rename(chemin.c_str(), aCote.c_str()) != 0)
        return;
    struct stat st {};
    if (::lstat(aCote.c_str(), &st) == 0 && st.st_ino != inoeud)
        (void)::link(aCote.c_str(), chemin.c_str());
    ::unlink(aCote.c_str());
}

// Closes the descriptor of a held lock; a lock file goes with it, unless it is no longer this one (a stale-lock
// removal by another process replaced it).
void lacherVerrou(int fd)
{
    {
        const std::lock_guard garde(mutexFichiersVerrou);
        if (const auto it = fichiersVerrou.find(fd); it != fichiersVerrou.end()) {
            struct stat nom {};
            struct stat tenu {};
            if (::lstat(it->second.c_str(), &nom) == 0 && ::fstat(fd, &tenu) == 0 && nom.st_dev == tenu.st_dev &&
                nom.st_ino == tenu.st_ino)
                ::unlink(it->second.c_str());
            fichiersVerrou.erase(it);
        }
    }
    ::close(fd);
}

// The lock file .vireclat-verrou-<inode> beside the file `chemin` leads to, for a file system that refuses locks:
// named after the file, not the name, so that its hard links in that folder share it, and a save that puts a new
// file under the name leaves waiters to follow it, as with flock (the inode alone: the device number of a network
// mount differs from one client to the next). Created with O_EXCL, so that only one process has it; it holds
// "<pid> <host>". verrouImpossible when it cannot be made there.
std::error_code prendreFichierVerrou(const std::string& chemin, const struct stat& tenu, bool sansLimite,
                                     std::chrono::steady_clock::time_point limite, int& resultat)
{
    char* brut = ::realpath(chemin.c_str(), nullptr);
    if (!brut)
        return erreurSysteme();
    const std::string reel = brut;
    std::free(brut);
    const std::string verrou = dossierDe(reel) + "/" + std::string(kMarque) + "verrou-" +
                               std::to_string(static_cast<std::uint64_t>(tenu.st_ino));
    for (;;) {
        Descripteur fd(::open(verrou.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (fd.get() >= 0) {
            const std::string texte = std::to_string(::getpid()) + " " + nomHote() + "\n";
            if (::write(fd.get(), texte.data(), texte.size()) != static_cast<ssize_t>(texte.size())) {
                const std::error_code e = erreurSysteme();
                ::unlink(verrou.c_str());
                return e;
            }
            const std::lock_guard garde(mutexFichiersVerrou);
            fichiersVerrou[fd.get()] = verrou;
            resultat = fd.lacher();
            return {};
        }
        if (errno != EEXIST)
            return ErreurFichier::verrouImpossible;
        if (ino_t inoeud = 0; verrouLaisse(verrou, inoeud)) {
            retirerVerrouLaisse(verrou, inoeud);
            continue;
        }
        if (!sansLimite && std::chrono::steady_clock::now() >= limite)
            return std::make_error_code(std::errc::device_or_resource_busy);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

namespace {

// A regular file opened to read: its descriptor in `ouvert` (-1 after an error) and its status in `st`.
std::error_code ouvrirOrdinaire(const std::string& chemin, struct stat& st, int& ouvert)
{
    ouvert = -1;
    if (auto e = statOrdinaire(chemin, st))
        return e;
    // Non-blocking, in case the name was swapped for a FIFO in between; checked again below.
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return erreurSysteme();
    if (::fstat(fd.get(), &st) != 0)
        return erreurSysteme();
    if (!S_ISREG(st.st_mode))
        return typeRefuse(st.st_mode);
    ouvert = fd.lacher();
    return {};
}

} // namespace

std::error_code ouvrable(const std::string& chemin)
{
    struct stat st {};
    int ouvert = -1;
    const std::error_code e = ouvrirOrdinaire(chemin, st, ouvert);
    const Descripteur fd(ouvert);
    return e;
}

std::error_code identite(const std::string& chemin, std::uint64_t& peripherique, std::uint64_t& inoeud)
{
    struct stat st {};
    if (auto e = statOrdinaire(chemin, st))
        return e;
    peripherique = static_cast<std::uint64_t>(st.st_dev);
    inoeud = static_cast<std::uint64_t>(st.st_ino);
    return {};
}

std::error_code retirer(const std::string& chemin)
{
    if (::unlink(chemin.c_str()) != 0)
        return erreurSysteme();
    synchroniserDossier(dossierDe(chemin));
    return {};
}

std::error_code etat(const std::string& chemin, Empreinte& empreinte)
{
    struct stat st {};
    if (auto e = statOrdinaire(chemin, st))
        return e;
    noterEmpreinte(st, &empreinte);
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

std::error_code empreinteLue(const std::string& chemin, std::size_t limite, Empreinte& empreinte)
{
    empreinte = {};
    struct stat st {};
    int ouvert = -1;
    const std::error_code erreur = ouvrirOrdinaire(chemin, st, ouvert);
    Descripteur fd(ouvert);
    if (erreur)
        return erreur;
    Empreinte e;
    noterEmpreinte(st, &e);
    std::uint64_t h = fnv1a64({});
    std::size_t total = 0;
    const auto bloc = std::make_unique_for_overwrite<char[]>(std::size_t{1} << 16);
    for (;;) {
        const ssize_t lu = lireSansInterruption(fd.get(), bloc.get(), std::size_t{1} << 16);
        if (lu < 0)
            return erreurSysteme();
        if (lu == 0)
            break;
        total += static_cast<std::size_t>(lu);
        if (total > limite)
            return ErreurFichier::tropGrand;
        h = fnv1a64(std::string_view(bloc.get(), static_cast<std::size_t>(lu)), h);
    }
    e.hachage = h;
    empreinte = e;
    return {};
}

namespace {

// A link that another user left in a sticky folder open to all (/tmp) is not followed: it could lead the save onto
// any file of the user's. The system refuses it the same way by default (fs.protected_symlinks), but links are
// followed here by hand.
std::error_code lienSuivable(const std::string& lien, const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return {};
    struct stat dossier {};
    if (::stat(dossierDe(lien).c_str(), &dossier) != 0)
        return erreurSysteme();
    if ((dossier.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && dossier.st_uid != st.st_uid)
        return std::make_error_code(std::errc::permission_denied);
    return {};
}

} // namespace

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
            bool enPlace = false;
            return remplacer(cible, nullptr, octets, controle, enPlace);
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (auto e = lienSuivable(cible, st))
            return e;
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
    bool enPlace = false;
    const std::error_code e = remplacer(cible, &st, octets, controle, enPlace);
    return enPlace ? ecrireEnPlace(cible, octets, controle) : e;
}

std::string copieLaissee(const std::string& chemin)
{
    char* brut = ::realpath(chemin.c_str(), nullptr);
    if (!brut)
        return {};
    const std::string reel = brut;
    std::free(brut);
    std::vector<Copie> places{copieACote(reel)};
    if (const std::string etat = dossierEtat(); !etat.empty())
        places.push_back(copieDansEtat(reel, etat));
    for (const Copie& c : places) {
        struct stat st {};
        if (::lstat(c.chemin().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return c.chemin();
    }
    // Saved under another of its names in the same folder: .<that name>.vireclat-sauvegarde, that name being the
    // same file.
    struct stat fichier {};
    if (::stat(reel.c_str(), &fichier) != 0 || fichier.st_nlink < 2)
        return {};
    const std::string dossier = dossierDe(reel);
    DIR* d = ::opendir(dossier.c_str());
    if (!d)
        return {};
    const std::string fin = std::string(kMarque) + std::string(kCopie);
    std::string trouvee;
    while (const dirent* entree = ::readdir(d)) {
        const std::string_view nom = entree->d_name;
        if (nom.size() <= fin.size() + 1 || nom.front() != '.' || !nom.ends_with(fin))
            continue;
        const std::string autre = dossier + "/" + std::string(nom.substr(1, nom.size() - fin.size() - 1));
        struct stat st {};
        if (::stat(autre.c_str(), &st) == 0 && st.st_dev == fichier.st_dev && st.st_ino == fichier.st_ino) {
            trouvee = dossier + "/" + std::string(nom);
            break;
        }
    }
    ::closedir(d);
    return trouvee;
}

void surChaqueEtape(Etape etape)
{
    crochetEtape = etape;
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
    // Once flock is refused, the other ways are tried in turn; the file system does not change within one call.
    bool ofd = false;
    for (;;) {
        struct stat st {};
        if (auto e = statOrdinaire(chemin, st))
            return e;
        // Read-only is enough for flock, and the user may not have more. A write lock of fcntl needs more.
        bool ecriture = ofd;
        int brut = -1;
        if (ofd)
            brut = ::open(chemin.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (brut < 0) {
            ecriture = false;
            brut = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        }
        Descripteur fd(brut);
        struct stat tenu {};
        if (fd.get() < 0 || ::fstat(fd.get(), &tenu) != 0)
            return erreurSysteme();
        if (!S_ISREG(tenu.st_mode))
            return typeRefuse(tenu.st_mode);
        if (auto e = prendre(fd.get(), ecriture, ofd, sansLimite, limite)) {
            if (!verrouRefuse(e))
                return e;
            if (!ofd) {
                ofd = true;
                continue;
            }
            int fichier = -1;
            if (auto f = prendreFichierVerrou(chemin, tenu, sansLimite, limite, fichier))
                return f;
            if (::stat(chemin.c_str(), &st) != 0) {
                const std::error_code f = erreurSysteme();
                lacherVerrou(fichier);
                return f;
            }
            if (st.st_dev == tenu.st_dev && st.st_ino == tenu.st_ino) {
                verrou.poignee_ = fichier;
                return {};
            }
            lacherVerrou(fichier);
            continue;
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
        systeme::lacherVerrou(static_cast<int>(std::exchange(poignee_, kAucune)));
}

} // namespace vireclat

#pragma once

// Helpers shared by the test programs: temporary folders, whole-file I/O, SHA-256.

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class DossierTemp {
public:
    DossierTemp();
    ~DossierTemp();
    DossierTemp(const DossierTemp&) = delete;
    DossierTemp& operator=(const DossierTemp&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }
    std::string operator/(std::string_view nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path chemin_;
};

std::string lireOctets(const std::string& chemin);
void ecrireOctets(const std::string& chemin, std::string_view octets);
// Writes a file, creating the folders it needs.
void creerFichier(const std::filesystem::path& chemin, std::string_view octets);
// The names in a folder, sorted.
std::vector<std::string> nomsDans(const std::filesystem::path& dossier);

std::string sha256Hex(std::string_view octets);

// Lets threads through together once all have arrived. Not std::latch: with MinGW's libstdc++ (GCC 12) its
// atomic wait now and then misses the last arrival's wake-up, and a thread then waits for ever.
class Depart {
public:
    explicit Depart(int nombre) : restants_(nombre) {}
    void arriverEtAttendre();

private:
    std::mutex mutex_;
    std::condition_variable tous_;
    int restants_;
};

#ifdef __linux__
// Bytes this process has read so far, through any call (/proc/self/io's rchar).
std::uint64_t octetsLus();
#endif

// ASCII text as UTF-16, little- or big-endian, with or without the byte order mark.
std::string enUtf16(std::string_view texte, bool petitBoutiste, bool bom);

// A test name from a sentence: its words capitalised and joined, letters and digits only, for the rows of a
// table of cases run one test each.
std::string nomDeTest(std::string_view phrase);

// The stock data set as the editor writes it (in memory, LF line ends).
std::string texteStock();

#ifndef _WIN32
// How a forked child runs: as an unprivileged user (uid and gid 65534, no groups; root can write anything),
// with a file size limit (SIGXFSZ ignored, so writes fail with EFBIG), with a umask, and killed after
// `secondes` so that a blocked call fails the test instead of hanging it, and, on Linux, with fsetxattr refused.
struct OptionsFils {
    bool sansPrivileges = false;
    long long limiteFichier = -1;
    int umask = -1;
    unsigned secondes = 20;
    // fsetxattr fails with EPERM, as on a file system that keeps attributes the process may not set.
    bool attributsRefuses = false;
};
inline constexpr int kSansPrivilegesImpossible = 254;
inline constexpr int kFiltreImpossible = 253;

// Runs `f` in a forked child; returns its exit code, or minus the signal that ended it.
int dansUnFils(const std::function<int()>& f, const OptionsFils& options = {});

// Why a case run as uid 65534 cannot run here, or nothing when it can: the tests must run as root to switch
// to that user, and that user must be able to enter and write `dossier`.
std::optional<std::string> sansAutreUtilisateur(const std::filesystem::path& dossier);

// A copy of the program `chemin` that uid 65534 may run: in a temporary folder every user may enter, made once per
// program and removed when the test program ends. The build folder may sit where other users cannot enter (root's
// home), so they cannot run anything from there.
std::string programmePourTous(const std::string& chemin);

// What a save must keep of a file besides its bytes: owner, group, mode (its group bits being the ACL's mask when
// there is one) and extended attributes, POSIX ACLs among them (system.posix_acl_access).
struct Metadonnees {
    unsigned uid = 0;
    unsigned gid = 0;
    unsigned mode = 0644;
    std::vector<std::pair<std::string, std::string>> attributs = {};
};

// Writes `octets` into `chemin` and gives it `m`, through the system calls; skips the running test (GTEST_SKIP,
// see IsSkipped) when the file system or the system refuses an attribute.
void poserMetadonnees(const std::string& chemin, std::string_view octets, const Metadonnees& m);
// Expects `chemin` to have exactly `m`: the same attributes and no others (security.*, which the system may set by
// itself, aside).
void verifierMetadonnees(const std::string& chemin, const Metadonnees& m);
// The value of an extended attribute, nothing when `chemin` has none by that name.
std::optional<std::string> attribut(const std::string& chemin, const std::string& nom);

// An access or default ACL as the system.posix_acl_* attributes hold it: the mode's classes, with `utilisateur`
// given `droits` (rwx as 0 to 7), the mask being the mode's group bits and the owning group getting `groupe`.
std::string acl(unsigned mode, unsigned utilisateur, unsigned droits, unsigned groupe);

// The system's endless, empty and full devices, made afresh in a test's folder so that no test opens or saves
// the machine's own device files: one that is not a device there would be written over.
enum class Peripherique { zero, null, plein };
// Makes the device `nom` in `dossier` (mknod, as root) and opens it once to see that it works; returns its path,
// or nothing with the reason in `raison` when that is not allowed here (no privilege, a folder mounted nodev).
std::optional<std::string> peripherique(const DossierTemp& dossier, Peripherique p, const std::string& nom,
                                        std::string& raison);

// Sets environment variables for one test and puts the previous values back.
class Environnement {
public:
    Environnement() = default;
    Environnement(const Environnement&) = delete;
    Environnement& operator=(const Environnement&) = delete;
    void poser(const char* nom, const std::optional<std::string>& valeur)
    {
        if (!anciennes_.count(nom)) {
            const char* v = std::getenv(nom);
            anciennes_[nom] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        appliquer(nom, valeur);
    }
    ~Environnement()
    {
        for (const auto& [nom, valeur] : anciennes_)
            appliquer(nom.c_str(), valeur);
    }

private:
    static void appliquer(const char* nom, const std::optional<std::string>& valeur)
    {
        if (valeur)
            setenv(nom, valeur->c_str(), 1);
        else
            unsetenv(nom);
    }
    std::map<std::string, std::optional<std::string>> anciennes_;
};
#endif

#ifdef _WIN32
// Runs the system's reg.exe by its full name (a reg.exe in the current folder would be taken first) with these
// arguments; returns its exit code, -1 when it did not start. Tests writing keys run one at a time.
int reg(const std::wstring& arguments);

inline constexpr wchar_t kCleJeu[] = L"HKLM\\SOFTWARE\\Rockstar Games\\GTA San Andreas\\Installation";
inline constexpr wchar_t kCleSteam[] = L"HKCU\\Software\\Valve\\Steam";
// Removes the game's key from both registry views and Steam's key.
void effacerClesJeu();

// Sets LOCALAPPDATA, where a save in place keeps its copy when the file's folder is closed, for one test and the
// children it starts; puts the previous value back.
class EtatLocal {
public:
    explicit EtatLocal(const std::optional<std::wstring>& valeur);
    ~EtatLocal();
    EtatLocal(const EtatLocal&) = delete;
    EtatLocal& operator=(const EtatLocal&) = delete;

private:
    std::optional<std::wstring> ancienne_;
};

// Denies the running user the right to create files and folders in `dossier`, as a folder the user may not write
// (Program Files) does, until destroyed. Under Wine the folder's DACL becomes Unix mode bits, which root ignores:
// `pourquoi` then tells why the folder still takes files (the Windows lane runs those tests again as uid 65534,
// see tests/CMakeLists.txt).
class DossierFerme {
public:
    explicit DossierFerme(const std::filesystem::path& dossier);
    // With the rights denied given (e.g. FILE_TRAVERSE | FILE_LIST_DIRECTORY: a folder the user may not enter).
    DossierFerme(const std::filesystem::path& dossier, unsigned long refuse);
    ~DossierFerme();
    DossierFerme(const DossierFerme&) = delete;
    DossierFerme& operator=(const DossierFerme&) = delete;
    std::optional<std::string> pourquoi;

private:
    std::wstring dossier_;
    void* ancienne_ = nullptr; // the folder's own DACL, put back at the end
    void* descripteur_ = nullptr; // the security descriptor that holds it
    bool ferme_ = false;
};
#endif

// A change of a file that puts its modification time back afterwards: what only the size, the identity or the
// bytes can tell.
std::function<void(const std::string&)> heureRemise(std::function<void(const std::string&)> changer);

// An error code carried through a child's exit code, and back.
int versCodeSortie(const std::error_code& e);
std::error_code depuisCodeSortie(int code);

} // namespace testsupport

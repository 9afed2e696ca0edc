/*
 * Gives the tests their surroundings: scratch folders and raw file contents, forked children with
 * reduced rights, POSIX metadata, registry and DACL changes on Windows, and an independent
 * SHA-256. The objects that change something outside themselves undo it in their destructor, so a
 * test keeps them alive for as long as it relies on the change. On Unix, dansUnFils confines
 * irreversible changes (user, limits, system call filter) to a child, and only an exit code comes
 * back; versCodeSortie and depuisCodeSortie carry an error through it. What the machine cannot do
 * is reported as a text or a reserved code rather than as a failure.
 */
#include "Support.h"

#include "data/Fichier.h"
#include "data/Unit2.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <aclapi.h>
#else
#include <csignal>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef __linux__
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#endif
#endif

namespace testsupport {

// The mutex guards restants_, and the predicate makes a spurious wake-up go back to sleep. With a
// count of 2, the first caller leaves 1 and sleeps; the second leaves 0 and wakes it. The count is
// not reset, so an object serves one gathering of exactly that many calls.
void Depart::arriverEtAttendre()
{
    std::unique_lock verrou(mutex_);
    if (--restants_ == 0)
        tous_.notify_all();
    else
        tous_.wait(verrou, [this] { return restants_ == 0; });
}

#ifdef __linux__
// Returns 0 when the file cannot be read or has no such line. Reading it adds to the count too, so
// compare two calls by a margin rather than expect equal values.
std::uint64_t octetsLus()
{
    std::ifstream io("/proc/self/io");
    std::string cle;
    std::uint64_t n = 0;
    // Extraction stops at white space, so the key keeps its colon.
    while (io >> cle >> n)
        if (cle == "rchar:")
            return n;
    return 0;
}
#endif

namespace fs = std::filesystem;

// create_directory returns false for a folder that already exists, and another name is then drawn.
// A folder is thus adopted only if this object made it, which matters because the destructor
// deletes everything in it. Other errors leave as exceptions.
DossierTemp::DossierTemp()
{
    std::random_device alea;
    for (int essai = 0; essai < 100; ++essai) {
        auto p = fs::temp_directory_path() / ("vireclat-test-" + std::to_string(alea()));
        if (fs::create_directory(p)) {
            chemin_ = p;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

DossierTemp::~DossierTemp()
{
    std::error_code ignore;
    // The overload with an error code keeps the destructor from throwing; what cannot be removed
    // stays behind silently.
    fs::remove_all(chemin_, ignore);
}

namespace {

// Names are UTF-8, as the model takes them; on Windows a narrow name would go through the ANSI code page.
fs::path nomUtf8(const std::string& chemin)
{
#ifdef _WIN32
    // A char8_t string selects the path constructor that reads UTF-8.
    return fs::path(std::u8string(chemin.begin(), chemin.end()));
#else
    return fs::path(chemin);
#endif
}

} // namespace

// Binary mode keeps CR LF as it is on Windows. A file that cannot be opened gives an empty string,
// just as an empty file does.
std::string lireOctets(const std::string& chemin)
{
    std::ifstream f(nomUtf8(chemin), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces the whole content. The folder must already exist, and a failed open or write is not
// reported to the caller.
void ecrireOctets(const std::string& chemin, std::string_view octets)
{
    std::ofstream f(nomUtf8(chemin), std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

void creerFichier(const std::filesystem::path& chemin, std::string_view octets)
{
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// The iterator's order is unspecified, so sorting is what lets a test compare the result with a
// fixed list. Subfolders are named but not entered.
std::vector<std::string> nomsDans(const std::filesystem::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier))
        noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

std::string texteStock()
{
    std::ostringstream s;
    vireclat::EcrireStock(s);
    return s.str();
}

#ifndef _WIN32
namespace {

// A seccomp filter on this process: fsetxattr returns EPERM, every other call runs.
bool refuserFsetxattr()
{
#if defined(__linux__) && defined(__x86_64__)
    // System call numbers depend on the architecture, so that is tested first and a foreign one is
    // allowed through. Jump offsets count from the next instruction: a match on SYS_fsetxattr
    // skips 0 and reaches the EPERM return, anything else skips 1 and reaches the last line.
    sock_filter programme[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsetxattr, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filtre{static_cast<unsigned short>(std::size(programme)), programme};
    // Without the no-new-privileges flag, an unprivileged process may not install a filter.
    // Neither setting can be undone, hence the use in a forked child only.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filtre) == 0;
#else
    return false;
#endif
}

} // namespace

// The child works on a copy of memory: what `f` changes there is lost to the parent, and only the
// low 8 bits of its result return. A result of 3 gives 3, an end by SIGALRM gives -14. `f` should
// avoid 253 and 254, which report a failed set-up, and must not throw, or the child would unwind
// into its copy of the calling test. _exit skips exit handlers and static destructors, which
// belong to the parent.
int dansUnFils(const std::function<int()>& f, const OptionsFils& options)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        ::alarm(options.secondes);
        if (options.umask >= 0)
            ::umask(static_cast<mode_t>(options.umask));
        if (options.limiteFichier >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // The hard limit goes down with the soft one, so an unprivileged child cannot raise it
            // again.
            const rlimit limite{static_cast<rlim_t>(options.limiteFichier), static_cast<rlim_t>(options.limiteFichier)};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        // The order matters: once setuid has given up root, the groups and the gid can no longer
        // be changed.
        if (options.sansPrivileges &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0))
            ::_exit(kSansPrivilegesImpossible);
        if (options.attributsRefuses && !refuserFsetxattr())
            ::_exit(kFiltreImpossible);
        ::_exit(f());
    }
    int statut = 0;
    // A signal handled in the parent may interrupt the wait, which is then simply taken up again.
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -WTERMSIG(statut);
}

std::optional<std::string> sansAutreUtilisateur(const std::filesystem::path& dossier)
{
    if (::geteuid() != 0)
        return "the tests do not run as root: they cannot switch to uid 65534";
    // access checks the real uid, which setuid has changed in the child along with the effective
    // one. Any code other than 0, a child killed by a signal included, ends in the last message.
    const int code = dansUnFils([&] { return ::access(dossier.c_str(), W_OK | X_OK) == 0 ? 0 : 1; },
                                OptionsFils{.sansPrivileges = true});
    if (code == kSansPrivilegesImpossible)
        return "the system refuses to switch to uid 65534";
    if (code != 0)
        return "uid 65534 cannot enter and write " + dossier.string() + " (is TMPDIR closed to other users?)";
    return std::nullopt;
}

// The map has no lock, so calls belong on one thread. A program rebuilt after its first copy is
// not copied again.
std::string programmePourTous(const std::string& chemin)
{
    // Removed at exit; forked children end with _exit and leave it alone.
    static const DossierTemp dossier;
    static std::map<std::string, std::string> copies;
    if (const auto it = copies.find(chemin); it != copies.end())
        return it->second;
    // Set explicitly because the mode given at creation depends on the umask.
    fs::permissions(dossier.chemin(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    // The running number keeps programs of the same file name from different folders apart, as in
    // "0-outil" and "1-outil".
    const fs::path copie =
        dossier.chemin() / (std::to_string(copies.size()) + "-" + fs::path(chemin).filename().string());
    fs::copy_file(chemin, copie, fs::copy_options::overwrite_existing);
    fs::permissions(copie, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    return copies.emplace(chemin, copie.string()).first->second;
}

// Reads a symbolic link's own attributes, not its target's. Any failure gives nothing, including a
// value over 4096 bytes; an attribute that exists but is empty gives an empty string.
std::optional<std::string> attribut(const std::string& chemin, const std::string& nom)
{
    std::string valeur(4096, '\0');
    const ssize_t n = ::lgetxattr(chemin.c_str(), nom.c_str(), valeur.data(), valeur.size());
    if (n < 0)
        return std::nullopt;
    valeur.resize(static_cast<std::size_t>(n));
    return valeur;
}

// For mode 0640, user 1000, `droits` 6 and `groupe` 4, the entries are owner 6, user 1000 with 6,
// owning group 4, mask 4 and others 0: 4 bytes of version and five entries of 8, 44 bytes in all.
std::string acl(unsigned mode, unsigned utilisateur, unsigned droits, unsigned groupe)
{
    // Little-endian: a version, then (tag, permissions, id) entries sorted by tag.
    std::string octets;
    // Lowest byte first whatever the machine's own order: ajouter(2, 4) appends 02 00 00 00.
    const auto ajouter = [&](std::uint32_t valeur, int taille) {
        for (int i = 0; i < taille; ++i)
            octets += static_cast<char>((valeur >> (8 * i)) & 0xff);
    };
    // Fills the id of entries that name no particular user or group.
    constexpr std::uint32_t sansId = 0xffffffff;
    ajouter(2, 4);
    const std::uint32_t entrees[][3] = {
        {0x01, (mode >> 6) & 7, sansId}, {0x02, droits, utilisateur}, {0x04, groupe, sansId},
        {0x10, (mode >> 3) & 7, sansId}, {0x20, mode & 7, sansId},
    };
    for (const auto& [etiquette, permissions, id] : entrees) {
        ajouter(etiquette, 2);
        ajouter(permissions, 2);
        ajouter(id, 4);
    }
    return octets;
}

std::optional<std::string> peripherique(const DossierTemp& dossier, Peripherique p, const std::string& nom,
                                        std::string& raison)
{
#ifdef __linux__
    // Linux's numbers for the memory devices (Documentation/admin-guide/devices.txt).
    const unsigned mineur = p == Peripherique::zero ? 5 : p == Peripherique::null ? 3 : 7;
    const std::string chemin = dossier / nom;
    if (::mknod(chemin.c_str(), S_IFCHR | 0666, makedev(1, mineur)) != 0) {
        raison = "cannot make a device node in the test's folder (mknod: " + std::string(std::strerror(errno)) + ")";
        return std::nullopt;
    }
    // On a nodev mount mknod can succeed and only the opening fails, so creating the node proves
    // nothing by itself.
    const int fd = ::open(chemin.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // The message is built before unlink, which could change errno.
        raison = "a device node in the test's folder cannot be opened (" + std::string(std::strerror(errno)) +
                 "; mounted nodev?)";
        ::unlink(chemin.c_str());
        return std::nullopt;
    }
    ::close(fd);
    return chemin;
#else
    (void)dossier;
    (void)p;
    (void)nom;
    raison = "device numbers here are not Linux's";
    return std::nullopt;
#endif
}

// The assertions and the skip return from this function only; the caller has to check for them
// before going on.
void poserMetadonnees(const std::string& chemin, std::string_view octets, const Metadonnees& m)
{
    ecrireOctets(chemin, octets);
    // chown may clear the set-user-ID and set-group-ID bits, so the mode is set after it.
    ASSERT_EQ(::chown(chemin.c_str(), m.uid, m.gid), 0) << std::strerror(errno);
    // Before the ACL, which sets the group bits to its mask.
    ASSERT_EQ(::chmod(chemin.c_str(), m.mode), 0) << std::strerror(errno);
    for (const auto& [nom, valeur] : m.attributs)
        if (::setxattr(chemin.c_str(), nom.c_str(), valeur.data(), valeur.size(), 0) != 0) {
            // These two mean that the file system or the missing privilege rules the attribute
            // out, so the test is skipped; any other error fails it.
            if (errno == ENOTSUP || errno == EPERM)
                GTEST_SKIP() << "the system refuses the attribute " << nom << " on " << chemin << ": "
                             << std::strerror(errno);
            FAIL() << nom << ": " << std::strerror(errno);
        }
}

// Looks at the path itself without following a symbolic link.
void verifierMetadonnees(const std::string& chemin, const Metadonnees& m)
{
    struct stat st {};
    ASSERT_EQ(::lstat(chemin.c_str(), &st), 0) << chemin;
    EXPECT_EQ(st.st_uid, m.uid);
    EXPECT_EQ(st.st_gid, m.gid);
    // Keeps the permission, set-ID and sticky bits and drops the file type.
    EXPECT_EQ(st.st_mode & 07777, m.mode);
    std::string noms(4096, '\0');
    const ssize_t n = ::llistxattr(chemin.c_str(), noms.data(), noms.size());
    ASSERT_GE(n, 0) << std::strerror(errno);
    std::vector<std::string> trouves;
    // The names come packed, each ended by a NUL: for "user.a" and "user.b", n is 14 and i takes
    // the values 0 and 7.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); i += std::strlen(noms.c_str() + i) + 1)
        if (!std::string_view(noms.c_str() + i).starts_with("security."))
            trouves.emplace_back(noms.c_str() + i);
    std::vector<std::string> attendus;
    for (const auto& [nom, valeur] : m.attributs) {
        if (!nom.starts_with("security."))
            attendus.push_back(nom);
        // An expected security.* attribute still has its value checked; it is only left out of the
        // comparison of names.
        EXPECT_EQ(attribut(chemin, nom), valeur) << nom;
    }
    std::sort(trouves.begin(), trouves.end());
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(trouves, attendus);
}

#endif

// "no file, twice" becomes "NoFileTwice" and "l'heure" becomes "LHeure". Phrases that differ only
// in punctuation give the same name, so the rows of one table need different words.
std::string nomDeTest(std::string_view phrase)
{
    std::string nom;
    bool debut = true;
    for (const char c : phrase) {
        // The character functions are undefined for negative values, which a plain char may hold.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            debut = true;
            continue;
        }
        nom += debut ? static_cast<char>(std::toupper(u)) : c;
        debut = false;
    }
    return nom;
}

// 0: no error; 1 to 149: an errno value; 150 and up: one of our own codes.
int versCodeSortie(const std::error_code& e)
{
    if (!e)
        return 0;
    // Tested first, since our codes and errno values overlap as numbers: our code 2 travels as
    // 152, errno 2 as 2.
    if (e.category() == vireclat::categorieFichier())
        return 150 + e.value();
    // Larger values would run into our own range, so they all become 149 and lose their identity.
    return e.value() < 150 ? e.value() : 149;
}

// Codes outside our range, such as 254 or the -14 of a killed child, still come back as a non-zero
// error. An errno value returns in the generic category, whatever category it left with.
std::error_code depuisCodeSortie(int code)
{
    if (code == 0)
        return {};
    if (code >= 150 && code < 200)
        return vireclat::make_error_code(static_cast<vireclat::ErreurFichier>(code - 150));
    return {code, std::generic_category()};
}

namespace {

// SHA-256's round constants, indexed by round number.
constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, as a shift by 32 is undefined; the calls here use 2 to 25.
std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

} // namespace

// "A" becomes 41 00 in little-endian and 00 41 in big-endian. Each byte becomes one unit, so UTF-8
// sequences beyond ASCII would not be converted.
std::string enUtf16(std::string_view texte, bool petitBoutiste, bool bom)
{
    std::string out;
    if (bom)
        out = petitBoutiste ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : texte) {
        out += petitBoutiste ? c : '\0';
        out += petitBoutiste ? '\0' : c;
    }
    return out;
}

std::string sha256Hex(std::string_view octets)
{
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m(octets);
    const std::uint64_t bits = static_cast<std::uint64_t>(octets.size()) * 8;
    m.push_back(static_cast<char>(0x80));
    // Padding stops 8 bytes short of a full block to leave room for the bit length, high byte
    // first. A 3-byte text grows to 56 and then 64 bytes, one block; a 56-byte text already has 57
    // with the marker, so it grows to 120 and then 128, two blocks.
    while (m.size() % 64 != 56)
        m.push_back('\0');
    for (int i = 7; i >= 0; --i)
        m.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));
    for (std::size_t bloc = 0; bloc < m.size(); bloc += 64) {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 4; ++j)
                w[i] = (w[i] << 8) | static_cast<unsigned char>(m[bloc + i * 4 + j]);
        for (int i = 16; i < 64; ++i) {
            const auto s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const auto s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // This binding copies h, so the rounds leave the previous state intact until it is added
        // back below.
        auto [a, b, c, d, e, f, g, hh] = h;
        for (int i = 0; i < 64; ++i) {
            const auto t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
            const auto t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // Each variable takes its neighbour's old value, so the moves must run from hh down to
            // a, after t1 and t2 are computed.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (auto v : h)
        for (int i = 7; i >= 0; --i)
            out.push_back(hex[(v >> (i * 4)) & 0xf]);
    return out;
}

#ifdef _WIN32
// Returns 1 if the exit code cannot be read. A run longer than 60 seconds is left going, and the
// code is then STILL_ACTIVE (259).
int reg(const std::wstring& arguments)
{
    wchar_t systeme[MAX_PATH];
    GetSystemDirectoryW(systeme, MAX_PATH);
    const std::wstring exe = std::wstring(systeme) + L"\\reg.exe";
    // CreateProcessW may write into the command line, so it needs a modifiable string.
    std::wstring ligne = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                        &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

// Exit codes are ignored because deleting an absent key fails, and absence is the aim. /f keeps
// reg.exe from asking for confirmation. Nothing puts the keys back afterwards.
void effacerClesJeu()
{
    for (const wchar_t* vue : {L"/reg:32", L"/reg:64"})
        reg(L"delete \"" + std::wstring(kCleJeu) + L"\" /f " + vue);
    reg(L"delete \"" + std::wstring(kCleSteam) + L"\" /f");
}

EtatLocal::EtatLocal(const std::optional<std::wstring>& valeur)
{
    wchar_t tampon[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", tampon, std::size(tampon));
    // On success n excludes the final NUL; a value of at least the buffer's size means it did not
    // fit. For an absent variable n is 0, ancienne_ stays empty and the destructor removes the
    // variable.
    if (n > 0 && n < std::size(tampon))
        ancienne_ = std::wstring(tampon, n);
    SetEnvironmentVariableW(L"LOCALAPPDATA", valeur ? valeur->c_str() : nullptr);
}

EtatLocal::~EtatLocal()
{
    SetEnvironmentVariableW(L"LOCALAPPDATA", ancienne_ ? ancienne_->c_str() : nullptr);
}

DossierFerme::DossierFerme(const fs::path& dossier) : DossierFerme(dossier, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY) {}

// An early return sets `pourquoi` and leaves ferme_ false, so the destructor does not touch the
// DACL.
DossierFerme::DossierFerme(const fs::path& dossier, unsigned long refuse) : dossier_(dossier.native())
{
    PACL ancienne = nullptr;
    if (GetNamedSecurityInfoW(dossier_.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &ancienne,
                              nullptr, &descripteur_) != ERROR_SUCCESS) {
        pourquoi = "GetNamedSecurityInfoW fails here";
        return;
    }
    // Points into descripteur_, which must therefore live until the DACL has been put back.
    ancienne_ = ancienne;
    HANDLE jeton = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton);
    DWORD n = 0;
    // The first call only asks for the size; the second fills the buffer.
    GetTokenInformation(jeton, TokenUser, nullptr, 0, &n);
    std::vector<char> utilisateur(n);
    const bool lu = GetTokenInformation(jeton, TokenUser, utilisateur.data(), n, &n);
    CloseHandle(jeton);
    if (!lu) {
        pourquoi = "the user's SID is unknown";
        return;
    }
    EXPLICIT_ACCESSW refus{};
    refus.grfAccessPermissions = refuse;
    refus.grfAccessMode = DENY_ACCESS;
    // The refusal applies to the folder itself and is not passed on to what it contains.
    refus.grfInheritance = NO_INHERITANCE;
    refus.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    refus.Trustee.TrusteeType = TRUSTEE_IS_USER;
    // The SID lies inside `utilisateur`, which must outlive the call that builds the new ACL.
    refus.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(utilisateur.data())->User.Sid);
    PACL nouvelle = nullptr;
    const bool pose = SetEntriesInAclW(1, &refus, ancienne, &nouvelle) == ERROR_SUCCESS &&
                      SetNamedSecurityInfoW(dossier_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                            nullptr, nouvelle, nullptr) == ERROR_SUCCESS;
    LocalFree(nouvelle);
    if (!pose) {
        pourquoi = "the folder's DACL cannot be set here";
        return;
    }
    // Set before the trial below, so that the DACL is restored even when the trial shows that the
    // folder still takes files.
    ferme_ = true;
    const std::wstring essai = dossier_ + L"\\essai";
    const HANDLE h = CreateFileW(essai.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        DeleteFileW(essai.c_str());
        pourquoi = "a file can still be created in a folder whose DACL denies it: Wine maps the DACL to Unix mode "
                   "bits, which root ignores (the Windows lane runs these tests again as uid 65534)";
    }
}

DossierFerme::~DossierFerme()
{
    // The DACL goes back before its descriptor is freed, since ancienne_ points into it.
    if (ferme_)
        SetNamedSecurityInfoW(dossier_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              static_cast<PACL>(ancienne_), nullptr);
    LocalFree(descripteur_);
}
#endif

// The change may rewrite or replace the file but must leave one at the same path, which is looked
// up again afterwards. If `changer` throws, the time is not put back.
std::function<void(const std::string&)> heureRemise(std::function<void(const std::string&)> changer)
{
    return [changer = std::move(changer)](const std::string& f) {
#ifdef _WIN32
        // libstdc++ sets a file's time through _wutime on Windows, to the second only: the exact time goes back
        // through a handle.
        const std::wstring nom = std::filesystem::path(f).wstring();
        const auto ouvrir = [&nom](DWORD acces) {
            return CreateFileW(nom.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        };
        FILETIME heure{};
        HANDLE h = ouvrir(FILE_READ_ATTRIBUTES);
        if (h == INVALID_HANDLE_VALUE || !GetFileTime(h, nullptr, nullptr, &heure))
            throw std::runtime_error("GetFileTime " + f);
        // Closed before the change, so that no handle of ours is open while the file is replaced
        // or renamed.
        CloseHandle(h);
        changer(f);
        h = ouvrir(FILE_WRITE_ATTRIBUTES);
        const bool remise = h != INVALID_HANDLE_VALUE && SetFileTime(h, nullptr, nullptr, &heure);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!remise)
            throw std::runtime_error("SetFileTime " + f);
#else
        const auto heure = std::filesystem::last_write_time(f);
        changer(f);
        std::filesystem::last_write_time(f, heure);
#endif
    };
}

} // namespace testsupport

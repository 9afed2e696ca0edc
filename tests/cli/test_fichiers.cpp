// What the tool's input and output can be: links, hard links, read-only files, odd folders and names, FIFOs,
// devices and pipes. Nothing of the user's may be lost, and nothing may hang.

#ifndef _WIN32

#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using clitest::lancer;
using clitest::Options;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link is described itself and not its target. When the call fails, the
// failure is recorded and a zeroed structure is returned.
struct stat etat(const std::string& chemin)
{
    struct stat st {};
    EXPECT_EQ(::lstat(chemin.c_str(), &st), 0) << chemin;
    return st;
}

// The saved stock: what every successful row below must find in its target.
const std::string& sauvegardeStock()
{
    // Made by the tool itself on the first call and kept for the whole run, so each row is
    // compared with the same bytes. A failed run is only recorded here; the test asserts that the
    // text is not empty before it relies on it.
    static const std::string octets = [] {
        DossierTemp d;
        ecrireOctets(d / "in.cfg", testsupport::texteStock());
        const auto r = lancer({"normalize", d / "in.cfg", "-o", d / "out.cfg"});
        EXPECT_EQ(r.code, 0) << r.erreurs;
        return lireOctets(d / "out.cfg");
    }();
    return octets;
}

// One row per kind of target, each a test of its own so that a row as another user can be skipped alone.
struct CasCible {
    const char* nom;
    // Builds the target in the row's fresh folder before the tool runs.
    std::function<void(const DossierTemp&)> preparer;
    // Relative to that folder, which exists only once the test runs.
    std::string cible;
    Options options;
    // Otherwise a fragment of the single error line expected with exit code 2.
    const char* raison; // nullptr: the save succeeds
    // Runs after the tool in both outcomes: it looks for the new bytes after a save and for the
    // untouched old ones after a refusal.
    std::function<void(const DossierTemp&)> verifier;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name;
// without it a failure would show the raw bytes of the structure.
void PrintTo(const CasCible& c, std::ostream* os)
{
    *os << c.nom;
}

// The lambda copies both arguments because it runs long after this call has returned. The mode is
// set after the write, as 0444 would stop an ordinary user from writing the text, and chmod is not
// subject to the umask.
std::function<void(const DossierTemp&)> ancien(const std::string& nom, mode_t mode)
{
    return [nom, mode](const DossierTemp& d) {
        ecrireOctets(d / nom, "ancien");
        ::chmod((d / nom).c_str(), mode);
    };
}

// The longest name that common Linux file systems accept, so a temporary name made by adding
// characters to the target's own would be refused.
const std::string nomLong(255, 'n');

// h.cfg with these owner, mode and attributes, which the save must keep.
CasCible avecMetadonnees(const char* nom, const testsupport::Metadonnees& m, Options options = {})
{
    // The same value m is captured by both lambdas, so what is set before the run is exactly what
    // is checked after it.
    return {nom,
            [m](const DossierTemp& d) { testsupport::poserMetadonnees(d / "h.cfg", "ancien", m); },
            "h.cfg",
            options,
            nullptr,
            [m](const DossierTemp& d) {
                EXPECT_EQ(lireOctets(d / "h.cfg"), sauvegardeStock());
                testsupport::verifierMetadonnees(d / "h.cfg", m);
            }};
}

// Rows with a null reason must succeed, the others must fail with that text. Root passes
// permission checks, so the row without write bits run as root is refused only if the tool looks
// at the mode itself. In the umask row a new file gets 0666 & ~077 = 0600.
std::vector<CasCible> casCibles()
{
    // Shared by the two ACL rows. Linux shows trusted.* attributes only to a process with
    // CAP_SYS_ADMIN, so the trusted one belongs to the row that keeps its privileges.
    const std::pair<std::string, std::string> aclNobody = {"system.posix_acl_access",
                                                           testsupport::acl(0664, 65534, 6, 4)};
    return {
        avecMetadonnees("extended attributes and ACL",
                        {.mode = 0664, .attributs = {aclNobody, {"user.vireclat", "1"}, {"trusted.vireclat", "2"}}}),
        avecMetadonnees("root's file writable through an ACL, unprivileged user",
                        {.mode = 0664, .attributs = {aclNobody, {"user.vireclat", "1"}}},
                        Options{.sansPrivileges = true}),
        avecMetadonnees("root's file writable by its group, unprivileged user", {.gid = 65534, .mode = 0660},
                        Options{.sansPrivileges = true}),
        {"symbolic link",
         [](const DossierTemp& d) {
             fs::create_directories(d / "jeu/data");
             ecrireOctets(d / "jeu/data/handling.cfg", "ancien");
             // The link text is relative and is resolved from the folder that holds the link, not
             // from the current folder of the tool.
             fs::create_symlink("jeu/data/handling.cfg", d / "lien.cfg");
         },
         "lien.cfg",
         {},
         nullptr,
         [](const DossierTemp& d) {
             // A rename onto lien.cfg would replace the link by a regular file and leave the
             // linked file with its old bytes.
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             EXPECT_EQ(lireOctets(d / "jeu/data/handling.cfg"), sauvegardeStock());
             // The linked file lies in another folder than the link, and the test's own search for
             // leftovers lists the outer folder, so this one is checked here.
             EXPECT_EQ(testsupport::nomsDans(d / "jeu/data"), std::vector<std::string>{"handling.cfg"});
         }},
        {"dangling link, folder present",
         [](const DossierTemp& d) { fs::create_symlink("vrai.cfg", d / "lien.cfg"); },
         "lien.cfg",
         {},
         nullptr,
         [](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             // The link stays, and the missing file it names is created beside it.
             EXPECT_EQ(lireOctets(d / "vrai.cfg"), sauvegardeStock());
         }},
        {"dangling link, folder missing",
         [](const DossierTemp& d) { fs::create_symlink("nulle/part.cfg", d / "lien.cfg"); },
         "lien.cfg",
         {},
         "le lien mène à un dossier qui n'existe pas",
         [](const DossierTemp& d) { EXPECT_TRUE(fs::is_symlink(d / "lien.cfg")); }},
        {"hard links",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", "ancien");
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg",
         {},
         nullptr,
         [](const DossierTemp& d) {
             // Read through the other name: the new bytes appear here only if the shared file was
             // rewritten. A rename onto a.cfg would leave b.cfg with "ancien" and bring the link
             // count down to 1.
             EXPECT_EQ(lireOctets(d / "b.cfg"), sauvegardeStock());
             EXPECT_EQ(etat(d / "a.cfg").st_nlink, 2u);
         }},
        {"hard links, disk full",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", "ancien");
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg", Options{.limiteFichier = 4096}, "limite de taille",
         [](const DossierTemp& d) {
             // An in-place save has no second file to fall back on, so a write cut short at 4096
             // bytes must leave the old text readable through both names.
             EXPECT_EQ(lireOctets(d / "a.cfg"), "ancien");
             EXPECT_EQ(lireOctets(d / "b.cfg"), "ancien");
         }},
        {"read-only file, unprivileged user", ancien("h.cfg", 0444), "h.cfg", Options{.sansPrivileges = true},
         "fichier en lecture seule", [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien"); }},
        {"file without write bits, root",
         ancien("h.cfg", 0444),
         "h.cfg",
         {},
         "fichier en lecture seule",
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien"); }},
        {"writable file in a read-only folder",
         [](const DossierTemp& d) {
             // Mode 0555 forbids new names in the folder, hence a temporary file or a rename
             // there, while mode 0666 still lets the file be rewritten. The file has to be created
             // before its folder is closed.
             fs::create_directory(d / "ro");
             ecrireOctets(d / "ro/h.cfg", "ancien");
             ::chmod((d / "ro/h.cfg").c_str(), 0666);
             ::chmod((d / "ro").c_str(), 0555);
         },
         "ro/h.cfg", Options{.sansPrivileges = true}, nullptr,
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "ro/h.cfg"), sauvegardeStock()); }},
        {"new file, umask 077", [](const DossierTemp&) {}, "neuf.cfg", Options{.umask = 077}, nullptr,
         [](const DossierTemp& d) { EXPECT_EQ(etat(d / "neuf.cfg").st_mode & 07777, 0600u); }},
        {"existing file keeps mode and owner",
         [](const DossierTemp& d) {
             ecrireOctets(d / "h.cfg", "ancien");
             ::chmod((d / "h.cfg").c_str(), 0640);
             // Giving the file away needs root. A file newly created by the tool would belong to
             // the user running it, so the uid check below tells whether the owner was kept.
             EXPECT_EQ(::chown((d / "h.cfg").c_str(), 65534, 65534), 0);
         },
         "h.cfg",
         {},
         nullptr,
         [](const DossierTemp& d) {
             // The mask drops the file type from st_mode and keeps the permission, set-id and
             // sticky bits.
             EXPECT_EQ(etat(d / "h.cfg").st_mode & 07777, 0640u);
             EXPECT_EQ(etat(d / "h.cfg").st_uid, 65534u);
         }},
        {"name of 255 bytes",
         ancien(nomLong, 0644),
         nomLong,
         {},
         nullptr,
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / nomLong), sauvegardeStock()); }},
    };
}

class CliTarget : public ::testing::TestWithParam<CasCible> {};

// Each row gets its own folder: the input and the target are prepared, the tool runs once with the
// row's options, then its exit code, its messages and the folder are checked.
TEST_P(CliTarget, NormalizeSavesItSafely)
{
    const CasCible& c = GetParam();
    // Builds the reference before the row changes anything; an empty reference would make the
    // later comparisons meaningless.
    ASSERT_FALSE(sauvegardeStock().empty());
    DossierTemp d;
    ::chmod(d.chemin().c_str(), 0777);
    // These rows run the tool as uid 65534, which is also why the folders are opened to everyone.
    // Where that switch is not possible the row is skipped with its reason.
    if (c.options.sansPrivileges)
        if (const auto raison = testsupport::sansAutreUtilisateur(d.chemin()))
            GTEST_SKIP() << *raison;
    ecrireOctets(d / "in.cfg", testsupport::texteStock());
    ::chmod((d / "in.cfg").c_str(), 0644);
    c.preparer(d);
    // A skip or a fatal assertion inside preparer leaves only that function, so the test has to
    // stop here itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    // The user's own state folder, where a save in place keeps its copy when the file's folder is closed.
    DossierTemp etat;
    ::chmod(etat.chemin().c_str(), 0777);
    testsupport::Environnement env;
    // Set before the launch so that the tool finds it in its environment and leaves the state
    // folder of the person running the tests alone.
    env.poser("XDG_STATE_HOME", etat.chemin().string());
    const auto r = lancer({"normalize", d / "in.cfg", "-o", d / c.cible}, c.options);
    // This code and 127 below mean that the launch failed. They are ruled out first, or they would
    // read as a wrong answer from the tool.
    ASSERT_NE(r.code, clitest::kSansPrivilegesImpossible) << "the switch to uid 65534 failed";
    ASSERT_NE(r.code, 127) << "the tool could not be started: " << r.erreurs;
    if (c.raison) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(clitest::lignes(r.erreurs), 1) << r.erreurs;
        EXPECT_NE(r.erreurs.find(c.raison), std::string::npos) << r.erreurs;
    } else {
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, "");
    }
    // No temporary file is ever left behind.
    for (const auto& nom : testsupport::nomsDans(d.chemin()))
        EXPECT_EQ(nom.find(".vireclat-"), std::string::npos) << nom;
    c.verifier(d);
}

// GoogleTest allows only letters, digits and underscores in the generated name, so the row's title
// goes through nomDeTest; two titles must not end up equal.
INSTANTIATE_TEST_SUITE_P(EveryKind, CliTarget, ::testing::ValuesIn(casCibles()),
                         [](const auto& ligne) { return testsupport::nomDeTest(ligne.param.nom); });

} // namespace

// The tool reads FIFOs, pipes and standard input on purpose, but never without end.
TEST(CliFiles, ReadsPipesAndFifosAndStopsAtTheSizeLimit)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    const std::string& attendu = sauvegardeStock();

    const auto tube = lancer({"normalize", "-", "-o", "-"}, Options{.entree = &stock});
    EXPECT_EQ(tube.code, 0) << tube.erreurs;
    EXPECT_EQ(tube.sortie, attendu);

    const std::string fifo = d / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t ecrivain = ::fork();
    ASSERT_GE(ecrivain, 0);
    if (ecrivain == 0) {
        ::alarm(60);
        ecrireOctets(fifo, stock);
        ::_exit(0);
    }
    const auto parFifo = lancer({"normalize", fifo, "-o", d / "out.cfg"});
    ::waitpid(ecrivain, nullptr, 0);
    EXPECT_EQ(parFifo.code, 0) << parFifo.erreurs;
    EXPECT_EQ(lireOctets(d / "out.cfg"), attendu);

    std::string sansPeripherique;
    const auto zero = testsupport::peripherique(d, testsupport::Peripherique::zero, "zero", sansPeripherique);
    if (!zero)
        GTEST_SKIP() << "the endless stream did not run: " << sansPeripherique;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"normalize", *zero, "-o", d / "out.cfg"}, {"diff", *zero}, {"check", *zero}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const auto r = lancer(args);
        EXPECT_EQ(r.code, 2) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreurs.find("fichier trop gros"), std::string::npos) << r.erreurs;
    }
    EXPECT_EQ(lireOctets(d / "out.cfg"), attendu);
}

namespace {

// The program's path when the PATH has it, else empty.
std::string dansLePath(const std::string& programme)
{
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty stream, so the loop does not run and the result is empty.
    std::istringstream dossiers(path ? path : "");
    // Folders are tried in order and empty entries are passed over: "/usr/bin::/bin" gives
    // /usr/bin, then /bin.
    for (std::string dossier; std::getline(dossiers, dossier, ':');)
        if (!dossier.empty() && ::access((dossier + "/" + programme).c_str(), X_OK) == 0)
            return dossier + "/" + programme;
    return {};
}

struct Appel {
    std::string nom;
    std::string arguments; // as strace -y shows them: descriptors with their path, "3</tmp/x>"
    // The number after "=" in the log: a descriptor, a byte count or 0 on success, -1 on failure.
    long resultat = -1;
};

// The calls of an strace -f log, a call split by another process's put back together.
std::vector<Appel> appelsDe(const std::string& journal)
{
    static const std::regex ligne(R"(^(\d+) +(.*)$)");
    // For example, "fsync(3</tmp/x>) = 0" gives the name fsync, the arguments "3</tmp/x>" and the
    // result 0. Text after the number, such as an error name, is ignored.
    static const std::regex appel(R"(^(\w+)\((.*)\) += (-?\d+).*$)");
    static const std::regex suite(R"(^<\.\.\. \w+ resumed>(.*)$)");
    // Keyed by process id. A thread is inside one system call at a time, so one pending start for
    // each id is enough.
    std::map<std::string, std::string> enSuspens;
    std::vector<Appel> appels;
    std::istringstream lignes(journal);
    for (std::string l; std::getline(lignes, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, ligne))
            continue;
        const std::string pid = m[1];
        std::string texte = m[2];
        // "12 fsync(3</x> <unfinished ...>" followed later by "12 <... fsync resumed>) = 0"
        // becomes "fsync(3</x>) = 0". The call enters the list where it ends, not where it began.
        if (const auto pos = texte.find(" <unfinished ...>"); pos != std::string::npos) {
            enSuspens[pid] = texte.substr(0, pos);
            continue;
        }
        if (std::smatch r; std::regex_match(texte, r, suite)) {
            texte = enSuspens[pid] + std::string(r[1]);
            enSuspens.erase(pid);
        }
        // Signal and exit lines, and calls with no numeric result, do not match and are dropped.
        if (std::smatch a; std::regex_match(texte, a, appel))
            appels.push_back({a[1], a[2], std::stol(a[3])});
    }
    return appels;
}

} // namespace

// A save must be on the disk before it takes the old file's place, and the rename itself must be there too: the
// temporary file is synced before it is renamed over the target, the folder after. Seen in the tool's system calls.
TEST(CliFiles, ASaveSyncsTheNewFileBeforeItsRenameAndTheFolderAfter)
{
    const std::string strace = dansLePath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed: the order of the save's system calls cannot be seen";
    const struct {
        const char* nom;
        bool existe;
    } cas[] = {{"the file read is replaced", true}, {"a new file", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        // The log goes to a folder of its own, so that it is not among the files the save works
        // with.
        DossierTemp traces;
        // strace shows descriptors with their resolved paths; a temporary folder reached through a
        // link would never match them otherwise.
        const std::string dossier = fs::canonical(d.chemin()).string();
        const std::string entree = dossier + "/handling.cfg";
        const std::string cible = c.existe ? entree : dossier + "/neuf.cfg";
        ecrireOctets(entree, testsupport::texteStock());
        const std::string journal = traces / "strace.log";
        // strace starts the tool: -f follows its threads and children, -y adds the path to each
        // descriptor, and "--" ends strace's own options before the tool's command line.
        const auto r = lancer({"set", entree, "ADMIRAL", "fMass=1500.0", "-o", cible},
                              Options{.lanceur = {strace, "-f", "-qq", "-y", "-o", journal, "-e",
                                                  "trace=fsync,fdatasync,rename,renameat,renameat2,openat", "--"}});
        ASSERT_EQ(r.code, 0) << r.erreurs;
        ASSERT_NE(lireOctets(cible).find("ADMIRAL 1500.0 "), std::string::npos);
        const std::string texte = lireOctets(journal);
        const auto appels = appelsDe(texte);

        static const std::regex guillemets(R"re("([^"]*)")re");
        // The size of the list stands for "not found", which the assertion after the loop tests.
        std::size_t renommage = appels.size();
        std::string temporaire;
        for (std::size_t i = 0; i < appels.size(); ++i) {
            const auto& a = appels[i];
            // The prefix covers rename, renameat and renameat2, and failed attempts do not count.
            if (a.nom.rfind("rename", 0) != 0 || a.resultat != 0)
                continue;
            std::vector<std::string> noms;
            for (std::sregex_iterator m(a.arguments.begin(), a.arguments.end(), guillemets), fin; m != fin; ++m)
                noms.push_back((*m)[1]);
            // The quoted strings are the old and the new name in that order, so noms[0] is the
            // temporary file.
            if (noms.size() == 2 && noms[1] == cible) {
                renommage = i;
                temporaire = noms[0];
            }
        }
        ASSERT_LT(renommage, appels.size()) << "no rename onto " << cible << ":\n" << texte;
        // A rename works only within one file system, and the sync of this one folder has to cover
        // both names.
        EXPECT_EQ(fs::path(temporaire).parent_path(), fs::path(dossier)) << temporaire;
        // Looks in the half-open range from debut to fin. The angle brackets around the path make
        // it match whole, so a longer path that starts the same way is not taken for it.
        const auto synchronise = [&](const std::string& chemin, std::size_t debut, std::size_t fin) {
            for (std::size_t i = debut; i < fin; ++i)
                if ((appels[i].nom == "fsync" || appels[i].nom == "fdatasync") && appels[i].resultat == 0 &&
                    appels[i].arguments.find("<" + chemin + ">") != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_TRUE(synchronise(temporaire, 0, renommage)) << "the temporary file is not synced before its rename:\n"
                                                           << texte;
        // The search starts after the rename, since an earlier sync of the folder would not cover
        // the new name.
        EXPECT_TRUE(synchronise(dossier, renommage + 1, appels.size()))
            << "the folder is not synced after the rename:\n"
            << texte;
    }
}

// A file with hard links is rewritten in place. Its old bytes must be complete on disk under the copy's name before
// the file's first write, and that copy must stay until the file is synced: a kill or a power cut in between
// leaves the old bytes somewhere. Seen in the tool's system calls.
TEST(CliFiles, ASaveInPlaceKeepsASyncedCopyOfTheOldBytesUntilTheFileIsSynced)
{
    const std::string strace = dansLePath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed: the order of the save's system calls cannot be seen";
    DossierTemp d;
    DossierTemp traces;
    const std::string dossier = fs::canonical(d.chemin()).string();
    const std::string cible = dossier + "/handling.cfg";
    const std::string copie = dossier + "/.handling.cfg.vireclat-sauvegarde";
    ecrireOctets(cible, testsupport::texteStock());
    // The second name is what makes the tool rewrite the file in place instead of renaming a new
    // one over it.
    fs::create_hard_link(cible, dossier + "/lien.cfg");
    const std::string journal = traces / "strace.log";
    const auto r = lancer({"set", cible, "ADMIRAL", "fMass=1500.0", "-o", cible},
                          Options{.lanceur = {strace, "-f", "-qq", "-y", "-o", journal, "-e",
                                              "trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,"
                                              "pwrite64,write,ftruncate",
                                              "--"}});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    ASSERT_NE(lireOctets(dossier + "/lien.cfg").find("ADMIRAL 1500.0 "), std::string::npos);
    // Once the save is over neither the copy nor a temporary file remains.
    EXPECT_EQ(testsupport::nomsDans(dossier), (std::vector<std::string>{"handling.cfg", "lien.cfg"}));
    const std::string texte = lireOctets(journal);
    const auto appels = appelsDe(texte);

    // The first successful call from `debut` on that `estCe`, or appels.size().
    const auto premier = [&](std::size_t debut, const std::function<bool(const Appel&)>& estCe) {
        for (std::size_t i = debut; i < appels.size(); ++i)
            if (appels[i].resultat >= 0 && estCe(appels[i]))
                return i;
        return appels.size();
    };
    const auto sur = [](const std::string& chemin) { return "<" + chemin + ">"; };
    const auto synchro = [&](const std::string& chemin) {
        // The path is captured by copy because the returned predicate outlives the argument it was
        // built from.
        return [&, chemin](const Appel& a) {
            return (a.nom == "fsync" || a.nom == "fdatasync") && a.arguments.find(sur(chemin)) != std::string::npos;
        };
    };
    // The copy gets its final name by a rename, so the name never stands for a half-written copy.
    const std::size_t renommage = premier(0, [&](const Appel& a) {
        return a.nom.starts_with("rename") && a.arguments.find("\"" + copie + "\"") != std::string::npos;
    });
    ASSERT_LT(renommage, appels.size()) << "no copy renamed into " << copie << ":\n" << texte;
    const std::size_t ecriture = premier(0, [&](const Appel& a) {
        return (a.nom == "pwrite64" || a.nom == "write") && a.arguments.find(sur(cible)) != std::string::npos;
    });
    ASSERT_LT(ecriture, appels.size()) << "the file is not written in place:\n" << texte;
    // Moves on to the last pwrite64 or ftruncate on the target: a sync between two changes would
    // not cover the later one.
    std::size_t derniereEcriture = ecriture;
    for (std::size_t i = ecriture; i < appels.size(); ++i)
        if ((appels[i].nom == "pwrite64" || appels[i].nom == "ftruncate") &&
            appels[i].arguments.find(sur(cible)) != std::string::npos)
            derniereEcriture = i;
    const std::size_t synchroCible = premier(derniereEcriture, synchro(cible));
    // Searched from the start of the log, so a copy removed too early is found and fails the order
    // check below.
    const std::size_t retrait = premier(0, [&](const Appel& a) {
        return a.nom.starts_with("unlink") && a.arguments.find("\"" + copie + "\"") != std::string::npos;
    });

    // The temporary file holding the copy is synced before its rename, the folder after it, both before the file
    // is touched; the copy goes once the file is synced, and the folder is synced again.
    EXPECT_LT(premier(0,
                      [&](const Appel& a) {
                          // No closing bracket here: the end of the temporary name varies, so only
                          // its beginning is matched.
                          return (a.nom == "fsync" || a.nom == "fdatasync") &&
                                 a.arguments.find(dossier + "/.handling.cfg.vireclat-") != std::string::npos;
                      }),
              renommage)
        << texte;
    EXPECT_LT(premier(renommage, synchro(dossier)), ecriture) << texte;
    EXPECT_LT(renommage, ecriture) << texte;
    EXPECT_LT(synchroCible, retrait) << texte;
    // Needed besides the check above, which would also hold if the copy were never removed.
    EXPECT_LT(retrait, appels.size()) << "the copy is not removed:\n" << texte;
    EXPECT_LT(premier(retrait, synchro(dossier)), appels.size()) << texte;
}

// A copy of the old bytes left by a save in place that was killed: every command that opens the file names it in a
// warning and still does its work, but a save in place, which would replace it, is refused and names it, the file
// and the copy unchanged. Once the user has removed it, the save goes through; so it does when the copy holds what
// the file holds.
TEST(CliFiles, ACopyLeftByAKilledSaveInPlaceIsNamedByEveryOpen)
{
    DossierTemp d;
    const std::string dossier = fs::canonical(d.chemin()).string();
    const std::string h = dossier + "/handling.cfg";
    const std::string copie = dossier + "/.handling.cfg.vireclat-sauvegarde";
    ecrireOctets(h, testsupport::texteStock());
    fs::create_hard_link(h, dossier + "/lien.cfg");
    ecrireOctets(copie, "ancien");
    const std::string avertissement = "vireclat-cli: " + h +
                                      ": avertissement : un enregistrement de ce fichier a été interrompu : il est "
                                      "peut-être incomplet, et son ancien contenu est gardé dans « " +
                                      copie + " »";
    const std::vector<std::string> commandes[] = {
        {"get", h, "ADMIRAL", "fMass"},
        {"diff", h},
        {"normalize", h, "-o", dossier + "/autre.cfg"},
        {"merge", dossier + "/lien.cfg", h, "-o", dossier + "/fusion.cfg"},
    };
    for (const auto& commande : commandes) {
        SCOPED_TRACE(commande[0]);
        const auto r = lancer(commande);
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_NE(r.erreurs.find(avertissement), std::string::npos) << r.erreurs;
    }
    const std::vector<std::string> set = {"set", h, "ADMIRAL", "fMass=1500.0", "-o", h};
    const auto refus = lancer(set);
    EXPECT_EQ(refus.code, 2);
    EXPECT_NE(refus.erreurs.find(avertissement), std::string::npos) << refus.erreurs;
    EXPECT_NE(refus.erreurs.find("vireclat-cli: impossible d'écrire « " + h +
                                 " » : la copie de son ancien contenu qu'un enregistrement interrompu a laissée est "
                                 "encore là, « " +
                                 copie + " » : remettez-la à sa place ou supprimez-la d'abord, rien n'est écrit\n"),
              std::string::npos)
        << refus.erreurs;
    EXPECT_TRUE(lireOctets(h) == testsupport::texteStock()) << "a refused save changed the file";
    EXPECT_EQ(lireOctets(copie), "ancien");

    fs::remove(copie);
    EXPECT_EQ(lancer(set).code, 0);
    const auto r = lancer({"get", h, "ADMIRAL", "fMass"});
    EXPECT_EQ(r.sortie, "fMass=1500.0\n");
    EXPECT_EQ(r.erreurs, "");

    // A copy that holds what the file holds (a save stopped before it wrote) tells nothing more: the save removes it.
    ecrireOctets(copie, lireOctets(h));
    EXPECT_EQ(lancer({"set", h, "ADMIRAL", "fMass=1600.0", "-o", h}).code, 0);
    EXPECT_FALSE(fs::exists(copie));
    EXPECT_EQ(lancer({"get", h, "ADMIRAL", "fMass"}).sortie, "fMass=1600.0\n");
}

#else

#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include "data/Utf16.h"

#include <filesystem>
#include <optional>
#include <windows.h>

namespace fs = std::filesystem;

TEST(CliFiles, SkippedOnWindows_LinksRightsFifosAndDevicesArePosix)
{
    GTEST_SKIP() << "symbolic and hard links, uid 65534, umask, FIFOs and device nodes are POSIX";
}

// A Windows name may hold a lone surrogate (D800 here), which UTF-8 cannot: read as U+FFFD it becomes the name of
// its look-alike `bad\uFFFD.cfg`. The tool reaches the file named or none: Wine, which cannot make such a name,
// finds no file there.
TEST(CliWindowsNames, ALoneSurrogateInANameNeverReachesItsLookAlike)
{
    testsupport::DossierTemp d;
    const std::string dossier = vireclat::utf8DepuisUtf16(d.chemin().u16string()) + "\\";
    const std::string leurre = dossier + "bad\xEF\xBF\xBD.cfg";
    const std::string nom = dossier + "bad\xED\xA0\x80.cfg";
    testsupport::ecrireOctets(leurre, testsupport::texteStock());
    // Through the wide API: std::filesystem would take the surrogate for U+FFFD too.
    const std::u16string large = vireclat::utf16DepuisUtf8(nom);
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(large.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool cree = h != INVALID_HANDLE_VALUE;
    if (cree) {
        DWORD ecrits = 0;
        const std::string& stock = testsupport::texteStock();
        WriteFile(h, stock.data(), static_cast<DWORD>(stock.size()), &ecrits, nullptr);
        CloseHandle(h);
    }
    const auto r = clitest::lancer({"set", nom, "ADMIRAL", "fMass=1500.0", "-o", nom});
    EXPECT_TRUE(testsupport::lireOctets(leurre) == testsupport::texteStock()) << "the look-alike was written";
    if (cree) {
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(clitest::lancer({"get", nom, "ADMIRAL", "fMass"}).sortie, "fMass=1500.0\n");
    } else {
        EXPECT_EQ(r.code, 2) << r.erreurs;
        EXPECT_NE(r.erreurs.find("« " + nom + " » : fichier ou dossier introuvable"), std::string::npos) << r.erreurs;
    }
}

// A writable file in a folder the user may not write (under Program Files): `set -o` onto it saves it in place,
// its copy of the old bytes in %LOCALAPPDATA%\vireclat only while it writes; with no place for that copy the tool
// says why, exit 2, and the file keeps its bytes. Nothing is left in either folder.
TEST(CliWindowsClosedFolder, SetSavesTheFileInPlaceOrSaysWhyNot)
{
    const struct {
        const char* nom;
        bool etatFerme;
    } cas[] = {{"state folder open", false}, {"state folder closed too", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        testsupport::DossierTemp d;
        ASSERT_TRUE(fs::create_directory(d.chemin() / "jeu"));
        ASSERT_TRUE(fs::create_directory(d.chemin() / "etat"));
        const std::string h = (d.chemin() / "jeu" / "handling.cfg").string();
        testsupport::ecrireOctets(h, testsupport::texteStock());
        const testsupport::EtatLocal etat((d.chemin() / "etat").native());
        const testsupport::DossierFerme ferme(d.chemin() / "jeu");
        std::optional<testsupport::DossierFerme> etatFerme;
        if (c.etatFerme)
            etatFerme.emplace(d.chemin() / "etat");
        if (ferme.pourquoi)
            GTEST_SKIP() << *ferme.pourquoi;
        const auto r = clitest::lancer({"set", h, "ADMIRAL", "fMass=1500.0", "-o", h});
        if (c.etatFerme) {
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(clitest::lignes(r.erreurs), 1) << r.erreurs;
            EXPECT_NE(r.erreurs.find("dossier non modifiable et aucune copie de l'ancien contenu ne peut être gardée "
                                     "ailleurs (~/.local/state ou %LOCALAPPDATA%), rien n'est écrit"),
                      std::string::npos)
                << r.erreurs;
            EXPECT_EQ(testsupport::lireOctets(h), testsupport::texteStock());
        } else {
            EXPECT_EQ(r.code, 0) << r.erreurs;
            EXPECT_EQ(r.erreurs, "");
            EXPECT_EQ(clitest::lancer({"get", h, "ADMIRAL", "fMass"}).sortie, "fMass=1500.0\n");
            EXPECT_EQ(testsupport::nomsDans(d.chemin() / "etat" / "vireclat"), std::vector<std::string>{});
        }
        EXPECT_EQ(testsupport::nomsDans(d.chemin() / "jeu"), std::vector<std::string>{"handling.cfg"});
    }
}

#endif

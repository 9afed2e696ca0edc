// The tool on file systems that refuse what a local disk allows: locks (NFS without its lock service), owners and
// modes (FAT). The refusals are made by a library preloaded into the tool (tests/support/refus_systeme.cpp), and
// FAT is also a real image mounted through FUSE when the machine can.

#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#if defined(__linux__) && defined(VIRECLAT_REFUS_SYSTEME)

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
using testsupport::stockJeu;
namespace fs = std::filesystem;

namespace {

// While it lives, the tools the test starts run with the system refusing `refus` (see refus_systeme.cpp).
class Refus {
public:
    explicit Refus(const std::string& refus)
    {
        garder("LD_PRELOAD");
        garder("VIRECLAT_REFUS");
        garder("ASAN_OPTIONS");
        ::setenv("LD_PRELOAD", VIRECLAT_REFUS_SYSTEME, 1);
        ::setenv("VIRECLAT_REFUS", refus.c_str(), 1);
        // The library comes before the sanitizers' runtime in a sanitized build.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~Refus()
    {
        for (const auto& [nom, valeur] : avant_)
            if (valeur)
                ::setenv(nom.c_str(), valeur->c_str(), 1);
            else
                ::unsetenv(nom.c_str());
    }
    Refus(const Refus&) = delete;
    Refus& operator=(const Refus&) = delete;

private:
    void garder(const char* nom)
    {
        const char* v = std::getenv(nom);
        avant_.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> avant_;
};

// Where flock is refused the lock is taken another way, and where none can be had the run is refused: two runs at
// once each keep their change or say why not, never exit 0 having lost it.
TEST(CliRefusedLocks, TwoSetsAtOnceKeepBothChangesOrRefuseOne)
{
    const struct {
        const char* nom;
        const char* refus;
        bool refusee; // no lock at all: each run is refused
    } cas[] = {
        {"flock refused: an fcntl lock", "flock", false},
        {"flock and fcntl refused: a lock file", "flock,fcntl", false},
        {"no lock at all", "flock,fcntl,fichier-verrou", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string h = d / "handling.cfg";
        const std::vector<std::string> commandes[2] = {{"set", h, "ADMIRAL", "fMass=1700.5", "-o", h},
                                                       {"set", h, "BF400", "MaxLean=45.5", "-o", h}};
        // What the file holds with each run's change: [ADMIRAL's][BF400's].
        std::string attendu[2][2];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) {
                std::string texte = testsupport::texteStock();
                if (a)
                    texte = testsupport::changer(texte, "", "ADMIRAL", 0, "1700.5");
                if (b)
                    texte = testsupport::changer(texte, "!", "BF400", 4, "45.5");
                attendu[a][b] = a || b ? testsupport::sauvegardeAttendue(texte) : stockJeu();
            }
        const Refus refus(c.refus);
        constexpr int kTours = 50;
        int perdus = 0;
        int refuses = 0;
        for (int tour = 0; tour < kTours; ++tour) {
            ecrireOctets(h, stockJeu());
            const auto r = clitest::lancerEnsemble(commandes);
            bool garde[2];
            for (int i = 0; i < 2; ++i) {
                garde[i] = r[i].code == 0;
                if (r[i].code != 0) {
                    ++refuses;
                    EXPECT_EQ(r[i].code, 2) << "round " << tour << ": " << r[i].erreurs;
                    EXPECT_EQ(r[i].erreurs, "vireclat-cli: impossible de verrouiller « " + h +
                                                " » : le système de fichiers refuse les verrous et aucun fichier de "
                                                "verrou ne peut être créé à côté : un autre programme pourrait "
                                                "l'écrire en même temps, rien n'est écrit\n");
                }
            }
            perdus += lireOctets(h) != attendu[garde[0]][garde[1]];
        }
        EXPECT_EQ(perdus, 0) << perdus << " of " << kTours << " rounds lost a change";
        EXPECT_EQ(refuses, c.refusee ? 2 * kTours : 0);
        // The lock file goes with its run.
        EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"handling.cfg"});
    }
}

// A lock file left by a run of this host that was killed does not stop the next one.
TEST(CliRefusedLocks, ALockFileLeftByAGoneProcessIsTakenOver)
{
    DossierTemp d;
    const std::string h = d / "handling.cfg";
    ecrireOctets(h, stockJeu());
    // A process id that no process has: a child that has ended and been reaped.
    const pid_t pid = [] {
        const pid_t p = ::fork();
        if (p == 0)
            ::_exit(0);
        int statut = 0;
        ::waitpid(p, &statut, 0);
        return p;
    }();
    char hote[256] = {};
    ASSERT_EQ(::gethostname(hote, sizeof hote - 1), 0);
    struct stat st {};
    ASSERT_EQ(::stat(h.c_str(), &st), 0);
    ecrireOctets(d / (".vireclat-verrou-" + std::to_string(st.st_ino)), std::to_string(pid) + " " + hote + "\n");
    const Refus refus("flock,fcntl");
    const auto r = lancer({"set", h, "ADMIRAL", "fMass=1700.5", "-o", h}, clitest::Options{.secondes = 20});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_TRUE(lireOctets(h) == testsupport::sauvegardeAttendue(
                                     testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, "1700.5")));
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"handling.cfg"});
}

// FAT and some FUSE mounts have no owners or modes: a call that would set what the file already has is refused all
// the same, and one that would change it cannot keep it. The save goes on, keeping the file's own.
TEST(CliNoOwnersOrModes, ASaveSucceedsAndKeepsWhatTheFileHad)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* nom;
        const char* refus;
        unsigned mode;
        bool autreProprietaire; // the file belongs to uid and gid 1234 (root only)
    } cas[] = {
        {"fchown unsupported, same owner", "fchown=38", 0644, false},
        {"fchown refused, same owner", "fchown=1", 0644, false},
        {"fchown unsupported by the mount", "fchown=95", 0644, false},
        {"fchmod unsupported, same mode", "fchmod=38", 0600, false},
        {"fchmod unsupported, another mode", "fchmod=38", 0640, false},
        {"fchown unsupported, another owner", "fchown=38", 0644, true},
    };
    const std::string apres =
        testsupport::sauvegardeAttendue(testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, "1700.5"));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.autreProprietaire && !root) {
            std::cout << "[  SKIPPED ] " << c.nom << ": giving a file away needs root\n";
            continue;
        }
        DossierTemp d;
        const std::string h = d / "handling.cfg";
        ecrireOctets(h, stockJeu());
        ASSERT_EQ(::chmod(h.c_str(), c.mode), 0);
        if (c.autreProprietaire) {
            ASSERT_EQ(::chown(h.c_str(), 1234, 1234), 0);
        }
        struct stat avant {};
        ASSERT_EQ(::stat(h.c_str(), &avant), 0);
        clitest::Resultat r;
        {
            const Refus refus(c.refus);
            r = lancer({"set", h, "ADMIRAL", "fMass=1700.5", "-o", h});
        }
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, "");
        EXPECT_TRUE(lireOctets(h) == apres) << "not saved";
        struct stat st {};
        ASSERT_EQ(::stat(h.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, avant.st_uid);
        EXPECT_EQ(st.st_gid, avant.st_gid);
        EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"handling.cfg"});
    }
}

// Whether `programme` is in PATH (or a full path to one that runs).
bool trouve(const std::string& programme)
{
    return std::system(("command -v " + programme + " >/dev/null 2>&1").c_str()) == 0;
}

// A FAT image mounted with fusefat, unmounted when done.
class MontageFat {
public:
    explicit MontageFat(const DossierTemp& d) : image_(d / "fat.img"), point_(d / "fat")
    {
        std::filesystem::create_directory(point_);
        monte_ = std::system(("truncate -s 8M '" + image_ + "' && mkfs.fat '" + image_ + "' >/dev/null 2>&1 && " +
                              "fusefat -o rw+ '" + image_ + "' '" + point_ + "' >/dev/null 2>&1")
                                 .c_str()) == 0;
    }
    ~MontageFat()
    {
        if (monte_)
            (void)std::system(("fusermount -u '" + point_ + "' 2>/dev/null || umount '" + point_ + "'").c_str());
    }
    MontageFat(const MontageFat&) = delete;
    MontageFat& operator=(const MontageFat&) = delete;
    bool monte() const { return monte_; }
    std::string operator/(const std::string& nom) const { return point_ + "/" + nom; }

private:
    std::string image_;
    std::string point_;
    bool monte_ = false;
};

// A handling file on a USB stick: saved again and again, not only created.
TEST(CliNoOwnersOrModes, AFileOnAFatImageIsSavedAgain)
{
    for (const char* p : {"mkfs.fat", "fusefat"})
        if (!trouve(p))
            GTEST_SKIP() << p << " is missing (scripts/install-deps.sh installs fusefat and dosfstools)";
    DossierTemp d;
    const MontageFat fat(d);
    if (!fat.monte())
        GTEST_SKIP() << "fusefat could not mount the image (FUSE refused in this sandbox?)";
    const std::string h = fat / "HANDLING.CFG";
    ecrireOctets(h, stockJeu());
    for (const char* masse : {"1700.5", "1800.5"}) {
        const auto r = lancer({"set", h, "ADMIRAL", std::string("fMass=") + masse, "-o", h});
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, "");
        EXPECT_TRUE(lireOctets(h) == testsupport::sauvegardeAttendue(
                                         testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, masse)))
            << "not saved with " << masse;
    }
}

// One system call of a save, as the preloaded library records it (VIRECLAT_JOURNAL): its name, its paths and numbers,
// its result last.
struct Appel {
    std::string nom;
    std::vector<std::string> arguments;
    bool reussi() const { return !arguments.empty() && arguments.back() != "-1"; }
    bool sur(const std::string& chemin) const { return !arguments.empty() && arguments.front() == chemin; }
};

std::vector<Appel> appelsDe(const std::string& journal)
{
    std::vector<Appel> appels;
    std::istringstream lignes(lireOctets(journal));
    for (std::string ligne; std::getline(lignes, ligne);) {
        std::istringstream mots(ligne);
        Appel a;
        mots >> a.nom;
        for (std::string m; mots >> m;)
            a.arguments.push_back(m);
        appels.push_back(a);
    }
    return appels;
}

// While it lives, the tools the test starts record their save's calls into `chemin`, a file of the test's own.
class Journal {
public:
    explicit Journal(const std::string& chemin) : chemin_(chemin)
    {
        ecrireOctets(chemin_, "");
        env_.poser("VIRECLAT_JOURNAL", chemin_);
    }
    std::vector<Appel> appels() const { return appelsDe(chemin_); }
    std::string texte() const { return lireOctets(chemin_); }

private:
    std::string chemin_;
    testsupport::Environnement env_;
};

// The first successful call from `debut` on that `estCe`, or appels.size().
std::size_t premier(const std::vector<Appel>& appels, std::size_t debut, const std::function<bool(const Appel&)>& estCe)
{
    for (std::size_t i = debut; i < appels.size(); ++i)
        if (appels[i].reussi() && estCe(appels[i]))
            return i;
    return appels.size();
}

bool synchro(const Appel& a, const std::string& chemin)
{
    return (a.nom == "fsync" || a.nom == "fdatasync") && a.sur(chemin);
}

// The steps of a save in their order, without strace: a replaced file's new bytes are synced before the rename and
// the folder after it; a save in place writes a synced copy of the old bytes first, cuts the file to its new size
// after its last write and syncs it before the copy goes; a refused set makes none of these calls at all.
TEST(CliSaveSteps, AreMadeInTheirOrderAsThePreloadedLibraryRecordsThem)
{
    const struct {
        const char* nom;
        bool neuf; // -o names a new file, else the file read
        bool lien; // the file has a second hard link: it is saved in place
        const char* affectation;
        bool refusee;
    } cas[] = {
        {"a new file", true, false, "fTurnMass=4000.0", false},
        {"the file read is replaced", false, false, "fTurnMass=4000.0", false},
        {"a file with a hard link is saved in place, shorter", false, true, "fTurnMass=1.0", false},
        {"a file with a hard link is saved in place, longer", false, true, "fTurnMass=123456789.0", false},
        {"a set refused on its second change writes nothing", false, false, "fTurnMass=lourd", true},
        {"a set refused in place writes nothing", false, true, "fTurnMass=", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        DossierTemp traces;
        const std::string dossier = fs::canonical(d.chemin()).string();
        const std::string entree = dossier + "/handling.cfg";
        const std::string cible = c.neuf ? dossier + "/neuf.cfg" : entree;
        const std::string copie = dossier + "/.handling.cfg.vireclat-sauvegarde";
        // The editor's own layout: the save changes only the values, so its size tells a shorter file from a longer.
        const std::string avant = testsupport::sauvegardeAttendue(testsupport::texteStock());
        ecrireOctets(entree, avant);
        if (c.lien)
            fs::create_hard_link(entree, dossier + "/lien.cfg");
        const Journal journal(traces / "journal");
        const Refus rien("");
        const auto r = lancer({"set", entree, "ADMIRAL", "fMass=1600.0", c.affectation, "-o", cible});
        const auto appels = journal.appels();
        const std::string texte = journal.texte();

        if (c.refusee) {
            EXPECT_EQ(r.code, 2) << r.erreurs;
            EXPECT_TRUE(lireOctets(entree) == avant);
            for (const Appel& a : appels)
                EXPECT_TRUE(a.nom == "flock") << "a refused set made a save's call:\n" << texte;
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.erreurs;
        const std::string ecrit = lireOctets(cible);
        ASSERT_NE(ecrit.find("ADMIRAL 1600.0 "), std::string::npos);
        const auto ecriture = [&](const std::string& chemin) {
            return [&, chemin](const Appel& a) { return a.nom == "pwrite" && a.sur(chemin); };
        };
        const auto renommage = [&](const std::string& vers) {
            return [&, vers](const Appel& a) {
                return a.nom == "rename" && a.arguments.size() == 3 && a.arguments[1] == vers;
            };
        };

        if (!c.lien) {
            const std::size_t rn = premier(appels, 0, renommage(cible));
            ASSERT_LT(rn, appels.size()) << "no rename onto " << cible << ":\n" << texte;
            const std::string temporaire = appels[rn].arguments[0];
            std::size_t derniere = appels.size();
            for (std::size_t i = 0; i < rn; ++i)
                if (appels[i].nom == "pwrite" && appels[i].sur(temporaire))
                    derniere = i;
            ASSERT_LT(derniere, rn) << "the new bytes are not written to " << temporaire << ":\n" << texte;
            EXPECT_LT(premier(appels, derniere, [&](const Appel& a) { return synchro(a, temporaire); }), rn)
                << "the new file is not synced before its rename:\n"
                << texte;
            EXPECT_LT(premier(appels, rn, [&](const Appel& a) { return synchro(a, dossier); }), appels.size())
                << "the folder is not synced after the rename:\n"
                << texte;
            continue;
        }

        EXPECT_TRUE(lireOctets(dossier + "/lien.cfg") == ecrit);
        EXPECT_EQ(ecrit.size() < avant.size(), std::string_view(c.nom).ends_with("shorter"));
        const std::size_t enCopie = premier(appels, 0, renommage(copie));
        const std::size_t debut = premier(appels, 0, ecriture(cible));
        ASSERT_LT(enCopie, appels.size()) << "no copy of the old bytes:\n" << texte;
        ASSERT_LT(debut, appels.size()) << "the file is not written in place:\n" << texte;
        EXPECT_LT(premier(appels, 0, [&](const Appel& a) { return synchro(a, appels[enCopie].arguments[0]); }), enCopie)
            << texte;
        EXPECT_LT(premier(appels, enCopie, [&](const Appel& a) { return synchro(a, dossier); }), debut) << texte;
        std::size_t derniere = debut;
        for (std::size_t i = debut; i < appels.size(); ++i)
            if (appels[i].nom == "pwrite" && appels[i].sur(cible))
                derniere = i;
        const std::string taille = std::to_string(ecrit.size());
        const std::size_t coupe = premier(appels, derniere, [&](const Appel& a) {
            return a.nom == "ftruncate" && a.sur(cible) && a.arguments.size() == 3 && a.arguments[1] == taille;
        });
        EXPECT_LT(coupe, appels.size()) << "the file is not cut to its new size after its last write:\n" << texte;
        const std::size_t synchroCible = premier(appels, coupe, [&](const Appel& a) { return synchro(a, cible); });
        EXPECT_LT(synchroCible, appels.size()) << "the file is not synced after its cut:\n" << texte;
        const std::size_t retrait =
            premier(appels, 0, [&](const Appel& a) { return a.nom == "unlink" && a.sur(copie); });
        EXPECT_LT(synchroCible, retrait) << "the copy goes before the file is synced:\n" << texte;
        EXPECT_LT(retrait, appels.size()) << "the copy is not removed:\n" << texte;
    }
}

} // namespace

#else

TEST(CliRefusedLocks, SkippedWithoutLinuxPreload_TheRefusalsArePreloadedIntoTheTool)
{
    GTEST_SKIP() << "the refusals of locks, owners and modes are made by a library preloaded into the tool (Linux)";
}

#endif

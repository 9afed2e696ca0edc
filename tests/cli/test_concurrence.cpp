// The tool's read-modify-write against a second run of itself and against other programs: no change is lost
// without a word.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
using testsupport::stockJeu;

namespace {

// The stock text with ADMIRAL's mass and/or BF400's lean changed, as the editor saves it.
std::string sauvegardeAvec(bool masse, bool inclinaison)
{
    std::string texte = testsupport::texteStock();
    if (masse)
        texte = testsupport::changer(texte, "", "ADMIRAL", 0, "1700.5");
    if (inclinaison)
        texte = testsupport::changer(texte, "!", "BF400", 4, "45.5");
    return testsupport::sauvegardeAttendue(texte);
}

TEST(CliConcurrency, TwoSetsOnOneFileAtOnceKeepBothChanges)
{
    DossierTemp d;
    const std::string h = d / "handling.cfg";
    const std::string attendu = sauvegardeAvec(true, true);
    const std::vector<std::string> commandes[2] = {{"set", h, "ADMIRAL", "fMass=1700.5", "-o", h},
                                                   {"set", h, "BF400", "MaxLean=45.5", "-o", h}};
    // Without the lock a change was lost in most rounds, so a few rounds show it. Under Wine on a loaded machine
    // each program takes seconds to start: after two minutes the rounds stop once there have been ten.
    constexpr int kTours = 50;
    constexpr int kToursAuMoins = 10;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int perdus = 0;
    int tours = 0;
    for (int tour = 0; tour < kTours; ++tour, ++tours) {
        if (tour >= kToursAuMoins && std::chrono::steady_clock::now() > limite)
            break;
        ecrireOctets(h, stockJeu());
        const auto r = clitest::lancerEnsemble(commandes);
        for (const auto& ri : r)
            EXPECT_EQ(ri.code, 0) << "round " << tour << ": " << ri.erreurs;
        perdus += lireOctets(h) != attendu;
    }
    EXPECT_EQ(perdus, 0) << perdus << " of " << tours << " rounds lost a change";
}

// add and remove rewrite the file under the same lock as set: two at once keep both changes.
TEST(CliConcurrency, AddsAndRemovesAtOnceKeepBothChanges)
{
    const std::string nouvelle = clitest::copie("", "ADMIRAL", "NEWCAR");
    const std::string autre = clitest::copie("", "ALPHA", "NEWALPHA");
    const std::string depart = testsupport::texteStock() + "\n" + nouvelle + "\n";
    DossierTemp d;
    const std::string h = d / "handling.cfg";
    // The oracle: normalize of a file holding the expected vehicles.
    auto attendu = [&](const std::vector<std::string>& lignes) {
        std::string texte = testsupport::texteStock() + "\n";
        for (const std::string& l : lignes)
            texte += l + "\n";
        ecrireOctets(d / "attendu.cfg", texte);
        return lancer({"normalize", d / "attendu.cfg", "-o", "-"}).sortie;
    };
    const struct {
        const char* nom;
        std::vector<std::string> commandes[2];
        std::string attendu;
    } cas[] = {
        {"two adds",
         {{"add", h, "NEWALPHA", "--from", "ALPHA", "-o", h}, {"add", h, "NEWCAR2", "--from", "ADMIRAL", "-o", h}},
         attendu({nouvelle, autre, clitest::copie("", "ADMIRAL", "NEWCAR2")})},
        {"an add and a remove",
         {{"add", h, "NEWALPHA", "--from", "ALPHA", "-o", h}, {"remove", h, "NEWCAR", "-o", h}},
         attendu({autre})},
        {"a set and an add",
         {{"set", h, "NEWCAR", "fMass=1700.5", "-o", h}, {"add", h, "NEWALPHA", "--from", "ALPHA", "-o", h}},
         attendu({testsupport::changer(nouvelle, "", "NEWCAR", 0, "1700.5"), autre})},
    };
    constexpr int kTours = 15;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        int perdus = 0;
        for (int tour = 0; tour < kTours; ++tour) {
            ecrireOctets(h, depart);
            const auto r = clitest::lancerEnsemble(c.commandes);
            for (const auto& ri : r)
                EXPECT_EQ(ri.code, 0) << "round " << tour << ": " << ri.erreurs;
            perdus += lireOctets(h) != c.attendu;
        }
        EXPECT_EQ(perdus, 0) << perdus << " of " << kTours << " rounds lost a change";
    }
}

} // namespace

#ifndef _WIN32

namespace {

// Opens the FIFO for writing once a reader has opened it; -1 if `fini` comes first or after 30 seconds.
int ouvrirQuandLu(const std::string& fifo, const std::atomic<bool>& fini)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            return fd;
        }
        if (errno != ENXIO || fini || std::chrono::steady_clock::now() > limite)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Another program changes the output while merge, having read it, waits for its second input on a FIFO: the
// save must see it and leave that program's bytes.
TEST(CliConcurrency, AnOutputChangedAfterItWasReadIsRefused)
{
    const std::string autre = sauvegardeAvec(false, true);
    const struct {
        const char* nom;
        std::function<void(const std::string&)> changer;
    } cas[] = {
        {"rewritten in place", [&](const std::string& f) { ecrireOctets(f, autre); }},
        {"replaced by a new file",
         [&](const std::string& f) {
             ecrireOctets(f + ".neuf", autre);
             std::filesystem::rename(f + ".neuf", f);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string a = d / "a.cfg";
        const std::string b = d / "b.fifo";
        ecrireOctets(a, stockJeu());
        ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0);
        std::atomic<bool> fini = false;
        clitest::Resultat r;
        std::thread fusion([&] {
            r = lancer({"merge", a, b, "-o", a});
            fini = true;
        });
        // merge opens the FIFO once A is read.
        const int fifo = ouvrirQuandLu(b, fini);
        if (fifo >= 0) {
            c.changer(a);
            const std::string octets = sauvegardeAvec(true, false);
            EXPECT_EQ(::write(fifo, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
            ::close(fifo);
        }
        fusion.join();
        ASSERT_GE(fifo, 0) << r.erreurs;
        EXPECT_EQ(r.code, 2) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(r.erreurs, "vireclat-cli: impossible d'écrire « " + a +
                                 " » : fichier modifié par un autre programme depuis sa lecture, rien n'est écrit\n");
        EXPECT_TRUE(lireOctets(a) == autre) << "the other program's bytes were replaced";
    }
}

#ifdef __linux__

// Whether some process waits for an flock on the file of inode `inoeud` (a "->" line of /proc/locks).
bool quelquUnAttend(ino_t inoeud)
{
    std::ifstream verrous("/proc/locks");
    const std::string fin = ":" + std::to_string(inoeud) + " ";
    for (std::string ligne; std::getline(verrous, ligne);)
        if (ligne.find("-> FLOCK") != std::string::npos && ligne.find(fin) != std::string::npos)
            return true;
    return false;
}

// Waits until a process waits for that lock; false if `fini` comes first or after 30 seconds.
bool attendreUnAttendant(ino_t inoeud, const std::atomic<bool>& fini)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!quelquUnAttend(inoeud)) {
        if (fini || std::chrono::steady_clock::now() > limite)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct Verrou {
    int fd;
    ino_t inoeud;
    explicit Verrou(const std::string& chemin) : fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st {};
        EXPECT_EQ(::fstat(fd, &st), 0);
        inoeud = st.st_ino;
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~Verrou() { ::close(fd); }
};

// A save replaces the file: a run that waited for the old file's lock must take the new file's before reading.
TEST(CliConcurrency, ARunWaitingForALockFollowsTheFileThatReplacedIt)
{
    DossierTemp d;
    const std::string h = d / "handling.cfg";
    ecrireOctets(h, stockJeu());
    auto ancien = std::make_unique<Verrou>(h);
    std::atomic<bool> fini = false;
    clitest::Resultat r;
    std::thread set([&] {
        r = lancer({"set", h, "ADMIRAL", "fMass=1700.5", "-o", h});
        fini = true;
    });
    const bool attend = attendreUnAttendant(ancien->inoeud, fini);
    EXPECT_TRUE(attend) << "the run did not wait for the lock";
    const std::string autre = sauvegardeAvec(false, true);
    if (attend) {
        // Another program saves its change as the tool does, and holds the new file's lock before leaving the
        // old one.
        ecrireOctets(h + ".neuf", autre);
        std::filesystem::rename(h + ".neuf", h);
        Verrou nouveau(h);
        ancien.reset();
        EXPECT_TRUE(attendreUnAttendant(nouveau.inoeud, fini)) << "the run did not wait for the new file";
        EXPECT_TRUE(lireOctets(h) == autre) << "the run wrote while another program held the lock";
    }
    ancien.reset();
    set.join();
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_TRUE(lireOctets(h) == sauvegardeAvec(true, true)) << "a change was lost";
}

#endif

} // namespace

#else

TEST(CliConcurrency, SkippedOnWindows_FifosAndFlockArePosix)
{
    GTEST_SKIP() << "the changed-output case waits on a FIFO, the replaced-file case on flock and /proc/locks";
}

#endif

// The file lock a read-modify-write holds, and the check that a file did not change since it was read.

#include "Support.h"
#include "data/Fichier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vireclat;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::heureRemise;
using testsupport::lireOctets;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads `chemin` as the tool does, noting what was read.
std::error_code lire(const std::string& chemin, Sources sources, std::string& contenu, Empreinte& empreinte)
{
    std::optional<ArretCtrlZ> arret;
    return lireTexte(chemin, sources, contenu, arret, &empreinte);
}

// Every part of what was read counts: identity, size, modification time and bytes. The other program's
// bytes stay when the save is refused.
TEST(ChangeCheck, ASaveOverAFileChangedSinceItWasReadIsRefused)
{
    struct Cas {
        const char* nom;
        std::function<void(const std::string&)> changer;
        const char* reste; // what the file holds afterwards; nullptr when it is gone
        bool refuse;
    };
    const Cas cas[] = {
        {"unchanged", [](const std::string&) {}, "nouveau", false},
        {"same bytes, touched", [](const std::string& f) { fs::last_write_time(f, fs::last_write_time(f) + 2s); },
         "ancien", true},
        {"same size, time put back", heureRemise([](const std::string& f) { ecrireOctets(f, "ANCIEN"); }), "ANCIEN",
         true},
        {"grown, time put back", heureRemise([](const std::string& f) { ecrireOctets(f, "ancien!"); }), "ancien!",
         true},
        {"replaced by a copy with the same bytes and time",
         [](const std::string& f) {
             const auto heure = fs::last_write_time(f);
             ecrireOctets(f + ".copie", "ancien");
             fs::last_write_time(f + ".copie", heure);
             fs::rename(f + ".copie", f);
         },
         "ancien", true},
        {"removed", [](const std::string& f) { fs::remove(f); }, nullptr, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string f = d / "h.cfg";
        ecrireOctets(f, "ancien");
        std::string contenu;
        Empreinte lue;
        ASSERT_FALSE(lire(f, Sources::fluxAussi, contenu, lue));
        EXPECT_TRUE(lue.connue);
        c.changer(f);
        const std::error_code e = ecrireFichierSur(f, "nouveau", lue);
        if (c.refuse) {
            EXPECT_EQ(e, ErreurFichier::modifieAilleurs);
            EXPECT_NE(enFrancais(raisonFichier(e)).find("rien n'est écrit"), std::string::npos);
        } else {
            EXPECT_FALSE(e) << e.message();
        }
        if (c.reste)
            EXPECT_EQ(lireOctets(f), c.reste);
        else
            EXPECT_FALSE(fs::exists(f));
        EXPECT_EQ(testsupport::nomsDans(d.chemin()).size(), c.reste ? 1u : 0u);
    }
}

TEST(ChangeCheck, OnlyRegularFilesAreFingerprinted)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "a\r\nb\r\n");
    std::string contenu;
    Empreinte fichier;
    Empreinte encore;
    ASSERT_FALSE(lire(d / "h.cfg", Sources::fluxAussi, contenu, fichier));
    ASSERT_FALSE(lire(d / "h.cfg", Sources::fichiersOrdinaires, contenu, encore));
    EXPECT_TRUE(fichier.connue);
    EXPECT_EQ(fichier, encore);
    EXPECT_EQ(fichier.taille, 6u);
    // The hash is of the bytes on disk, before text mode.
    ecrireOctets(d / "h.cfg", "a\nb\r\n");
    ASSERT_FALSE(lire(d / "h.cfg", Sources::fluxAussi, contenu, encore));
    EXPECT_EQ(contenu, "a\nb\n");
    EXPECT_NE(fichier.hachage, encore.hachage);
#ifndef _WIN32
    std::string sansPeripherique;
    const auto null = testsupport::peripherique(d, testsupport::Peripherique::null, "null", sansPeripherique);
    if (!null)
        GTEST_SKIP() << "the stream case did not run: " << sansPeripherique;
    Empreinte flux;
    ASSERT_FALSE(lire(*null, Sources::fluxAussi, contenu, flux));
    EXPECT_FALSE(flux.connue);
    // What was not fingerprinted cannot be shown unchanged.
    EXPECT_EQ(ecrireFichierSur(d / "h.cfg", "x", flux), ErreurFichier::modifieAilleurs);
#endif
}

TEST(FileLock, NamesAreComparedByTheFileTheyLeadTo)
{
    DossierTemp d;
    fs::create_directory(d.chemin() / "sous");
    ecrireOctets(d / "h.cfg", "x");
    ecrireOctets(d / "autre.cfg", "x");
    fs::create_hard_link(d / "h.cfg", d / "lien-dur.cfg");
    EXPECT_TRUE(memeFichier(d / "h.cfg", d / "h.cfg"));
    EXPECT_TRUE(memeFichier(d / "h.cfg", d / "sous/../h.cfg"));
    EXPECT_TRUE(memeFichier(d / "h.cfg", d / "lien-dur.cfg"));
    EXPECT_FALSE(memeFichier(d / "h.cfg", d / "autre.cfg"));
    EXPECT_FALSE(memeFichier(d / "h.cfg", d / "absent.cfg"));
    EXPECT_FALSE(memeFichier(d / "absent.cfg", d / "absent.cfg"));
    EXPECT_FALSE(memeFichier(d / "sous", d / "sous"));
#ifndef _WIN32
    fs::create_symlink("h.cfg", d / "lien.cfg");
    EXPECT_TRUE(memeFichier(d / "lien.cfg", d / "h.cfg"));
#endif
}

// Locks are tried from another thread: on Windows a thread may take its own lock again.
std::error_code essayer(const std::string& chemin)
{
    std::error_code e;
    std::thread([&] {
        Verrou v;
        e = verrouiller(chemin, v, 50ms);
        EXPECT_EQ(v.tenu(), !e);
    }).join();
    return e;
}

TEST(FileLock, ASecondHolderWaitsAndGivesUpAfterItsDelay)
{
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ancien");
    {
        Verrou v;
        ASSERT_FALSE(verrouiller(f, v));
        EXPECT_TRUE(v.tenu());
        EXPECT_EQ(essayer(f), std::errc::device_or_resource_busy);
        // The window's save waits for the same lock and writes nothing when it cannot have it.
        Modele m;
        m.chargerStock();
        ResultatEnregistrement r;
        std::thread([&] { r = enregistrerFichier(m, f, 50ms); }).join();
        EXPECT_EQ(r.erreur, std::errc::device_or_resource_busy);
        EXPECT_EQ(r.chemin, f);
        EXPECT_EQ(lireOctets(f), "ancien");
        v.liberer();
        EXPECT_FALSE(v.tenu());
        EXPECT_FALSE(essayer(f));
    }
    EXPECT_FALSE(essayer(f));
    EXPECT_EQ(essayer(d / "absent.cfg"), std::errc::no_such_file_or_directory);
}

// The window's save waits for a lock another holder lets go of within its delay, and gives up at the delay, not
// before and not long after: the holder is a thread that keeps the lock a set time.
TEST(FileLock, TheWindowsSaveWaitsUpToItsDelayForALockHeldAWhile)
{
    const struct {
        const char* nom;
        std::chrono::milliseconds tenu;
        std::chrono::milliseconds attente;
        bool enregistre;
    } cas[] = {
        {"let go of within the delay", 300ms, 5000ms, true},
        {"held past the delay", 2000ms, 300ms, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string f = d / "h.cfg";
        ecrireOctets(f, "ancien");
        std::atomic<bool> pris = false;
        std::thread titulaire([&] {
            Verrou v;
            EXPECT_FALSE(verrouiller(f, v));
            pris = true;
            std::this_thread::sleep_for(c.tenu);
        });
        while (!pris)
            std::this_thread::sleep_for(1ms);
        Modele m;
        m.chargerStock();
        const auto debut = std::chrono::steady_clock::now();
        const ResultatEnregistrement r = enregistrerFichier(m, f, c.attente);
        const auto duree = std::chrono::steady_clock::now() - debut;
        titulaire.join();
        if (c.enregistre) {
            EXPECT_FALSE(r.erreur) << r.erreur.message();
            EXPECT_NE(lireOctets(f), "ancien");
            EXPECT_GE(duree, c.tenu - 100ms);
        } else {
            EXPECT_EQ(r.erreur, std::errc::device_or_resource_busy);
            EXPECT_EQ(lireOctets(f), "ancien");
            EXPECT_GE(duree, c.attente);
            EXPECT_LT(duree, c.tenu);
        }
    }
}

// Every write of an existing file takes its lock, not only the window's save and the tool's rewrite of an input:
// two saves in place at once (hard links) would mix their bytes, or pad the file with NULs.
TEST(FileLock, AWriteWaitsForTheLockOfTheFileItWrites)
{
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ancien");
    const std::string autreNom = d / "lien.cfg";
    fs::create_hard_link(f, autreNom);
    auto verrou = std::make_unique<Verrou>();
    ASSERT_FALSE(verrouiller(f, *verrou));
    std::atomic<bool> fini = false;
    std::error_code e;
    std::thread ecriture([&] {
        e = ecrireFichierSur(autreNom, "nouveau");
        fini = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fini) << "the write did not wait for the lock";
    EXPECT_EQ(lireOctets(f), "ancien");
    verrou.reset();
    ecriture.join();
    EXPECT_FALSE(e) << e.message();
    EXPECT_EQ(lireOctets(f), "nouveau");
}

// A save replaces the file: whoever waited for the old file's lock must then take the new file's.
TEST(FileLock, AWaiterFollowsTheFileThatReplacedTheOneItWaitedFor)
{
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ancien");
    auto ancien = std::make_unique<Verrou>();
    ASSERT_FALSE(verrouiller(f, *ancien));
    std::atomic<bool> tenu = false;
    std::error_code e;
    std::thread attente([&] {
        Verrou v;
        e = verrouiller(f, v);
        tenu = true;
    });
    std::this_thread::sleep_for(100ms);
    ecrireOctets(f + ".neuf", "nouveau");
    fs::rename(f + ".neuf", f);
    Verrou nouveau;
    ASSERT_FALSE(verrouiller(f, nouveau));
    ancien.reset();
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(tenu) << "the waiter took the lock of a file the name no longer leads to";
    nouveau.liberer();
    attente.join();
    EXPECT_TRUE(tenu);
    EXPECT_FALSE(e);
}

#ifndef _WIN32

// The kind of lock the system is made to refuse, when data_tests runs with refus_systeme preloaded
// (tests/CMakeLists.txt): "flock", "flock,fcntl"...
std::string_view refus()
{
    const char* r = std::getenv("VIRECLAT_REFUS");
    return r ? r : "";
}

// Where flock and fcntl locks are refused, the lock is a file beside the target, named after the file (its inode)
// and saying who holds it; it goes with the lock.
TEST(LockFile, IsHeldBesideTheFileAndGoesWithTheLock)
{
    if (refus() != "flock,fcntl")
        GTEST_SKIP() << "run where flock and fcntl locks are refused (data_tests_fichier_verrou)";
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ancien");
    fs::create_symlink("h.cfg", d / "lien.cfg");
    fs::create_hard_link(f, d / "autre-nom.cfg");
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // Named after the file, not the name.
    const std::string verrou = d / (".vireclat-verrou-" + std::to_string(st.st_ino));
    {
        Verrou v;
        ASSERT_FALSE(verrouiller(f, v));
        EXPECT_TRUE(v.tenu());
        const std::string contenu = lireOctets(verrou);
        EXPECT_TRUE(contenu.starts_with(std::to_string(::getpid()) + " ")) << contenu;
        // Any name of the file finds the same lock.
        EXPECT_EQ(essayer(f), std::errc::device_or_resource_busy);
        EXPECT_EQ(essayer(d / "lien.cfg"), std::errc::device_or_resource_busy);
        EXPECT_EQ(essayer(d / "autre-nom.cfg"), std::errc::device_or_resource_busy);
    }
    EXPECT_FALSE(fs::exists(verrou));
    EXPECT_FALSE(essayer(f));
    // Another host's lock cannot be told stale: it is waited for.
    ecrireOctets(verrou, "1 un-autre-hote\n");
    EXPECT_EQ(essayer(f), std::errc::device_or_resource_busy);
    Modele m;
    m.chargerStock();
    ResultatEnregistrement r;
    std::thread([&] { r = enregistrerFichier(m, f, 50ms); }).join();
    EXPECT_EQ(r.erreur, std::errc::device_or_resource_busy);
    EXPECT_EQ(lireOctets(f), "ancien");
    EXPECT_EQ(lireOctets(verrou), "1 un-autre-hote\n");
    fs::remove(verrou);
    std::thread([&] { r = enregistrerFichier(m, f, 50ms); }).join();
    EXPECT_FALSE(r.erreur) << enFrancais(raisonFichier(r.erreur));
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"autre-nom.cfg", "h.cfg", "lien.cfg"}));
}

// Where no lock can be had at all, a save over an existing file does not race another run: refused, nothing
// written. A new file has nothing to lose.
TEST(LockFile, ASaveIsRefusedWhenNoLockCanBeHad)
{
    if (refus() != "flock,fcntl,fichier-verrou")
        GTEST_SKIP() << "run where no lock can be had (data_tests_sans_verrou)";
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ancien");
    Verrou v;
    EXPECT_EQ(verrouiller(f, v), ErreurFichier::verrouImpossible);
    EXPECT_FALSE(v.tenu());
    EXPECT_NE(enFrancais(raisonFichier(ErreurFichier::verrouImpossible)).find("rien n'est écrit"), std::string::npos);
    Modele m;
    m.chargerStock();
    const auto r = enregistrerFichier(m, f);
    EXPECT_EQ(r.erreur, ErreurFichier::verrouImpossible);
    EXPECT_EQ(r.chemin, f);
    EXPECT_EQ(lireOctets(f), "ancien");
    EXPECT_FALSE(enregistrerFichier(m, d / "neuf.cfg").erreur);
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"h.cfg", "neuf.cfg"}));
}

#endif

} // namespace

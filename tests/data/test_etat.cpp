// How a file on disk compares with what a read or a save saw of it, as the window asks before writing over it
// and when it becomes active again.

#include "Support.h"
#include "data/Fichier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

using namespace vireclat;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::heureRemise;
using testsupport::lireOctets;
#ifdef __linux__
using testsupport::octetsLus;
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

Empreinte empreinteDe(const std::string& chemin)
{
    std::string contenu;
    std::optional<ArretCtrlZ> arret;
    Empreinte e;
    EXPECT_FALSE(lireTexte(chemin, Sources::fichiersOrdinaires, contenu, arret, &e));
    return e;
}

// Changes that keep the time as it was (or set it back) are caught by the size, the identity or the bytes.
TEST(StateOnDisk, EveryKindOfChangeIsToldFromWhatWasRead)
{
    struct Cas {
        const char* nom;
        std::function<void(const std::string&)> changer;
        EtatSurDisque attendu;
    };
    const Cas cas[] = {
        {"unchanged", [](const std::string&) {}, EtatSurDisque::inchange},
        {"rewritten with the same bytes and time", heureRemise([](const std::string& f) { ecrireOctets(f, "ancien"); }),
         EtatSurDisque::inchange},
        {"same bytes, touched", [](const std::string& f) { fs::last_write_time(f, fs::last_write_time(f) + 2s); },
         EtatSurDisque::modifie},
        {"same size and time, other bytes", heureRemise([](const std::string& f) { ecrireOctets(f, "ANCIEN"); }),
         EtatSurDisque::modifie},
        {"grown, time put back", heureRemise([](const std::string& f) { ecrireOctets(f, "ancien!"); }),
         EtatSurDisque::modifie},
        {"replaced by a rename of a copy with the same bytes and time",
         [](const std::string& f) {
             const auto heure = fs::last_write_time(f);
             ecrireOctets(f + ".copie", "ancien");
             fs::last_write_time(f + ".copie", heure);
             fs::rename(f + ".copie", f);
         },
         EtatSurDisque::modifie},
        {"replaced by a folder",
         [](const std::string& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         EtatSurDisque::modifie},
        {"removed", [](const std::string& f) { fs::remove(f); }, EtatSurDisque::disparu},
        {"renamed away", [](const std::string& f) { fs::rename(f, f + ".ancien"); }, EtatSurDisque::disparu},
        {"its folder renamed away",
         [](const std::string& f) { fs::rename(fs::path(f).parent_path(), fs::path(f).parent_path() += "-parti"); },
         EtatSurDisque::disparu},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        fs::create_directory(d / "mod");
        const std::string f = d / "mod/h.cfg";
        ecrireOctets(f, "ancien");
        const Empreinte lue = empreinteDe(f);
        ASSERT_TRUE(lue.connue);
        c.changer(f);
        EXPECT_EQ(etatSurDisque(f, lue), c.attendu);

        // What is there now, hash included, as a fresh read sees it; nothing when the file is gone.
        Empreinte maintenant;
        EXPECT_EQ(etatSurDisque(f, lue, &maintenant), c.attendu);
        if (fs::is_regular_file(f)) {
            EXPECT_EQ(maintenant, empreinteDe(f));
        } else {
            EXPECT_FALSE(maintenant.connue);
        }
        // The version now on disk compared with itself is unchanged.
        if (maintenant.connue) {
            EXPECT_EQ(etatSurDisque(f, maintenant), EtatSurDisque::inchange);
        }
    }
}

#ifdef __linux__
// A look at a file whose time is older than the clock's grain costs its identity: the bytes are read only when the
// time could have kept still over a write (within the grain of the read), so a same-size change with the time put
// back is still caught there.
TEST(StateOnDisk, AnOldTimeThatStillMatchesIsTrustedWithoutReading)
{
    DossierTemp d;
    const std::string f = d / "h.cfg";
    const std::string octets(8 << 20, 'x');
    const auto ancienne = fs::file_time_type::clock::now() - 1h;
    const struct {
        const char* nom;
        bool vieux; // the time an hour before the read
        std::function<void(const std::string&)> changer;
        EtatSurDisque attendu;
        bool lu; // whether the look reads the bytes
    } cas[] = {
        {"old time, unchanged", true, [](const std::string&) {}, EtatSurDisque::inchange, false},
        {"old time, touched", true, [](const std::string& g) { fs::last_write_time(g, fs::last_write_time(g) + 1s); },
         EtatSurDisque::modifie, false},
        {"old time, grown", true, [](const std::string& g) { fs::resize_file(g, fs::file_size(g) + 1); },
         EtatSurDisque::modifie, false},
        {"fresh time, unchanged", false, [](const std::string&) {}, EtatSurDisque::inchange, true},
        {"fresh time, same size, time put back", false,
         heureRemise([](const std::string& g) { ecrireOctets(g, std::string(8 << 20, 'y')); }), EtatSurDisque::modifie,
         true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(f, octets);
        if (c.vieux)
            fs::last_write_time(f, ancienne);
        const Empreinte lue = empreinteDe(f);
        c.changer(f);
        for (const bool sansLire : {true, false}) {
            Empreinte maintenant;
            const std::uint64_t avant = octetsLus();
            const auto etat = sansLire ? etatSurDisqueSansLire(f, lue, &maintenant) : etatSurDisque(f, lue);
            const std::uint64_t lus = octetsLus() - avant;
            EXPECT_EQ(etat, c.attendu) << sansLire;
            EXPECT_EQ(lus >= octets.size(), c.lu) << sansLire << " " << lus;
            if (sansLire) {
                EXPECT_TRUE(maintenant.connue);
                // What is there now, its hash when the bytes were read or are known unchanged.
                EXPECT_TRUE(memeVersion(maintenant, empreinteDe(f)));
                EXPECT_EQ(maintenant.hachage != 0, c.lu || c.attendu == EtatSurDisque::inchange);
            }
        }
    }
}
#endif

TEST(StateOnDisk, NothingKnownOfTheFileIsNothingToCompare)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "x");
    EXPECT_EQ(etatSurDisque(d / "h.cfg", Empreinte{}), EtatSurDisque::inchange);
    EXPECT_EQ(etatSurDisque(d / "absent.cfg", Empreinte{}), EtatSurDisque::inchange);
}

#ifndef _WIN32
// Identity, size and time tell a change without reading the file: a file grown and then made unreadable is still
// seen changed. With those the same, only the bytes could tell, and a file that cannot be read says nothing.
TEST(StateOnDisk, MetadataTellsAChangeBeforeAnyRead)
{
    DossierTemp d;
    fs::permissions(d.chemin(), fs::perms::all);
    if (const auto pourquoi = testsupport::sansAutreUtilisateur(d.chemin()))
        GTEST_SKIP() << *pourquoi;
    const std::string grandi = d / "grandi.cfg";
    const std::string ferme = d / "ferme.cfg";
    const int code = testsupport::dansUnFils(
        [&] {
            ecrireOctets(grandi, "ancien");
            ecrireOctets(ferme, "ancien");
            const Empreinte lueGrandi = empreinteDe(grandi);
            const Empreinte lueFerme = empreinteDe(ferme);
            ecrireOctets(grandi, "ancien et plus");
            fs::permissions(grandi, fs::perms::none);
            fs::permissions(ferme, fs::perms::none);
            std::string octets;
            if (!lireFichierOrdinaire(ferme, 100, octets))
                return 3; // the file could still be read: the case tells nothing
            if (etatSurDisque(grandi, lueGrandi) != EtatSurDisque::modifie)
                return 1;
            if (etatSurDisque(ferme, lueFerme) != EtatSurDisque::inchange)
                return 2;
            return ::testing::Test::HasFailure() ? 4 : 0;
        },
        {.sansPrivileges = true});
    ASSERT_NE(code, testsupport::kSansPrivilegesImpossible) << "cannot drop privileges to uid 65534";
    EXPECT_EQ(code, 0);
}
#endif

// A save for a window that keeps the file open: refused when the file is no longer what was read, and noting what
// it wrote so that the next look finds the file unchanged.
TEST(SaveOfAReadFile, RefusedWhenChangedAndNotesWhatItWrote)
{
    DossierTemp d;
    const std::string f = d / "h.cfg";
    ecrireOctets(f, "ADMIRAL 1.0\r\n");
    Modele m;
    m.chargerStock();
    Empreinte lue;
    ASSERT_TRUE(ouvrirFichier(m, f, Sources::fichiersOrdinaires, &lue));

    // Another program's bytes, same size: the save is refused and they stay.
    const auto heure = fs::last_write_time(f);
    ecrireOctets(f, "ADMIRAL 9.0\r\n");
    fs::last_write_time(f, heure);
    Empreinte ecrite;
    auto r = enregistrerFichier(m, f, &lue, &ecrite);
    EXPECT_EQ(r.erreur, ErreurFichier::modifieAilleurs);
    EXPECT_FALSE(ecrite.connue);
    EXPECT_EQ(lireOctets(f), "ADMIRAL 9.0\r\n");
    EXPECT_EQ(testsupport::nomsDans(d.chemin()).size(), 1u);

    // Read again, the save goes through, and what it noted is what is on disk.
    ASSERT_TRUE(ouvrirFichier(m, f, Sources::fichiersOrdinaires, &lue));
    r = enregistrerFichier(m, f, &lue, &ecrite);
    ASSERT_FALSE(r.erreur) << r.erreur.message();
    EXPECT_NE(lireOctets(f), "ADMIRAL 9.0\r\n");
    EXPECT_TRUE(ecrite.connue);
    EXPECT_EQ(ecrite, empreinteDe(f));
    EXPECT_EQ(etatSurDisque(f, ecrite), EtatSurDisque::inchange);

    // Saving again over what the last save wrote needs no new read.
    EXPECT_FALSE(enregistrerFichier(m, f, &ecrite, &ecrite).erreur);
    EXPECT_EQ(ecrite, empreinteDe(f));

    // Without `lue` the save writes whatever the file became, as before; a vanished file is written again.
    fs::remove(f);
    EXPECT_EQ(enregistrerFichier(m, f, &ecrite, nullptr).erreur, ErreurFichier::modifieAilleurs);
    EXPECT_FALSE(fs::exists(f));
    EXPECT_FALSE(enregistrerFichier(m, f, nullptr, &ecrite).erreur);
    EXPECT_EQ(ecrite, empreinteDe(f));
}

} // namespace

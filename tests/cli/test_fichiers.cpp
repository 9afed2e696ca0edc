// What the tool's input and output can be: links, hard links, read-only files, odd folders and names, FIFOs,
// devices and pipes. Nothing of the user's may be lost, and nothing may hang.

#ifndef _WIN32

#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using clitest::lancer;
using clitest::Options;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace fs = std::filesystem;

namespace {

struct stat etat(const std::string& chemin)
{
    struct stat st {};
    EXPECT_EQ(::lstat(chemin.c_str(), &st), 0) << chemin;
    return st;
}

// The saved stock: what every successful row below must find in its target.
const std::string& sauvegardeStock()
{
    static const std::string octets = [] {
        DossierTemp d;
        ecrireOctets(d / "in.cfg", testsupport::texteStock());
        const auto r = lancer({"normalize", d / "in.cfg", "-o", d / "out.cfg"});
        EXPECT_EQ(r.code, 0) << r.erreurs;
        return lireOctets(d / "out.cfg");
    }();
    return octets;
}

} // namespace

TEST(CliFiles, NormalizeSavesEveryKindOfTargetSafely)
{
    const std::string& attendu = sauvegardeStock();
    ASSERT_FALSE(attendu.empty());
    const std::string nomLong(255, 'n');
    struct Cas {
        const char* nom;
        std::function<void(const DossierTemp&)> preparer;
        std::string cible;
        Options options;
        const char* raison; // nullptr: the save succeeds
        std::function<void(const DossierTemp&)> verifier;
    };
    const auto ancien = [](const std::string& nom, mode_t mode) {
        return [nom, mode](const DossierTemp& d) {
            ecrireOctets(d / nom, "ancien");
            ::chmod((d / nom).c_str(), mode);
        };
    };
    const Cas cas[] = {
        {"symbolic link",
         [](const DossierTemp& d) {
             fs::create_directories(d / "jeu/data");
             ecrireOctets(d / "jeu/data/handling.cfg", "ancien");
             fs::create_symlink("jeu/data/handling.cfg", d / "lien.cfg");
         },
         "lien.cfg",
         {},
         nullptr,
         [&](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             EXPECT_EQ(lireOctets(d / "jeu/data/handling.cfg"), attendu);
             EXPECT_EQ(testsupport::nomsDans(d / "jeu/data"), std::vector<std::string>{"handling.cfg"});
         }},
        {"dangling link, folder present",
         [](const DossierTemp& d) { fs::create_symlink("vrai.cfg", d / "lien.cfg"); },
         "lien.cfg",
         {},
         nullptr,
         [&](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             EXPECT_EQ(lireOctets(d / "vrai.cfg"), attendu);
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
         [&](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "b.cfg"), attendu);
             EXPECT_EQ(etat(d / "a.cfg").st_nlink, 2u);
         }},
        {"hard links, disk full",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", "ancien");
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg", Options{.limiteFichier = 4096}, "limite de taille",
         [](const DossierTemp& d) {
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
             fs::create_directory(d / "ro");
             ecrireOctets(d / "ro/h.cfg", "ancien");
             ::chmod((d / "ro/h.cfg").c_str(), 0666);
             ::chmod((d / "ro").c_str(), 0555);
         },
         "ro/h.cfg", Options{.sansPrivileges = true}, nullptr,
         [&](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "ro/h.cfg"), attendu); }},
        {"new file, umask 077", [](const DossierTemp&) {}, "neuf.cfg", Options{.umask = 077}, nullptr,
         [](const DossierTemp& d) { EXPECT_EQ(etat(d / "neuf.cfg").st_mode & 07777, 0600u); }},
        {"existing file keeps mode and owner",
         [](const DossierTemp& d) {
             ecrireOctets(d / "h.cfg", "ancien");
             ::chmod((d / "h.cfg").c_str(), 0640);
             EXPECT_EQ(::chown((d / "h.cfg").c_str(), 65534, 65534), 0);
         },
         "h.cfg",
         {},
         nullptr,
         [](const DossierTemp& d) {
             EXPECT_EQ(etat(d / "h.cfg").st_mode & 07777, 0640u);
             EXPECT_EQ(etat(d / "h.cfg").st_uid, 65534u);
         }},
        {"name of 255 bytes",
         ancien(nomLong, 0644),
         nomLong,
         {},
         nullptr,
         [&](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / nomLong), attendu); }},
    };
    // The user's own state folder, where a save in place keeps its copy when the file's folder is closed.
    DossierTemp etat;
    ::chmod(etat.chemin().c_str(), 0777);
    testsupport::Environnement env;
    env.poser("XDG_STATE_HOME", etat.chemin().string());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        ::chmod(d.chemin().c_str(), 0777);
        ecrireOctets(d / "in.cfg", testsupport::texteStock());
        ::chmod((d / "in.cfg").c_str(), 0644);
        c.preparer(d);
        const auto avant = testsupport::nomsDans(d.chemin());
        const auto r = lancer({"normalize", d / "in.cfg", "-o", d / c.cible}, c.options);
        if (r.code == clitest::kSansPrivilegesImpossible)
            GTEST_SKIP() << "cannot drop privileges to uid 65534";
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
}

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

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"normalize", "/dev/zero", "-o", d / "out.cfg"}, {"diff", "/dev/zero"}, {"check", "/dev/zero"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const auto r = lancer(args);
        EXPECT_EQ(r.code, 2) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreurs.find("fichier trop gros"), std::string::npos) << r.erreurs;
    }
    EXPECT_EQ(lireOctets(d / "out.cfg"), attendu);
}

// A copy of the old bytes left by a save in place that was killed: every command that opens the file names it in a
// warning and still does its work; the next save in place replaces it and removes it once done.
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
        {"set", h, "ADMIRAL", "fMass=1500.0", "-o", h},
    };
    for (const auto& commande : commandes) {
        SCOPED_TRACE(commande[0]);
        ASSERT_TRUE(fs::exists(copie));
        const auto r = lancer(commande);
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_NE(r.erreurs.find(avertissement), std::string::npos) << r.erreurs;
    }
    EXPECT_FALSE(fs::exists(copie)) << "the save in place did not replace and remove the copy";
    const auto r = lancer({"get", h, "ADMIRAL", "fMass"});
    EXPECT_EQ(r.sortie, "fMass=1500.0\n");
    EXPECT_EQ(r.erreurs, "");
}

#else

#include <gtest/gtest.h>

TEST(CliFiles, SkippedOnWindows_LinksRightsFifosAndDevicesArePosix)
{
    GTEST_SKIP() << "symbolic and hard links, uid 65534, umask, FIFOs and /dev/zero are POSIX";
}

#endif

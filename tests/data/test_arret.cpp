// Saves killed at any step: a file rewritten in place (hard links, a folder closed to the user) is left old, new
// or with a complete copy of its old bytes that the next open names; temporary files a killed save left are
// removed by the next save of the same file, and only those.

#include "Support.h"
#include "data/Fichier.h"
#include "data/Systeme.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vireclat;
using testsupport::dansUnFils;
using testsupport::depuisCodeSortie;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::OptionsFils;
using testsupport::versCodeSortie;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCopie = ".vireclat-sauvegarde";

// Lines of one letter, so that any mix of two versions shows.
std::string contenu(char lettre, std::size_t taille)
{
    std::string s(taille, lettre);
    for (std::size_t i = 63; i < taille; i += 64)
        s[i] = '\n';
    return s;
}

// The step hook of the save in a child: counts the steps, or kills the child at one of them.
int etapes = 0;
int arretA = 0;
std::function<bool()> arretSi;
void compter()
{
    ++etapes;
    if (etapes == arretA || (arretSi && arretSi()))
        ::kill(::getpid(), SIGKILL);
}

// Reads a whole file in one block: 400 rounds of megabyte files make the test's own reads count.
std::string lireOctets(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary | std::ios::ate);
    std::string octets(f ? static_cast<std::size_t>(f.tellg()) : 0, '\0');
    f.seekg(0);
    f.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    return octets;
}

// The names in `dossier` (none when it does not exist) that end with `fin`.
std::vector<std::string> finissantPar(const fs::path& dossier, std::string_view fin)
{
    std::vector<std::string> noms;
    if (!fs::exists(dossier))
        return noms;
    for (const std::string& nom : testsupport::nomsDans(dossier))
        if (nom.ends_with(fin))
            noms.push_back((dossier / nom).string());
    return noms;
}

// A file saved in place, prepared in `d`: the name saved, the folder its copy goes to, the user who saves.
struct CasEnPlace {
    const char* nom;
    const char* nomDeTest;
    std::function<void(const DossierTemp&)> preparer;
    std::string cible;
    std::string dossierCopie; // relative to the folder; empty: the file's own folder
    bool sansPrivileges;
};

void PrintTo(const CasEnPlace& c, std::ostream* os)
{
    *os << c.nom;
}

std::vector<CasEnPlace> casEnPlace()
{
    return {
        {"hard links", "HardLinks", [](const DossierTemp& d) { fs::create_hard_link(d / "a.cfg", d / "b.cfg"); },
         "a.cfg", "", false},
        {"writable file in a folder the user may not write", "WritableFileInAClosedFolder",
         [](const DossierTemp& d) {
             fs::create_directory(d / "ro");
             fs::rename(d / "a.cfg", d / "ro/a.cfg");
             ::chmod((d / "ro/a.cfg").c_str(), 0666);
             ::chmod((d / "ro").c_str(), 0555);
         },
         "ro/a.cfg", "etat/vireclat", true},
    };
}

class KilledSaveInPlace : public ::testing::TestWithParam<CasEnPlace> {};

// 200 saves each killed at a random step (a block written, a sync, a rename, a resize), new content longer and
// shorter by turns. After each: the file is the old or the new bytes, or a copy of the old bytes is complete
// where the open looks; the dead child's leftovers carry the file's name and its process id. A copy left that differs
// from the file makes the next save a refusal that changes nothing; once the user has removed it, or when it holds
// what the file holds, the next save removes it and the leftovers.
TEST_P(KilledSaveInPlace, LeavesTheOldBytesTheNewOnesOrACompleteCopyOfTheOld)
{
    const CasEnPlace& c = GetParam();
    DossierTemp d;
    // The unprivileged user must reach and write the folder itself.
    ::chmod(d.chemin().c_str(), 0777);
    fs::create_directory(d / "etat");
    ::chmod((d / "etat").c_str(), 0777);
    testsupport::Environnement env;
    env.poser("XDG_STATE_HOME", d / "etat");

    const std::string ancien = contenu('a', 1 << 20);
    const std::string nouveaux[2] = {contenu('n', (1 << 20) + 100000), contenu('c', (1 << 20) - 100000)};
    ecrireOctets(d / "a.cfg", ancien);
    c.preparer(d);
    const std::string cible = d / c.cible;
    const fs::path dossierCible = fs::path(cible).parent_path();
    const fs::path dossierCopie = c.dossierCopie.empty() ? dossierCible : d.chemin() / c.dossierCopie;
    const auto nomsAvant = testsupport::nomsDans(dossierCible);
    const OptionsFils options{.sansPrivileges = c.sansPrivileges, .secondes = 30};

    const auto sauver = [&](const std::string& octets, int arret) {
        return dansUnFils(
            [&] {
                etapes = 0;
                arretA = arret;
                systeme::surChaqueEtape(compter);
                const int code = versCodeSortie(ecrireFichierSur(cible, octets));
                return code != 0 ? code : etapes;
            },
            options);
    };
    // How many steps each save takes, counted by a save that runs to its end; the old bytes are then put back.
    int nombreEtapes[2];
    for (int i = 0; i < 2; ++i) {
        nombreEtapes[i] = sauver(nouveaux[i], 0);
        if (nombreEtapes[i] == testsupport::kSansPrivilegesImpossible)
            GTEST_SKIP() << "cannot drop privileges to uid 65534";
        ASSERT_EQ(lireOctets(cible) == nouveaux[i], true) << "the save failed: " << nombreEtapes[i];
        ASSERT_GT(sauver(ancien, 0), 0);
    }

    std::mt19937 alea(std::random_device{}());
    int melanges = 0;
    int copies = 0;
    for (int tour = 0; tour < 200; ++tour) {
        SCOPED_TRACE("round " + std::to_string(tour));
        const std::string& nouveau = nouveaux[tour % 2];
        const int arret = std::uniform_int_distribution<int>(1, nombreEtapes[tour % 2])(alea);
        pid_t fils = 0;
        {
            // The child's pid, which its leftovers must carry: forked here rather than through dansUnFils.
            fils = ::fork();
            ASSERT_GE(fils, 0);
            if (fils == 0) {
                if (c.sansPrivileges && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(testsupport::kSansPrivilegesImpossible);
                ::alarm(30);
                arretA = arret;
                systeme::surChaqueEtape(compter);
                ::_exit(versCodeSortie(ecrireFichierSur(cible, nouveau)));
            }
            int statut = 0;
            ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
            ASSERT_TRUE(WIFSIGNALED(statut) ? WTERMSIG(statut) == SIGKILL : WEXITSTATUS(statut) == 0)
                << "the save failed or crashed: status " << statut;
        }

        const std::string lu = lireOctets(cible);
        const auto copie = finissantPar(dossierCopie, kCopie);
        ASSERT_LE(copie.size(), 1u);
        if (!copie.empty()) {
            ++copies;
            EXPECT_EQ(lireOctets(copie[0]) == ancien, true) << "the copy of the old bytes is not complete";
            EXPECT_TRUE(fs::equivalent(systeme::copieLaissee(cible), copie[0]));
        }
        if (lu != ancien && lu != nouveau) {
            ++melanges;
            ASSERT_EQ(copie.size(), 1u) << "the file is neither old nor new (" << lu.size()
                                        << " bytes) and no copy of the old bytes is left";
        }
        const std::string marque = ".vireclat-" + std::to_string(fils) + "-";
        for (const fs::path& dossier : {dossierCible, dossierCopie})
            for (const std::string& nom : finissantPar(dossier, ""))
                if (nom.find(".vireclat-") != std::string::npos && !nom.ends_with(kCopie)) {
                    EXPECT_NE(nom.find(marque), std::string::npos) << nom << " does not carry the pid " << fils;
                }

        if (!copie.empty() && lu != ancien) {
            // It may be the only whole version of the file: never replaced. (One that holds what the file holds tells
            // nothing more: the next save below removes it.)
            const std::string copieAvant = lireOctets(copie[0]);
            ASSERT_EQ(depuisCodeSortie(sauver(nouveau, 0)), vireclat::ErreurFichier::copieEnAttente);
            ASSERT_EQ(lireOctets(cible) == lu, true) << "a refused save changed the file";
            ASSERT_EQ(lireOctets(copie[0]) == copieAvant, true) << "a refused save changed the copy";
            fs::remove(copie[0]);
        }
        // The next save puts the old bytes back and leaves nothing of the killed one.
        ASSERT_GT(sauver(ancien, 0), 0);
        ASSERT_EQ(lireOctets(cible) == ancien, true);
        ASSERT_EQ(testsupport::nomsDans(dossierCible), nomsAvant);
        if (fs::exists(dossierCopie) && dossierCopie != dossierCible) {
            ASSERT_EQ(testsupport::nomsDans(dossierCopie), std::vector<std::string>{});
        }
        ASSERT_EQ(systeme::copieLaissee(cible), "");
    }
    ::chmod((d / "ro").c_str(), 0755);
    // The kills must have reached the window where the file is neither old nor new.
    EXPECT_GT(melanges, 0);
    EXPECT_GT(copies, melanges);
    std::cout << "[          ] " << melanges << " of 200 kills left the file mixed, " << copies << " left the copy\n";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KilledSaveInPlace, ::testing::ValuesIn(casEnPlace()),
                         [](const auto& cas) { return std::string(cas.param.nomDeTest); });

// A save killed once its copy exists, then an open of the file by each way of naming it: the copy is named,
// with a French warning. Without a copy, nothing is said.
TEST(KilledSaveInPlace, TheNextOpenNamesTheCopyOfTheOldBytes)
{
    struct Cas {
        const char* nom;
        bool tue; // the save is killed once its copy exists, else it runs to its end
        std::string ouvert; // the name opened, relative to the folder
        std::string dossierCopie; // where the copy is, relative to the folder
    };
    const Cas cas[] = {
        {"hard links, by the name saved", true, "a.cfg", "."},
        {"hard links, through a symbolic link from another folder", true, "mods/lien.cfg", "."},
        {"hard links, by the other name", true, "b.cfg", "."},
        {"hard links, a save that ended", false, "a.cfg", ""},
        // As uid 65534: last, as a system that refuses the switch skips them.
        {"closed folder, by its name", true, "ro/h.cfg", "etat/vireclat"},
        {"closed folder, through a symbolic link", true, "mods/lien-ro.cfg", "etat/vireclat"},
        {"closed folder, a save that ended", false, "ro/h.cfg", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        ::chmod(d.chemin().c_str(), 0777);
        const bool dossierFerme = std::string_view(c.ouvert).find("ro") != std::string_view::npos;
        testsupport::Environnement env;
        env.poser("XDG_STATE_HOME", d / "etat");
        fs::create_directories(d / "etat");
        fs::create_directories(d / "mods");
        fs::create_directories(d / "ro");
        ::chmod((d / "etat").c_str(), 0777);
        const std::string ancien = "ADMIRAL 1.5\r\n";
        ecrireOctets(d / "a.cfg", ancien);
        fs::create_hard_link(d / "a.cfg", d / "b.cfg");
        ecrireOctets(d / "ro/h.cfg", ancien);
        ::chmod((d / "ro/h.cfg").c_str(), 0666);
        ::chmod((d / "ro").c_str(), 0555);
        fs::create_symlink("../a.cfg", d / "mods/lien.cfg");
        fs::create_symlink("../ro/h.cfg", d / "mods/lien-ro.cfg");

        const fs::path dossierCopie = d.chemin() / c.dossierCopie;
        const std::string sauve = dossierFerme ? d / "ro/h.cfg" : d / "a.cfg";
        const int code = dansUnFils(
            [&] {
                if (c.tue) {
                    arretSi = [&] { return fs::exists(dossierCopie) && !finissantPar(dossierCopie, kCopie).empty(); };
                    systeme::surChaqueEtape(compter);
                }
                return versCodeSortie(ecrireFichierSur(sauve, "ADMIRAL 1.75\r\n"));
            },
            OptionsFils{.sansPrivileges = dossierFerme});
        ::chmod((d / "ro").c_str(), 0755);
        if (code == testsupport::kSansPrivilegesImpossible)
            GTEST_SKIP() << "cannot drop privileges to uid 65534";
        ASSERT_EQ(code, c.tue ? -SIGKILL : 0);

        Modele m;
        m.chargerStock();
        const ResultatOuverture r = ouvrirFichier(m, d / c.ouvert, Sources::fichiersOrdinaires);
        ASSERT_TRUE(r) << enFrancais(raisonFichier(r.erreur));
        if (!c.tue) {
            EXPECT_EQ(r.copieLaissee, "");
            EXPECT_TRUE(r.phrasesAvertissements.empty());
            continue;
        }
        const auto copies = finissantPar(dossierCopie, kCopie);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(lireOctets(copies[0]), ancien);
        ASSERT_NE(r.copieLaissee, "");
        EXPECT_TRUE(fs::equivalent(r.copieLaissee, copies[0])) << r.copieLaissee;
        ASSERT_EQ(r.phrasesAvertissements.size(), 1u);
        const std::string avertissement = enFrancais(r.phrasesAvertissements[0]);
        EXPECT_NE(avertissement.find("« " + r.copieLaissee + " »"), std::string::npos) << avertissement;
        EXPECT_NE(avertissement.find("interrompu"), std::string::npos) << avertissement;
    }
}

// A save in place of someone else's file, killed once its copy exists: the copy beside the file is as readable as
// the file, by the file's group and, when the saving user may give it, its owner, so that whoever the next open
// names it to can read it back. Never more than the file: no execute or set-id bit.
TEST(KilledSaveInPlace, TheCopyBesideSomeoneElsesFileIsAsReadableAsTheFile)
{
    const struct {
        const char* nom;
        uid_t proprietaire;
        gid_t groupe;
        mode_t mode;
        bool sansPrivileges;
        uid_t proprietaireCopie;
    } cas[] = {
        {"root's file, its group 65534 may write it, saved by uid 65534", 0, 65534, 06764, true, 65534},
        {"uid 65534's file saved by root", 65534, 65534, 0640, false, 65534},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        ::chmod(d.chemin().c_str(), 0777);
        const std::string a = d / "a.cfg";
        ecrireOctets(a, "ADMIRAL 1.5\r\n");
        fs::create_hard_link(a, d / "b.cfg");
        ASSERT_EQ(::chown(a.c_str(), c.proprietaire, c.groupe), 0);
        ASSERT_EQ(::chmod(a.c_str(), c.mode), 0);
        const int code = dansUnFils(
            [&] {
                arretSi = [&] { return !finissantPar(d.chemin(), kCopie).empty(); };
                systeme::surChaqueEtape(compter);
                return versCodeSortie(ecrireFichierSur(a, "ADMIRAL 1.75\r\n"));
            },
            OptionsFils{.sansPrivileges = c.sansPrivileges});
        if (code == testsupport::kSansPrivilegesImpossible)
            GTEST_SKIP() << "cannot drop privileges to uid 65534";
        ASSERT_EQ(code, -SIGKILL);
        const auto copies = finissantPar(d.chemin(), kCopie);
        ASSERT_EQ(copies.size(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat(copies[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.proprietaireCopie);
        EXPECT_EQ(st.st_gid, c.groupe);
        EXPECT_EQ(st.st_mode & 07777, c.mode & 0666);
    }
}

// Leftovers of killed saves beside a file: only those of that file whose process is gone are removed by its next
// save, whichever way it is saved.
TEST(SaveLeftovers, OnlyThoseOfTheSameFileWhoseProcessIsGoneAreRemoved)
{
    // A process that is gone, and one alive until the end of the test.
    const pid_t mort = ::fork();
    ASSERT_GE(mort, 0);
    if (mort == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const pid_t vivant = ::fork();
    ASSERT_GE(vivant, 0);
    if (vivant == 0) {
        ::alarm(60);
        ::pause();
        ::_exit(0);
    }
    const std::string m = std::to_string(mort);
    const std::string v = std::to_string(vivant);
    const std::vector<std::string> retires = {".h.cfg.vireclat-" + m + "-aB3xYz", ".h.cfg.vireclat-" + m + "-000000"};
    const std::vector<std::string> gardes = {
        ".h.cfg.vireclat-" + v + "-aB3xYz", // a save running now
        ".autre.cfg.vireclat-" + m + "-aB3xYz", // another file's
        ".h.cfg.cfg.vireclat-" + m + "-aB3xYz", // another file, whose name starts with this one's
        ".vireclat-aB3xYz", // older versions' names tell neither file nor process
        ".h.cfg.vireclat-" + m + "-aB3", // not one of ours
        ".h.cfg.vireclat-" + m + "x-aB3xYz",
        "h.cfg.vireclat-" + m + "-aB3xYz",
    };
    struct Cas {
        const char* nom;
        std::function<void(const DossierTemp&)> preparer;
    };
    const Cas cas[] = {
        {"plain file", [](const DossierTemp& d) { ecrireOctets(d / "h.cfg", "ancien"); }},
        {"new file", [](const DossierTemp&) {}},
        {"hard links",
         [](const DossierTemp& d) {
             ecrireOctets(d / "h.cfg", "ancien");
             fs::create_hard_link(d / "h.cfg", d / "lien.cfg");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        c.preparer(d);
        const auto avant = testsupport::nomsDans(d.chemin());
        for (const auto& liste : {retires, gardes})
            for (const std::string& nom : liste)
                ecrireOctets(d / nom, "reste");
        ASSERT_FALSE(ecrireFichierSur(d / "h.cfg", "nouveau"));
        EXPECT_EQ(lireOctets(d / "h.cfg"), "nouveau");
        std::vector<std::string> attendus = gardes;
        attendus.insert(attendus.end(), avant.begin(), avant.end());
        if (avant.empty())
            attendus.push_back("h.cfg");
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(testsupport::nomsDans(d.chemin()), attendus);
    }
    ::kill(vivant, SIGKILL);
    ::waitpid(vivant, nullptr, 0);
}

} // namespace

#else
TEST(KilledSaveInPlace, SkippedOnWindows_NoFork)
{
    GTEST_SKIP() << "these cases fork(), which Windows has not; there a child program stops the save at each step "
                    "(WindowsClosedFolder in test_systeme_windows.cpp)";
}
#endif

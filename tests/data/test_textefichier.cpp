#include "Support.h"
#include "TexteFichier.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vireclat;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

TEST(ModeTexte, ReadingDropsCrBeforeLfAndStopsAtCtrlZ)
{
    EXPECT_EQ(depuisModeTexte("a\r\nb\rc\r\r\nd\x1A"
                              "e\r\n"),
              "a\nb\rc\r\nd");
    EXPECT_EQ(depuisModeTexte("fin\r"), "fin\r");
    EXPECT_EQ(versModeTexte("a\nb\n;"), "a\r\nb\r\n;");
}

TEST(ModeTexte, ReadsAFileAndRefusesFolders)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "x\r\ny");
    std::string contenu;
    std::error_code e;
    ASSERT_TRUE(lireFichierTexte(d / "h.cfg", contenu, e));
    EXPECT_EQ(contenu, "x\ny");
    EXPECT_FALSE(lireFichierTexte(d / "absent.cfg", contenu, e));
    EXPECT_EQ(e, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(lireFichierTexte(d.chemin().string(), contenu, e));
    EXPECT_EQ(e, std::errc::is_a_directory);
}

namespace {

std::vector<std::string> fichiers(const DossierTemp& d)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(d.chemin()))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(EcritureAtomique, ReplacesTheFileWhole)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "ancien");
    std::error_code e;
    ASSERT_TRUE(ecrireFichierAtomique(d / "h.cfg", "nouveau", e)) << e.message();
    EXPECT_EQ(lireOctets(d / "h.cfg"), "nouveau");
    ASSERT_TRUE(ecrireFichierAtomique(d / "neuf.cfg", "x", e));
    EXPECT_EQ(fichiers(d), (std::vector<std::string>{"h.cfg", "neuf.cfg"}));
}

TEST(EcritureAtomique, FailuresLeaveEverythingAsItWas)
{
    DossierTemp d;
    ecrireOctets(d / "fichier", "ancien");
    std::filesystem::create_directory(d / "dossier");
    struct Cas {
        std::string cible;
        std::errc attendu;
    } cas[] = {
        {d / "absent/h.cfg", std::errc::no_such_file_or_directory},
        {d / "fichier/h.cfg", std::errc::not_a_directory},
        {d / "dossier", std::errc::is_a_directory},
        {"", std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cas) {
        std::error_code e;
        EXPECT_FALSE(ecrireFichierAtomique(c.cible, "nouveau", e)) << c.cible;
        EXPECT_EQ(e, c.attendu) << c.cible << ": " << e.message();
        EXPECT_FALSE(raisonEnFrancais(e).empty());
    }
    EXPECT_EQ(lireOctets(d / "fichier"), "ancien");
    EXPECT_EQ(fichiers(d), (std::vector<std::string>{"dossier", "fichier"}));
}

TEST(EcritureAtomique, AFullDiskLeavesTheOldFile)
{
    DossierTemp d;
    const std::string cible = d / "h.cfg";
    ecrireOctets(cible, "ancien");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limite);
        std::error_code e;
        const bool ok = ecrireFichierAtomique(cible, std::string(100000, 'x'), e);
        _exit(ok ? 0 : (e == std::errc::file_too_large ? 3 : 4));
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 3);
    EXPECT_EQ(lireOctets(cible), "ancien");
    EXPECT_EQ(fichiers(d), (std::vector<std::string>{"h.cfg"}));
}

// Bad input and failed writes: one line on stderr, exit 2, nothing written, an existing output untouched.

#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#ifndef _WIN32
#include <sys/wait.h>
#endif

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace fs = std::filesystem;

namespace {

// Runs four commands on three unusable paths. Only normalize is given an output, and out.cfg holds
// a sentinel text, so one stray write by any of the runs shows in the checks after the loops.
TEST(CliErrors, BadInputNamesTheFileAndWritesNothing)
{
    DossierTemp d;
    fs::create_directory(d.chemin() / "dossier");
    // Written before the loop for two reasons: it is the output that must survive, and the row
    // "out.cfg/x" needs a regular file where a path expects a folder.
    ecrireOctets(d / "out.cfg", "ancien");
    const struct {
        std::string entree;
        // A fragment of the expected message, searched for in stderr next to the path itself.
        const char* raison;
    } cas[] = {{d / "absent.cfg", "introuvable"}, {d / "dossier", "dossier"}, {d / "out.cfg/x", "pas un dossier"}};
    for (const auto& c : cas) {
        for (const auto& args : std::vector<std::vector<std::string>>{{"normalize", c.entree, "-o", d / "out.cfg"},
                                                                      {"diff", c.entree},
                                                                      {"diff", "--json", c.entree},
                                                                      {"check", c.entree}}) {
            const auto r = lancer(args);
            SCOPED_TRACE(testing::PrintToString(args));
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.sortie, "");
            EXPECT_EQ(clitest::lignes(r.erreurs), 1) << r.erreurs;
            EXPECT_NE(r.erreurs.find(c.entree), std::string::npos) << r.erreurs;
            EXPECT_NE(r.erreurs.find(c.raison), std::string::npos) << r.erreurs;
        }
    }
    EXPECT_EQ(lireOctets(d / "out.cfg"), "ancien");
    // The whole listing is compared, so a leftover temporary file or a newly created absent.cfg
    // fails here too.
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"dossier", "out.cfg"}));
}

// Every way the output can fail, for both writing commands; the folder holds exactly what it held before.
TEST(CliErrors, FailedWritesLeaveEverythingAsItWas)
{
    DossierTemp d;
    const std::string entree = d / "in.cfg";
    ecrireOctets(entree, testsupport::texteStock());
    ecrireOctets(d / "out.cfg", "ancien");
    fs::create_directory(d.chemin() / "dossier");
    const auto avant = testsupport::nomsDans(d.chemin());

    const struct {
        const char* nom;
        std::string sortie;
        rlim_t limite;
    } cas[] = {
        {"missing folder", d / "absent/out.cfg", RLIM_INFINITY},
        {"under a regular file", d / "in.cfg/out.cfg", RLIM_INFINITY},
        {"a folder", d / "dossier", RLIM_INFINITY},
#ifndef _WIN32
        {"disk full", d / "out.cfg", 4096},
#endif
    };
    for (const auto& c : cas) {
        for (const auto& args :
             std::vector<std::vector<std::string>>{{"normalize", entree, "-o", c.sortie}, {"stock", "-o", c.sortie}}) {
            const auto r = lancer(args, c.limite);
            SCOPED_TRACE(std::string(c.nom) + " " + testing::PrintToString(args));
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.sortie, "");
            EXPECT_EQ(clitest::lignes(r.erreurs), 1) << r.erreurs;
            EXPECT_NE(r.erreurs.find(c.sortie), std::string::npos) << r.erreurs;
            EXPECT_EQ(lireOctets(d / "out.cfg"), "ancien");
            EXPECT_EQ(testsupport::nomsDans(d.chemin()), avant);
            EXPECT_TRUE(fs::is_empty(d.chemin() / "dossier"));
        }
    }
#ifndef _WIN32
    // In place with a full disk: the input is the output and must survive.
    const auto r = lancer({"normalize", entree, "-o", entree}, 4096);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lireOctets(entree), testsupport::texteStock());
#endif
}

#ifndef _WIN32
// Standard output on a file that cannot grow: the write fails, and the tool says so instead of exiting 0.
TEST(CliErrors, FailedWriteToStandardOutputFails)
{
    DossierTemp d;
    ecrireOctets(d / "in.cfg", testsupport::texteStock());
    // A value changed and a line the check reports, for diff and check to print something.
    ecrireOctets(d / "mod.cfg", testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, "x"));
    const std::string mod = "'" + d / "mod.cfg" + "'";
    // Short outputs fit in the standard library's buffer, whose flush at the end must fail: they are appended to a
    // file already at the limit (8 blocks of 512 or 1,024 bytes).
    const struct {
        std::string commande;
        bool plein; // standard output appended to a full file
    } cas[] = {
        {"stock -o -", false},
        {"normalize '" + d / "in.cfg" + "' -o -", false},
        {"get " + mod + " ADMIRAL fMass", true},
        {"diff " + mod, true},
        {"check " + mod, true},
    };
    for (const auto& [commande, plein] : cas) {
        ecrireOctets(d / "out", std::string(plein ? 8192 : 0, 'x'));
        const std::string ligne = "trap '' XFSZ; ulimit -f 8; exec '" VIRECLAT_BIN_DIR "/vireclat-cli' " + commande +
                                  (plein ? " >> '" : " > '") + d / "out" + "' 2> '" + d / "err" + "'";
        const int statut = std::system(("sh -c \"" + ligne + "\"").c_str());
        SCOPED_TRACE(commande);
        ASSERT_TRUE(WIFEXITED(statut));
        EXPECT_EQ(WEXITSTATUS(statut), 2);
        const std::string erreurs = lireOctets(d / "err");
        EXPECT_EQ(clitest::lignes(erreurs), 1) << erreurs;
        EXPECT_NE(erreurs.find("sortie standard"), std::string::npos) << erreurs;
    }
    // A closed standard output: the reason comes from the French table too.
    const std::string ligne = "exec '" VIRECLAT_BIN_DIR "/vireclat-cli' stock >&- 2> '" + d / "err" + "'";
    const int statut = std::system(("sh -c \"" + ligne + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 2);
    EXPECT_EQ(lireOctets(d / "err"),
              "vireclat-cli: impossible d'écrire sur la sortie standard : sortie fermée ou invalide\n");
}
#else
TEST(CliErrors, FailedWriteToStandardOutputFails_SkippedOnWindows_NoShellFileSizeLimit)
{
    GTEST_SKIP() << "ulimit -f and SIGXFSZ have no Windows equivalent";
}
#endif

std::string octetsAuHasard(std::size_t n, bool avecCtrlZ)
{
    // A fixed seed gives the same bytes on each run, since the standard defines the sequence of
    // mt19937. Both binary rows therefore hold the same bytes except where a Ctrl-Z (0x1A) was
    // replaced by "!".
    std::mt19937 alea(12345);
    std::string s(n, '\0');
    for (char& c : s) {
        c = static_cast<char>(alea() & 0xFF);
        if (!avecCtrlZ && c == '\x1A')
            c = '!';
    }
    return s;
}

// Garbage, huge lines and empty files read as the reader defines; normalizing the result again changes nothing.
TEST(CliErrors, GarbageAndEmptyInputNeverCrash)
{
    const std::string stock = testsupport::texteStock();
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"empty", ""},
        {"binary", octetsAuHasard(64 * 1024, false)},
        {"binary with Ctrl-Z", octetsAuHasard(64 * 1024, true)},
        {"huge line", std::string(200000, 'A') + "\n" + stock},
        {"huge special line", "! BF400" + std::string(50000, '\t') + "1\n^" + std::string(30000, 'x')},
        {"line ends only", std::string(5000, '\n') + std::string(5000, '\r')},
    };
    DossierTemp d;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(d / "in.cfg", c.texte);
        // Forced: most of these hold no vehicle line, which the commands that write refuse otherwise.
        const auto n = lancer({"normalize", "--force", d / "in.cfg", "-o", d / "out.cfg"});
        ASSERT_EQ(n.code, 0) << n.erreurs;
        const auto encore = lancer({"normalize", d / "out.cfg", "-o", d / "encore.cfg"});
        ASSERT_EQ(encore.code, 0) << encore.erreurs;
        EXPECT_EQ(lireOctets(d / "encore.cfg"), lireOctets(d / "out.cfg"));
        EXPECT_EQ(lancer({"diff", d / "in.cfg"}).code, 0);
        EXPECT_EQ(lancer({"diff", "--json", d / "in.cfg"}).code, 0);
        const auto verifie = lancer({"check", d / "in.cfg"});
        EXPECT_TRUE(verifie.code == 0 || verifie.code == 1) << verifie.code;
        EXPECT_EQ(verifie.erreurs, ""); // a sanitizer report would land here
    }
    // An empty file, forced, changes nothing: the save is the stock's data lines and a lone ";".
    ecrireOctets(d / "in.cfg", "");
    ASSERT_EQ(lancer({"normalize", "--force", d / "in.cfg", "-o", d / "out.cfg"}).code, 0);
    std::string donnees = stock.substr(0, stock.find("\n^") + 1);
    EXPECT_EQ(lireOctets(d / "out.cfg"), testsupport::sauvegardeAttendue(donnees));
}

} // namespace

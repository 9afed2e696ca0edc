// What the reader cannot take, told by every command that reads: UTF-16 text and lines ended by CR alone are
// refused with nothing written, a UTF-8 byte order mark is told as what it is,
// and what it drops of an 8-bit text (a line's end at a NUL or past 11,999 characters, whatever follows a
// Ctrl-Z) is warned about, worded as check words it.

#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using clitest::lancer;
using clitest::Options;
using namespace std::string_literals;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::enUtf16;
using testsupport::lireOctets;

namespace {

using Arguments = std::vector<std::string>;

// Every command that reads a handling file, with `in` in each place a file is read from.
std::vector<Arguments> commandesQuiLisent(const std::string& in, const std::string& autre, const std::string& sortie)
{
    return {
        {"normalize", in, "-o", sortie},
        {"diff", in},
        {"diff", "--json", in},
        {"diff", in, autre},
        {"diff", autre, in},
        {"check", in},
        {"get", in, "ADMIRAL"},
        {"set", in, "ADMIRAL", "fMass=1.0", "-o", sortie},
        {"merge", in, autre, "-o", sortie},
        {"merge", autre, in, "-o", sortie},
    };
}

std::string ctrlZ(const std::string& suite)
{
    return "caractère Ctrl-Z (0x1A) avant la fin du fichier : le texte s'arrête là, comme dans le jeu ; " + suite;
}

// Every command that reads `in` (and normalize and check reading it as standard input) refuses it with exit 2,
// printing nothing but the one line of `raison`; nothing is written.
void refuseParChaqueCommande(std::vector<std::vector<std::string>> cas, const std::string& in,
                             const std::string& octets, const std::string& sortie, const std::string& raison)
{
    cas.push_back({"normalize", "-", "-o", sortie});
    cas.push_back({"check", "-"});
    for (const auto& args : cas) {
        SCOPED_TRACE(testing::PrintToString(args));
        const bool entreeStandard = std::find(args.begin(), args.end(), "-") != args.end();
        const auto r = lancer(args, Options{.entree = entreeStandard ? &octets : nullptr});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(r.erreurs,
                  "vireclat-cli: impossible de lire « " + (entreeStandard ? "-" : in) + " » : " + raison + "\n");
    }
    EXPECT_EQ(lireOctets(in), octets);
}

} // namespace

TEST(CliReading, Utf16IsRefusedByEveryCommandThatReadsAndNothingIsWritten)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    const std::string autre = d / "autre.cfg";
    ecrireOctets(autre, stock);
    const std::string sortie = d / "out.cfg";
    ecrireOctets(sortie, "ancien");
    const std::string in = d / "utf16.cfg";
    for (const bool petitBoutiste : {true, false})
        for (const bool bom : {true, false}) {
            const std::string octets = enUtf16(stock, petitBoutiste, bom);
            ecrireOctets(in, octets);
            SCOPED_TRACE(std::string(petitBoutiste ? "LE" : "BE") + (bom ? " with mark" : " without mark"));
            refuseParChaqueCommande(commandesQuiLisent(in, autre, sortie), in, octets, sortie,
                                    "c'est du texte UTF-16, que le jeu ne sait pas lire ; rien n'a été changé");
        }
    EXPECT_EQ(lireOctets(sortie), "ancien");
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"autre.cfg", "out.cfg", "utf16.cfg"}));
}

// Lines ended by CR alone would be one line cut at 11,999 characters: refused like UTF-16, with their reason.
TEST(CliReading, CrOnlyLineEndsAreRefusedByEveryCommandThatReadsAndNothingIsWritten)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    const std::string autre = d / "autre.cfg";
    ecrireOctets(autre, stock);
    const std::string sortie = d / "out.cfg";
    ecrireOctets(sortie, "ancien");
    const std::string in = d / "mac.cfg";
    std::string octets = stock;
    std::replace(octets.begin(), octets.end(), '\n', '\r');
    ecrireOctets(in, octets);
    auto cas = commandesQuiLisent(in, autre, sortie);
    cas.push_back({"set", in, "ADMIRAL", "fMass=1.0", "-o", in});
    refuseParChaqueCommande(std::move(cas), in, octets, sortie,
                            "fins de ligne CR seules (Mac classique) : le jeu le lit comme une seule ligne ; rien "
                            "n'a été changé");
    EXPECT_EQ(lireOctets(sortie), "ancien");
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"autre.cfg", "mac.cfg", "out.cfg"}));
}

// A UTF-8 byte order mark: check finds it at line 1 as what it is, the other commands warn of it first; what they
// read and write is what they did before.
TEST(CliReading, AUtf8ByteOrderMarkIsToldAsWhatItIs)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    ASSERT_TRUE(stock.starts_with("ADMIRAL "));
    const std::string in = d / "bom.cfg";
    ecrireOctets(in, "\xEF\xBB\xBF" + stock);
    const std::string raison = "le fichier commence par une marque d'ordre des octets UTF-8 (EF BB BF), que le jeu "
                               "lit comme du texte : sa première ligne commence pour lui par « \\xEF\\xBB\\xBFADMIRAL "
                               "», non par « ADMIRAL »";
    const auto verifie = lancer({"check", in});
    EXPECT_EQ(verifie.code, 1);
    EXPECT_EQ(verifie.sortie, in + ":1: " + raison + "\n");
    EXPECT_EQ(verifie.erreurs, "");

    const auto normalise = lancer({"normalize", in, "-o", "-"});
    EXPECT_EQ(normalise.code, 0);
    EXPECT_TRUE(normalise.erreurs.starts_with("vireclat-cli: " + in + ": avertissement : " + raison + "\n"))
        << normalise.erreurs;
    EXPECT_NE(normalise.sortie.find("\xEF\xBB\xBF"
                                    "ADMIRAL "),
              std::string::npos);
}

// The text still ends at the first Ctrl-Z, as in the game; one before the end is a finding of check and a
// warning of every other command, with its line and the count of lines it hides.
TEST(CliReading, ACtrlZBeforeTheEndIsToldWithItsLineAndTheLinesAfterIt)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    const std::string autre = d / "autre.cfg";
    ecrireOctets(autre, stock);
    const std::string sortie = d / "out.cfg";
    const std::string complet = stock.ends_with('\n') ? stock : stock + "\n";
    const auto lignes = static_cast<std::size_t>(std::count(complet.begin(), complet.end(), '\n'));
    const std::size_t premierAnim = stock.find("\n^") + 1;
    const auto ligneAnim = static_cast<std::size_t>(std::count(stock.begin(), stock.begin() + premierAnim, '\n')) + 1;
    const auto lignesAnim = static_cast<std::size_t>(std::count(stock.begin() + premierAnim, stock.end(), '^'));
    ASSERT_EQ(lignesAnim, 30u);

    const struct {
        const char* nom;
        std::string octets;
        std::size_t ligne; // 0: nothing to tell
        std::string raison;
        std::size_t anim; // "^" lines saved
    } cas[] = {
        {"before the \"^\" lines", stock.substr(0, premierAnim) + "\x1A\r\n" + stock.substr(premierAnim), ligneAnim,
         ctrlZ("les 30 ligne(s) suivante(s) sont ignorées"), 0},
        {"within the first \"^\" line", stock.substr(0, premierAnim) + "\x1A" + stock.substr(premierAnim), ligneAnim,
         ctrlZ("la fin de la ligne et les 29 ligne(s) suivante(s) sont ignorées"), 0},
        {"before a final line end", complet + "\x1A\r\n", lignes + 1, ctrlZ("la fin du fichier est ignorée"), 30},
        {"last byte", complet + "\x1A", 0, "", 30},
    };
    for (const auto& c : cas) {
        const std::string in = d / "in.cfg";
        ecrireOctets(in, c.octets);
        SCOPED_TRACE(c.nom);

        const auto verifie = lancer({"check", in});
        EXPECT_EQ(verifie.code, c.ligne ? 1 : 0);
        EXPECT_EQ(verifie.sortie, c.ligne ? in + ":" + std::to_string(c.ligne) + ": " + c.raison + "\n" : "");
        EXPECT_EQ(verifie.erreurs, "");

        const std::string avertissement =
            c.ligne ? "vireclat-cli: " + in + ":" + std::to_string(c.ligne) + ": avertissement : " + c.raison + "\n"
                    : "";
        for (const auto& args : commandesQuiLisent(in, autre, sortie)) {
            if (args[0] == "check")
                continue;
            SCOPED_TRACE(testing::PrintToString(args));
            const auto r = lancer(args);
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.erreurs, avertissement);
        }
        const auto normalise = lancer({"normalize", in, "-o", "-"});
        EXPECT_EQ(static_cast<std::size_t>(std::count(normalise.sortie.begin(), normalise.sortie.end(), '^')), c.anim);
    }

    // Read from standard input, the warning names it.
    const std::string octets = complet + "\x1A\r\n";
    const auto r = lancer({"normalize", "-", "-o", "-"}, Options{.entree = &octets});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreurs, "vireclat-cli: -:" + std::to_string(lignes + 1) +
                             ": avertissement : " + ctrlZ("la fin du fichier est ignorée") + "\n");
}

// A line's end dropped at a NUL or past 11,999 characters is lost on save: every command that opens the file warns
// about each, in check's words, in line order among what the open tells of the lines (here the lines left short by
// the cut, and a line kept as it is).
TEST(CliReading, LinesTheReaderCutsAreWarnedAboutInCheckWords)
{
    DossierTemp d;
    const std::string in = d / "in.cfg";
    ecrireOctets(in, "ADMIRAL 6.0\0 7.0\r\n"s + "NOSUCHCAR 1.0\r\nALPHA 2.0" + std::string(12000, ' ') +
                         "3.0\r\nBANSHEE 5.0\x1A 6.0\r\n^ 0 1\r\n");
    const std::vector<std::pair<std::size_t, std::string>> pertes = {
        {1, "caractère NUL : la suite de la ligne est ignorée"},
        {3, "ligne de plus de 11 999 caractères : la suite est ignorée"},
        {4, ctrlZ("la fin de la ligne et les 1 ligne(s) suivante(s) sont ignorées")},
    };
    auto courte = [](const char* id) {
        return "ligne de voiture « "s + id +
               " » : 1 valeur au lieu de 35 ; les champs fTurnMass à AnimGroup ne sont pas dans le fichier et "
               "gardent leur texte (celui d'origine si rien ne l'a changé)";
    };
    const auto r = lancer({"normalize", in, "-o", d / "out.cfg"});
    EXPECT_EQ(r.code, 0);
    const std::string avertissement = "vireclat-cli: " + in + ":";
    EXPECT_EQ(r.erreurs, avertissement + "1: avertissement : " + pertes[0].second + "\n" + avertissement +
                             "1: avertissement : " + courte("ADMIRAL") + "\n" + avertissement +
                             "2: avertissement : ligne de voiture « NOSUCHCAR » : aucun véhicule de cet identifiant, "
                             "et 1 valeur au lieu de 35 pour en ajouter un ; gardée telle quelle, enregistrée "
                             "après les lignes de véhicules\n" +
                             avertissement + "3: avertissement : " + pertes[1].second + "\n" + avertissement +
                             "3: avertissement : " + courte("ALPHA") + "\n" + avertissement +
                             "4: avertissement : " + pertes[2].second + "\n" + avertissement +
                             "4: avertissement : " + courte("BANSHEE") + "\n");

    const auto verifie = lancer({"check", in});
    EXPECT_EQ(verifie.code, 1);
    for (const auto& [ligne, raison] : pertes)
        EXPECT_NE(verifie.sortie.find(in + ":" + std::to_string(ligne) + ": " + raison + "\n"), std::string::npos)
            << raison << "\n"
            << verifie.sortie;
}

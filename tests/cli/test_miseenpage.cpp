// --keep-layout of set, add, remove and merge as a whole process: only what changed changes in the file.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include "data/TexteFichier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using clitest::copie;
using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

using testsupport::Ecart;
using testsupport::ecart;

namespace {

std::string remplacer(std::string texte, const std::string& de, const std::string& par)
{
    const auto p = texte.find(de);
    if (p != std::string::npos)
        texte.replace(p, de.size(), par);
    return texte;
}

const std::string admiral = copie("", "ADMIRAL", "ADMIRAL");

TEST(CliKeepLayout, SetOfOneValueChangesThatTokenAloneInEveryFixture)
{
    const std::vector<std::pair<const char*, std::string>> fixtures = {
        {"stock text", testsupport::texteStock()},
        {"game layout, comment-laden", testsupport::stockJeu()},
        {"partial mod of one line", "; my ADMIRAL\n" + admiral + "\n"},
        {"modpack with added vehicles", testsupport::stockJeu() + "; mine\r\n" + copie("", "ADMIRAL", "MYCAR") +
                                            "\r\n" + copie("!", "BF400", "MYCAR") + "\r\n"},
        {"CR LF", vireclat::versModeTexte(testsupport::texteStock())},
    };
    DossierTemp d;
    for (const auto& [nom, texte] : fixtures) {
        ecrireOctets(d / "h.cfg", texte);
        const auto r = lancer({"set", d / "h.cfg", "ADMIRAL", "fTurnMass=4000.5", "--keep-layout", "-o", d / "h.cfg"});
        EXPECT_EQ(r.code, 0) << nom << r.erreurs;
        const Ecart e = ecart(texte, lireOctets(d / "h.cfg"));
        EXPECT_EQ(e.avant, "3851.4") << nom;
        EXPECT_EQ(e.apres, "4000.5") << nom;
    }
}

// A mod of a few lines stays those lines, and the lines of the vehicles changed.
TEST(CliKeepLayout, AFileOfAFewLinesStaysSo)
{
    DossierTemp d;
    const std::string moto = copie("!", "BF400", "BF400");
    ecrireOctets(d / "h.cfg", admiral + "\n" + moto + "\n");
    auto r = lancer({"set", d / "h.cfg", "BF400", "MaxLean=41.0", "--keep-layout", "-o", d / "h.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "h.cfg"), admiral + "\n" + remplacer(moto, " 40.0 ", " 41.0 ") + "\n");
    r = lancer({"set", d / "h.cfg", "BANSHEE", "fMass=1.0", "--keep-layout", "-o", d / "h.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "h.cfg"), admiral + "\n" + remplacer(copie("", "BANSHEE", "BANSHEE"), "1400.0", "1.0") +
                                           "\n" + remplacer(moto, " 40.0 ", " 41.0 ") + "\n");
}

TEST(CliKeepLayout, WithoutTheOptionTheSaveIsTheWritersAsBefore)
{
    DossierTemp d;
    const std::string texte = "; my ADMIRAL\n" + admiral + "\n";
    ecrireOctets(d / "h.cfg", texte);
    const auto r = lancer({"set", d / "h.cfg", "ADMIRAL", "fTurnMass=4000.5", "-o", d / "n.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    // Every stock line, grouped and sorted, the comment gone.
    const std::string n = lireOctets(d / "n.cfg");
    EXPECT_EQ(std::count(n.begin(), n.end(), '\n'), 260);
    EXPECT_TRUE(n.starts_with(remplacer(admiral, "3851.4", "4000.5") + "\r\n")) << n.substr(0, 80);
    EXPECT_EQ(n.find("; my"), std::string::npos);
}

TEST(CliKeepLayout, AddRemoveAndMergeKeepTheLayoutOfTheFirstFile)
{
    DossierTemp d;
    std::string tabs = admiral;
    for (auto p = tabs.find(' '); p != std::string::npos; p = tabs.find(' ', p))
        tabs.replace(p, 1, "\t\t");
    const std::string a = "; A\r\n" + tabs + " ; mine\r\n\r\n;\r\n^ a\r\n";
    ecrireOctets(d / "a.cfg", a);

    // add: the new vehicle's line after the file's last car line.
    auto r =
        lancer({"add", d / "a.cfg", "NEWCAR", "--from", "BANSHEE", "fMass=1.0", "--keep-layout", "-o", d / "b.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    const std::string ajoute = remplacer(copie("", "BANSHEE", "NEWCAR"), "1400.0", "1.0");
    const std::string b = "; A\r\n" + tabs + " ; mine\r\n" + ajoute + "\r\n\r\n;\r\n^ a\r\n";
    EXPECT_EQ(lireOctets(d / "b.cfg"), b);

    // remove: its lines go, nothing else changes.
    r = lancer({"remove", d / "b.cfg", "NEWCAR", "--keep-layout", "-o", d / "c.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "c.cfg"), a);

    // merge: A's bytes with what only B changed in A's lines, and B's other lines after A's last of their kind.
    const std::string autre = remplacer(admiral, " 75 ", " 80 ") + "\n" + copie("!", "BF400", "BF400") + "\n^ a\n";
    ecrireOctets(d / "autre.cfg", remplacer(autre, "0.35", "0.45"));
    r = lancer({"merge", d / "a.cfg", d / "autre.cfg", "--keep-layout", "-o", d / "m.cfg"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "m.cfg"), "; A\r\n" + remplacer(tabs, "\t75\t", "\t80\t") + " ; mine\r\n" +
                                           remplacer(copie("!", "BF400", "BF400"), "0.35", "0.45") +
                                           "\r\n\r\n;\r\n^ a\r\n");

    // diff has no such option.
    EXPECT_NE(lancer({"diff", d / "a.cfg", "--keep-layout"}).code, 0);
}

TEST(CliKeepLayout, AValueThatWouldBreakItsLineIsRefusedAsBefore)
{
    DossierTemp d;
    const std::string texte = "; mine\n" + admiral + "\n";
    ecrireOctets(d / "h.cfg", texte);
    for (const char* v : {"fMass=", "fMass=1 2"}) {
        const auto r = lancer({"set", d / "h.cfg", "ADMIRAL", v, "--keep-layout", "-o", d / "h.cfg"});
        EXPECT_EQ(r.code, 2) << v;
        EXPECT_EQ(lireOctets(d / "h.cfg"), texte) << v;
    }
}

TEST(CliKeepLayout, WarnsNotOfWhatOnlyTheWritersLayoutWouldDrop)
{
    DossierTemp d;
    const std::string seconde = remplacer(admiral, "3851.4", "3900.0");
    ecrireOctets(d / "h.cfg", admiral + " extra\n" + seconde + "\nUNKNOWN 1 2\n");
    const auto garde = lancer({"set", d / "h.cfg", "ADMIRAL", "fMass=1.0", "--keep-layout", "-o", "-"});
    EXPECT_EQ(garde.code, 0);
    EXPECT_EQ(garde.erreurs, "");
    EXPECT_EQ(garde.sortie, admiral + " extra\n" + remplacer(seconde, "1650.0", "1.0") + "\nUNKNOWN 1 2\n");
    const auto normal = lancer({"set", d / "h.cfg", "ADMIRAL", "fMass=1.0", "-o", "-"});
    EXPECT_EQ(clitest::lignes(normal.erreurs), 3) << normal.erreurs;
}

} // namespace

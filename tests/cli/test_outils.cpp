// get, set, two-file diff and merge as a whole process, on mods built from the stock text.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <filesystem>

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace {

// One value of a line: marker ("" for a car line), identifier, value index, new text.
struct Valeur {
    // Besides the empty marker, the cases below use "!" for a bike line, "$" for a flying line and
    // "%" for a boat line. One identifier can stand on several lines: SEAPLANE has a car, a "$"
    // and a "%" line, so the identifier alone does not pick a line.
    const char* marqueur;
    const char* id;
    std::size_t champ;
    // A plain pointer, not a copy: the text must outlive the Valeur, which string literals do.
    const char* texte;
};

// The stock text with some values changed, in the stock's order (so sauvegardeAttendue applies).
std::string texteMod(const std::vector<Valeur>& valeurs)
{
    std::string texte = testsupport::texteStock();
    // Each change is made on the result of the one before, so the list may name lines in any order
    // and they still keep their stock places.
    for (const Valeur& v : valeurs)
        texte = testsupport::changer(texte, v.marqueur, v.id, v.champ, v.texte);
    return texte;
}

// A mod file as players get it: the game's layout, comments and padding.
std::string fichierMod(const DossierTemp& d, const char* nom, const std::vector<Valeur>& valeurs)
{
    // The path returned goes straight into a command's arguments. The layout differs from that of
    // a saved file, so a test that compares output with sauvegardeAttendue also checks that the
    // layout of the input leaves no trace.
    const std::string chemin = d / nom;
    ecrireOctets(chemin, testsupport::miseEnPageJeu(texteMod(valeurs)));
    return chemin;
}

// Reads a stock value by way of a change: changer hands back the text it replaced through its last
// argument, and the changed copy with "x" in it is thrown away. Expected values thus follow the
// stock fixture instead of being typed in again.
std::string stockDe(const char* marqueur, const char* id, std::size_t champ)
{
    std::string avant;
    testsupport::changer(testsupport::texteStock(), marqueur, id, champ, "x", &avant);
    return avant;
}

TEST(CliGet, PrintsNamedOrAllValuesInTheWritersOrder)
{
    DossierTemp d;
    // The two changes fall on different lines of BF400, its car line and its "!" line, so the
    // second case passes only if get gathers both lines under one identifier.
    const std::string in = fichierMod(d, "in.cfg", {{"", "BF400", 0, "600.0"}, {"!", "BF400", 4, "45.5"}});
    struct Cas {
        std::vector<std::string> arguments;
        std::string attendu;
    };
    // The SEAPLANE case names its columns in reverse, ThrustY, Thrust, fMass, and expects car,
    // flying, then boat: the order of the output comes from the lines, not from the request.
    const Cas cas[] = {
        {{"ADMIRAL", "fMass"}, "fMass=1650.0\n"},
        // Named out of order and twice: printed once each, in column order, car line first.
        {{"BF400", "MaxLean", "fMass", "MaxLean"}, "fMass=600.0\nMaxLean=45.5\n"},
        {{"ADMIRAL", "nDriveType", "ModelFlags"},
         "nDriveType=" + stockDe("", "ADMIRAL", 14) + "\nModelFlags=" + stockDe("", "ADMIRAL", 30) + "\n"},
        {{"SEAPLANE", "ThrustY", "Thrust", "fMass"},
         "fMass=" + stockDe("", "SEAPLANE", 0) + "\nThrust=" + stockDe("$", "SEAPLANE", 0) +
             "\nThrustY=" + stockDe("%", "SEAPLANE", 0) + "\n"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> args = {"get", in};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        const auto r = lancer(args);
        EXPECT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.sortie, c.attendu);
        EXPECT_EQ(r.erreurs, "");
    }

    // All values: the car line's 35, then the flying line's 21 and the boat line's 14.
    const auto tout = lancer({"get", in, "SEAPLANE"});
    // Asserted, not just expected: the lines are read by index below, and a failed run would leave
    // too few of them.
    ASSERT_EQ(tout.code, 0);
    const auto lignes = testsupport::decouper(tout.sortie);
    // 35 + 21 + 14 gives 70 lines. The indexes checked below are the edges of each group: 0 and 34
    // for the car line, 35 for the first flying value, 56 (35 + 21) for the first boat value and
    // 69 for the last.
    ASSERT_EQ(lignes.size(), 35u + 21 + 14);
    EXPECT_EQ(lignes[0], "fMass=" + stockDe("", "SEAPLANE", 0));
    EXPECT_EQ(lignes[34].rfind("AnimGroup=", 0), 0u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // "=" in the pattern matters: without it "Thrust" would also accept ThrustY.
    EXPECT_EQ(lignes[35].rfind("Thrust=", 0), 0u);
    EXPECT_EQ(lignes[56].rfind("ThrustY=", 0), 0u);
    EXPECT_EQ(lignes[69].rfind("Look_L_R_BehindCamHeight=", 0), 0u);
}

TEST(CliGet, UnknownNamesAndFilesFailWithNothingPrinted)
{
    DossierTemp d;
    const std::string in = fichierMod(d, "in.cfg", {});
    struct Cas {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Identifiers are matched with their case, so "admiral" is unknown. In the third case fMass is
    // a good column and still nothing is printed: one bad name refuses the whole request. The last
    // case gives no identifier and has an empty message, which find meets in any text, so there
    // only the exit code and the empty output count.
    const Cas cas[] = {
        {{"get", in, "NOSUCHCAR"}, "aucun véhicule « NOSUCHCAR »"},
        {{"get", in, "admiral", "fMass"}, "aucun véhicule « admiral »"},
        {{"get", in, "ADMIRAL", "fMass", "MaxLean"}, "pas de colonne « MaxLean » pour « ADMIRAL »"},
        {{"get", in, "ADMIRAL", "ID"}, "pas de colonne « ID »"},
        {{"get", d / "absent.cfg", "ADMIRAL"}, "absent.cfg"},
        {{"get", in}, ""},
    };
    for (const Cas& c : cas) {
        const auto r = lancer(c.arguments);
        EXPECT_EQ(r.code, 2) << testing::PrintToString(c.arguments);
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
    }
}

TEST(CliSet, WritesTheChangedFileAsNormalizeDoes)
{
    DossierTemp d;
    const std::string in = fichierMod(d, "in.cfg", {});
    struct Cas {
        std::vector<std::string> arguments;
        std::vector<Valeur> attendu;
    };
    // The expected side is written as changes to the stock text, not as file contents. ModelFlags
    // keeps the mixed case of "000C40Af" as typed, and "AnimGroup=a=b" is split at its first "=",
    // leaving "a=b" as the value.
    const Cas cas[] = {
        {{"ADMIRAL", "fMass=1700.5", "nDriveType=R", "ModelFlags=000C40Af"},
         {{"", "ADMIRAL", 0, "1700.5"}, {"", "ADMIRAL", 14, "R"}, {"", "ADMIRAL", 30, "000C40Af"}}},
        // A bike's car value and its own value; SEAPLANE's shared car line changes in both of its groups.
        {{"BF400", "fMass=600.0", "MaxLean=45.5"}, {{"", "BF400", 0, "600.0"}, {"!", "BF400", 4, "45.5"}}},
        {{"SEAPLANE", "fMass=5100.0", "ThrustY=9.5"}, {{"", "SEAPLANE", 0, "5100.0"}, {"%", "SEAPLANE", 0, "9.5"}}},
        // A text the column does not take, forced; a text holding "=".
        {{"ADMIRAL", "--force", "fMass=lourd", "AnimGroup=a=b"},
         {{"", "ADMIRAL", 0, "lourd"}, {"", "ADMIRAL", 34, "a=b"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // The identifier comes first in each case, so it lands right after the file name; --force
        // may stand among the changes. Every case reads the same untouched input and writes over
        // the same out.cfg.
        std::vector<std::string> args = {"set", in};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        args.insert(args.end(), {"-o", d / "out.cfg"});
        const auto r = lancer(args);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.erreurs, "");
        EXPECT_EQ(lireOctets(d / "out.cfg"), testsupport::sauvegardeAttendue(texteMod(c.attendu)));
    }

    // In place, and to standard output.
    const auto place = lancer({"set", in, "ZR350", "AnimGroup=7", "-o", in});
    ASSERT_EQ(place.code, 0) << place.erreurs;
    const std::string attendu = testsupport::sauvegardeAttendue(texteMod({{"", "ZR350", 34, "7"}}));
    EXPECT_EQ(lireOctets(in), attendu);
    // The input already holds this value and is already in saved form, so equal bytes here also
    // show that saving a saved file changes nothing.
    const auto sortie = lancer({"set", in, "ZR350", "AnimGroup=7", "-o", "-"});
    EXPECT_EQ(sortie.code, 0);
    EXPECT_EQ(sortie.sortie, attendu);
}

TEST(CliSet, RefusalsWriteNothing)
{
    DossierTemp d;
    const std::string in = fichierMod(d, "in.cfg", {});
    const std::string out = d / "out.cfg";
    // Known bytes in the output file show more than a missing file would: a command that opened it
    // for writing before refusing would have emptied it.
    ecrireOctets(out, "previous content");
    struct Cas {
        // Every fragment listed must appear in the error text; with an empty list only the exit
        // code, the silent standard output and the untouched file are checked.
        std::vector<std::string> arguments;
        std::vector<const char*> messages;
    };
    // --force lifts the check on a column's kind but not the one on blanks, so "1\t0" is refused
    // even when forced. The 12,000 nines pass the kind check, but alone exceed the 11,999
    // characters after which a reader drops the rest of a line. Where a good change comes with a
    // bad one, as fMass=1.0 with fmass=2.0, neither is applied.
    const Cas cas[] = {
        {{"NOSUCHCAR", "fMass=1.0"}, {"aucun véhicule « NOSUCHCAR »"}},
        {{"ADMIRAL", "fMass=1.0", "fmass=2.0"}, {"pas de colonne « fmass » pour « ADMIRAL »"}},
        {{"BF400", "Thrust=1.0"}, {"pas de colonne « Thrust » pour « BF400 »"}},
        {{"ADMIRAL", "fMass=1.0", "fTurnMass="}, {"fTurnMass : valeur vide"}},
        {{"ADMIRAL", "fMass=1 0"}, {"fMass « 1 0 » : valeur avec des blancs"}},
        {{"ADMIRAL", "--force", "fMass=1\t0"}, {"fMass « 1\\x090 » : valeur avec des blancs"}},
        // Forced, but its line would be longer than a reader takes: the save refuses it.
        {{"BF400", "--force", "MaxLean=" + std::string(12000, '9')}, {"BF400 (moto) : ligne de 12"}},
        {{"ADMIRAL", "fMass=1.0", "fMass=2.0"}, {"fMass donné plus d'une fois"}},
        {{"ADMIRAL", "fMass"}, {"« fMass » n'est pas de la forme CHAMP=TEXTE"}},
        // Every refusal of the request is told, each kind mismatch with its way out.
        {{"ADMIRAL", "fMass=lourd", "bABS=2", "fTurnMass=4000.0"},
         {"fMass « lourd » n'est pas un nombre décimal (--force", "bABS « 2 » n'est ni « 0 » ni « 1 » (--force"}},
        {{"BF400", "MaxLean=\x1b[31m"}, {"MaxLean « \\x1B[31m » n'est pas un nombre décimal"}},
        // Usage: no change at all, no output named.
        {{"ADMIRAL"}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> args = {"set", in};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        args.insert(args.end(), {"-o", out});
        const auto r = lancer(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.sortie, "");
        // The case with both fMass=lourd and bABS=2 relies on this loop: it fails if the command
        // stops at the first refusal.
        for (const char* m : c.messages)
            EXPECT_NE(r.erreurs.find(m), std::string::npos) << r.erreurs;
        // The MaxLean case passes a raw escape byte in its argument; the message must show it as
        // the four characters \x1B.
        EXPECT_EQ(r.erreurs.find('\x1b'), std::string::npos);
        EXPECT_EQ(lireOctets(out), "previous content");
    }
    const auto sansSortie = lancer({"set", in, "ADMIRAL", "fMass=1.0"});
    EXPECT_EQ(sansSortie.code, 2);
    // The two entries are in.cfg and out.cfg; a third would be a file left behind by one of the
    // refused runs.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.chemin()), {}), 2);
}

TEST(CliDiff, TwoFilesListTheValuesThatDiffer)
{
    DossierTemp d;
    // ADMIRAL's fMass is changed in both files, MaxLean only here and ThrustY only in b.cfg. Where
    // one file leaves a value alone, its column in the output shows the stock text.
    const std::string a = fichierMod(d, "a.cfg", {{"", "ADMIRAL", 0, "1700.0"}, {"!", "BF400", 4, "45.5"}});
    const std::string b = fichierMod(d, "b.cfg", {{"", "ADMIRAL", 0, "1800.0"}, {"%", "SEAPLANE", 0, "9.5"}});
    const auto r = lancer({"diff", a, b});
    // Differences found still give 0, so the exit code tells whether the comparison ran, not
    // whether the files are equal.
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "ADMIRAL\tcar\tfMass\t1700.0\t1800.0\n"
                        "BF400\tbike\tMaxLean\t45.5\t" +
                            stockDe("!", "BF400", 4) + "\nSEAPLANE\tboat\tThrustY\t" + stockDe("%", "SEAPLANE", 0) +
                            "\t9.5\n");
    // With two files, the "stock" key holds the first file's value and "current" the second's:
    // 1700.0 and 1800.0 here, though the real stock fMass is 1650.0. Only the first entry is
    // compared, and its trailing comma shows that others follow.
    const auto j = lancer({"diff", "--json", a, b});
    ASSERT_EQ(j.code, 0);
    EXPECT_EQ(
        j.sortie.rfind("[\n {\"id\": \"ADMIRAL\", \"kind\": \"car\", \"field\": \"fMass\", \"stock\": \"1700.0\", "
                       "\"current\": \"1800.0\"},\n",
                       0),
        0u)
        << j.sortie;

    // The same file twice, or the same values in another layout: nothing.
    ecrireOctets(d / "a2.cfg", testsupport::sauvegardeAttendue(texteMod({{"", "ADMIRAL", 0, "1700.0"}})) + "\n; x\n");
    // Same values as a2.cfg but in the game's layout, while a2.cfg is in saved form with a comment
    // added at the end.
    const std::string a1 = fichierMod(d, "a1.cfg", {{"", "ADMIRAL", 0, "1700.0"}});
    for (const auto& args : std::vector<std::vector<std::string>>{{"diff", a, a}, {"diff", a1, d / "a2.cfg"}}) {
        const auto vide = lancer(args);
        EXPECT_EQ(vide.code, 0) << vide.erreurs;
        EXPECT_EQ(vide.sortie, "");
    }
    // No difference still gives a complete JSON array, where the plain form prints nothing. The
    // option is also accepted after the file names.
    const auto jvide = lancer({"diff", a, a, "--json"});
    EXPECT_EQ(jvide.sortie, "[]\n");

    const auto absent = lancer({"diff", a, d / "absent.cfg"});
    EXPECT_EQ(absent.code, 2);
    EXPECT_EQ(absent.sortie, "");
}

// Lists a and b are each counted from the stock text, as is the expected result, so attendu is the
// union of both.
struct CasFusion {
    const char* nom;
    std::vector<Valeur> a;
    std::vector<Valeur> b;
    std::vector<Valeur> attendu;
};

TEST(CliMerge, ModsThatDoNotCollideMergeWhole)
{
    // In the second case both mods set ADMIRAL's fMass to 1700.0: the same change made twice is an
    // agreement, not a conflict, and appears once in the result.
    const CasFusion cas[] = {
        {"two mods touching different cars",
         {{"", "ADMIRAL", 0, "1700.0"}, {"", "ADMIRAL", 11, "180.0"}, {"!", "BF400", 4, "45.5"}},
         {{"", "INFERNUS", 0, "1500.0"}, {"", "INFERNUS", 30, "C0002004"}, {"%", "SEAPLANE", 0, "9.5"}},
         {{"", "ADMIRAL", 0, "1700.0"},
          {"", "ADMIRAL", 11, "180.0"},
          {"!", "BF400", 4, "45.5"},
          {"", "INFERNUS", 0, "1500.0"},
          {"", "INFERNUS", 30, "C0002004"},
          {"%", "SEAPLANE", 0, "9.5"}}},
        {"the same car in different fields",
         {{"", "ADMIRAL", 0, "1700.0"}, {"", "ADMIRAL", 14, "R"}},
         {{"", "ADMIRAL", 11, "180.0"}, {"", "ADMIRAL", 13, "8.0"}, {"", "ADMIRAL", 0, "1700.0"}},
         {{"", "ADMIRAL", 0, "1700.0"},
          {"", "ADMIRAL", 14, "R"},
          {"", "ADMIRAL", 11, "180.0"},
          {"", "ADMIRAL", 13, "8.0"}}},
    };
    for (const CasFusion& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new folder for each case, so an out.cfg from the case before cannot pass for this
        // one's.
        DossierTemp d;
        const auto r = lancer({"merge", fichierMod(d, "a.cfg", c.a), fichierMod(d, "b.cfg", c.b), "-o", d / "out.cfg"});
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(r.erreurs, "");
        EXPECT_EQ(lireOctets(d / "out.cfg"), testsupport::sauvegardeAttendue(texteMod(c.attendu)));
    }
}

TEST(CliMerge, TheSameFieldChangedTwiceIsAConflict)
{
    DossierTemp d;
    // Against b.cfg, only value 0 is disputed (1700.0 here, 1800.0 there). Value 1 is changed only
    // here and value 2 only there, so one shared line holds both a conflict and changes that
    // merge.
    const std::string a = fichierMod(d, "a.cfg", {{"", "ADMIRAL", 0, "1700.0"}, {"", "ADMIRAL", 1, "4000.0"}});
    const std::string b = fichierMod(d, "b.cfg",
                                     {{"", "ADMIRAL", 0, "1800.0"},
                                      {"", "ADMIRAL", 2, "2.5"},
                                      {"!", "BF400", 4, "45.5"},
                                      {"", "BANSHEE", 30, "C0002004"}});
    const std::string stockMaxLean = stockDe("!", "BF400", 4);
    const std::string out = d / "out.cfg";

    const auto r = lancer({"merge", a, b, "-o", out});
    // Exit code 1 is kept for conflicts, apart from the 2 of usage and file errors. The row gives
    // identifier, kind, column, then the stock, first and second texts.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, "ADMIRAL\tcar\tfMass\t1650.0\t1700.0\t1800.0\n");
    EXPECT_NE(r.erreurs.find("1 conflit(s), rien n'est écrit"), std::string::npos) << r.erreurs;
    // These checks need to run before the --prefer loop, which creates out.cfg.
    EXPECT_FALSE(std::filesystem::exists(out));

    const auto j = lancer({"merge", "--json", a, b, "-o", out});
    EXPECT_EQ(j.code, 1);
    EXPECT_EQ(j.sortie, "[\n {\"id\": \"ADMIRAL\", \"kind\": \"car\", \"field\": \"fMass\", \"stock\": \"1650.0\", "
                        "\"a\": \"1700.0\", \"b\": \"1800.0\"}\n]\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // Each side's changes that nobody disputes are kept either way.
    const std::vector<Valeur> commun = {{"", "ADMIRAL", 1, "4000.0"},
                                        {"", "ADMIRAL", 2, "2.5"},
                                        {"!", "BF400", 4, "45.5"},
                                        {"", "BANSHEE", 30, "C0002004"}};
    for (const char* cote : {"a", "b"}) {
        SCOPED_TRACE(cote);
        const auto p = lancer({"merge", a, b, "-o", out, "--prefer", cote});
        ASSERT_EQ(p.code, 0) << p.erreurs;
        EXPECT_EQ(p.sortie, "");
        EXPECT_NE(p.erreurs.find("1 conflit(s) réglé(s)"), std::string::npos);
        auto attendu = commun;
        // fMass is the one value that depends on the side chosen; the rest of the expected text is
        // the same for both.
        attendu.push_back({"", "ADMIRAL", 0, cote[0] == 'a' ? "1700.0" : "1800.0"});
        EXPECT_EQ(lireOctets(out), testsupport::sauvegardeAttendue(texteMod(attendu)));
    }
}

TEST(CliMerge, AnimationBlockAndKeptLines)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    const std::string a = d / "a.cfg";
    const std::string b = d / "b.cfg";
    // A drops the "^" lines, B changes the first one: the block conflicts.
    ecrireOctets(a, "NOSUCHCAR 1 2 3\n" + stock.substr(0, stock.find("\n^") + 1));
    std::string avecAnim = stock;
    avecAnim.insert(avecAnim.find("\n^") + 2, "7");
    ecrireOctets(b, "\n! ADMIRAL 1 2\n" + avecAnim);

    const auto r = lancer({"merge", a, b, "-o", d / "out.cfg"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie.rfind("^\tanim\t^\t", 0), 0u) << r.sortie;
    // Kept lines of both inputs, told as normalize tells them, and both written.
    EXPECT_NE(r.erreurs.find(a + ":1: avertissement"), std::string::npos) << r.erreurs;
    EXPECT_NE(r.erreurs.find("NOSUCHCAR"), std::string::npos);
    EXPECT_NE(r.erreurs.find(b + ":2: avertissement"), std::string::npos);

    const auto pb = lancer({"merge", a, b, "-o", d / "out.cfg", "--prefer", "b"});
    ASSERT_EQ(pb.code, 0) << pb.erreurs;
    EXPECT_EQ(lireOctets(d / "out.cfg"), clitest::avecLignesGardees(testsupport::sauvegardeAttendue(avecAnim),
                                                                    {"NOSUCHCAR 1 2 3", "! ADMIRAL 1 2"}));
}

TEST(CliMerge, UsageAndFileErrorsFail)
{
    DossierTemp d;
    const std::string a = fichierMod(d, "a.cfg", {});
    // Merging a.cfg with itself has nothing to dispute, so the first and third cases can fail only
    // for the missing -o and the unknown side "c". The last two put the absent file in each
    // position.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"merge", a, a},
             {"merge", a, "-o", d / "out.cfg"},
             {"merge", a, a, "-o", d / "out.cfg", "--prefer", "c"},
             {"merge", a, d / "absent.cfg", "-o", d / "out.cfg"},
             {"merge", d / "absent.cfg", a, "-o", d / "out.cfg"},
         }) {
        const auto r = lancer(args);
        EXPECT_EQ(r.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreurs, "");
        EXPECT_FALSE(std::filesystem::exists(d / "out.cfg"));
    }
}

} // namespace

namespace {

// Texts come from files: control bytes and bytes of 0x80 and above never reach the terminal raw.
TEST(CliTools, PrintedTextsEscapeControlAndHighBytes)
{
    DossierTemp d;
    const std::string a = fichierMod(d, "a.cfg", {{"", "ADMIRAL", 0, "\x1b[2J"}});
    const std::string b = fichierMod(d, "b.cfg", {{"", "ADMIRAL", 0, "1\xE9"}});
    // DEL (0x7F) is a control byte too, just past the printable ones.
    const std::string del = fichierMod(d, "del.cfg", {{"", "ADMIRAL", 0, "1\x7F"}});
    const std::string fMass = stockDe("", "ADMIRAL", 0);
    const struct {
        const char* nom;
        std::vector<std::string> arguments;
        int code;
        std::string sortie; // the whole output, or with `extrait` a part of it
        bool extrait;
    } cas[] = {
        {"get, ESC", {"get", a, "ADMIRAL", "fMass"}, 0, "fMass=\\x1B[2J\n", false},
        {"merge, ESC and Latin-1",
         {"merge", a, b, "-o", d / "out.cfg"},
         1,
         "ADMIRAL\tcar\tfMass\t1650.0\t\\x1B[2J\t1\\xE9\n",
         false},
        {"get, DEL", {"get", del, "ADMIRAL", "fMass"}, 0, "fMass=1\\x7F\n", false},
        {"diff, DEL", {"diff", del}, 0, "ADMIRAL\tcar\tfMass\t" + fMass + "\t1\\x7F\n", false},
        {"check, DEL", {"check", del}, 1, ": fMass « 1\\x7F » n'est pas un nombre décimal\n", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto r = lancer(c.arguments);
        EXPECT_EQ(r.code, c.code) << r.erreurs;
        if (c.extrait)
            EXPECT_NE(r.sortie.find(c.sortie), std::string::npos) << r.sortie;
        else
            EXPECT_EQ(r.sortie, c.sortie);
        EXPECT_EQ(r.sortie.find('\x7F'), std::string::npos);
        EXPECT_EQ(r.sortie.find('\x1B'), std::string::npos);
    }
}

} // namespace

namespace {

TEST(CliTools, HelpNamesTheCommands)
{
    const auto aide = lancer({"--help"});
    EXPECT_EQ(aide.code, 0);
    for (const char* commande : {"get", "set", "add", "remove", "merge"}) {
        EXPECT_NE(aide.sortie.find(commande), std::string::npos) << commande;
        const auto r = lancer({commande, "--help"});
        EXPECT_EQ(r.code, 0) << commande;
        EXPECT_NE(r.sortie.find(std::string("vireclat-cli ") + commande), std::string::npos) << r.sortie;
    }
}

} // namespace

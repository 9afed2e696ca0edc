// Saving in the file's own layout: the bytes read, changed only where the model changed.
#include "Fixtures.h"
#include "Support.h"
#include "data/Edition.h"
#include "data/MiseEnPage.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace vireclat;
using testsupport::texteStock;

namespace {

// The stock line of `marqueur` ("" for a car line) and `id`, its identifier replaced by `nouveau` when given, its
// blanks by `blanc`.
std::string ligne(std::string_view marqueur, const std::string& id, const std::string& nouveau = {},
                  const std::string& blanc = " ")
{
    // Takes the first stock line whose leading tokens match. A car line must begin with the
    // identifier itself, a special line with the marker and then the identifier, so "BF400" with
    // "" and with "!" finds two different lines.
    for (const std::string& l : testsupport::decouper(texteStock())) {
        const auto t = testsupport::jetons(l);
        const bool car = marqueur.empty();
        if (t.empty() || (car ? t[0] != id : (t[0] != marqueur || t.size() < 2 || t[1] != id)))
            continue;
        std::string out = car ? "" : std::string(marqueur) + blanc;
        out += nouveau.empty() ? id : nouveau;
        // The line is rebuilt from its tokens, so the stock's own blanks are gone and every gap is
        // `blanc`. A special line starts at 2 because its marker and identifier are already in
        // `out`.
        for (std::size_t i = car ? 1 : 2; i < t.size(); ++i)
            out += blanc + t[i];
        return out;
    }
    ADD_FAILURE() << id;
    return {};
}

// `texte` with its first `de` replaced by `par`.
std::string remplacer(std::string texte, const std::string& de, const std::string& par)
{
    // When `de` is absent the test fails and the text comes back unchanged; calling replace with
    // npos would throw instead.
    const auto p = texte.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos)
        texte.replace(p, de.size(), par);
    return texte;
}

// Gives the live field of the model, so that an edit can write through the reference.
Modele::PROP& valeur(Modele& m, const std::string& id, const char* champ)
{
    for (const ChampNomme& c : champsDuVehicule(m, id))
        if (c.nom == champ)
            return *c.prop;
    ADD_FAILURE() << id << " " << champ;
    // A reference has to be returned even when nothing matches. ADD_FAILURE does not stop the
    // test, so this static field takes the write that follows.
    static Modele::PROP rien;
    return rien;
}

using Edition = std::function<void(Modele&)>;

// The edit runs long after this call, and on two models, so the lambda holds its own copies of
// `id` and `texte`. Of `champ` it copies only the pointer, which is fine for the string literals
// passed here.
Edition poser(std::string id, const char* champ, std::string texte)
{
    return [=](Modele& m) { valeur(m, id, champ).valeur = texte; };
}

struct Cas {
    const char* nom;
    std::string lus; // the file's bytes
    // Empty when the case changes nothing. It is applied once to each of two models, so it must
    // give the same result both times.
    Edition edition;
    std::string attendus; // what a save in its layout writes
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name rather
// than a dump of its bytes.
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.nom;
}

// Runs one save along three paths that must agree: text form read then written to a new string,
// the same model written over a copy of the bytes, and a second model read from the raw bytes. A
// caller's single comparison therefore covers all three.
std::string miseEnPage(const std::string& octets, const Edition& edition)
{
    Modele m;
    m.chargerStock();
    m.ouvrir(depuisModeTexte(octets));
    // Calling an empty std::function throws, hence the test for the cases that pass nullptr.
    if (edition)
        edition(m);
    // An edit must leave values that can be written as one token on a line; otherwise the
    // comparisons below would say nothing about layout.
    EXPECT_TRUE(m.valeursInvalides().empty());
    // The bytes read turned into the ones to write where they are give the same.
    std::string enPlace = octets;
    // Works on a copy, because `octets` is still needed untouched by the other two paths.
    garderMiseEnPageEnPlace(enPlace, m);
    const std::string sortie = garderMiseEnPage(octets, m);
    EXPECT_EQ(enPlace, sortie);
    // Read from the raw bytes themselves, the model is the same.
    Modele brut;
    brut.chargerStock();
    ouvrirOctets(brut, octets);
    if (edition)
        edition(brut);
    EXPECT_EQ(garderMiseEnPage(octets, brut), sortie);
    return sortie;
}

// Serves the table of cases only. The plain TESTs below share its name but not the class; the
// table's tests are reported under Rule/LayoutKept.
class LayoutKept : public ::testing::TestWithParam<Cas> {};

TEST_P(LayoutKept, WritesTheBytesReadChangedOnlyWhereTheModelChanged)
{
    const Cas& c = GetParam();
    EXPECT_EQ(miseEnPage(c.lus, c.edition), c.attendus);
}

// One blank between tokens, which the cases rely on when they search for " 0 400000 " or " 0.90 ".
const std::string admiral = ligne("", "ADMIRAL");
const std::string banshee = ligne("", "BANSHEE");
// A tab and a space in each gap, so a line rewritten with single spaces would show up as a
// difference.
const std::string admiralTabs = ligne("", "ADMIRAL", {}, "\t ");
const std::string moto = ligne("!", "BF400");
// ADMIRAL's values under another identifier. The removal case asserts that supprimerVehicule
// succeeds on MYCAR, so reading this line has to make it a vehicle of the model.
const std::string ajoutee = ligne("", "ADMIRAL", "MYCAR");

std::vector<Cas> cas()
{
    const std::string tete = "; handling\r\n;\tID\tfMass\r\n\r\n";
    return {
        {"value replaced in place, tabs and tokens after the last field kept", tete + admiralTabs + "  x ;note\r\n",
         poser("ADMIRAL", "fMass", "1500.0"), tete + remplacer(admiralTabs, "1650.0", "1500.0") + "  x ;note\r\n"},
        {"nothing changed: every byte stays", tete + admiralTabs + "\r\n;\r\n^\t0\t0\r\n", nullptr,
         tete + admiralTabs + "\r\n;\r\n^\t0\t0\r\n"},
        {"flags padded by the display keep the file's spelling", admiral + "\n",
         [](Modele& m) {
             // The display pads both texts of a field, so both are padded here. The number is the
             // same as before, and the save must still write the file's "0" and "400000".
             for (const char* f : {"ModelFlags", "HandlingFlags"}) {
                 completerFlags(valeur(m, "ADMIRAL", f).valeur);
                 completerFlags(valeur(m, "ADMIRAL", f).origine);
             }
         },
         admiral + "\n"},
        {"flags changed beyond the padding are written", admiral + "\n", poser("ADMIRAL", "ModelFlags", "00000002"),
         remplacer(admiral, " 0 400000 ", " 00000002 400000 ") + "\n"},
        {"repeated vehicle: the later line's token", admiral + "\n" + remplacer(admiral, "1650.0", "1700.0") + "\n",
         poser("ADMIRAL", "fMass", "1500.0"), admiral + "\n" + remplacer(admiral, "1650.0", "1500.0") + "\n"},
        {"stock vehicle without a line: after the last line of its kind",
         "; cars\n" + admiral + "\n" + moto + "\n; end\n", poser("BANSHEE", "fMass", "1.0"),
         "; cars\n" + admiral + "\n" + remplacer(banshee, "1400.0", "1.0") + "\n" + moto + "\n; end\n"},
        {"a kind the file has none of: before the closing ; and ^ lines", "; head\r\n" + admiral + "\r\n;\r\n^ a\r\n",
         poser("BF400", "LeanFwdCOM", "0.5"),
         "; head\r\n" + admiral + "\r\n" + remplacer(moto, "0.35", "0.5") + "\r\n;\r\n^ a\r\n"},
        {"new lines take the most common line end", admiral + "\r\n;\n;\n", poser("BANSHEE", "fMass", "1.0"),
         admiral + "\r\n" + remplacer(banshee, "1400.0", "1.0") + "\n;\n;\n"},
        {"vehicle added in the window", admiral + "\n",
         [](Modele& m) { ASSERT_TRUE(m.ajouterVehicule("NEWCAR", "BANSHEE")); },
         admiral + "\n" + ligne("", "BANSHEE", "NEWCAR") + "\n"},
        {"removed vehicle loses its lines",
         admiral + "\n" + ajoutee + "\n; mine\n" + remplacer(ajoutee, "1650.0", "1.0") + "\n",
         [](Modele& m) { ASSERT_TRUE(m.supprimerVehicule("MYCAR", Genre::Voiture)); }, admiral + "\n; mine\n"},
        {"too short a line is rewritten in the writer's form", "ADMIRAL\t1650.0  3851.4 2.0\r\n",
         poser("ADMIRAL", "fTractionLoss", "0.8"), remplacer(admiral, " 0.90 ", " 0.8 ") + "\r\n"},
        {"a short line holding the changed value changes in place", "ADMIRAL\t1650.0  3851.4 2.0\r\n",
         poser("ADMIRAL", "fDragMult", "2.5"), "ADMIRAL\t1650.0  3851.4 2.5\r\n"},
        {"a short line after a full one: the values of the full one are the file's",
         remplacer(admiral, " 75 ", " 99 ") + "\nADMIRAL 1.0\n", poser("ADMIRAL", "fMass", "2.0"),
         remplacer(admiral, " 75 ", " 99 ") + "\nADMIRAL 2.0\n"},
        {"comments, empty lines, order, ^ and kept lines, per line ends",
         "; a\n\n" + banshee + "\r\n" + admiral + "\n   \nUNKNOWN 1 2\r\n^ x\n; b\n", poser("ADMIRAL", "fMass", "9.0"),
         "; a\n\n" + banshee + "\r\n" + remplacer(admiral, "1650.0", "9.0") + "\n   \nUNKNOWN 1 2\r\n^ x\n; b\n"},
        {"missing final line end", "; a\n" + admiral, poser("ADMIRAL", "fMass", "9.0"),
         "; a\n" + remplacer(admiral, "1650.0", "9.0")},
        {"a new line after a last line without line end", admiral, poser("BANSHEE", "fMass", "1.0"),
         admiral + "\r\n" + remplacer(banshee, "1400.0", "1.0")},
        {"kept and ^ lines a NUL cuts before their line end keep their bytes",
         admiral + "\nODD\r" + std::string(1, '\0') + "x\r\n^ y\r" + std::string(1, '\0') + "\r\n",
         poser("ADMIRAL", "fMass", "9.0"),
         remplacer(admiral, "1650.0", "9.0") + "\nODD\r" + std::string(1, '\0') + "x\r\n^ y\r" + std::string(1, '\0') +
             "\r\n"},
        {"bytes after a Ctrl-Z", admiral + "\r\n\x1A" + "BANSHEE junk\r\n\xFF", poser("ADMIRAL", "fMass", "9.0"),
         remplacer(admiral, "1650.0", "9.0") + "\r\n\x1A" + "BANSHEE junk\r\n\xFF"},
        {"a new line comes before the Ctrl-Z", admiral + "\x1A tail", poser("BANSHEE", "fMass", "1.0"),
         admiral + "\r\n" + remplacer(banshee, "1400.0", "1.0") + "\x1A tail"},
        {"other ^ lines take the place of the file's", "; a\n^ a\n; b\n^ b\n",
         [](Modele& m) {
             // Three lines replace two: all three go where "^ a" stood, and the place of "^ b"
             // closes up, leaving "; b" last.
             m.lignesAnim = {"^ c", "^ d", "^ e"};
         },
         "; a\n^ c\n^ d\n^ e\n; b\n"},
        {"a kept line the file does not have comes with the new lines", admiral + "\n;\n",
         [](Modele& m) {
             // The bytes never held this line, so it has no place of its own. It is expected after
             // the last car line and ahead of the closing ";".
             m.lignesGardees.push_back({7, Genre::Voiture, "OTHER 1 2", {}, "OTHER", 2});
         },
         admiral + "\nOTHER 1 2\n;\n"},
        {"a kept line no longer kept is left out", admiral + "\nODD 1\n;\n", [](Modele& m) { m.lignesGardees.clear(); },
         admiral + "\n;\n"},
        {"special line in place, marker and spacing kept", ";\n" + ligne("!", "BF400", {}, "  ") + "\n",
         poser("BF400", "MaxLean", "41.0"), ";\n" + remplacer(ligne("!", "BF400", {}, "  "), "40.0", "41.0") + "\n"},
    };
}

// Test names must be unique and free of blanks, so nomDeTest converts each sentence; two cases
// must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Rule, LayoutKept, ::testing::ValuesIn(cas()),
                         [](const auto& i) { return testsupport::nomDeTest(i.param.nom); });

// A value pushed past what a reader takes of a line would be lost when read back: the line is written whole.
TEST(LayoutKept, ALineAValueWouldMakeTooLongIsWrittenWhole)
{
    // The line is built 9 bytes short of kLigneMax: the car line, one blank and kLigneMax - size -
    // 10 times "x". The new mass is over 9 bytes longer than "1650.0", so replacing it in place
    // would pass the limit.
    const std::string longue = admiral + " " + std::string(kLigneMax - admiral.size() - 10, 'x') + "\n";
    const std::string sortie = miseEnPage(longue, poser("ADMIRAL", "fMass", "1650.000000000000"));
    // A line written whole holds the fields alone, so the run of "x" after the last field is gone.
    EXPECT_EQ(sortie, remplacer(admiral, "1650.0", "1650.000000000000") + "\n");
}

// Every varied fixture: one value set, the output differs from the input in that token alone.
TEST(LayoutKept, OneValueSetChangesOneSpanOfEveryFixture)
{
    const std::string modpack =
        testsupport::stockJeu() + "; mine\r\n" + ajoutee + "\r\n" + ligne("!", "BF400", "MYCAR") + "\r\n";
    for (const std::string& f :
         {texteStock(), testsupport::stockJeu(), admiral + "\n", modpack, versModeTexte(texteStock())}) {
        const std::string sortie = miseEnPage(f, poser("ADMIRAL", "fTurnMass", "4000.5"));
        // The four-iterator form stops at the shorter range, so outputs of another length are
        // compared without reading past an end.
        const auto debut = std::mismatch(f.begin(), f.end(), sortie.begin(), sortie.end());
        ASSERT_NE(debut.first, f.end());
        const std::size_t d = static_cast<std::size_t>(debut.first - f.begin());
        // "3851.4" and "4000.5" differ from their first character, so the first mismatch is the
        // start of the token. Both are 6 bytes long: putting the old text back over bytes d to d+5
        // must rebuild the whole input.
        EXPECT_EQ(f.substr(d, 4), "3851") << d;
        EXPECT_EQ(sortie.substr(0, d) + "3851.4" + sortie.substr(d + 6), f);
    }
}

// Read from its raw bytes, a file gives the model its text gives: kept and "^" lines without the CR of their line
// end, a CR of their own kept, nothing after a Ctrl-Z.
TEST(LayoutKept, ReadFromTheRawBytesTheModelIsTheTextModes)
{
    // In "ODD 1\r\r\n" only the second CR belongs to the line end, and the last "^ b\r" has no
    // line feed after its CR. These are the spots where raw reading could part from text mode.
    for (const std::string& octets :
         {"UNKNOWN 1 2\r\n" + admiral + "\r\nODD 1\r\r\n^ a\r\n^ b\r", admiral + "\n^ a\r\nLAST 1\r",
          std::string("KEPT 1\r\n^ a\r\n\x1A^ b\r\n"), std::string("^ a\r")}) {
        Modele texte, bruts;
        texte.chargerStock();
        bruts.chargerStock();
        const auto rt = texte.ouvrir(depuisModeTexte(octets));
        const auto rb = ouvrirOctets(bruts, octets);
        EXPECT_EQ(bruts.lignesAnim, texte.lignesAnim) << octets;
        // ASSERT rather than EXPECT, since the loop indexes both vectors by the count of one.
        ASSERT_EQ(bruts.lignesGardees.size(), texte.lignesGardees.size()) << octets;
        for (std::size_t i = 0; i < texte.lignesGardees.size(); ++i) {
            EXPECT_EQ(bruts.lignesGardees[i].texte, texte.lignesGardees[i].texte) << octets;
            EXPECT_EQ(rb.gardees[i].texte, rt.gardees[i].texte) << octets;
        }
        std::string a, b;
        texte.Ecrire(a);
        bruts.Ecrire(b);
        EXPECT_EQ(b, a) << octets;
    }
}

TEST(LayoutKept, CommentLinesWithTextAreCounted)
{
    // ";" alone and ";\t" hold no text. "; a" and ";x" do, the latter without a line end, which
    // gives 2.
    EXPECT_EQ(commentairesAvecTexte(";\n; a\n;\t\n" + admiral + "\n;x"), 2u);
    EXPECT_EQ(commentairesAvecTexte(texteStock()), 0u);
}

} // namespace

/*
 * Checks how a Modele loads the stock, reads handling text over it and writes it back. Most tests
 * start from a model with the stock loaded, pass text through ouvrir, then look at the records or
 * compare what ecrire returns. Reading changes a field's `valeur` and leaves the stock text in
 * `origine`, so the stock has to be loaded before a file is opened. Opening also links special
 * vehicles to their car records and takes those out of mapCaisse; tests then reach such a car
 * through `caisse`.
 */
#include "Support.h"
#include "data/Fichier.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Unit2.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>
#include <vector>

using namespace vireclat;
using testsupport::texteStock;

namespace {

// Digest of the entire stock text: one byte changed in the stock data, or in how texteStock builds
// it, fails the first test.
constexpr const char* kHashStock = "8aed9d2c7292c3932eebf723f19a3dfa4a4515b4928b2f28c3b016c9561c55ed";

// The writer uses the model's own iterators and leaves them at the end of their maps, so the model
// cannot be const.
std::string ecrire(Modele& m)
{
    std::ostringstream s;
    m.Ecrire(s);
    return s.str();
}

// The lines the open kept as they are.
std::vector<LigneGardee> ouvrir(Modele& m, const std::string& texte)
{
    // The stream is read as it stands. Tests with CRLF ends or a Ctrl-Z convert their text with
    // depuisModeTexte first.
    std::istringstream s(texte);
    return m.ouvrir(s).gardees;
}

// A final line end adds no empty line: "a\nb" and "a\nb\n" both give 2.
std::vector<std::string> lignes(const std::string& texte)
{
    std::vector<std::string> out;
    std::istringstream s(texte);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

// Each test gets its own model with the stock loaded and no file opened, so modeCreation is still
// true and nothing is linked.
class StockModel : public ::testing::Test {
protected:
    void SetUp() override { m.chargerStock(); }
    Modele m;
};

} // namespace

TEST(Stock, WritesTheGameDataByteForByte)
{
    const std::string t = texteStock();
    EXPECT_EQ(testsupport::sha256Hex(t), kHashStock);
    // 211 car lines (210 cars, SEAPLANE's twice), 49 special lines (13 + 24 + 12) and 30 "^" lines
    // make 290.
    EXPECT_EQ(lignes(t).size(), 290u);
    EXPECT_NE(t.back(), '\n');
}

TEST_F(StockModel, CreatesOneRecordPerVehicleWithEqualTexts)
{
    EXPECT_EQ(m.mapCaisse.size(), 210u);
    EXPECT_EQ(m.mapMoto.size(), 13u);
    EXPECT_EQ(m.mapAvion.size(), 24u);
    EXPECT_EQ(m.mapBateau.size(), 12u);
    // The stock's 30 "^" lines are not in this list; it holds those of an opened file.
    EXPECT_TRUE(m.lignesAnim.empty());
    EXPECT_TRUE(m.modeCreation);

    const auto* admiral = m.mapCaisse.at("ADMIRAL");
    EXPECT_EQ(admiral->ID, "ADMIRAL");
    EXPECT_EQ(admiral->fMass.origine, "1650.0");
    EXPECT_EQ(admiral->nDriveType.origine, "F");
    EXPECT_EQ(admiral->ModelFlags.origine, "0");
    EXPECT_EQ(m.mapCaisse.at("TORNADO")->ModelFlags.origine, "400220000");
    // Values are kept as text and not parsed, so a trailing letter survives.
    EXPECT_EQ(m.mapAvion.at("RCRAIDER")->WindMult.origine, "0.1s");

    // Goes through the table of member pointers, so a column added to champsCaisse is checked
    // without touching this test.
    for (const auto& [id, c] : m.mapCaisse)
        for (const auto& champ : Modele::champsCaisse) {
            const auto& p = c->*champ.membre;
            EXPECT_FALSE(p.valeur.empty()) << id << " " << champ.nom;
            EXPECT_FALSE(p.modifie()) << id << " " << champ.nom;
        }
    // Loading alone links nothing; `caisse` is set by the first open.
    for (const auto& [id, b] : m.mapMoto)
        EXPECT_EQ(b->caisse, nullptr) << id;
}

TEST(Stock, EveryModelOwnsItsRecordsWhateverTheOthersDo)
{
    // The stock is read once per process and copied into each model: what one model changes, links or loads
    // at the same time on another thread never reaches another.
    Modele a;
    a.chargerStock();
    // Taken before `a` is changed, as the reference for every other model in this test.
    const std::string propre = ecrire(a);
    ouvrir(a, "ADMIRAL 1.0\n! BF400 0.1\n^ a\n");
    // Changes the stock side of the record, `origine`, which opening a file leaves alone. A stock
    // shared between models would show it in `b`.
    a.mapCaisse.at("ALPHA")->fMass.origine = "9.0";
    a.lignesAnimStock.clear();

    Modele b;
    b.chargerStock();
    EXPECT_NE(b.mapCaisse.at("ADMIRAL"), a.mapCaisse.at("ADMIRAL"));
    EXPECT_EQ(b.mapCaisse.at("ADMIRAL")->fMass.valeur, "1650.0");
    EXPECT_EQ(b.mapCaisse.at("ALPHA")->fMass.origine, "1500.0");
    EXPECT_EQ(b.mapCaisse.size(), 210u); // BF400's car record is still in it: nothing linked
    EXPECT_EQ(b.mapMoto.at("BF400")->caisse, nullptr);
    // Compared with == inside EXPECT_TRUE so that a failure does not print two whole files.
    EXPECT_TRUE(ecrire(b) == propre) << "a stock written differently after another model's changes";

    // Sized before the threads start: each one holds a reference to its own string, and growing
    // the vector would move them.
    std::vector<std::string> sorties(4);
    std::vector<std::thread> fils;
    for (auto& sortie : sorties)
        fils.emplace_back([&sortie] {
            Modele m;
            m.chargerStock();
            sortie = ecrire(m);
        });
    // Joining comes before any result is read, so no string is compared while its thread may still
    // be writing it.
    for (auto& f : fils)
        f.join();
    for (const auto& sortie : sorties)
        EXPECT_TRUE(sortie == propre) << "a stock loaded on another thread written differently";
}

TEST(KeyOrder, UnsignedBytesAndPrefixFirst)
{
    OrdreOctets lt;
    EXPECT_TRUE(lt("POLICE_LA", "POLICE_SF"));
    EXPECT_TRUE(lt("BF400", "BIKE"));
    EXPECT_TRUE(lt("Z", "a"));
    EXPECT_TRUE(lt("AB", "ABC"));
    EXPECT_FALSE(lt("ABC", "AB"));
    // As a signed char 0xE9 would be negative and sort before "z"; as an unsigned byte it is 233
    // against 122.
    EXPECT_TRUE(lt("z", "\xE9"));
    // A key is not less than itself, which ordered containers require of their comparison.
    EXPECT_FALSE(lt("A", "A"));
}

TEST_F(StockModel, OpenLinksSpecialVehiclesAndTakesTheirCarsOut)
{
    EXPECT_TRUE(ouvrir(m, texteStock()).empty());
    EXPECT_FALSE(m.modeCreation);
    // 13 bikes, 24 planes and 12 boats use 48 car records, as SEAPLANE is both plane and boat: 210
    // - 48 = 162.
    EXPECT_EQ(m.mapCaisse.size(), 162u);
    EXPECT_EQ(m.mapCaisse.count("BF400"), 0u);
    ASSERT_NE(m.mapMoto.at("BF400")->caisse, nullptr);
    EXPECT_EQ(m.mapMoto.at("BF400")->caisse->ID, "BF400");
    EXPECT_EQ(m.mapAvion.at("SEAPLANE")->caisse, m.mapBateau.at("SEAPLANE")->caisse);
    EXPECT_NE(m.mapAvion.at("SEAPLANE")->caisse, nullptr);
    EXPECT_EQ(m.lignesAnim.size(), 30u);

    // A second open puts the car records back, updates them and takes them out again.
    ouvrir(m, "BF400 999.0\n");
    EXPECT_EQ(m.mapCaisse.size(), 162u);
    EXPECT_EQ(m.mapMoto.at("BF400")->caisse->fMass.valeur, "999.0");
    // Unlike field values, the "^" lines are replaced by each open, here by none.
    EXPECT_TRUE(m.lignesAnim.empty());
}

TEST_F(StockModel, ValuesNotInTheNextFileKeepTheirText)
{
    // ADMIRAL's mass from the first file must outlive the second, which names only ALPHA: opening
    // does not reset the records first.
    ouvrir(m, "ADMIRAL 1.0\n");
    ouvrir(m, "ALPHA 2.0\n");
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, "1.0");
    EXPECT_EQ(m.mapCaisse.at("ALPHA")->fMass.valeur, "2.0");
}

// One updating-mode input per row and what it leaves in ADMIRAL (or elsewhere).
struct CasLecture {
    // The four texts are what ADMIRAL must hold afterwards. A column the input does not carry
    // expects its stock text: 1650.0, 3851.4, 2.0 and 0.
    const char* nom;
    std::string entree;
    std::string fMass, fTurnMass, fDragMult, animGroup;
    // How many lines the open hands back as kept, not counting comments and blank lines.
    std::size_t ignorees;
};

// StockModel is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class Reading : public StockModel, public ::testing::WithParamInterface<CasLecture> {};

TEST_P(Reading, UpdatesOnlyWhatTheLineCarries)
{
    const auto& c = GetParam();
    std::istringstream s(depuisModeTexte(c.entree));
    const auto ignorees = m.ouvrir(s).gardees;
    const auto* a = m.mapCaisse.at("ADMIRAL");
    EXPECT_EQ(a->fMass.valeur, c.fMass);
    EXPECT_EQ(a->fTurnMass.valeur, c.fTurnMass);
    EXPECT_EQ(a->fDragMult.valeur, c.fDragMult);
    EXPECT_EQ(a->AnimGroup.valeur, c.animGroup);
    EXPECT_EQ(ignorees.size(), c.ignorees);
    EXPECT_EQ(a->fMass.origine, "1650.0");
}

// Follows "ADMIRAL 1 2 3" in one case, which puts 32 in the 35th and last column, AnimGroup. The
// tokens after it have no column.
const std::string k33 = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32";

// Names go straight into the test names, so they hold only letters, digits and underscores. The
// Ctrl-Z literal is split because "\x1A" would otherwise take the "AD" of ADMIRAL as more hex
// digits. The NUL case gives its length, 16, or the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Grammar, Reading,
    ::testing::Values(CasLecture{"short_line", "ADMIRAL 1.0 2.0 3.0", "1.0", "2.0", "3.0", "0", 0},
                      CasLecture{"leading_spaces", "   \tADMIRAL 1.0", "1.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"crlf", "; c\r\nADMIRAL 1.0\r\nALPHA 5\r\n", "1.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"ctrl_z_ends_input",
                                 "ADMIRAL 1.0\n\x1A"
                                 "ADMIRAL 9.0\n",
                                 "1.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"last_wins", "ADMIRAL 1.0 2.0\nADMIRAL 7.0\n", "7.0", "2.0", "2.0", "0", 0},
                      CasLecture{"extra_tokens_ignored", "ADMIRAL 1 2 3" + k33 + " 36 37 38 39", "1", "2", "3", "32",
                                 0},
                      CasLecture{"comment_dropped", ";ADMIRAL 1.0\n", "1650.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"nul_ends_line", std::string("ADMIRAL 1.0\0 2.0", 16), "1.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"unknown_vehicle", "NOSUCHCAR 1.0\n\nADMIRAL 5.0", "5.0", "3851.4", "2.0", "0", 1},
                      CasLecture{"whitespace_only_line", "  \t \nADMIRAL 5.0", "5.0", "3851.4", "2.0", "0", 0},
                      CasLecture{"bike_line_for_a_car", "! ADMIRAL 1.0\n", "1650.0", "3851.4", "2.0", "0", 1},
                      CasLecture{"marker_joined", "!BF400 0.9\n", "1650.0", "3851.4", "2.0", "0", 1},
                      CasLecture{"marker_alone", "!\n", "1650.0", "3851.4", "2.0", "0", 1}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST_F(StockModel, KeptLinesAreReportedWithNumberKindAndText)
{
    const auto ignorees = ouvrir(m, "; head\nADMIRAL 1.0\n$ NOSUCH 1 2\n!\n");
    ASSERT_EQ(ignorees.size(), 2u);
    EXPECT_EQ(ignorees[0].numero, 3u);
    EXPECT_EQ(ignorees[0].genre, Genre::Avion);
    EXPECT_EQ(ignorees[0].texte, "$ NOSUCH 1 2");
    EXPECT_EQ(ignorees[1].numero, 4u);
    EXPECT_EQ(ignorees[1].genre, Genre::Moto);
    // A marker alone names no vehicle, and is told as such.
    EXPECT_EQ(ignorees[1].pourquoi, LigneGardee::Pourquoi::sansIdentifiant);
    EXPECT_EQ(ignorees[1].id, "");
    EXPECT_EQ(enFrancais(phraseGardee(ignorees[1])),
              "ligne de moto (« ! ») sans identifiant ; gardée telle quelle, enregistrée après les lignes de "
              "véhicules");
    // No entry without a record is ever created.
    EXPECT_EQ(m.mapAvion.count("NOSUCH"), 0u);
    EXPECT_EQ(m.mapMoto.count("!"), 0u);
    // Special vehicles are linked at any open, even when the text has no valid line for them.
    EXPECT_EQ(m.mapCaisse.size(), 162u);
}

TEST_F(StockModel, AnimationLinesAreKeptVerbatim)
{
    const std::string anim = "^\t0\t\t0.5 \t1\t\t\t2";
    ouvrir(m, depuisModeTexte("ADMIRAL 1.0\r\n" + anim + "\r\n^ b\r\n"));
    ASSERT_EQ(m.lignesAnim.size(), 2u);
    EXPECT_EQ(m.lignesAnim[0], anim);
    EXPECT_EQ(m.lignesAnim[1], "^ b");
}

TEST_F(StockModel, ALongLineIsCutAndItsRestIsDropped)
{
    // The cut falls inside "7788": the line keeps "77"; what follows the cut never reaches the record.
    const std::string longue = "ADMIRAL 1.0 " + std::string(11999 - 12 - 3, 'x') + " 7788 9.5 8.5";
    // "ADMIRAL 1.0 " is 12 bytes and " 77" is 3, so the x's between them bring the cut to exactly
    // 11999 bytes.
    const auto ignorees = ouvrir(m, longue + "\nALPHA 4.0\n");
    EXPECT_TRUE(ignorees.empty()); // the rest of the line did not come back as a line
    const auto* a = m.mapCaisse.at("ADMIRAL");
    EXPECT_EQ(a->fMass.valeur, "1.0");
    EXPECT_EQ(a->fTurnMass.valeur, std::string(11999 - 12 - 3, 'x'));
    EXPECT_EQ(a->fDragMult.valeur, "77");
    EXPECT_FALSE(a->CentreOfMassX.modifie());
    EXPECT_FALSE(a->CentreOfMassY.modifie());
    EXPECT_EQ(m.mapCaisse.at("ALPHA")->fMass.valeur, "4.0");
}

TEST(CreatingRead, ShortLinesLeaveEmptyTextsAndRepeatsReplace)
{
    Modele m;
    std::istringstream s("CAR 1\nCAR 5 6\n! CAR\n");
    // Lire builds records from the lines themselves, with no stock loaded. The second CAR line
    // replaces the first, and columns that a line lacks become empty texts.
    m.Lire(s);
    ASSERT_EQ(m.mapCaisse.size(), 1u);
    const auto* c = m.mapCaisse.at("CAR");
    EXPECT_EQ(c->fMass.valeur, "5");
    EXPECT_EQ(c->fTurnMass.origine, "6");
    EXPECT_EQ(c->fDragMult.origine, "");
    EXPECT_EQ(m.mapMoto.at("CAR")->LeanFwdCOM.origine, "");
}

TEST_F(StockModel, OpeningTheStockTextWritesItBackGroupedAndSorted)
{
    const std::string stock = texteStock();
    ouvrir(m, stock);
    const std::string sortie = ecrire(m);
    // The stock text is already in the writer's layout, but for the ";" line before the "^" lines.
    const auto posAnim = stock.find("\n^");
    // `posAnim` is the line end before the first "^". It is used twice, once closing the last
    // vehicle line and once after the ";", which puts ";" on a line of its own.
    EXPECT_EQ(sortie, stock.substr(0, posAnim + 1) + ";" + stock.substr(posAnim));

    const auto l = lignes(sortie);
    ASSERT_EQ(l.size(), 291u);
    // Car lines come in four groups: 162 plain cars from index 0, 13 bikes from 162, 24 planes
    // from 175 and 12 boats from 199. The special lines start at 211 and the ";" is at 260.
    EXPECT_EQ(l[162].rfind("BF400 ", 0), 0u); // group 2 starts with the bikes' car lines
    EXPECT_EQ(l[193].rfind("SEAPLANE ", 0), 0u);
    EXPECT_EQ(l[207], l[193]); // SEAPLANE's car line in groups 3 and 4
    EXPECT_EQ(l[211].rfind("! BF400 ", 0), 0u);
    EXPECT_EQ(l[260], ";");
    EXPECT_EQ(m.itCaisse, m.mapCaisse.end());
    EXPECT_EQ(m.itBateau, m.mapBateau.end());
}

TEST_F(StockModel, WriterKeepsTextsAsTheyAre)
{
    // This line fills 32 of the 35 columns, so the "0 1 0" expected at the end comes from the
    // stock. Leading zeros and the case of hex digits must come back as typed.
    ouvrir(m, "ADMIRAL 03.17 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 C00000 "
              "c0000000\n^ a\n^ b");
    const std::string sortie = ecrire(m);
    EXPECT_EQ(sortie.find("ADMIRAL 03.17 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
                          "28 29 C00000 c0000000 0 1 0\n"),
              0u);
    EXPECT_NE(sortie.find(" 0.1s "), std::string::npos);
    EXPECT_EQ(sortie.substr(sortie.size() - 10), "\n;\n^ a\n^ b");
    EXPECT_EQ(versModeTexte(sortie).substr(versModeTexte(sortie).size() - 13), "\r\n;\r\n^ a\r\n^ b");

    // With no "^" lines in the file opened last, the text ends on the ";" itself, without a line
    // end.
    ouvrir(m, "");
    EXPECT_EQ(ecrire(m).back(), ';');
}

TEST_F(StockModel, WritingBeforeAnyOpenGivesTheCompleteLayout)
{
    // Before any open lignesAnim is empty and the writer uses the stock's "^" lines. After an open
    // it writes the file's, even if there are none.
    const std::string avant = ecrire(m);
    Modele ouvert;
    ouvert.chargerStock();
    ouvrir(ouvert, texteStock());
    // The stock's "^" lines too: the game's file needs them.
    EXPECT_EQ(avant, ecrire(ouvert));
}

TEST_F(StockModel, ValuesThatWouldBreakALineAreListed)
{
    EXPECT_TRUE(m.valeursInvalides().empty());
    ouvrir(m, texteStock());
    m.mapCaisse.at("ADMIRAL")->fMass.valeur = "";
    // Written out, this would be read back as two tokens and push the later columns along by one.
    m.mapMoto.at("BF400")->MaxLean.valeur = "1 2";
    m.mapAvion.at("SEAPLANE")->caisse->fDragMult.valeur = "\t";
    const auto v = m.valeursInvalides();
    ASSERT_EQ(v.size(), 3u);
    // Findings follow the order of the written text: plain cars, then the cars of special
    // vehicles, then the special records.
    EXPECT_EQ(v[0].vehicule, "ADMIRAL");
    EXPECT_EQ(v[0].champ, "fMass");
    EXPECT_EQ(v[1].vehicule, "SEAPLANE"); // once, although its car line is written twice
    EXPECT_EQ(v[1].champ, "fDragMult");
    EXPECT_EQ(v[2].vehicule, "BF400");
    EXPECT_EQ(v[2].genre, Genre::Moto);
    EXPECT_EQ(v[2].champ, "MaxLean");
    EXPECT_EQ(v[2].texte, "1 2");
}

// A short line may carry a long text: the writer adds the stock texts of the columns it left out, and a line longer
// than the reader takes would come back cut. Such a record is listed, and the save refuses it.
TEST_F(StockModel, ALineTooLongToReadBackIsListedAndNotSaved)
{
    struct Cas {
        const char* nom;
        std::string ligne; // the line opened, its long text padded so the written line ends at `ecart` from the cap
        std::string vehicule;
        Genre genre;
        const char* champ;
    };
    const auto remplir = [](const std::string& debut, const std::string& marqueurEtId, long ecart) {
        // Length of the written line with a one-character text: then widen that text to reach the cap + ecart.
        Modele essai;
        essai.chargerStock();
        ouvrir(essai, debut + "x\n");
        // ADMIRAL's is the first line written, so a line end is put in front to let the same
        // search find it.
        const std::string l = "\n" + ecrire(essai);
        const std::size_t pos = l.find("\n" + marqueurEtId + " ");
        const std::size_t ligne = l.find('\n', pos + 1) - pos - 1;
        // The trial text already counts for one byte, hence the + 1. If the trial line is 200
        // bytes, kLigneMax - 199 characters bring it exactly to the cap, and `ecart` 1 takes it
        // one past.
        return debut + std::string(static_cast<std::size_t>(static_cast<long>(kLigneMax - ligne) + 1 + ecart), 'x');
    };
    for (const long ecart : {0L, 1L}) {
        const Cas cas[] = {
            {"car", remplir("ADMIRAL 1.0 ", "ADMIRAL", ecart), "ADMIRAL", Genre::Voiture, "fTurnMass"},
            {"bike", remplir("! BF400 ", "! BF400", ecart), "BF400", Genre::Moto, "LeanFwdCOM"},
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (ecart ? " one past the cap" : " at the cap"));
            Modele mo;
            mo.chargerStock();
            // The opened line itself fits, so nothing is cut on reading. Only the stock texts the
            // writer adds for the missing columns can make it too long.
            ASSERT_LE(c.ligne.size(), kLigneMax);
            ASSERT_TRUE(ouvrir(mo, c.ligne + "\n").empty());
            const auto v = mo.valeursInvalides();
            std::string octets = "unchanged";
            const auto r = octetsAEnregistrer(mo, octets);
            if (ecart == 0) {
                EXPECT_TRUE(v.empty());
                ASSERT_FALSE(r.erreur);
                // At the cap the save reads back whole.
                Modele relu;
                relu.chargerStock();
                const std::string texte = depuisModeTexte(octets);
                ASSERT_TRUE(ouvrir(relu, texte).empty());
                EXPECT_EQ(ecrire(relu), texte);
                continue;
            }
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0].defaut, ValeurInvalide::Defaut::ligneTropLongue);
            EXPECT_EQ(v[0].vehicule, c.vehicule);
            EXPECT_EQ(v[0].genre, c.genre);
            EXPECT_EQ(v[0].champ, c.champ);
            ASSERT_TRUE(v[0].colonne);
            // `colonne` indexes the table of the record's own kind, so car and bike findings are
            // looked up in different tables.
            EXPECT_STREQ(c.genre == Genre::Voiture ? Modele::champsCaisse.at(*v[0].colonne).nom
                                                   : Modele::champsMoto.at(*v[0].colonne).nom,
                         c.champ);
            EXPECT_EQ(v[0].longueur, kLigneMax + 1);
            EXPECT_EQ(r.erreur, ErreurFichier::valeurInvalide);
            // A refused save leaves the caller's string as it was.
            EXPECT_EQ(octets, "unchanged");
        }
    }
}

// Whatever bytes come in, reading never crashes and writing then reading again is stable.
TEST(RobustReading, RandomInputRoundTrips)
{
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 alea(1234);
    const std::string stock = texteStock();
    for (int essai = 0; essai < 200; ++essai) {
        std::string entree = stock.substr(alea() % stock.size(), alea() % 3000);
        // The slice may have length 0, and the modulo below needs a size above zero.
        for (int i = 0; i < 20 && !entree.empty(); ++i)
            entree[alea() % entree.size()] = static_cast<char>(alea() % 256);
        Modele m;
        m.chargerStock();
        ouvrir(m, depuisModeTexte(entree));
        // Values that cannot be written as one token would not read back the same, so such inputs
        // only show that reading survives them.
        if (!m.valeursInvalides().empty())
            continue;
        // The first write settles order and spacing; from then on, reading and writing must change
        // nothing.
        const std::string une = ecrire(m);
        ouvrir(m, une);
        EXPECT_EQ(ecrire(m), une);
    }
}

TEST_F(StockModel, ResettingPutsStockTextsBackThroughLinks)
{
    ouvrir(m, "ADMIRAL 1.0\nBF400 2.0\n! BF400 9\n$ SEAPLANE 7\n% SEAPLANE 8\nSEAPLANE 3.0\n");
    // Taken before the resets and used after them: records are reset in place, so pointers to them
    // stay good.
    auto* admiral = m.mapCaisse.at("ADMIRAL");
    Modele::reinitialiser(*m.mapMoto.at("BF400"));
    EXPECT_EQ(m.mapMoto.at("BF400")->LeanFwdCOM.valeur, "0.35");
    EXPECT_EQ(m.mapMoto.at("BF400")->caisse->fMass.valeur, "2.0"); // only the record itself
    EXPECT_EQ(admiral->ID, "ADMIRAL");

    // Also reaches the car records that are out of mapCaisse, through the special vehicles that
    // link to them.
    m.reinitialiserTout();
    EXPECT_EQ(admiral->fMass.valeur, "1650.0");
    EXPECT_FALSE(m.mapMoto.at("BF400")->caisse->fMass.modifie());
    EXPECT_FALSE(m.mapAvion.at("SEAPLANE")->Thrust.modifie());
    EXPECT_FALSE(m.mapBateau.at("SEAPLANE")->ThrustY.modifie());
    EXPECT_FALSE(m.mapBateau.at("SEAPLANE")->caisse->fMass.modifie());
    EXPECT_EQ(m.itMoto, m.mapMoto.end());
}

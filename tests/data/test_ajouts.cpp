// Files that hold more than the stock vehicles: the vehicles they add, the lines kept as they are, and what the
// open tells of what a save changes.
#include "Fixtures.h"
#include "Support.h"
#include "data/Edition.h"
#include "data/Fichier.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace vireclat;
using testsupport::ligneSous;
using testsupport::texteStock;

namespace {

// Ecrire fills a string it is given. This wrapper returns that string, so a test can save and
// compare in one expression.
std::string ecrire(Modele& m)
{
    std::string s;
    m.Ecrire(s);
    return s;
}

// The first `n` values of a stock line, with its identifier: a line short of values.
std::string courte(const std::string& ligne, std::size_t n)
{
    auto t = testsupport::jetons(ligne);
    // Index in `t` of the first value. A line opening with a lone "!", "$" or "%" holds marker,
    // identifier, then values, so values start at 2; a plain car line holds its identifier first,
    // so they start at 1. `t[0]` is read unchecked, so the line must hold at least one token.
    const std::size_t debut =
        t[0].size() == 1 && std::string_view("!$%").find(t[0][0]) != std::string_view::npos ? 2 : 1;
    std::string out = t[0];
    // Copies the tokens between the first one and the n-th value. With n = 31 on a car line,
    // `debut` is 1 and i runs from 1 to 31: the identifier and 31 values. An n beyond the line's
    // values gives them all. Tokens are joined by single spaces and no line end is added, so
    // callers append their own.
    for (std::size_t i = 1; i < debut + n && i < t.size(); ++i)
        out += " " + t[i];
    return out;
}

// gtest builds a new fixture for each test, so each starts from a model holding just the stock
// vehicles, and nothing one test opens or adds reaches the next.
class Added : public ::testing::Test {
protected:
    void SetUp() override { m.chargerStock(); }
    RapportLecture ouvrir(const std::string& texte) { return m.ouvrir(std::string_view(texte)); }
    Modele m;
};

// getline drops the "\n", and a final "\n" yields no empty last element, so the size is the number
// of lines written. A "\r" before the "\n" would stay in the line.
std::vector<std::string> lignesDe(const std::string& texte)
{
    std::vector<std::string> out;
    std::istringstream s(texte);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

} // namespace

// One file per row and what the reader makes of its one unusual line.
struct CasAjout {
    // Also becomes the gtest name of the case, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* nom;
    std::string texte;
    std::size_t ajoutes; // vehicles the file adds
    // Counted from 1 over the lines of the text, in file order; a row with a line that is read
    // normally still counts it, as in older_games_layout, where the kept line is 2.
    std::vector<std::size_t> gardees; // line numbers kept as they are
};

class AddedOrKept : public Added, public ::testing::WithParamInterface<CasAjout> {};

TEST_P(AddedOrKept, EachLineIsAVehicleAnAddedOneOrKept)
{
    const auto& c = GetParam();
    const auto r = ouvrir(c.texte);
    EXPECT_EQ(r.vehiculesAjoutes, c.ajoutes);
    std::vector<std::size_t> gardees;
    for (const auto& g : r.gardees)
        gardees.push_back(g.numero);
    EXPECT_EQ(gardees, c.gardees);
    // The report and the model must agree on how many lines were kept: the first feeds the
    // warnings, the second is what a save writes.
    ASSERT_EQ(m.lignesGardees.size(), r.gardees.size());
    // No map entry without a record, and a kept line never names one.
    for (const auto& [id, c2] : m.mapCaisse)
        EXPECT_NE(c2, nullptr) << id;
    // A kept line whose identifier does have a line of that kind in the model should have been
    // read into it. The exception is a marker that is out of place: "  ! BF400 ..." names a stock
    // bike but starts with blanks, so it is kept with the reason `marqueur`.
    for (const auto& l : m.lignesGardees)
        EXPECT_FALSE(aUneLigne(m, l.id, l.genre) && l.pourquoi != LigneGardee::Pourquoi::marqueur) << l.texte;
}

// Whether a line is kept is settled by the whole text, not only by what stands above it. "NEWCAR
// 1.0 2.0" is too short to add a car, yet it is not reported as kept once a full NEWCAR line
// follows, and a "!" line may come before its car line. Several lines of one new identifier count
// as one added vehicle, and a line of blanks is neither added nor kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, AddedOrKept,
    ::testing::Values(
        CasAjout{"full_car_line", ligneSous("", "ADMIRAL", "NEWCAR") + "\n", 1, {}},
        CasAjout{"tokens_past_the_last_field", ligneSous("", "ADMIRAL", "NEWCAR") + " x y\n", 1, {}},
        CasAjout{"car_line_short_of_values", courte(ligneSous("", "ADMIRAL", "NEWCAR"), 31) + "\n", 0, {1}},
        CasAjout{"older_games_layout", "ADMIRAL 1.0\n" + courte(ligneSous("", "ADMIRAL", "OLDCAR"), 32), 0, {2}},
        CasAjout{"heading_text", "(M)edium weight\n# NYT\n", 0, {1, 2}},
        CasAjout{"bike_of_an_added_car",
                 ligneSous("", "BF400", "NEWBIKE") + "\n" + ligneSous("!", "BF400", "NEWBIKE") + "\n",
                 1,
                 {}},
        CasAjout{"bike_line_before_its_car_line",
                 ligneSous("!", "BF400", "NEWBIKE") + "\n" + ligneSous("", "BF400", "NEWBIKE") + "\n",
                 1,
                 {}},
        CasAjout{"bike_line_without_a_car_line", ligneSous("!", "BF400", "NOCAR") + "\n", 0, {1}},
        CasAjout{"boat_line_of_a_stock_car", ligneSous("%", "SQUALO", "INFERNUS") + "\n", 1, {}},
        CasAjout{"short_boat_line_of_a_stock_car", "% VORTEX 1.0 2.0 3.0\n", 0, {1}},
        CasAjout{"marker_after_blanks", "  " + ligneSous("!", "BF400", "BF400") + "\n", 0, {1}},
        CasAjout{"whitespace_only", " \t \n", 0, {}},
        CasAjout{"kept_line_then_the_vehicle_it_names",
                 "NEWCAR 1.0 2.0\n" + ligneSous("", "ADMIRAL", "NEWCAR") + "\n",
                 1,
                 {}},
        CasAjout{"flying_and_boat_lines_of_one_added_vehicle",
                 ligneSous("", "SEAPLANE", "NEWSEA") + "\n" + ligneSous("$", "SEAPLANE", "NEWSEA") + "\n" +
                     ligneSous("%", "SEAPLANE", "NEWSEA") + "\n",
                 1,
                 {}},
        CasAjout{"joined_marker_line_then_the_added_line_it_names",
                 ligneSous("", "SEAPLANE", "NEWSEA") + "\n$% NEWSEA\n" + ligneSous("$", "SEAPLANE", "NEWSEA") + "\n",
                 1,
                 {}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST_F(Added, AKeptLineSaysWhyItWasNotAVehicle)
{
    using P = LigneGardee::Pourquoi;
    // One line per reason, in the order of the list expected below: an unknown vehicle, a stock
    // vehicle without a boat line, a bike line with no car line behind it, a marker after blanks,
    // a marker alone, and a marker stuck to the next token.
    const auto r = ouvrir("NOSUCH 1 2\n% VORTEX 1\n! NOCAR 1\n  ; indented comment\n!\n!BF400 0.9\n");
    std::vector<P> pourquoi;
    for (const auto& g : r.gardees)
        pourquoi.push_back(g.pourquoi);
    EXPECT_EQ(pourquoi, (std::vector<P>{P::vehiculeInconnu, P::genreAbsent, P::sansVoiture, P::marqueur,
                                        P::sansIdentifiant, P::marqueurColle}));
    const auto a = avertissementsDeLecture(r, {});
    ASSERT_EQ(a.size(), 7u); // and first, that no line is a vehicle's
    EXPECT_EQ(a[0].phrase.texte, Texte::aucuneLigneVehicule);
    // The warning about the whole file takes index 0, so kept line n is at a[n]: a[5] is the lone
    // "!" and a[6] is "!BF400 0.9".
    EXPECT_EQ(enFrancais(a[5].phrase),
              "ligne de moto (« ! ») sans identifiant ; gardée telle quelle, enregistrée après les "
              "lignes de véhicules");
    EXPECT_EQ(enFrancais(a[6].phrase),
              "ligne de moto (« ! ») dont le marqueur est collé au jeton suivant, « !BF400 » : aucun "
              "identifiant à sa place ; gardée telle quelle, enregistrée après les lignes de véhicules");
}

TEST_F(Added, AnAddedVehicleHoldsTheFilesTextsAsItsStockTexts)
{
    const std::string ligne = ligneSous("", "ADMIRAL", "NEWCAR");
    // The comment line comes first so that the vehicle's line is number 2, which shows that
    // reported numbers count comment lines too.
    const auto r = ouvrir("; pack\n" + ligne + " extra\n");
    ASSERT_EQ(m.mapCaisse.count("NEWCAR"), 1u);
    const auto* c = m.mapCaisse.at("NEWCAR");
    EXPECT_TRUE(c->ajoute);
    EXPECT_FALSE(m.mapCaisse.at("ADMIRAL")->ajoute);
    EXPECT_EQ(c->ID, "NEWCAR");
    EXPECT_EQ(c->fMass.valeur, "1650.0");
    // `champsCaisse` lists the fields with pointers to members, so this loop checks the whole car
    // record, including fields added to the table later. A fresh added vehicle must show no field
    // as modified, although its values came from the file and not from the stock data.
    for (const auto& champ : Modele::champsCaisse)
        EXPECT_FALSE((c->*champ.membre).modifie()) << champ.nom;
    // The token past the last field is dropped, and told.
    ASSERT_EQ(r.enTrop.size(), 1u);
    EXPECT_EQ(r.enTrop[0].numero, 2u);
    // The 35 values of a car line plus the token "extra".
    EXPECT_EQ(r.enTrop[0].valeurs, 36u);
    EXPECT_EQ(*ligneDuVehicule(m, Genre::Voiture, "NEWCAR"), ligne);

    // A later line of the same added vehicle sets both texts again; the earlier one is told as replaced.
    Modele n;
    n.chargerStock();
    const auto r2 = n.ouvrir(std::string_view(ligne + "\n" + courte(ligne, 2) + "x\n"));
    const auto* c2 = n.mapCaisse.at("NEWCAR");
    EXPECT_EQ(c2->fTurnMass.valeur, "3851.4x");
    EXPECT_EQ(c2->fTurnMass.origine, "3851.4x");
    EXPECT_EQ(c2->fDragMult.valeur, "2.0");
    ASSERT_EQ(r2.remplacees.size(), 1u);
    EXPECT_EQ(r2.remplacees[0].premiere, 1u);
    EXPECT_EQ(r2.remplacees[0].seconde, 2u);
}

TEST_F(Added, SpecialLinesLinkToTheirCarRecordAsStockOnesDo)
{
    // The bike's "!" line comes before its car line on purpose: the link between the two records
    // must not depend on their order in the file.
    ouvrir(ligneSous("!", "BF400", "NEWBIKE") + "\n" + ligneSous("", "BF400", "NEWBIKE") + "\n" +
           ligneSous("%", "SQUALO", "INFERNUS") + "\n" + ligneSous("", "SEAPLANE", "NEWSEA") + "\n" +
           ligneSous("$", "SEAPLANE", "NEWSEA") + "\n" + ligneSous("%", "SEAPLANE", "NEWSEA") + "\n");
    // An added bike's car record leaves mapCaisse as a stock bike's does.
    EXPECT_EQ(m.mapCaisse.count("NEWBIKE"), 0u);
    ASSERT_EQ(m.mapMoto.count("NEWBIKE"), 1u);
    ASSERT_NE(m.mapMoto.at("NEWBIKE")->caisse, nullptr);
    EXPECT_EQ(m.mapMoto.at("NEWBIKE")->caisse->ID, "NEWBIKE");
    EXPECT_TRUE(m.mapMoto.at("NEWBIKE")->caisse->ajoute);
    // A boat line added to a stock car makes that car a boat.
    EXPECT_EQ(m.mapCaisse.count("INFERNUS"), 0u);
    ASSERT_EQ(m.mapBateau.count("INFERNUS"), 1u);
    EXPECT_TRUE(m.mapBateau.at("INFERNUS")->ajoute);
    EXPECT_FALSE(m.mapBateau.at("INFERNUS")->caisse->ajoute);
    // The car record of INFERNUS is a stock one and only its boat record is added, so `estAjoute`
    // has to look at the special records as well as at the car.
    EXPECT_TRUE(m.estAjoute("INFERNUS"));
    EXPECT_FALSE(m.estAjoute("ADMIRAL"));
    // Two special lines of one added vehicle share its car record, as SEAPLANE's do.
    EXPECT_EQ(m.mapAvion.at("NEWSEA")->caisse, m.mapBateau.at("NEWSEA")->caisse);

    // The next open starts from the stock vehicles alone.
    ouvrir("ADMIRAL 1.0\n");
    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(m.mapMoto.count("NEWBIKE") + m.mapAvion.count("NEWSEA") + m.mapBateau.count("NEWSEA"), 0u);
    EXPECT_EQ(m.mapBateau.count("INFERNUS"), 0u);
    EXPECT_EQ(m.mapCaisse.count("INFERNUS"), 1u);
    EXPECT_EQ(m.mapCaisse.size(), 162u);
    // 49 is 13 bikes and the 24 and 12 records of the other two special kinds. Together with the
    // 162 plain cars, these are the sizes that the writer's test below builds on.
    EXPECT_EQ(m.mapMoto.size() + m.mapAvion.size() + m.mapBateau.size(), 49u);
    EXPECT_TRUE(m.lignesGardees.empty());
}

TEST_F(Added, TheWriterPutsAddedVehiclesInTheirGroupsAndKeptLinesBeforeTheSemicolon)
{
    // The AAA prefix sorts before the stock identifiers, so each added line must come first in its
    // group and its position can be computed from the group sizes.
    const std::string voiture = ligneSous("", "ADMIRAL", "AAAFIRST");
    const std::string moto = ligneSous("", "BF400", "AAABIKE");
    const std::string motoSpeciale = ligneSous("!", "BF400", "AAABIKE");
    ouvrir("; comment\nkept line one\n" + motoSpeciale + "\n" + voiture + "\n" + moto + "\n% VORTEX 1 2\n^ 0 1\n");
    const auto lignes = lignesDe(depuisModeTexte(ecrire(m)));
    // Group 1 in key order: the added car sorts first.
    EXPECT_EQ(lignes[0], voiture);
    // Group 2: the bikes' car lines after every plain car, the added one first in key order.
    const auto pos = [&](const std::string& l) {
        // A line that is not found gives `lignes.size()`, which is past every expected position,
        // so the comparison fails instead of reading out of range.
        return static_cast<std::size_t>(std::find(lignes.begin(), lignes.end(), l) - lignes.begin());
    };
    // 162 stock cars and AAAFIRST fill indexes 0 to 162, so the first bike's car line is at 163.
    EXPECT_EQ(pos(moto), 163u);
    // All car lines come before the first special line: 163 plain cars, 14 bikes (13 stock and
    // AAABIKE), then 24 and 12 for the other special vehicles, which makes 213.
    EXPECT_EQ(pos(motoSpeciale), 163u + 14 + 24 + 12);
    // Kept lines follow the last boat line, in file order, then ";" and the "^" lines.
    ASSERT_EQ(lignes.size(), 163u + 14 + 24 + 12 + 14 + 24 + 12 + 2 + 2);
    // The total is 267 lines: 213 car lines, 50 special lines, 2 kept lines, ";" and "^ 0 1". The
    // size is asserted first because the indexes from here on are counted back from the end.
    EXPECT_EQ(lignes[lignes.size() - 4], "kept line one");
    EXPECT_EQ(lignes[lignes.size() - 3], "% VORTEX 1 2");
    EXPECT_EQ(lignes[lignes.size() - 2], ";");
    EXPECT_EQ(lignes.back(), "^ 0 1");
}

TEST_F(Added, ASavedModpackReadsBackTheSameAndKeepsEveryLine)
{
    // Lines with CR inside, bytes that are not UTF-8 in an identifier, tabs in a kept line.
    const std::string pack = texteStock() + "\n" + ligneSous("", "INFERNUS", "MOD\xE9\xFF") + "\n" +
                             ligneSous("", "BF400", "MODBIKE") + "\n" + ligneSous("!", "BF400", "MODBIKE") + "\n" +
                             "kept\tline \r with a CR\n" + ligneSous("%", "SQUALO", "PATRIOT") + "\n";
    ouvrir(pack);
    const std::string une = ecrire(m);
    Modele relu;
    relu.chargerStock();
    const auto r = relu.ouvrir(std::string_view(une));
    // The second save is compared with the first, not with `pack`, since a save regroups the
    // lines. What matters is that reading a saved file and saving it again changes no byte.
    EXPECT_EQ(ecrire(relu), une);
    EXPECT_EQ(r.gardees.size(), 1u);
    // MOD\xE9\xFF, MODBIKE with its two lines, and PATRIOT, a stock car that gains a boat line.
    EXPECT_EQ(r.vehiculesAjoutes, 3u);
    EXPECT_TRUE(r.remplacees.empty() && r.enTrop.empty() && r.courtes.empty());
    EXPECT_NE(une.find("\nMOD\xE9\xFF 1400.0 "), std::string::npos);
    // The CR is part of the line and does not end it, or the text would have come back as two kept
    // lines. As the only kept line, it stands right before the ";".
    EXPECT_NE(une.find("\nkept\tline \r with a CR\n;"), std::string::npos);
}

TEST_F(Added, AFileWithNoVehicleLineOrAnotherGamesLayoutIsTold)
{
    const struct {
        const char* nom;
        std::string texte;
        // `aucune`: no line was read as a vehicle's. `autreJeu`: vehicle lines were found, but
        // their lengths point to another game's layout. Short lines alone are not enough for that,
        // as the row with a mod's few values shows.
        bool aucune, autreJeu;
    } cas[] = {
        {"a log", "2027-01-01 started\nloading handling.cfg\n", true, false},
        {"vehicles.ide", "cars\n400, landstal, landstal, car, LANDSTAL, LANDSTK, null, richfamily, 10, 7, 0\nend\n",
         true, false},
        {"older game",
         courte(ligneSous("", "LANDSTAL", "LANDSTAL"), 31) + "\n" + courte(ligneSous("", "ADMIRAL", "ADMIRAL"), 32) +
             "\n",
         false, true},
        {"a mod's few values", "ADMIRAL 1.0\nLANDSTAL 2.0 3.0\n", false, false},
        {"the game's file", texteStock(), false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Modele n;
        n.chargerStock();
        const auto r = n.ouvrir(std::string_view(c.texte));
        EXPECT_EQ(r.lignesVehicule == 0, c.aucune);
        EXPECT_EQ(r.autreJeu(), c.autreJeu);
        const auto a = avertissementsDeLecture(r, {});
        const bool dit = std::any_of(a.begin(), a.end(), [](const Anomalie& x) {
            return x.ligne == 0 && (x.phrase.texte == Texte::aucuneLigneVehicule || x.phrase.texte == Texte::autreJeu);
        });
        EXPECT_EQ(dit, c.aucune || c.autreJeu);
    }
}

TEST_F(Added, TheOpenTellsEveryUnaskedChangeInLineOrderInPlainWords)
{
    const std::string texte = "ADMIRAL 1.0 2.0\n" + // 1: short
                              ligneSous("", "ADMIRAL", "NEWCAR") + "\n" + // 2: added
                              "AIRTRAIN 9.0\n" + // 3: short, replaced by 6
                              "% VORTEX 1.0 2.0\n" + // 4: kept
                              ligneSous("", "ALPHA", "ALPHA") + " 7 8\n" + // 5: two tokens too many
                              "AIRTRAIN 8.0\n" + // 6: replaces 3
                              "! NOCAR 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n"; // 7: kept, no car line
    const auto a = avertissementsDeLecture(ouvrir(texte), {});
    std::vector<std::string> dits;
    for (const auto& x : a)
        dits.push_back(std::to_string(x.ligne) + ": " + enFrancais(x.phrase));
    const std::vector<std::string> attendus = {
        "0: ce fichier ajoute 1 véhicule que les données d'origine n'ont pas : il est gardé et enregistré avec "
        "les autres",
        "1: ligne de voiture « ADMIRAL » : 2 valeurs au lieu de 35 ; les champs fDragMult à AnimGroup ne sont pas "
        "dans le fichier et gardent leur texte (celui d'origine si rien ne l'a changé)",
        "3: ligne de voiture « AIRTRAIN » : 1 valeur au lieu de 35 ; les champs fTurnMass à AnimGroup ne sont pas "
        "dans le fichier et gardent leur texte (celui d'origine si rien ne l'a changé)",
        "4: ligne de bateau (« % ») « VORTEX » : ce véhicule n'a pas de ligne de bateau (« % »), et celle-ci a 2 "
        "valeurs au lieu de 14 pour en ajouter une ; gardée telle quelle, enregistrée après les lignes de véhicules",
        "5: ligne de voiture « ALPHA » : 37 jetons au lieu de 35 valeurs ; ceux d'après la dernière valeur sont "
        "ignorés et ne seront pas enregistrés",
        "6: ligne de voiture « AIRTRAIN » : remplace la ligne 3, qui donnait d'autres valeurs ; la ligne 3 ne sera "
        "pas enregistrée",
        "6: ligne de voiture « AIRTRAIN » : 1 valeur au lieu de 35 ; les champs fTurnMass à AnimGroup ne sont pas "
        "dans le fichier et gardent leur texte (celui d'origine si rien ne l'a changé)",
        "7: ligne de moto (« ! ») « NOCAR » : ce véhicule n'a de ligne de voiture ni dans les données d'origine ni "
        "dans ce fichier ; gardée telle quelle, enregistrée après les lignes de véhicules",
    };
    EXPECT_EQ(dits, attendus);
    for (const auto& x : a)
        EXPECT_EQ(enFrancais(x.phrase).find("perdu"), std::string::npos) << enFrancais(x.phrase);
}

TEST_F(Added, ALineShortOfOneValueNamesThatField)
{
    // 34 of 35 values leaves one field out, so the sentence must switch to the singular and name
    // AnimGroup alone instead of a range.
    const auto a = avertissementsDeLecture(ouvrir(courte(ligneSous("", "ADMIRAL", "ADMIRAL"), 34) + "\n"), {});
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(enFrancais(a[0].phrase),
              "ligne de voiture « ADMIRAL » : 34 valeurs au lieu de 35 ; le champ AnimGroup n'est pas "
              "dans le fichier et garde son texte (celui d'origine si rien ne l'a changé)");
}

TEST_F(Added, NewVehiclesAreCopiesUnderAFreeIdentifier)
{
    // NEWCAR is added so that the table can show that an added vehicle's identifier is as taken as
    // a stock one's.
    ouvrir(ligneSous("", "ADMIRAL", "NEWCAR") + "\n");
    const struct {
        std::string id;
        // No value means that the identifier is accepted. "admiral" is, because identifiers are
        // compared with their case. The 12000 characters are refused because the reader takes no
        // more than 11999 from a line.
        std::optional<Texte> refus;
    } cas[] = {
        {"", Texte::identifiantVide},
        {"MY CAR", Texte::identifiantAvecBlancs},
        {"MY\tCAR", Texte::identifiantAvecBlancs},
        {"MY\x01", Texte::identifiantAvecBlancs},
        {";CAR", Texte::identifiantMarqueur},
        {"^CAR", Texte::identifiantMarqueur},
        {"!CAR", Texte::identifiantMarqueur},
        {"$CAR", Texte::identifiantMarqueur},
        {"%CAR", Texte::identifiantMarqueur},
        {"ADMIRAL", Texte::identifiantPris},
        {"BF400", Texte::identifiantPris},
        {"SEAPLANE", Texte::identifiantPris},
        {"NEWCAR", Texte::identifiantPris},
        {std::string(12000, 'X'), Texte::identifiantTropLong},
        {"admiral", std::nullopt},
        {"MY_CAR", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.id.substr(0, 20));
        const auto refus = m.refusNouvelIdentifiant(c.id, "BF400");
        // Asserted, not expected, because `*c.refus` is read next and must hold a value whenever
        // `refus` does.
        ASSERT_EQ(refus.has_value(), c.refus.has_value());
        if (refus) {
            EXPECT_EQ(refus->texte, *c.refus);
        }
        // The two maps are counted together because a copy of BF400 ends in `mapMoto` and its car
        // record does not stay in `mapCaisse`: one accepted copy raises the sum by exactly 1, and
        // a refused one must leave it unchanged.
        const std::size_t avant = m.mapCaisse.size() + m.mapMoto.size();
        EXPECT_EQ(m.ajouterVehicule(c.id, "BF400"), !c.refus);
        EXPECT_EQ(m.mapCaisse.size() + m.mapMoto.size(), avant + (c.refus ? 0 : 1));
    }
}

TEST_F(Added, AddingCopiesEveryLineAndRemovingTakesOnlyWhatWasAdded)
{
    ouvrir(ligneSous("%", "SQUALO", "INFERNUS") + "\n");
    // Changes only `valeur`, so the source now counts as modified. The copy must take "999.0" as
    // its text and also as its stock text, and so show no change.
    m.mapMoto.at("BF400")->caisse->fMass.valeur = "999.0";
    m.mapAvion.at("SEAPLANE")->Thrust.valeur = "0.7";
    ASSERT_TRUE(m.ajouterVehicule("MYBIKE", "BF400"));
    ASSERT_TRUE(m.ajouterVehicule("MYSEA", "SEAPLANE"));
    // Refused because MYSEA now exists; the next call is refused because there is no NOSUCH to
    // copy.
    EXPECT_FALSE(m.ajouterVehicule("MYSEA", "ADMIRAL"));
    EXPECT_FALSE(m.ajouterVehicule("OTHER", "NOSUCH"));
    // A bike's both lines are copied, its car line out of mapCaisse as for any bike; the copy's texts as copied
    // are its stock texts.
    EXPECT_EQ(m.mapCaisse.count("MYBIKE"), 0u);
    const auto* moto = m.mapMoto.at("MYBIKE");
    EXPECT_TRUE(moto->ajoute && moto->caisse->ajoute);
    EXPECT_EQ(moto->caisse->ID, "MYBIKE");
    EXPECT_EQ(moto->caisse->fMass.valeur, "999.0");
    EXPECT_FALSE(moto->caisse->fMass.modifie());
    // The copy needs a car record of its own, or editing one bike would change the other. MYSEA's
    // flying and boat records, however, must share one, as a single vehicle has one car line.
    EXPECT_NE(moto->caisse, m.mapMoto.at("BF400")->caisse);
    EXPECT_EQ(m.mapAvion.at("MYSEA")->caisse, m.mapBateau.at("MYSEA")->caisse);
    EXPECT_EQ(m.mapAvion.at("MYSEA")->Thrust.valeur, "0.7");
    const std::string avecCopies = ecrire(m);
    // The "\n" ties the match to the start of a line, and the space after the identifier rules out
    // a longer one that begins the same way.
    EXPECT_NE(avecCopies.find("\n! MYBIKE "), std::string::npos);
    EXPECT_NE(avecCopies.find("\n$ MYSEA "), std::string::npos);
    EXPECT_NE(avecCopies.find("\n% MYSEA "), std::string::npos);

    // Stock lines stay; an added vehicle goes whole; a stock car loses only the line the file added to it.
    EXPECT_FALSE(m.supprimerVehicule("ADMIRAL", Genre::Voiture));
    EXPECT_FALSE(m.supprimerVehicule("BF400", Genre::Moto));
    EXPECT_FALSE(m.supprimerVehicule("NOSUCH", Genre::Voiture));
    EXPECT_TRUE(m.supprimerVehicule("MYBIKE", Genre::Moto));
    // Asked for by its flying line alone, the removal must also take the boat line and the shared
    // car record.
    EXPECT_TRUE(m.supprimerVehicule("MYSEA", Genre::Avion));
    EXPECT_EQ(m.mapMoto.count("MYBIKE") + m.mapAvion.count("MYSEA") + m.mapBateau.count("MYSEA"), 0u);
    EXPECT_TRUE(m.supprimerVehicule("INFERNUS", Genre::Bateau));
    EXPECT_EQ(m.mapBateau.count("INFERNUS"), 0u);
    // Without its boat line INFERNUS is a plain car again, so its stock record must move back into
    // `mapCaisse`; if it did not, the next save would leave the car out.
    ASSERT_EQ(m.mapCaisse.count("INFERNUS"), 1u);
    EXPECT_FALSE(m.mapCaisse.at("INFERNUS")->ajoute);
    EXPECT_EQ(ecrire(m).find("MYBIKE"), std::string::npos);
}

TEST_F(Added, ExtremeIdentifiersAndLinesAreReadAndSavedAsTheRulesSay)
{
    // An identifier that fills most of a line, with every value after it; one longer than a line: cut, so short
    // of values, kept as far as the reader took it.
    const std::string valeurs = ligneSous("", "ADMIRAL", "").substr(0);
    // Sized so that identifier and values together make exactly 11999 characters, the longest line
    // the reader takes whole.
    const std::string longId(11999 - valeurs.size(), 'L');
    const std::string tropLong(12500, 'T');
    const auto r = ouvrir(longId + valeurs + "\n" + tropLong + valeurs + "\n");
    EXPECT_EQ(r.vehiculesAjoutes, 1u);
    ASSERT_EQ(m.mapCaisse.count(longId), 1u);
    ASSERT_EQ(r.gardees.size(), 1u);
    // The first 11999 characters of that line are all "T", so the reader sees an identifier with
    // no value. The rest of the line must not come back as a line of its own, which would give a
    // second kept line.
    EXPECT_EQ(r.gardees[0].texte, std::string(11999, 'T'));
    EXPECT_TRUE(m.valeursInvalides().empty());
    const std::string une = ecrire(m);
    EXPECT_NE(une.find("\n" + longId + valeurs + "\n"), std::string::npos);
}

// Values found and set by column name: lookup in every kind, all-or-nothing changes, the linter's kind rules.

#include "Support.h"
#include "data/Edition.h"
#include "data/Modele.h"
#include "data/Verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace vireclat;

namespace {

// The editor's state after opening the stock text itself: special vehicles linked.
class Editing : public ::testing::Test {
protected:
    // googletest builds a fresh fixture for each TEST_F, so a test may change `m` freely. The
    // stock is loaded first and its text opened over it. After that, a special vehicle's car
    // values are reached through its own record's `caisse`, and BF400 has no entry left in
    // mapCaisse.
    void SetUp() override
    {
        m.chargerStock();
        std::istringstream texte(testsupport::texteStock());
        m.ouvrir(texte);
    }
    // Serves as a snapshot of the model: tests write it before and after a refused request and
    // compare the two texts, which catches a change in a column the test did not think of.
    std::string ecrire()
    {
        std::ostringstream s;
        m.Ecrire(s);
        return s.str();
    }
    Modele m;
};

TEST_F(Editing, EveryKindIsFoundWithItsCarLineFirst)
{
    // `n` is a sum by kind of line: 35 car values, plus 15 for a bike line, 21 for a flying line,
    // 14 for a boat line. SEAPLANE gives 35 + 21 + 14 = 70; counting its car record once per line
    // would give 105.
    struct Cas {
        const char* id;
        std::size_t n;
        const char* premierSpecial; // first field after the car line's 35
        const char* dernier;
    };
    const Cas cas[] = {
        {"ADMIRAL", 35, nullptr, "AnimGroup"},
        {"BF400", 35 + 15, "LeanFwdCOM", "StoppiesStabMult"},
        {"RCRAIDER", 35 + 21, "Thrust", "SpeedResZ"},
        {"COASTGRD", 35 + 14, "ThrustY", "Look_L_R_BehindCamHeight"},
        // Flying and boat lines share one car record, listed once.
        {"SEAPLANE", 35 + 21 + 14, "Thrust", "Look_L_R_BehindCamHeight"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.id);
        const auto champs = champsDuVehicule(m, c.id);
        // Fatal on purpose: front(), back() and champs[35] below are undefined on a list that came
        // back empty or short.
        ASSERT_EQ(champs.size(), c.n);
        EXPECT_EQ(champs.front().nom, "fMass");
        EXPECT_EQ(champs.back().nom, c.dernier);
        // A plain car's list ends at index 34, so reading index 35 for ADMIRAL would go past its
        // end.
        if (c.premierSpecial) {
            EXPECT_EQ(champs[35].nom, c.premierSpecial);
        }
    }
    EXPECT_TRUE(champsDuVehicule(m, "NOSUCHCAR").empty());
    EXPECT_TRUE(champsDuVehicule(m, "admiral").empty()); // identifiers are case-sensitive
    EXPECT_TRUE(champsDuVehicule(m, "").empty());
}

TEST_F(Editing, ColumnNamesNameOneValueEach)
{
    // The set keeps views after the list returned by champsDuVehicule is gone, so the names have
    // to live outside that list.
    std::set<std::string_view> vus;
    for (const auto& c : champsDuVehicule(m, "SEAPLANE"))
        EXPECT_TRUE(vus.insert(c.nom).second) << c.nom;
    // Repeats are expected here, since the 35 car names are already in the set. The total of 85
    // below holds only if exactly 15 of BF400's names are new, so no bike column shares a name
    // with a car, flying or boat column.
    for (const auto& c : champsDuVehicule(m, "BF400"))
        vus.insert(c.nom);
    EXPECT_EQ(vus.size(), 35u + 21 + 14 + 15);
}

TEST_F(Editing, NamedValuesAreFoundAndRefusedAsSetFindsThem)
{
    // get and set look values up the same way: what one refuses, the other refuses with the same words.
    struct Cas {
        const char* id;
        std::vector<std::string> noms;
        std::vector<std::string_view> trouves; // in the writer's order, whatever the request's
        std::vector<Refus> refus;
    };
    // The second row shows where reading and setting part: a name asked for twice is found once
    // here, while affecter refuses it as champRepete. In the third row the valid fMass is not
    // returned either, because one unknown name empties the result.
    const Cas cas[] = {
        {"BF400", {"LeanFwdCOM", "fMass"}, {"fMass", "LeanFwdCOM"}, {}},
        {"BF400", {"fMass", "fMass"}, {"fMass"}, {}},
        {"ADMIRAL", {"fMass", "Thrust", "fMas"}, {}, {Refus::champInconnu, Refus::champInconnu}},
        {"NOSUCHCAR", {"fMass"}, {}, {Refus::vehiculeInconnu}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.id);
        std::vector<ChampNomme> trouves;
        const auto refus = champsNommes(m, c.id, c.noms, trouves);
        std::vector<std::string_view> noms;
        for (const ChampNomme& t : trouves)
            noms.push_back(t.nom);
        EXPECT_EQ(noms, c.trouves);
        std::vector<Refus> genres;
        for (const RefusAffectation& r : refus)
            genres.push_back(r.refus);
        EXPECT_EQ(genres, c.refus);
        // affecter refuses the same names with the same sentences, and a refused request changes nothing, not even
        // its good value.
        std::vector<Affectation> changements;
        // fMass goes in once here and is skipped in the loop below. Given twice, it would add a
        // champRepete refusal and spoil the count. The ADMIRAL row becomes fMass, Thrust, fMas and
        // must give two refusals; the NOSUCHCAR row becomes fMass alone and must give one.
        if (!refus.empty())
            changements.push_back({"fMass", "1.0"});
        for (const std::string& n : c.noms)
            if (n != "fMass")
                changements.push_back({n, "1.0"});
        if (!refus.empty() && !changements.empty()) {
            const std::string avant = ecrire();
            const auto parSet = affecter(m, c.id, changements, false);
            // Fatal because the loop below indexes parSet up to refus.size(). It compares by
            // position, so both functions must also report their refusals in the same order.
            ASSERT_EQ(parSet.size(), refus.size());
            for (std::size_t i = 0; i < refus.size(); ++i)
                EXPECT_EQ(enFrancais(parSet[i].phrase), enFrancais(refus[i].phrase));
            EXPECT_EQ(ecrire(), avant);
        }
    }
    // An empty list of names asks for the vehicle's whole list of values and is not an error.
    std::vector<ChampNomme> tous;
    EXPECT_TRUE(champsNommes(m, "SEAPLANE", {}, tous).empty());
    EXPECT_EQ(tous.size(), champsDuVehicule(m, "SEAPLANE").size());
}

TEST_F(Editing, SpecialVehiclesCarValuesGoThroughTheirLink)
{
    ASSERT_TRUE(affecter(m, "BF400", {{"fMass", "222.5"}, {"MaxLean", "0.5"}}, false).empty());
    // The new mass is read through the bike's link because the opened model has no separate car
    // entry for BF400. A change written to a new mapCaisse entry would miss the record that the
    // bike uses.
    EXPECT_EQ(m.mapMoto.at("BF400")->caisse->fMass.valeur, "222.5");
    EXPECT_EQ(m.mapMoto.at("BF400")->MaxLean.valeur, "0.5");
    EXPECT_EQ(m.mapCaisse.count("BF400"), 0u);

    ASSERT_TRUE(affecter(m, "SEAPLANE", {{"fMass", "4800.0"}}, false).empty());
    // The flying and boat records point to one and the same car record, which is why a single
    // change must show up in both groups of the written text.
    EXPECT_EQ(m.mapAvion.at("SEAPLANE")->caisse, m.mapBateau.at("SEAPLANE")->caisse);
    const std::string texte = ecrire();
    EXPECT_EQ(texte.find("SEAPLANE 5000.0"), std::string::npos);
    // The newline in the pattern ties the match to the start of a line, so the marked lines \"$
    // SEAPLANE\" and \"% SEAPLANE\" cannot match. Searching again from premiere + 1 steps past the
    // first hit and finds the second car line.
    const auto premiere = texte.find("\nSEAPLANE 4800.0 ");
    ASSERT_NE(premiere, std::string::npos);
    EXPECT_NE(texte.find("\nSEAPLANE 4800.0 ", premiere + 1), std::string::npos); // written in both groups
}

TEST(EditingBeforeOpen, StockStateFindsSpecialVehiclesByTheirCarLine)
{
    // No text is opened here, so BF400's car values are still in mapCaisse and its bike values in
    // mapMoto. The same request must work in this state and in the linked one that the fixture
    // sets up.
    Modele m;
    m.chargerStock();
    ASSERT_TRUE(affecter(m, "BF400", {{"fMass", "222.5"}, {"LeanFwdCOM", "0.2"}}, false).empty());
    EXPECT_EQ(m.mapCaisse.at("BF400")->fMass.valeur, "222.5");
    EXPECT_EQ(m.mapMoto.at("BF400")->LeanFwdCOM.valeur, "0.2");
}

// Every refusal leaves the whole model as it was, valid changes of the same request included.
TEST_F(Editing, RefusedRequestsChangeNothing)
{
    // `refus` is the kind of refusal that code can test, `raison` the exact French sentence shown
    // to the user. Changing a wording in the program means changing it here too.
    struct Cas {
        const char* vehicule;
        std::vector<Affectation> changements;
        Refus refus;
        const char* raison;
    };
    // Where a row has a valid fMass beside the bad entry, one refusal is still expected, and the
    // comparison of the written text proves that the good value was not kept. A blank inside a
    // value is refused because the reader separates values by blanks: \"1 0\" would read back as
    // two. Control characters are quoted as \\x09, \\x0A or \\x0D so that the message stays on one
    // line.
    const Cas cas[] = {
        {"NOSUCHCAR", {{"fMass", "1.0"}}, Refus::vehiculeInconnu, "aucun véhicule « NOSUCHCAR » dans les données"},
        {"ADMIRAL",
         {{"fMass", "1.0"}, {"fmass", "2.0"}},
         Refus::champInconnu,
         "pas de colonne « fmass » pour « ADMIRAL »"},
        // A bike column on a car, the identifier column, a flying column on a bike.
        {"ADMIRAL",
         {{"fMass", "1.0"}, {"MaxLean", "2.0"}},
         Refus::champInconnu,
         "pas de colonne « MaxLean » pour « ADMIRAL »"},
        {"ADMIRAL", {{"ID", "X"}}, Refus::champInconnu, "pas de colonne « ID » pour « ADMIRAL »"},
        {"BF400", {{"Thrust", "1.0"}}, Refus::champInconnu, "pas de colonne « Thrust » pour « BF400 »"},
        {"ADMIRAL", {{"fMass", "1.0"}, {"fMass", "2.0"}}, Refus::champRepete, "fMass donné plus d'une fois"},
        {"ADMIRAL", {{"fMass", "1.0"}, {"fTurnMass", ""}}, Refus::valeurVide, "fTurnMass : valeur vide"},
        {"ADMIRAL", {{"fMass", "1 0"}}, Refus::valeurAvecBlancs, "fMass « 1 0 » : valeur avec des blancs"},
        {"ADMIRAL", {{"fMass", "1.0\t"}}, Refus::valeurAvecBlancs, "fMass « 1.0\\x09 » : valeur avec des blancs"},
        {"ADMIRAL", {{"fMass", "1.0\n2"}}, Refus::valeurAvecBlancs, "fMass « 1.0\\x0A2 » : valeur avec des blancs"},
        {"ADMIRAL", {{"fMass", "\r"}}, Refus::valeurAvecBlancs, "fMass « \\x0D » : valeur avec des blancs"},
        {"ADMIRAL", {{"fMass", "lourd"}}, Refus::horsSorte, "fMass « lourd » n'est pas un nombre décimal"},
    };
    const std::string avant = ecrire();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.raison);
        const auto refus = affecter(m, c.vehicule, c.changements, false);
        ASSERT_EQ(refus.size(), 1u);
        EXPECT_EQ(refus[0].refus, c.refus);
        EXPECT_EQ(enFrancais(refus[0].phrase), c.raison);
        EXPECT_EQ(ecrire(), avant);
    }
    // Every refusal of a request is listed, not only the first.
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"x", "1"}, {"fMass", ""}, {"bABS", "2"}}, false).size(), 3u);
    // The three refusals just counted have different causes: an unknown column, an empty value and
    // a 2 where 0 or 1 is expected. Finding one must not stop the search for the others, nor let a
    // change through.
    EXPECT_EQ(ecrire(), avant);
}

// The kinds are the linter's: a refusal says what check says about the same text in a file, and forcing
// writes it anyway.
TEST_F(Editing, KindsFollowTheLinter)
{
    struct Cas {
        const char* vehicule;
        const char* champ;
        const char* texte;
        bool accepte;
    };
    // The rows sit on both sides of a rule: 75 fits an integer column and 7.5 does not, a decimal
    // takes a point and not a comma, and a drive type is R but not r. Hexadecimal digits may mix
    // cases, as in C0000aF, but take no 0x prefix.
    const Cas cas[] = {
        {"ADMIRAL", "fMass", "1e3", true},
        {"ADMIRAL", "fMass", "-.5", true},
        {"ADMIRAL", "fMass", "1,5", false},
        {"ADMIRAL", "nPercentSubmerged", "75", true},
        {"ADMIRAL", "nPercentSubmerged", "7.5", false},
        {"ADMIRAL", "nDriveType", "R", true},
        {"ADMIRAL", "nDriveType", "r", false},
        {"ADMIRAL", "nEngineType", "X", false},
        {"ADMIRAL", "bABS", "2", false},
        {"ADMIRAL", "ModelFlags", "C0000aF", true},
        {"ADMIRAL", "ModelFlags", "0xC0", false},
        {"ADMIRAL", "FrontLight", "4", false},
        {"ADMIRAL", "AnimGroup", "\xC3\xA9", false},
        {"BF400", "MaxLean", "vingt", false},
        {"SEAPLANE", "Look_L_R_BehindCamHeight", "3.5", true},
        // The stock's own odd texts always fit.
        {"RCRAIDER", "WindMult", "0.1s", true},
        {"RCRAIDER", "WindMult", "0.2s", false},
    };
    Modele stock; // what the linter compares with: nothing opened
    stock.chargerStock();
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " " + c.texte);
        // A new model for each row: the forced text stays in the model, so with a shared one the
        // linter would also report the texts of earlier rows, and anomalies[0] could belong to
        // another row.
        Modele f;
        f.chargerStock();
        std::istringstream texteStock(testsupport::texteStock());
        f.ouvrir(texteStock);
        const auto refus = affecter(f, c.vehicule, {{c.champ, c.texte}}, false);
        EXPECT_EQ(refus.empty(), c.accepte);
        // Forced, then written and linted: the same verdict in the same words.
        ASSERT_TRUE(affecter(f, c.vehicule, {{c.champ, c.texte}}, true).empty());
        std::ostringstream texte;
        f.Ecrire(texte);
        // The linter gets the written text, not the model, so the verdict also covers the trip
        // through the writer. An accepted row must leave no anomaly at all, which also shows that
        // the rest of the stock text passes.
        const auto anomalies = verifier(texte.str(), stock);
        if (c.accepte) {
            EXPECT_TRUE(anomalies.empty());
        } else {
            ASSERT_EQ(refus.size(), 1u);
            ASSERT_FALSE(anomalies.empty());
            EXPECT_EQ(enFrancais(refus[0].phrase), enFrancais(anomalies[0].phrase));
        }
    }
}

// What the window lists before a save: every current text the same rule refuses, once, with what its column
// takes; texts that break their line are the save's own refusal and not listed here.
TEST_F(Editing, OutOfKindTextsAreListedWithWhatTheirColumnTakes)
{
    struct Cas {
        const char* vehicule;
        const char* champ;
        const char* texte;
        const char* attendu; // nullptr: the text fits, nothing listed
    };
    // Expected wordings of the hint for a column, shared by the rows below. They differ from the
    // refusal's reason: the hint says what the column takes, the reason says what is wrong with
    // the text.
    const char* decimal = "un nombre décimal, avec un point et non une virgule (par exemple 1700.5)";
    const char* entier = "un nombre entier, sans point ni virgule (par exemple 5)";
    const char* hexa = "des chiffres hexadécimaux sans « 0x » (par exemple 40000001)";
    const Cas cas[] = {
        {"ADMIRAL", "fMass", "abc", decimal},
        {"ADMIRAL", "fMass", "1700,5", decimal},
        {"ADMIRAL", "fMass", "1700.5", nullptr},
        {"ADMIRAL", "nPercentSubmerged", "7.5", entier},
        {"ADMIRAL", "nNumberOfGears", "5", nullptr},
        {"ADMIRAL", "ModelFlags", "0x10", hexa},
        {"ADMIRAL", "HandlingFlags", "10aF", nullptr},
        {"ADMIRAL", "nDriveType", "r", "« 4 », « F » ou « R »"},
        {"ADMIRAL", "nEngineType", "E", nullptr},
        {"ADMIRAL", "bABS", "oui", "« 0 » ou « 1 »"},
        {"ADMIRAL", "RearLight", "4", "un chiffre de 0 à 3"},
        // A bike's car value through its link, and a value of its own line.
        {"BF400", "fMass", "x", decimal},
        {"BF400", "MaxLean", "vingt", decimal},
        // Breaks its line: refused by the save itself.
        {"ADMIRAL", "fMass", "", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.vehicule) + " " + c.champ + " " + c.texte);
        Modele f;
        f.chargerStock();
        std::istringstream texteStock(testsupport::texteStock());
        f.ouvrir(texteStock);
        // The opened stock must list nothing, its odd texts included; otherwise the count of one
        // below could not be put down to the text set by this row.
        ASSERT_TRUE(valeursHorsSorte(f).empty());
        // The text is put straight into the model through `prop`, as affecter would refuse these
        // rows without force, and refuses the empty one even with it. `prop` points at the model's
        // own value, so the change outlasts the temporary list.
        for (auto& champ : champsDuVehicule(f, c.vehicule))
            if (champ.nom == c.champ)
                champ.prop->valeur = c.texte;
        const auto hors = valeursHorsSorte(f);
        if (!c.attendu) {
            EXPECT_TRUE(hors.empty());
            continue;
        }
        // One entry is expected for BF400's fMass as well, a value reached through the bike's
        // link.
        ASSERT_EQ(hors.size(), 1u);
        EXPECT_EQ(hors[0].vehicule, c.vehicule);
        EXPECT_EQ(hors[0].champ, c.champ);
        EXPECT_EQ(hors[0].texte, c.texte);
        EXPECT_EQ(enFrancais(attendu(sorteDe(hors[0].genre, hors[0].colonne))), c.attendu);
        // The same words as set and check.
        const auto refus = affecter(f, c.vehicule, {{c.champ, c.texte}}, false);
        // The model already holds this text, yet affecter still refuses it: the check is on the
        // text asked for, not on whether it differs from the current one.
        ASSERT_EQ(refus.size(), 1u);
        // The listed reason holds neither the column's name nor the text, so the full sentence is
        // put together here: column, quoted text, reason, as in \"fMass « abc » n'est pas un
        // nombre décimal\".
        EXPECT_EQ(enFrancais(refus[0].phrase),
                  hors[0].champ + " " + enFrancais(citation(c.texte)) + " " + enFrancais(hors[0].raison));
    }
}

TEST_F(Editing, ForceStillRefusesWhatBreaksALine)
{
    // Force lifts the check of a column's kind and nothing more. A blank, an empty value or an
    // unknown column would shift the line's values or have no place in it, so these three stay
    // refused.
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"fMass", "1 2"}}, true).size(), 1u);
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"fMass", ""}}, true).size(), 1u);
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"nosuch", "1"}}, true).size(), 1u);
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, "1650.0");
}

// ---------------------------------------------------------------------------------------------------------------
// Whole lines: copied as the writer writes them, pasted through the reader's grammar and set's checks.

// The written text's line that starts with `debut`, line end excluded; the n-th such line.
std::string ligneEcrite(const std::string& texte, const std::string& debut, int n = 0)
{
    std::size_t pos = 0;
    for (;;) {
        // Looking for the newline before `debut` keeps to the start of lines, so a match on the
        // very first line of the text is not found. Too few matches give an empty string.
        pos = texte.find("\n" + debut, pos);
        if (pos == std::string::npos)
            return {};
        if (n-- == 0)
            break;
        // Steps past the newline just matched; without it the next search would find the same line
        // again.
        ++pos;
    }
    // With \"x\\nAB 1\\n\" and \"AB \", pos is 1 and fin is 6, so substr(2, 4) gives \"AB 1\". If
    // the last line has no newline, fin is npos, the length is huge and substr stops at the end of
    // the text.
    const auto fin = texte.find('\n', pos + 1);
    return texte.substr(pos + 1, fin - pos - 1);
}

TEST_F(Editing, AVehiclesLineIsTheOneTheWriterWrites)
{
    // Two values are changed first, so that a function returning the stock's line instead of the
    // current one would fail.
    ASSERT_TRUE(affecter(m, "BF400", {{"fMass", "222.5"}, {"MaxLean", "0.5"}}, false).empty());
    struct Cas {
        Genre genre;
        const char* id;
        const char* debut; // how the written line starts
        int n; // which of the lines starting so
    };
    const Cas cas[] = {
        {Genre::Voiture, "INFERNUS", "INFERNUS ", 0},
        {Genre::Voiture, "BF400", "BF400 ", 0}, // a bike's car line, written in the bikes' group
        {Genre::Moto, "BF400", "! BF400 ", 0},
        {Genre::Avion, "RCRAIDER", "$ RCRAIDER ", 0},
        {Genre::Avion, "SEAPLANE", "$ SEAPLANE ", 0},
        {Genre::Bateau, "SEAPLANE", "% SEAPLANE ", 0},
        {Genre::Voiture, "SEAPLANE", "SEAPLANE ", 1}, // its car line is written twice, the same
        {Genre::Bateau, "COASTGRD", "% COASTGRD ", 0},
    };
    const std::string texte = ecrire();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut);
        const auto ligne = ligneDuVehicule(m, c.genre, c.id);
        ASSERT_TRUE(ligne.has_value());
        EXPECT_EQ(*ligne, ligneEcrite(texte, c.debut, c.n));
        // The first such line is compared as well. For SEAPLANE's car line, where n is 1, this
        // proves that both written copies are equal; for the other rows it repeats the check
        // above.
        EXPECT_EQ(*ligne, ligneEcrite(texte, c.debut, 0));
    }
    EXPECT_NE(ligneDuVehicule(m, Genre::Moto, "BF400")->find(" 0.5 "), std::string::npos);
    // \"BF400 222.5 \" is 12 characters long: 5 for the identifier, 5 for the mass and two blanks.
    // The trailing blank rules out a longer number.
    EXPECT_EQ(ligneDuVehicule(m, Genre::Voiture, "BF400")->substr(0, 12), "BF400 222.5 ");

    // A kind the vehicle has no line of, an unknown vehicle, identifiers' case.
    EXPECT_FALSE(ligneDuVehicule(m, Genre::Moto, "ADMIRAL"));
    EXPECT_FALSE(ligneDuVehicule(m, Genre::Bateau, "RCRAIDER"));
    EXPECT_FALSE(ligneDuVehicule(m, Genre::Voiture, "NOSUCHCAR"));
    EXPECT_FALSE(ligneDuVehicule(m, Genre::Voiture, "infernus"));
    EXPECT_TRUE(aUneLigne(m, "SEAPLANE", Genre::Bateau));
    EXPECT_FALSE(aUneLigne(m, "ADMIRAL", Genre::Avion));
}

TEST_F(Editing, EveryWrittenLineReadsBackAsItself)
{
    std::size_t lignes = 0;
    // An ASSERT inside this lambda leaves the lambda and not the test, so the walk goes on to the
    // next line after a failure.
    m.parcourirLignes([&](const std::string& id, Genre g, const auto&, const Modele::CAISSE*) {
        const auto ligne = ligneDuVehicule(m, g, id);
        ASSERT_TRUE(ligne.has_value()) << id;
        // As pasted from a Windows text: a CR before the line end, a blank line after.
        const LectureLigne l = lireLigneVehicule(*ligne + "\r\n\r\n");
        ASSERT_TRUE(l.ligne.has_value()) << enFrancais(l.phrase);
        EXPECT_EQ(l.ligne->genre, g);
        EXPECT_EQ(l.ligne->id, id);
        // Reading a line back onto its own vehicle must find no difference, and its values must
        // pass set's checks without force, odd stock texts included.
        EXPECT_TRUE(valeursChangees(m, id, *l.ligne).empty()) << id;
        EXPECT_TRUE(verifierAffectations(m, id, affectationsDeLigne(*l.ligne), false).empty()) << id;
        ++lignes;
    });
    // Guards against a walk that visits few lines or none, in which case the checks above would
    // pass without having tested anything.
    EXPECT_GT(lignes, 200u);
}

TEST(PastedLine, WhatIsNotOneVehicleLineIsRefusedWithItsReason)
{
    // An identifier followed by 70 blanks: values are counted as words and not as separators, so
    // this line has 0 values.
    const std::string infernus = "INFERNUS" + std::string(35 * 2, ' ');
    std::string voiture = "ADMIRAL";
    // 35 times \"1.0\" reads as a car line although \"1.0\" is no valid drive type. Reading checks
    // the shape and the number of values; whether a text fits its column is left to
    // verifierAffectations.
    for (int i = 0; i < 35; ++i)
        voiture += " 1.0";
    std::string moto = "! BF400";
    for (int i = 0; i < 15; ++i)
        moto += " 1.0";
    struct Cas {
        const char* nom;
        std::string texte;
        const char* raison; // empty: read
    };
    // Several rows break more than one rule and fix which reason wins. The binary text spans
    // several lines but is refused for its control byte, and the overlong line has 36 values but
    // is refused for its length. The NUL row gives std::string an explicit length, since a plain
    // literal would end at the NUL.
    const Cas cas[] = {
        {"empty", "", "le texte ne contient aucune ligne de véhicule"},
        {"blanks only", " \r\n\t\n\n", "le texte ne contient aucune ligne de véhicule"},
        {"car line", voiture, ""},
        {"bike line with blank lines around", "\n  \n" + moto + "\n\n", ""},
        {"two lines", voiture + "\n" + moto, "le texte contient 2 lignes, une seule ligne de véhicule est attendue"},
        {"a file", voiture + "\n" + voiture + "\n;\n^ x\n",
         "le texte contient 4 lignes, une seule ligne de "
         "véhicule est attendue"},
        {"comment", "; " + voiture, "c'est un commentaire (« ; »), pas une ligne de véhicule"},
        {"anim line", "^ 0 0 0", "c'est une ligne d'animation (« ^ »), pas une ligne de véhicule"},
        {"marker alone", "!  \r", "ligne de moto (« ! ») sans identifiant"},
        {"too few", voiture.substr(0, voiture.size() - 4),
         "ligne de voiture « ADMIRAL » : 34 valeurs au lieu de 35 (il en manque 1)"},
        {"too many", moto + " 2 3", "ligne de moto (« ! ») « BF400 » : 17 valeurs au lieu de 15 (2 de trop)"},
        {"identifier only", infernus, "ligne de voiture « INFERNUS » : 0 valeurs au lieu de 35 (il en manque 35)"},
        {"NUL byte", voiture + std::string("\0", 1),
         "le texte contient un caractère de contrôle (octet 0x00) : ce "
         "n'est pas une ligne de handling"},
        {"binary", "\x89PNG\r\n\x1A\n",
         "le texte contient un caractère de contrôle (octet 0x1A) : ce n'est pas une "
         "ligne de handling"},
        {"DEL", voiture + "\x7F",
         "le texte contient un caractère de contrôle (octet 0x7F) : ce n'est pas une "
         "ligne de handling"},
        {"longer than a line", voiture + std::string(kLigneMax, ' ') + "1",
         "ligne de plus de 11999 caractères, plus qu'une ligne n'en compte"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const LectureLigne l = lireLigneVehicule(c.texte);
        EXPECT_EQ(enFrancais(l.phrase), c.raison);
        // A line comes back exactly when there is no reason, so callers may test either one. The
        // view compares the characters of `raison`, which is a plain pointer.
        EXPECT_EQ(l.ligne.has_value(), std::string_view(c.raison).empty());
    }
    // Markers and their kinds, as the reader takes them.
    EXPECT_EQ(lireLigneVehicule(moto).ligne->genre, Genre::Moto);
    EXPECT_EQ(lireLigneVehicule(moto).ligne->id, "BF400");
    EXPECT_EQ(lireLigneVehicule(moto).ligne->valeurs.size(), 15u);
}

TEST_F(Editing, APastedLineChangesItsKindsValuesAllOrNothing)
{
    const LectureLigne infernus = lireLigneVehicule(*ligneDuVehicule(m, Genre::Voiture, "INFERNUS"));
    ASSERT_TRUE(infernus.ligne.has_value());
    // valeursChangees compares without writing: ADMIRAL still has its own mass of 1650.0 as
    // `avant`, with the pasted one as `apres`.
    const auto changees = valeursChangees(m, "ADMIRAL", *infernus.ligne);
    ASSERT_FALSE(changees.empty());
    EXPECT_EQ(changees.front().nom, "fMass");
    EXPECT_EQ(changees.front().avant, "1650.0");
    EXPECT_EQ(changees.front().apres, m.mapCaisse.at("INFERNUS")->fMass.valeur);
    // The target is the identifier passed here, not the one in the pasted line; that is why
    // ADMIRAL keeps its ID below while taking INFERNUS's 35 values.
    ASSERT_TRUE(affecter(m, "ADMIRAL", affectationsDeLigne(*infernus.ligne), false).empty());
    for (const auto& champ : Modele::champsCaisse)
        EXPECT_EQ((m.mapCaisse.at("ADMIRAL")->*champ.membre).valeur, (m.mapCaisse.at("INFERNUS")->*champ.membre).valeur)
            << champ.nom;
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->ID, "ADMIRAL");
    EXPECT_TRUE(valeursChangees(m, "ADMIRAL", *infernus.ligne).empty());

    // One value that does not fit its column: refused in set's words, nothing changed.
    LigneVehicule mauvaise = *infernus.ligne;
    mauvaise.valeurs[0] = "2000.0";
    // `valeurs` follows the order of the columns: index 0 is fMass, index 14 nDriveType. The valid
    // 2000.0 is there to show that a good value is not kept when another is refused.
    mauvaise.valeurs[14] = "Z"; // nDriveType
    const std::string avant = ecrire();
    const auto refus = verifierAffectations(m, "BANSHEE", affectationsDeLigne(mauvaise), false);
    ASSERT_EQ(refus.size(), 1u);
    EXPECT_EQ(refus[0].champ, "nDriveType");
    EXPECT_EQ(enFrancais(refus[0].phrase),
              enFrancais(affecter(m, "BANSHEE", {{"nDriveType", "Z"}}, false).at(0).phrase));
    EXPECT_EQ(ecrire(), avant);

    // A bike line compares with the bike's own line only.
    const LectureLigne bf = lireLigneVehicule(*ligneDuVehicule(m, Genre::Moto, "BF400"));
    // Both are bikes, and their car values may well differ too, but a bike line holds just the 15
    // bike values. None of the names reported may therefore be a car column.
    const auto vers = valeursChangees(m, "FREEWAY", *bf.ligne);
    ASSERT_FALSE(vers.empty());
    for (const auto& v : vers)
        EXPECT_EQ(std::find_if(Modele::champsCaisse.begin(), Modele::champsCaisse.end(),
                               [&v](const auto& c) { return c.nom == v.nom; }),
                  Modele::champsCaisse.end())
            << v.nom;
    // An empty result does not prove that the values are equal: ADMIRAL has no bike line, so there
    // is nothing to compare. aUneLigne tells the two situations apart.
    EXPECT_TRUE(valeursChangees(m, "ADMIRAL", *bf.ligne).empty());
}

TEST(PastedText, OnlyCharactersBeyondLatin1AreRefused)
{
    struct Cas {
        const char* nom;
        std::u16string texte;
        std::optional<char32_t> attendu;
    };
    // The text is UTF-16 and the answer a whole code point, so a pair of surrogates counts as one
    // character: D83D DE00 gives U+1F600. A surrogate without its partner is returned as it is,
    // including at the end of the text, where no next unit exists to look at.
    const Cas cas[] = {
        {"plain", u"INFERNUS 1400.0", std::nullopt},
        // Latin-1 letters are bytes of the file like any other.
        {"Latin-1 letters", u"INFERNUS \u00E9\u00C9\u00FF 1400.0", std::nullopt},
        {"euro sign", u"INFERNUS 1400.0 \u20AC", U'\u20AC'},
        {"first one told", u"\u00E9\u0100\u20AC", U'\u0100'},
        {"surrogate pair", u"A \U0001F600 B", U'\U0001F600'},
        {"lone high surrogate at the end", u"A \xD83D", char32_t{0xD83D}},
        {"lone low surrogate", u"A \xDE00 B", char32_t{0xDE00}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(horsLatin1(c.texte), c.attendu);
    }
}

TEST(PastedLine, FlagTextsGetTheirEightDigitsOnCarLinesOnly)
{
    struct Cas {
        std::string texte, attendu;
    };
    // Zeros are added on the left up to eight digits: \"4002004\" has seven and gains one, and an
    // empty text becomes eight zeros. A text of nine digits is left as it is, not cut.
    for (const Cas& c : {Cas{"", "00000000"}, Cas{"1", "00000001"}, Cas{"4002004", "04002004"},
                         Cas{"40002004", "40002004"}, Cas{"123456789", "123456789"}}) {
        std::string t = c.texte;
        completerFlags(t);
        EXPECT_EQ(t, c.attendu) << c.texte;
    }

    Modele m;
    m.chargerStock();
    auto voiture = lireLigneVehicule(*ligneDuVehicule(m, Genre::Voiture, "ADMIRAL")).ligne;
    ASSERT_TRUE(voiture.has_value());
    // The two flag columns are found by name, so the test keeps working if columns move; the count
    // of two catches a renamed column.
    std::vector<std::size_t> flags;
    for (std::size_t i = 0; i < Modele::champsCaisse.size(); ++i)
        if (Modele::champsCaisse[i].nom == std::string_view("ModelFlags") ||
            Modele::champsCaisse[i].nom == std::string_view("HandlingFlags"))
            flags.push_back(i);
    ASSERT_EQ(flags.size(), 2u);
    for (std::size_t i : flags)
        voiture->valeurs[i] = "2";
    // A short text in a column that holds no flags: it must still be \"7\" after the call, or the
    // mass would have been padded too.
    voiture->valeurs[0] = "7";
    completerFlags(*voiture);
    for (std::size_t i : flags)
        EXPECT_EQ(voiture->valeurs[i], "00000002");
    EXPECT_EQ(voiture->valeurs[0], "7");

    auto moto = lireLigneVehicule(*ligneDuVehicule(m, Genre::Moto, "BF400")).ligne;
    ASSERT_TRUE(moto.has_value());
    // A bike line has no flag column, so the whole list of values must come out unchanged.
    const auto avant = moto->valeurs;
    completerFlags(*moto);
    EXPECT_EQ(moto->valeurs, avant);
}

TEST_F(Editing, APastedLineGoesToTheVehicleItNamesOrTheOneSelected)
{
    using Cas = CibleCollage::Cas;
    // Parses the written line of an existing vehicle and, with `nouveau`, puts another name on it.
    // The values stay valid, so the rows below differ just in kind, name and selection.
    auto ligne = [this](Genre g, const char* id, const char* nouveau = nullptr) {
        LigneVehicule l = *lireLigneVehicule(*ligneDuVehicule(m, g, id)).ligne;
        if (nouveau)
            l.id = nouveau;
        return l;
    };
    struct Ligne {
        const char* nom;
        LigneVehicule ligne;
        std::string choisi;
        Cas cas;
    };
    // The outcome depends on the line's kind, on whether the named vehicle is known and on what is
    // selected. An unknown car can be added, an unknown bike cannot. A bike line named ADMIRAL
    // gives sansLigneDeCeGenre while ADMIRAL is selected and refusee when nothing is. When the
    // selected vehicle could take the line but another is named, the user has to be asked.
    const Ligne lignes[] = {
        {"a new car, something selected", ligne(Genre::Voiture, "INFERNUS", "NOUVELLE"), "ADMIRAL", Cas::nouveau},
        {"a new car, nothing selected", ligne(Genre::Voiture, "INFERNUS", "NOUVELLE"), "", Cas::nouveau},
        {"its own vehicle selected", ligne(Genre::Voiture, "INFERNUS"), "INFERNUS", Cas::choisi},
        {"a bike line onto its car", ligne(Genre::Moto, "BF400", "ADMIRAL"), "ADMIRAL", Cas::sansLigneDeCeGenre},
        {"another car selected", ligne(Genre::Voiture, "INFERNUS"), "ADMIRAL", Cas::demander},
        {"nothing selected", ligne(Genre::Voiture, "INFERNUS"), "", Cas::sonVehicule},
        {"a bike line onto a car", ligne(Genre::Moto, "BF400"), "ADMIRAL", Cas::refusee},
        {"a new bike", ligne(Genre::Moto, "BF400", "MOTONEUVE"), "ADMIRAL", Cas::refusee},
        {"a bike line of a car, nothing selected", ligne(Genre::Moto, "BF400", "ADMIRAL"), "", Cas::refusee},
        {"a bike line onto another bike", ligne(Genre::Moto, "BF400"), "FREEWAY", Cas::demander},
    };
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        EXPECT_EQ(cibleCollage(m, l.ligne, l.choisi).cas, l.cas);
    }
    const auto nouvelle = cibleCollage(m, ligne(Genre::Moto, "BF400", "MOTONEUVE"), "ADMIRAL");
    EXPECT_TRUE(nouvelle.aucun);
    EXPECT_FALSE(nouvelle.connu);
    EXPECT_FALSE(nouvelle.choisiPrend);
    // Here both BF400, which the line names, and FREEWAY, which is selected, can take a bike line;
    // that is the situation behind `demander`.
    const auto autre = cibleCollage(m, ligne(Genre::Moto, "BF400"), "FREEWAY");
    EXPECT_TRUE(autre.connu);
    EXPECT_TRUE(autre.choisiPrend);
    EXPECT_FALSE(autre.aucun);
}

} // namespace

TEST(Quoting, BlankTextsAreEmptyAndLongTextsAreCut)
{
    // Spaces and tabs alone count as empty, but a newline does not. Quoting makes a tab or newline
    // visible as \\x09 or \\x0A and keeps plain spaces. The cut falls after 40 characters: 41 give
    // 40 and an ellipsis.
    const struct {
        std::string texte;
        bool vide;
        std::string extrait;
    } cas[] = {
        {"", true, ""},
        {" \t ", true, " \\x09 "},
        {"1 0", false, "1 0"},
        {"\n", false, "\\x0A"},
        {std::string(41, 'x'), false, std::string(40, 'x') + "…"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(estVide(c.texte), c.vide) << c.texte;
        EXPECT_EQ(extraitCite(c.texte), c.extrait) << c.texte;
        EXPECT_EQ(enFrancais(citation(c.texte)), "« " + c.extrait + " »") << c.texte;
    }
}

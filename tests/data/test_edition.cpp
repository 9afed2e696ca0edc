// Values found and set by column name: lookup in every kind, all-or-nothing changes, the linter's kind rules.

#include "Edition.h"
#include "Modele.h"
#include "Support.h"
#include "Verification.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace vireclat;

namespace {

// The editor's state after opening the stock text itself: special vehicles linked.
class Editing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.chargerStock();
        std::istringstream texte(testsupport::texteStock());
        m.ouvrir(texte);
    }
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
        ASSERT_EQ(champs.size(), c.n);
        EXPECT_EQ(champs.front().nom, "fMass");
        EXPECT_EQ(champs.back().nom, c.dernier);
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
    std::set<std::string_view> vus;
    for (const auto& c : champsDuVehicule(m, "SEAPLANE"))
        EXPECT_TRUE(vus.insert(c.nom).second) << c.nom;
    for (const auto& c : champsDuVehicule(m, "BF400"))
        vus.insert(c.nom);
    EXPECT_EQ(vus.size(), 35u + 21 + 14 + 15);
}

TEST_F(Editing, SpecialVehiclesCarValuesGoThroughTheirLink)
{
    ASSERT_TRUE(affecter(m, "BF400", {{"fMass", "222.5"}, {"MaxLean", "0.5"}}, false).empty());
    EXPECT_EQ(m.mapMoto.at("BF400")->caisse->fMass.valeur, "222.5");
    EXPECT_EQ(m.mapMoto.at("BF400")->MaxLean.valeur, "0.5");
    EXPECT_EQ(m.mapCaisse.count("BF400"), 0u);

    ASSERT_TRUE(affecter(m, "SEAPLANE", {{"fMass", "4800.0"}}, false).empty());
    EXPECT_EQ(m.mapAvion.at("SEAPLANE")->caisse, m.mapBateau.at("SEAPLANE")->caisse);
    const std::string texte = ecrire();
    EXPECT_EQ(texte.find("SEAPLANE 5000.0"), std::string::npos);
    const auto premiere = texte.find("\nSEAPLANE 4800.0 ");
    ASSERT_NE(premiere, std::string::npos);
    EXPECT_NE(texte.find("\nSEAPLANE 4800.0 ", premiere + 1), std::string::npos); // written in both groups
}

TEST(EditingBeforeOpen, StockStateFindsSpecialVehiclesByTheirCarLine)
{
    Modele m;
    m.chargerStock();
    ASSERT_TRUE(affecter(m, "BF400", {{"fMass", "222.5"}, {"LeanFwdCOM", "0.2"}}, false).empty());
    EXPECT_EQ(m.mapCaisse.at("BF400")->fMass.valeur, "222.5");
    EXPECT_EQ(m.mapMoto.at("BF400")->LeanFwdCOM.valeur, "0.2");
}

// Every refusal leaves the whole model as it was, valid changes of the same request included.
TEST_F(Editing, RefusedRequestsChangeNothing)
{
    struct Cas {
        const char* vehicule;
        std::vector<Affectation> changements;
        Refus refus;
        const char* raison;
    };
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
        EXPECT_EQ(refus[0].raison, c.raison);
        EXPECT_EQ(ecrire(), avant);
    }
    // Every refusal of a request is listed, not only the first.
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"x", "1"}, {"fMass", ""}, {"bABS", "2"}}, false).size(), 3u);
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
        const auto anomalies = verifier(texte.str(), stock);
        if (c.accepte) {
            EXPECT_TRUE(anomalies.empty());
        } else {
            ASSERT_EQ(refus.size(), 1u);
            ASSERT_FALSE(anomalies.empty());
            EXPECT_EQ(refus[0].raison, anomalies[0].raison);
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
        ASSERT_TRUE(valeursHorsSorte(f).empty());
        for (auto& champ : champsDuVehicule(f, c.vehicule))
            if (champ.nom == c.champ)
                champ.prop->valeur = c.texte;
        const auto hors = valeursHorsSorte(f);
        if (!c.attendu) {
            EXPECT_TRUE(hors.empty());
            continue;
        }
        ASSERT_EQ(hors.size(), 1u);
        EXPECT_EQ(hors[0].vehicule, c.vehicule);
        EXPECT_EQ(hors[0].champ, c.champ);
        EXPECT_EQ(hors[0].texte, c.texte);
        EXPECT_STREQ(attendu(hors[0].genre, hors[0].colonne), c.attendu);
        // The same words as set and check.
        const auto refus = affecter(f, c.vehicule, {{c.champ, c.texte}}, false);
        ASSERT_EQ(refus.size(), 1u);
        EXPECT_EQ(refus[0].raison, hors[0].champ + " " + citer(c.texte) + " " + hors[0].raison);
    }
}

TEST_F(Editing, ForceStillRefusesWhatBreaksALine)
{
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"fMass", "1 2"}}, true).size(), 1u);
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"fMass", ""}}, true).size(), 1u);
    EXPECT_EQ(affecter(m, "ADMIRAL", {{"nosuch", "1"}}, true).size(), 1u);
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, "1650.0");
}

} // namespace

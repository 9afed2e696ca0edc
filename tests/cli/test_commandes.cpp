// stock, normalize and diff as a whole process, on fixtures made from the stock text.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace {

// SHA-256 of the stock text. Being a constant, it also catches a change that would touch the tool
// and the test fixtures alike.
const char* const kHashStock = "8aed9d2c7292c3932eebf723f19a3dfa4a4515b4928b2f28c3b016c9561c55ed";

TEST(CliStock, WritesTheStockBytesToStdoutAndToAFile)
{
    const auto r = lancer({"stock"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(testsupport::sha256Hex(r.sortie), kHashStock);
    EXPECT_EQ(r.erreurs, "");

    DossierTemp d;
    // With -o the bytes go to the file alone, so standard output must stay empty.
    const auto f = lancer({"stock", "-o", d / "stock.cfg"});
    EXPECT_EQ(f.code, 0);
    EXPECT_EQ(f.sortie, "");
    EXPECT_EQ(testsupport::sha256Hex(lireOctets(d / "stock.cfg")), kHashStock);
}

TEST(CliNormalize, FileInTheGameLayoutGivesTheEditorsSave)
{
    // Two edits: a number, and a flags text whose case and leading zeros must survive.
    std::string edite = testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, "1700.5");
    edite = testsupport::changer(edite, "", "BANSHEE", 30, "000C40Af");
    DossierTemp d;
    ecrireOctets(d / "handling.cfg", testsupport::miseEnPageJeu(edite));

    const auto r = lancer({"normalize", d / "handling.cfg", "-o", d / "sortie.cfg"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    const std::string sortie = lireOctets(d / "sortie.cfg");
    // Compares the whole file with what the fixture helper predicts. The two checks after it look
    // for the edited texts directly, so they hold even if the helper itself altered them.
    EXPECT_EQ(sortie, testsupport::sauvegardeAttendue(edite));
    EXPECT_EQ(sortie.rfind("ADMIRAL 1700.5 ", 0), 0u);
    EXPECT_NE(sortie.find(" 000C40Af "), std::string::npos);

    // The same bytes on standard output.
    const auto s = lancer({"normalize", d / "handling.cfg", "-o", "-"});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.sortie, sortie);
}

// The same path is both input and output, so the edited value survives only if the input is read
// before it is replaced. The folder starts with this single file, which is why one entry is
// expected at the end.
TEST(CliNormalize, InPlaceReplacesTheInput)
{
    const std::string edite = testsupport::changer(testsupport::texteStock(), "!", "BF400", 4, "45.5");
    DossierTemp d;
    const std::string f = d / "handling.cfg";
    ecrireOctets(f, testsupport::miseEnPageJeu(edite));
    const auto r = lancer({"normalize", f, "-o", f});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lireOctets(f), testsupport::sauvegardeAttendue(edite));
    // Nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.chemin()), {}), 1);
}

// Lines that neither set a stock vehicle nor hold enough values to add one are kept as they are: told with their
// numbers, and written back after the vehicle lines.
TEST(CliNormalize, UnknownVehicleLinesAreWarnedAboutAndKept)
{
    DossierTemp d;
    const std::string stock = testsupport::texteStock();
    ecrireOctets(d / "in.cfg", "NOSUCHCAR 1 2 3\n! ADMIRAL 1 2\n" + stock);
    const auto r = lancer({"normalize", d / "in.cfg", "-o", d / "out.cfg"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(clitest::lignes(r.erreurs), 2);
    EXPECT_NE(r.erreurs.find(":1: avertissement : ligne de voiture « NOSUCHCAR » : aucun véhicule"), std::string::npos)
        << r.erreurs;
    EXPECT_NE(r.erreurs.find(":2: avertissement : ligne de moto (« ! ») « ADMIRAL » : ce véhicule n'a pas de ligne de "
                             "moto"),
              std::string::npos)
        << r.erreurs;
    EXPECT_EQ(r.erreurs.find("perdue"), std::string::npos) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "out.cfg"),
              clitest::avecLignesGardees(testsupport::sauvegardeAttendue(stock), {"NOSUCHCAR 1 2 3", "! ADMIRAL 1 2"}));
}

TEST(CliNormalize, ALineTooLongToReadBackIsRefusedAndNothingIsWritten)
{
    // A short line with a long text: written out with the stock's other columns it would pass the line cap.
    DossierTemp d;
    // The line is 12 + 11,900 = 11,912 characters, under the 11,999 that check allows, so reading
    // it is not what fails. The columns it lacks are filled from the stock on writing and push it
    // over.
    ecrireOctets(d / "in.cfg", "ADMIRAL 1.0 " + std::string(11900, '7') + "\n");
    // Content put there beforehand shows that a refusal leaves an existing output file as it was,
    // neither emptied nor cut short.
    ecrireOctets(d / "out.cfg", "previous content");
    const auto r = lancer({"normalize", d / "in.cfg", "-o", d / "out.cfg"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.erreurs.find("ADMIRAL (voiture) : ligne de "), std::string::npos) << r.erreurs;
    EXPECT_NE(r.erreurs.find("champ le plus long : fTurnMass"), std::string::npos) << r.erreurs;
    EXPECT_EQ(lireOctets(d / "out.cfg"), "previous content");
}

// One value to change. The field number counts from 0 within the kind of line that the marker
// selects: 4 is MaxLean on a bike line, and 34 is AnimGroup on a car line.
struct Edition {
    const char* marqueur;
    const char* id;
    std::size_t champ;
    const char* valeur;
};

// Edits given out of order; the expected lines follow the writer: plain cars, the car lines of bikes, flying
// vehicles and boats (SEAPLANE's once), then bike, flying and boat fields.
const Edition kEditions[] = {
    {"%", "SEAPLANE", 0, "9.5"},   {"$", "SEAPLANE", 0, "0.75"}, {"!", "BF400", 4, "45.5"},
    {"", "SEAPLANE", 0, "5100.0"}, {"", "BF400", 0, "600.0"},    {"", "ZR350", 34, "7"},
    {"", "ADMIRAL", 0, "1700.5"},
};

TEST(CliDiff, ListsChangedValuesInTheWritersOrder)
{
    std::string texte = testsupport::texteStock();
    std::string stock[std::size(kEditions)];
    // Each edit works on the result of the one before, and stock[i] receives the text it replaced.
    // No two edits share a field, so each saved text is the stock one.
    for (std::size_t i = 0; i < std::size(kEditions); ++i)
        texte = testsupport::changer(texte, kEditions[i].marqueur, kEditions[i].id, kEditions[i].champ,
                                     kEditions[i].valeur, &stock[i]);
    DossierTemp d;
    // The game layout moves every column, yet only the seven edited values may be listed.
    ecrireOctets(d / "in.cfg", testsupport::miseEnPageJeu(texte));

    const auto r = lancer({"diff", d / "in.cfg"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // The indexes run from 6 down to 0, the table's order reversed. Sorting by identifier would
    // fail here, as ZR350 comes before BF400, and so would grouping by vehicle, as SEAPLANE's
    // three changes are spread out.
    const std::string attendu = "ADMIRAL\tcar\tfMass\t" + stock[6] + "\t1700.5\n" + "ZR350\tcar\tAnimGroup\t" +
                                stock[5] + "\t7\n" + "BF400\tcar\tfMass\t" + stock[4] + "\t600.0\n" +
                                "SEAPLANE\tcar\tfMass\t" + stock[3] + "\t5100.0\n" + "BF400\tbike\tMaxLean\t" +
                                stock[2] + "\t45.5\n" + "SEAPLANE\tflying\tThrust\t" + stock[1] + "\t0.75\n" +
                                "SEAPLANE\tboat\tThrustY\t" + stock[0] + "\t9.5\n";
    EXPECT_EQ(r.sortie, attendu);
}

TEST(CliDiff, JsonEscapesQuotesBackslashesControlAndLatin1Bytes)
{
    std::string avant;
    // The value has no blank, since a blank would split it into two fields.
    const std::string texte =
        testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, "a\"b\\c\x01\xE9\x7F", &avant);
    DossierTemp d;
    ecrireOctets(d / "in.cfg", texte);
    const auto r = lancer({"diff", "--json", d / "in.cfg"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "[\n {\"id\": \"ADMIRAL\", \"kind\": \"car\", \"field\": \"fMass\", \"stock\": \"" + avant +
                            "\", \"current\": \"a\\\"b\\\\c\\u0001\\u00e9\\u007f\"}\n]\n");
}

// A value may hold any byte, a terminal's escape sequences too: the plain listing escapes them as check does.
TEST(CliDiff, PlainOutputEscapesControlAndHighBytes)
{
    std::string avant;
    const std::string titre = "\x1B]0;pwned\x07\xE9\\";
    const std::string texte = testsupport::changer(testsupport::texteStock(), "", "ADMIRAL", 0, titre, &avant);
    DossierTemp d;
    ecrireOctets(d / "in.cfg", texte);
    const auto r = lancer({"diff", d / "in.cfg"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // Bytes 1B, 07 and E9 come out as \x and two upper-case digits. The final backslash stays
    // single here, whereas JSON doubles it.
    EXPECT_EQ(r.sortie, "ADMIRAL\tcar\tfMass\t" + avant + "\t\\x1B]0;pwned\\x07\\xE9\\\n");
}

// The game reads flags as hexadecimal numbers: a display's padding or another case is the same value.
TEST(CliDiff, FlagsCompareAsTheNumbersTheyAre)
{
    struct Cas {
        const char* a; // BENSON's ModelFlags (stock 4088) in the first file
        const char* b; // in the second file; none: the first file against the stock
        bool liste;
    } cas[] = {
        {"00004088", nullptr, false}, {"4089", nullptr, true},         {"00004089", nullptr, true},
        {"4088", "00004088", false},  {"c0002004", "C0002004", false}, {"4088", "40880", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.a) + " / " + (c.b ? c.b : "stock"));
        DossierTemp d;
        ecrireOctets(d / "a.cfg", testsupport::changer(testsupport::texteStock(), "", "BENSON", 30, c.a));
        std::vector<std::string> args{"diff", d / "a.cfg"};
        if (c.b) {
            ecrireOctets(d / "b.cfg", testsupport::changer(testsupport::texteStock(), "", "BENSON", 30, c.b));
            args.push_back(d / "b.cfg");
        }
        const auto r = lancer(args);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.sortie.find("BENSON\tcar\tModelFlags\t") == 0, c.liste) << r.sortie;
    }
    const auto aide = lancer({"diff", "--help"});
    EXPECT_NE(aide.sortie.find("« 4088 » et « 00004088 » sont la même valeur"), std::string::npos) << aide.sortie;
}

TEST(CliDiff, NoDifferenceNoOutput)
{
    DossierTemp d;
    ecrireOctets(d / "in.cfg", testsupport::miseEnPageJeu(testsupport::texteStock()));
    const auto plain = lancer({"diff", d / "in.cfg"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.sortie, "");
    // The option comes after the file here and before it in the escaping test: both orders must
    // work. No difference still gives a valid JSON document, an empty array.
    const auto json = lancer({"diff", d / "in.cfg", "--json"});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.sortie, "[]\n");
}

TEST(CliHelp, HelpAndVersion)
{
    for (const char* commande : {"stock", "normalize", "diff", "check"}) {
        const auto r = lancer({commande, "--help"});
        EXPECT_EQ(r.code, 0) << commande;
        EXPECT_NE(r.sortie.find(std::string("vireclat-cli ") + commande), std::string::npos) << r.sortie;
    }
    const auto aide = lancer({"--help"});
    EXPECT_EQ(aide.code, 0);
    for (const char* commande : {"stock", "normalize", "diff", "check"})
        EXPECT_NE(aide.sortie.find(commande), std::string::npos);
    const auto version = lancer({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared in full, so this text has to follow any change of the version.
    EXPECT_EQ(version.sortie, "vireclat-cli 1.0b\n");
}

// Usage errors are told in French, naming what is wrong; nothing of the parser's English gets through.
TEST(CliHelp, UsageErrorsFailInFrench)
{
    const struct {
        std::vector<std::string> arguments;
        const char* raison;
    } cas[] = {
        {{}, "il manque la commande (stock, normalize, diff, check, get, set, add, remove, merge ou locate)"},
        {{"frob"}, "commande inconnue : frob"},
        {{"--bogus"}, "option inconnue : --bogus"},
        {{"normalize", "in.cfg"}, "il manque --output pour normalize"},
        {{"normalize", "in.cfg", "-o"}, "valeur manquante"},
        {{"diff"}, "il manque IN pour diff"},
        {{"check", "a", "b"}, "argument inattendu pour check : b"},
        {{"stock", "--bogus"}, "argument inattendu pour stock : --bogus"},
        {{"add", "in.cfg", "NEW", "-o", "out.cfg"}, "il manque --from pour add"},
        {{"remove", "in.cfg", "NEW"}, "il manque --output pour remove"},
        {{"remove", "in.cfg", "NEW", "--kind", "plane", "-o", "out.cfg"}, "ligne de commande invalide pour remove"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const auto r = lancer(c.arguments);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreurs.find(c.raison), std::string::npos) << r.erreurs;
        for (const char* anglais : {"required", "Run with", "expected", "Expected", "rror"})
            EXPECT_EQ(r.erreurs.find(anglais), std::string::npos) << r.erreurs;
    }
    const auto aide = lancer({"--help"});
    EXPECT_NE(aide.sortie.find("Utilisation"), std::string::npos) << aide.sortie;
    EXPECT_EQ(aide.sortie.find("Usage"), std::string::npos) << aide.sortie;
    // How bytes that are not UTF-8 come out is said where the output is described.
    EXPECT_NE(lancer({"diff", "--help"}).sortie.find("Latin-1"), std::string::npos);
}

} // namespace

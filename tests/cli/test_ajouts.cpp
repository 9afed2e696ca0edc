// Files that add vehicles through every command: get, set, diff and merge take added vehicles as stock ones, add
// and remove make and take them out, normalize keeps them and the kept lines, and no command that writes uses a
// file with no vehicle line at all unless forced.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using clitest::copie;
using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace {

using Arguments = std::vector<std::string>;

// The text is built by the first call and kept in a function-local static, so the returned
// reference stays valid for the whole run. It is const: a test that needs a changed stock works on
// a copy, as avec does.
const std::string& stock()
{
    static const std::string s = testsupport::texteStock();
    return s;
}

// The stock text and `lignes`, the added ones first (a bike line before its car line is read too).
std::string avec(const std::vector<std::string>& lignes)
{
    std::string out;
    for (const std::string& l : lignes)
        out += l + "\n";
    // The line end after the stock lets a caller put one more line behind it, as the first test
    // does with kMoto. Without it, whether that line stands alone would depend on how the stock
    // text ends.
    return out + stock() + "\n";
}

// What normalize writes for `texte`: the oracle of the commands that edit, since a file holding the result
// normalizes to the same bytes.
std::string normalise(const std::string& texte)
{
    // A folder of its own, because the calling test often has an in.cfg too and may still read it
    // after this call.
    DossierTemp d;
    ecrireOctets(d / "in.cfg", texte);
    // With "-o -" the normalized text goes to standard output, so it comes back in sortie and no
    // result file has to be read.
    const auto r = lancer({"normalize", d / "in.cfg", "-o", "-"});
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a string. After a failure the comparison in the caller still runs, on
    // whatever was printed.
    EXPECT_EQ(r.code, 0) << r.erreurs;
    return r.sortie;
}

// The value `champ` (0 = first after the identifier) of a line.
std::string valeur(const std::string& ligne, std::size_t champ)
{
    // Token 0 is the identifier of a plain line but the marker of a "!", "$" or "%" line, so the
    // values start at token 1 or 2. For kMotoBis field 4 is t[4 + 2], the seventh token; for kMoto
    // field 0 is t[1]. Nothing checks the bounds: the line must not be empty and must have the
    // field asked for.
    const auto t = testsupport::jetons(ligne);
    return t[champ + (ligne[0] == '!' || ligne[0] == '$' || ligne[0] == '%' ? 2 : 1)];
}

// copie takes the marker ("" for a car line), the stock vehicle to copy and the new identifier.
// kMoto and kMotoBis are two lines of one vehicle, NEWBIKE: its car line and its "!" line. A test
// that adds both adds one vehicle.
const std::string kNouvelle = copie("", "ADMIRAL", "NEWCAR");
const std::string kMoto = copie("", "NRG500", "NEWBIKE");
const std::string kMotoBis = copie("!", "NRG500", "NEWBIKE");

// One input serves get, set and diff, and the file written by the successful set is the input of
// the last diff, so the order of the steps matters.
TEST(CliAdded, GetSetAndDiffTakeAddedVehiclesAsStockOnes)
{
    DossierTemp d;
    const std::string in = d / "in.cfg";
    // The bike line comes before the whole stock and its car line after it, so the kind of NEWBIKE
    // cannot be settled until the end of the file has been read.
    ecrireOctets(in, avec({kMotoBis, kNouvelle}) + kMoto + "\n");

    // MaxLean is asked for first and fMass is printed first: the answer follows the columns, car
    // line before bike line, and not the order of the arguments.
    const auto get = lancer({"get", in, "NEWBIKE", "MaxLean", "fMass"});
    EXPECT_EQ(get.code, 0) << get.erreurs;
    EXPECT_EQ(get.sortie, "fMass=" + valeur(kMoto, 0) + "\nMaxLean=" + valeur(kMotoBis, 4) + "\n");
    // Three lines were added but two vehicles are counted, since NEWBIKE owns two of them. The
    // whole error text is compared, so one more warning would fail the test.
    EXPECT_EQ(get.erreurs, "vireclat-cli: " + in +
                               ": avertissement : ce fichier ajoute 2 véhicules que les données d'origine n'ont pas "
                               ": ils sont gardés et enregistrés avec les autres\n");

    // A value of an added vehicle is checked as any: its kind decides.
    const auto refus = lancer({"set", in, "NEWBIKE", "MaxLean=abc", "-o", d / "out.cfg"});
    EXPECT_EQ(refus.code, 2);
    EXPECT_NE(refus.erreurs.find("MaxLean « abc » n'est pas un nombre décimal"), std::string::npos) << refus.erreurs;
    // Checked before the set that succeeds, which writes to this same path; afterwards the file
    // would prove nothing about the refusal.
    EXPECT_FALSE(std::filesystem::exists(d / "out.cfg"));
    const auto inconnu = lancer({"set", in, "NOSUCHCAR", "fMass=1.0", "-o", d / "out.cfg"});
    EXPECT_EQ(inconnu.code, 2);
    EXPECT_NE(inconnu.erreurs.find("aucun véhicule « NOSUCHCAR »"), std::string::npos) << inconnu.erreurs;

    // One command edits two lines: MaxLean is field 4 of the "!" line and fMass field 0 of the car
    // line.
    const auto set = lancer({"set", in, "NEWBIKE", "MaxLean=50.0", "fMass=450.0", "-o", d / "out.cfg"});
    ASSERT_EQ(set.code, 0) << set.erreurs;
    // The expected text is made by editing the source lines and normalizing them, with kMoto still
    // behind the stock as in the input.
    EXPECT_EQ(lireOctets(d / "out.cfg"),
              normalise(avec({testsupport::changer(kMotoBis, "!", "NEWBIKE", 4, "50.0"), kNouvelle}) +
                        testsupport::changer(kMoto, "", "NEWBIKE", 0, "450.0") + "\n"));

    // One row per line the file adds, in the writer's order: plain cars, bikes' car lines, bike lines.
    const auto diff = lancer({"diff", in});
    EXPECT_EQ(diff.code, 0) << diff.erreurs;
    // The columns are identifier, kind, field, stock text and current text. An added line has "+"
    // as its field, an empty stock column and the whole line as current text. The bike line, first
    // in the file, comes out last.
    EXPECT_EQ(diff.sortie, "NEWCAR\tcar\t+\t\t" + kNouvelle + "\nNEWBIKE\tcar\t+\t\t" + kMoto +
                               "\nNEWBIKE\tbike\t+\t\t" + kMotoBis + "\n");
    const auto json = lancer({"diff", "--json", in});
    EXPECT_EQ(json.code, 0);
    // rfind with position 0 can match at the start alone, so this is a prefix test: the opening
    // bracket and the NEWCAR object are checked, the rest of the array is not.
    EXPECT_EQ(json.sortie.rfind("[\n {\"id\": \"NEWCAR\", \"kind\": \"car\", \"field\": \"+\", \"stock\": \"\", "
                                "\"current\": \"" +
                                    kNouvelle + "\"},\n",
                                0),
              0u)
        << json.sortie;
    // The row holds the line as it is now.
    const auto change = lancer({"diff", d / "out.cfg"});
    EXPECT_NE(change.sortie.find("NEWBIKE\tcar\t+\t\tNEWBIKE 450.0 "), std::string::npos) << change.sortie;
}

// An added identifier may hold any byte but a blank: printed escaped, saved as the file has it.
TEST(CliAdded, AnIdentifierThatIsNotUtf8IsShownEscapedAndSavedUnchanged)
{
    // The identifier ends in byte E9, which does not form valid UTF-8 here, and byte 1B, the
    // escape control character, so it covers both kinds of byte that cannot be printed as they
    // are.
    DossierTemp d;
    const std::string in = d / "in.cfg";
    const std::string ligne = copie("", "ADMIRAL", "CAR\xE9\x1B");
    ecrireOctets(in, avec({ligne}));
    const auto diff = lancer({"diff", in});
    EXPECT_EQ(diff.code, 0);
    // The doubled backslashes stand for the four printed characters of each escape, such as \xE9.
    // They are expected in the identifier column and again inside the quoted line, followed by the
    // 1650.0 copied from ADMIRAL.
    EXPECT_EQ(diff.sortie.rfind("CAR\\xE9\\x1B\tcar\t+\t\tCAR\\xE9\\x1B 1650.0 ", 0), 0u) << diff.sortie;
#ifndef _WIN32
    // Named on the command line: a Windows one is UTF-16 text, which cannot hold that byte.
    const auto get = lancer({"get", in, "CAR\xE9\x1B", "fMass"});
    EXPECT_EQ(get.sortie, "fMass=" + valeur(ligne, 0) + "\n");
    // The raw control byte must not reach the terminal through the warnings either.
    EXPECT_EQ(get.erreurs.find('\x1B'), std::string::npos);
#endif
    // The edit is on INFERNUS, so the added line has to pass through reading and saving without
    // being the one edited, and in place.
    const auto set = lancer({"set", in, "INFERNUS", "fMass=1500.0", "-o", in});
    ASSERT_EQ(set.code, 0) << set.erreurs;
    // The line is looked for with its raw bytes. The input had LF line ends and the save has CR
    // LF, hence the "\r\n" here.
    EXPECT_NE(lireOctets(in).find(ligne + "\r\n"), std::string::npos);
}

// Three situations in one pair of files: NEWA is in the first alone, NEWBIKE in the second alone,
// and NEWCAR is in both with another mass.
TEST(CliAdded, DiffOfTwoFilesListsTheLinesOnlyOneHas)
{
    DossierTemp d;
    const std::string nouvelleA = testsupport::changer(kNouvelle, "", "NEWCAR", 0, "1700.0");
    const std::string a = d / "a.cfg";
    const std::string b = d / "b.cfg";
    ecrireOctets(a, avec({copie("", "ALPHA", "NEWA"), nouvelleA}));
    ecrireOctets(b, avec({kNouvelle, kMotoBis, kMoto}));
    const auto r = lancer({"diff", a, b});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // The last two columns are the text in the first file and in the second. NEWA fills the first
    // of them and leaves the other empty, NEWBIKE does the reverse. NEWCAR exists on both sides,
    // so it gets a row for the field that differs, 1700.0 against the copied mass, and no "+" row.
    EXPECT_EQ(r.sortie, "NEWA\tcar\t+\t" + copie("", "ALPHA", "NEWA") + "\t\nNEWCAR\tcar\tfMass\t1700.0\t" +
                            valeur(kNouvelle, 0) + "\nNEWBIKE\tcar\t+\t\t" + kMoto + "\nNEWBIKE\tbike\t+\t\t" +
                            kMotoBis + "\n");
    const auto meme = lancer({"diff", b, d / "b.cfg"});
    EXPECT_EQ(meme.sortie, "");
}

// First come merges that must succeed without a choice, then one real conflict and its two ways
// out, then a kept line that the merge itself would give another meaning.
TEST(CliAdded, MergeTakesWhatOneSideAddsAndTellsTheSameVehicleAddedTwiceDifferently)
{
    const std::string nouvelleB = testsupport::changer(kNouvelle, "", "NEWCAR", 0, "1700.0");
    const std::string motoAdmiral = copie("!", "BF400", "ADMIRAL");
    // Each case gives the lines added by the two sides and those expected in the result. The
    // second case lists the same two lines in opposite orders, so order alone must not count as a
    // difference.
    const struct {
        const char* nom;
        std::vector<std::string> a, b;
        std::vector<std::string> attendu; // the merge is the normalized stock with these lines
    } cas[] = {
        {"each side adds its own", {kNouvelle}, {kMotoBis, kMoto}, {kNouvelle, kMotoBis, kMoto}},
        {"both add the same", {kNouvelle, kMoto}, {kMoto, kNouvelle}, {kNouvelle, kMoto}},
        {"one side adds a bike line to a stock car", {}, {motoAdmiral}, {motoAdmiral}},
        {"one side adds a line to a vehicle the other adds", {kMoto}, {kMoto, kMotoBis}, {kMoto, kMotoBis}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        ecrireOctets(d / "a.cfg", avec(c.a));
        ecrireOctets(d / "b.cfg", avec(c.b));
        const auto r = lancer({"merge", d / "a.cfg", d / "b.cfg", "-o", d / "out.cfg"});
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        // Both sides of the comparison are in the writer's order, so the order inside attendu does
        // not have to match that of the inputs.
        EXPECT_EQ(lireOctets(d / "out.cfg"), normalise(avec(c.attendu)));
    }

    DossierTemp d;
    ecrireOctets(d / "a.cfg", avec({kNouvelle}));
    ecrireOctets(d / "b.cfg", avec({nouvelleB}));
    const auto conflit = lancer({"merge", d / "a.cfg", d / "b.cfg", "-o", d / "out.cfg"});
    // A conflict ends with code 1, where a refused command ends with 2.
    EXPECT_EQ(conflit.code, 1);
    // No stock text: the column is empty.
    EXPECT_EQ(conflit.sortie, "NEWCAR\tcar\tfMass\t\t" + valeur(kNouvelle, 0) + "\t1700.0\n");
    EXPECT_NE(conflit.erreurs.find("1 conflit(s), rien n'est écrit"), std::string::npos) << conflit.erreurs;
    EXPECT_FALSE(std::filesystem::exists(d / "out.cfg"));
    // The conflict wrote nothing, so both inputs are still as they were and the same merge can be
    // run again, once for each preferred side.
    for (const char* cote : {"a", "b"}) {
        const auto p = lancer({"merge", d / "a.cfg", d / "b.cfg", "-o", d / "out.cfg", "--prefer", cote});
        ASSERT_EQ(p.code, 0) << p.erreurs;
        EXPECT_EQ(lireOctets(d / "out.cfg"), normalise(avec({cote[0] == 'a' ? kNouvelle : nouvelleB})));
    }

    // A's kept short line of NEWBIKE would become the line of the NEWBIKE that B adds: left out, and told.
    ecrireOctets(d / "a.cfg", avec({"NEWBIKE 1.0 2.0", "NOSUCHCAR 1 2"}));
    ecrireOctets(d / "b.cfg", avec({kMoto}));
    const auto ecartee = lancer({"merge", d / "a.cfg", d / "b.cfg", "-o", d / "out.cfg"});
    ASSERT_EQ(ecartee.code, 0) << ecartee.erreurs;
    EXPECT_NE(ecartee.erreurs.find(d / "a.cfg" +
                                   ":1: ligne gardée « NEWBIKE 1.0 2.0 » non écrite : un véhicule que l'autre "
                                   "fichier ajoute la lirait comme sa propre ligne\n"),
              std::string::npos)
        << ecartee.erreurs;
    // The dropped line is missing from the expected text and the other kept line is there, so the
    // merge leaves out no more than the line it told about.
    EXPECT_EQ(lireOctets(d / "out.cfg"), normalise(avec({kMoto, "NOSUCHCAR 1 2"})));
}

TEST(CliAdd, CopiesEveryLineOfAVehicleUnderANewIdentifier)
{
    // attendu lists what the file must hold beyond the stock, including lines it had before the
    // command, as in the last case. Where two values change, the calls to changer are nested:
    // field 0 becomes 1700.0, then field 14 becomes R. ThrustY is field 0 of the "%" line, so the
    // car and "$" lines of HYDRAV stay plain copies.
    const struct {
        const char* nom;
        Arguments arguments;
        std::vector<std::string> attendu;
    } cas[] = {
        {"a car, changed",
         {"NEWCAR", "--from", "ADMIRAL", "fMass=1700.0", "nDriveType=R"},
         {testsupport::changer(testsupport::changer(kNouvelle, "", "NEWCAR", 0, "1700.0"), "", "NEWCAR", 14, "R")}},
        {"a bike", {"NEWBIKE", "--from", "NRG500"}, {kMoto, kMotoBis}},
        {"a seaplane: its car, flying and boat lines",
         {"HYDRAV", "--from", "SEAPLANE", "ThrustY=9.5"},
         {copie("", "SEAPLANE", "HYDRAV"), copie("$", "SEAPLANE", "HYDRAV"),
          testsupport::changer(copie("%", "SEAPLANE", "HYDRAV"), "%", "HYDRAV", 0, "9.5")}},
        {"an identifier that differs from a stock one by case",
         {"admiral", "--from", "ADMIRAL"},
         {copie("", "ADMIRAL", "admiral")}},
        {"a copy of a vehicle the file adds",
         {"NEWBIKE2", "--from", "NEWBIKE"},
         {kMoto, kMotoBis, copie("", "NRG500", "NEWBIKE2"), copie("!", "NRG500", "NEWBIKE2")}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string in = d / "in.cfg";
        // Index 2 is the word after --from. NEWBIKE is not a stock vehicle, so the file must
        // already contain its two lines for the copy to have a source; the other cases start from
        // the bare stock.
        const bool depuisAjout = c.arguments[2] == "NEWBIKE";
        ecrireOctets(in, depuisAjout ? avec({kMoto, kMotoBis}) : stock());
        Arguments args = {"add", in};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        // The result replaces the input, so each case also covers reading and writing the same
        // path.
        args.insert(args.end(), {"-o", in});
        const auto r = lancer(args);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(lireOctets(in), normalise(avec(c.attendu)));
    }
}

// Each command is refused twice, once with a separate output and once in place, and both files
// must keep their bytes.
TEST(CliAdd, RefusalsGiveTheReasonAndWriteNothing)
{
    DossierTemp d;
    const std::string in = d / "in.cfg";
    // NEWCAR is in the file beforehand, so that the third case meets an identifier taken by an
    // added vehicle and not by a stock one.
    ecrireOctets(in, avec({kNouvelle}));
    const std::string out = d / "out.cfg";
    // The output exists before the commands run. A refusal that emptied or replaced it would show,
    // which a missing file could not tell.
    ecrireOctets(out, "previous content");
    // The message is a fragment to be found in the error text. The 12000 letter identifier is over
    // the limit by itself, since the longest line read whole has 11999 characters.
    const struct {
        Arguments arguments;
        const char* message;
    } cas[] = {
        {{"ADMIRAL", "--from", "ALPHA"}, "l'identifiant « ADMIRAL » est déjà celui d'un véhicule"},
        {{"BF400", "--from", "ALPHA"}, "l'identifiant « BF400 » est déjà celui d'un véhicule"},
        {{"NEWCAR", "--from", "ALPHA"}, "l'identifiant « NEWCAR » est déjà celui d'un véhicule"},
        {{"", "--from", "ALPHA"}, "l'identifiant est vide"},
        {{"NEW CAR", "--from", "ALPHA"}, "contient un blanc ou un caractère de contrôle"},
        {{"NEW\x01", "--from", "ALPHA"}, "contient un blanc ou un caractère de contrôle"},
        {{"!NEW", "--from", "ALPHA"}, "commence par « ! », qui marque une autre sorte de ligne"},
        {{";NEW", "--from", "ALPHA"}, "commence par « ; »"},
        {{"%NEW", "--from", "ALPHA"}, "commence par « % »"},
        {{std::string(12000, 'N'), "--from", "ALPHA"}, "qu'une ligne peut compter"},
        {{"NEW2", "--from", "NOSUCHCAR"}, "aucun véhicule « NOSUCHCAR » dans les données"},
        {{"NEW2", "--from", "ALPHA", "fMass=lourd"}, "fMass « lourd » n'est pas un nombre décimal (--force"},
        {{"NEW2", "--from", "ALPHA", "MaxLean=1.0"}, "pas de colonne « MaxLean » pour « NEW2 »"},
        {{"NEW2", "--from", "ALPHA", "fMass"}, "« fMass » n'est pas de la forme CHAMP=TEXTE"},
        {{"NEW2"}, "il manque --from pour add"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        for (const std::string& sortie : {out, in}) {
            Arguments args = {"add", in};
            args.insert(args.end(), c.arguments.begin(), c.arguments.end());
            args.insert(args.end(), {"-o", sortie});
            const auto r = lancer(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.sortie, "");
            EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
        }
        EXPECT_EQ(lireOctets(out), "previous content");
        EXPECT_EQ(lireOctets(in), avec({kNouvelle}));
    }
    // The two names are all that may be in the folder, so a temporary file left by a refused write
    // fails the test.
    EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"in.cfg", "out.cfg"}));
}

TEST(CliRemove, TakesOutWhatTheFileAddsAndNothingOfTheStock)
{
    // ADMIRAL is a stock car, and this gives it a bike line the stock does not have. It is the
    // case where one vehicle has both a line that may go and a line that must stay.
    const std::string motoAdmiral = copie("!", "BF400", "ADMIRAL");
    const std::string texte = avec({kNouvelle, kMotoBis, kMoto, motoAdmiral});
    // A null message means the command must succeed and leave the lines in reste. An added vehicle
    // goes whole and refuses --kind; a stock vehicle needs --kind, and then loses a line only if
    // the file added it.
    const struct {
        const char* nom;
        Arguments arguments;
        std::vector<std::string> reste; // empty with a message: refused
        const char* message;
    } cas[] = {
        {"an added car", {"NEWCAR"}, {kMotoBis, kMoto, motoAdmiral}, nullptr},
        {"an added bike, both its lines", {"NEWBIKE"}, {kNouvelle, motoAdmiral}, nullptr},
        {"a line added to a stock car", {"ADMIRAL", "--kind", "bike"}, {kNouvelle, kMotoBis, kMoto}, nullptr},
        {"a stock car", {"ALPHA"}, {}, "« ALPHA » est un véhicule des données d'origine : ses lignes restent"},
        {"a stock car with an added line, without --kind",
         {"ADMIRAL"},
         {},
         "« ADMIRAL » est un véhicule des données d'origine : ses lignes restent, le jeu en a besoin (--kind"},
        {"a stock bike line",
         {"BF400", "--kind", "bike"},
         {},
         "la ligne de moto (« ! ») de « BF400 » est celle des données d'origine"},
        {"a stock car line",
         {"ADMIRAL", "--kind", "car"},
         {},
         "la ligne de voiture de « ADMIRAL » est celle des données d'origine"},
        {"a line the vehicle has not", {"ALPHA", "--kind", "boat"}, {}, "« ALPHA » n'a pas de ligne de bateau (« % »)"},
        {"one line of an added vehicle", {"NEWBIKE", "--kind", "bike"}, {}, "il se retire en entier, sans --kind"},
        {"no such vehicle", {"NOSUCHCAR"}, {}, "aucun véhicule « NOSUCHCAR » dans les données"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::string in = d / "in.cfg";
        ecrireOctets(in, texte);
        Arguments args = {"remove", in};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        args.insert(args.end(), {"-o", in});
        const auto r = lancer(args);
        EXPECT_EQ(r.sortie, "");
        if (c.message) {
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.erreurs.find(std::string(c.message)), std::string::npos) << r.erreurs;
            EXPECT_NE(r.erreurs.find("rien n'est écrit"), std::string::npos) << r.erreurs;
            // The comparison is with the text as written, not normalized: a refused command must
            // not even tidy the file.
            EXPECT_EQ(lireOctets(in), texte);
        } else {
            ASSERT_EQ(r.code, 0) << r.erreurs;
            EXPECT_EQ(lireOctets(in), normalise(avec(c.reste)));
        }
    }
}

TEST(CliNormalize, KeepsAddedVehiclesAndKeptLinesAndDropKeptLeavesTheKeptLinesOut)
{
    DossierTemp d;
    const std::string in = d / "in.cfg";
    ecrireOctets(in, avec({"NOSUCHCAR 1 2 3", kNouvelle, "! ADMIRAL 1 2"}));
    const auto garde = lancer({"normalize", in, "-o", "-"});
    ASSERT_EQ(garde.code, 0) << garde.erreurs;
    const std::string sansGardees = normalise(avec({kNouvelle}));
    EXPECT_EQ(garde.sortie, clitest::avecLignesGardees(sansGardees, {"NOSUCHCAR 1 2 3", "! ADMIRAL 1 2"}));
    // The expected text above was itself made by normalize, so if the command lost added vehicles
    // both sides would lose NEWCAR and still agree. This looks for the source line directly.
    EXPECT_NE(garde.sortie.find(kNouvelle + "\r\n"), std::string::npos);

    const auto laisse = lancer({"normalize", in, "--drop-kept", "-o", "-"});
    ASSERT_EQ(laisse.code, 0) << laisse.erreurs;
    EXPECT_EQ(laisse.sortie, sansGardees);
    // Said once, with how many and where; no warning says they are saved.
    EXPECT_NE(laisse.erreurs.find(in + ": --drop-kept : 2 ligne(s) gardée(s) telle(s) quelle(s) à la lecture "
                                       "laissée(s) de côté, non enregistrée(s) (ligne(s) 1, 3)"),
              std::string::npos)
        << laisse.erreurs;
    EXPECT_EQ(laisse.erreurs.find("gardée telle quelle, enregistrée"), std::string::npos) << laisse.erreurs;
    EXPECT_EQ(clitest::lignes(laisse.erreurs), 2) << laisse.erreurs; // with the count of added vehicles
}

// A program, a vehicles.ide or a log named handling.cfg: writing handling data over it would destroy it.
TEST(CliWrite, AFileWithNoVehicleLineIsRefusedByEveryCommandThatWritesUnlessForced)
{
    // None of these texts has a line that can be taken as a vehicle. The longest row, in the
    // vehicles.ide, has 15 tokens, so 14 values after the first one, well under the 35 needed to
    // add a car.
    const struct {
        const char* nom;
        std::string texte;
    } fichiers[] = {
        {"empty", ""},
        {"a program", "#!/bin/sh\nexec vireclat \"$@\"\n"},
        {"a vehicles.ide", "cars\n400, landstal, landstal, car, LANDSTAL, LANDSTK, null, richfamily, 10, 0, 0, -1, "
                           "0.768, 0.768, 0\nend\n"},
        {"a log", "[12:00:01] Loading handling.cfg\n[12:00:02] done\n"},
    };
    for (const auto& f : fichiers) {
        SCOPED_TRACE(f.nom);
        DossierTemp d;
        const std::string in = d / "handling.cfg";
        const std::string autre = d / "autre.cfg";
        ecrireOctets(in, f.texte);
        // The other file is a good one, so a refused merge can be blamed on the first file alone.
        ecrireOctets(autre, avec({kNouvelle}));
        // merge is listed with the unusable file on each side, because either input must be enough
        // to refuse. Each command ends with its output path, which the forced runs below rely on.
        const std::vector<Arguments> commandes = {
            {"set", in, "ADMIRAL", "fMass=1.0", "-o", in},
            {"normalize", in, "-o", in},
            {"merge", in, autre, "-o", in},
            {"merge", autre, in, "-o", in},
            {"add", in, "NEWCAR", "--from", "ADMIRAL", "-o", in},
            {"remove", in, "ADMIRAL", "-o", in},
        };
        for (const Arguments& args : commandes) {
            SCOPED_TRACE(testing::PrintToString(args));
            const auto r = lancer(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.sortie, "");
            EXPECT_NE(r.erreurs.find("vireclat-cli: « " + in +
                                     " » ne contient aucune ligne de véhicule : refusé, rien n'est écrit (--force "
                                     "pour l'utiliser quand même)\n"),
                      std::string::npos)
                << r.erreurs;
            EXPECT_EQ(lireOctets(in), f.texte);
        }
        EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"autre.cfg", "handling.cfg"}));
        // Reading it is fine; forced, the commands write.
        EXPECT_EQ(lancer({"diff", in}).code, 0);
        EXPECT_EQ(lancer({"get", in, "ADMIRAL", "fMass"}).code, 0);
        // Taken by value, since the arguments are changed for the forced run and the list must
        // stay as it is.
        for (Arguments args : commandes) {
            if (args[0] == "remove")
                continue; // nothing to remove there
            // The option goes right behind the command name, as in "set --force in.cfg ...", which
            // suits each command whatever its own arguments are.
            args.insert(args.begin() + 1, "--force");
            // The last argument is the output path. Sending it elsewhere keeps the unusable file
            // unchanged for the next command.
            args.back() = d / "out.cfg";
            const auto r = lancer(args);
            EXPECT_EQ(r.code, 0) << testing::PrintToString(args) << r.erreurs;
        }
    }
}

// A modpack as modders ship them: the game's file and a couple of hundred vehicles of its own, with their bike,
// flying and boat lines, one repeated with other values, a few lines no vehicle can take. A set of one stock value
// in place keeps every line.
TEST(CliModpack, ASetInPlaceKeepsEveryVehicleLine)
{
    // ajouts collects the lines of the pack in file order; voitures collects the identifiers of
    // the stock lines without a marker, as sources for the plain copies.
    std::vector<std::string> ajouts;
    std::vector<std::string> voitures;
    for (const std::string& l : testsupport::decouper(stock()))
        if (l[0] != '!' && l[0] != '$' && l[0] != '%' && l[0] != '^')
            voitures.push_back(testsupport::jetons(l)[0]);
    // The identifiers run from MOD1000 to MOD1199. Of the 200 values of i, 20 end in 3 and give
    // bikes, 20 end in 6 and give aircraft, 10 leave 9 when divided by 20 and give boats, and 150
    // give one car line. That makes 250 lines for 200 vehicles.
    for (int i = 0; i < 200; ++i) {
        const std::string id = "MOD" + std::to_string(1000 + i);
        if (i % 10 == 3) { // a bike, its "!" line first
            ajouts.push_back(copie("!", "NRG500", id));
            ajouts.push_back(copie("", "NRG500", id));
        } else if (i % 10 == 6) { // an aircraft
            ajouts.push_back(copie("", "SHAMAL", id));
            ajouts.push_back(copie("$", "SHAMAL", id));
        } else if (i % 20 == 9) { // a boat
            ajouts.push_back(copie("", "SQUALO", id));
            ajouts.push_back(copie("%", "SQUALO", id));
        } else {
            // The remainder keeps the index within the list however many car lines the stock has.
            ajouts.push_back(copie("", voitures[static_cast<std::size_t>(i) % voitures.size()], id));
        }
    }
    // MOD1000 again with another mass: the later line wins, as in the game.
    const std::string premiere = ajouts[0];
    ajouts.push_back(testsupport::changer(premiere, "", "MOD1000", 0, "999.0"));
    const std::vector<std::string> gardees = {"NOSUCHCAR 1.0 2.0", "! ADMIRAL 0.35 0.10", "(M)edium 1 2", "# NYT"};
    ajouts.insert(ajouts.end(), gardees.begin(), gardees.end());
    std::string texte = testsupport::miseEnPageJeu(stock());
    for (const std::string& l : ajouts)
        texte += l + "\r\n";

    DossierTemp d;
    const std::string pack = d / "pack.cfg";
    ecrireOctets(pack, texte);
    const auto r = lancer({"set", pack, "INFERNUS", "fMass=1500.0", "-o", pack});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs.find("perdue"), std::string::npos) << r.erreurs;
    EXPECT_NE(r.erreurs.find("ce fichier ajoute 200 véhicules"), std::string::npos) << r.erreurs;
    // This is the warning for MOD1000, whose first line gives way to the second. It is the one
    // vehicle line of the pack that may disappear.
    EXPECT_NE(r.erreurs.find("remplace la ligne"), std::string::npos) << r.erreurs;

    // Every vehicle line of the pack is in the save, the replaced one and the changed value aside.
    std::multiset<std::string> attendues;
    for (const std::string& l : testsupport::decouper(stock()))
        if (l[0] != '^')
            attendues.insert(l.rfind("INFERNUS ", 0) == 0 ? testsupport::changer(l, "", "INFERNUS", 0, "1500.0") : l);
    for (const std::string& l : ajouts)
        if (l != premiere)
            attendues.insert(l);
    std::multiset<std::string> enregistrees;
    // Taken by value because the CR that ends each line of the save is cut off before the
    // comparison.
    for (std::string l : testsupport::decouper(lireOctets(pack))) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        // A line with ";" alone ends the part of the save that holds vehicle lines and kept lines.
        if (l == ";")
            break;
        enregistrees.insert(l);
    }
    // The sizes are compared apart so that a lost line shows as two numbers; the comparison below
    // prints no contents.
    EXPECT_EQ(enregistrees.size(), attendues.size());
    EXPECT_TRUE(enregistrees == attendues);
    // The kept lines come last, in file order.
    const std::string sortie = lireOctets(pack);
    // The ";" at the end of the pattern also proves that nothing stands between the last kept line
    // and the end of that part.
    EXPECT_NE(sortie.find("NOSUCHCAR 1.0 2.0\r\n! ADMIRAL 0.35 0.10\r\n(M)edium 1 2\r\n# NYT\r\n;"), std::string::npos);

    // Read again, the save tells the same vehicles and nothing replaced.
    const auto encore = lancer({"set", pack, "INFERNUS", "fMass=1500.0", "-o", "-"});
    EXPECT_EQ(encore.code, 0);
    EXPECT_EQ(encore.sortie, sortie);
    EXPECT_EQ(encore.erreurs.find("remplace"), std::string::npos) << encore.erreurs;
    const auto verifie = lancer({"check", pack});
    EXPECT_EQ(verifie.code, 1);
    // The save holds one line for MOD1000, so check has no repetition to tell and finds one thing
    // for each of the four kept lines.
    EXPECT_EQ(clitest::lignes(verifie.sortie), static_cast<int>(gardees.size())) << verifie.sortie;
}

} // namespace

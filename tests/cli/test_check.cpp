// check: every line the editor would skip or misread, with its line number and why.

#include "Ajouts.h"
#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

using clitest::copie;
using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;

namespace {

// Stock line numbers of the lines the cases change.
constexpr std::size_t kAdmiral = 1;
// These count from 1, as check prints them, so the tests subtract 1 to index the split text: the
// first bike line is element 211.
constexpr std::size_t kBf400 = 212; // first bike line
constexpr std::size_t kAndrom = 225; // first flying line
constexpr std::size_t kAnim0 = 261; // first "^" line

// Gives the stock ADMIRAL line with one value replaced. Fields count from 0 after the identifier:
// 0 is fMass, 14 nDriveType, 30 ModelFlags and 33 RearLight.
std::string admiral(std::size_t champ, const char* valeur)
{
    return testsupport::changer(testsupport::decouper(testsupport::texteStock())[kAdmiral - 1], "", "ADMIRAL", champ,
                                valeur);
}

// One fault of the table below: where it goes, how the line is made and what check must say about
// it.
struct Faute {
    const char* nom;
    std::size_t ligne; // stock line replaced by the faulty one
    // A plain function pointer, so the lambdas of the table convert to it as long as they capture
    // nothing.
    std::string (*faute)(const std::string&); // the faulty line, from the stock line
    // In the order check prints them. The number of findings must match too, so a second finding
    // caused by the same fault has to be listed.
    std::vector<const char*> attendus; // one finding per text, all on that line
};

const Faute kFautes[] = {
    // Lines the reader keeps as they are: told in the open's words, each naming its kind of line.
    {"unknown car, too few values to add it",
     kAdmiral,
     [](const std::string&) { return std::string("NOSUCHCAR 1.0 2.0 3.0"); },
     {"ligne de voiture « NOSUCHCAR » : aucun véhicule de cet identifiant, et 3 valeurs au lieu de 35 pour en "
      "ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules"}},
    {"short bike line for a car",
     kBf400,
     [](const std::string&) { return std::string("! ADMIRAL 0.35 0.10"); },
     {"ligne de moto (« ! ») « ADMIRAL » : ce véhicule n'a pas de ligne de moto (« ! »), et celle-ci a 2 "
      "valeurs au lieu de 15"}},
    {"short flying line for a car",
     kAndrom,
     [](const std::string&) { return std::string("$ ADMIRAL 0.35"); },
     {"ligne d'avion (« $ ») « ADMIRAL » : ce véhicule n'a pas de ligne d'avion (« $ »)"}},
    {"short boat line for an aircraft",
     kAndrom,
     [](const std::string&) { return std::string("% VORTEX 0.5"); },
     {"ligne de bateau (« % ») « VORTEX » : ce véhicule n'a pas de ligne de bateau (« % »)"}},
    {"flying line of a vehicle with no car line",
     kAndrom,
     [](const std::string& l) { return "$ NOSUCHPLANE" + l.substr(8); },
     {"ligne d'avion (« $ ») « NOSUCHPLANE » : ce véhicule n'a de ligne de voiture ni dans les données d'origine "
      "ni dans ce fichier"}},
    {"few values",
     kAdmiral,
     [](const std::string&) { return std::string("ADMIRAL 1650.0 3851.4 2.0"); },
     {"3 valeurs sur les 35 d'une ligne de voiture : les champs CentreOfMassX à AnimGroup"}},
    {"one value short",
     kAdmiral,
     [](const std::string& l) { return l.substr(0, l.rfind(' ')); },
     {"34 valeurs sur les 35 d'une ligne de voiture : AnimGroup garde son texte"}},
    {"extra tokens", kAdmiral, [](const std::string& l) { return l + " 7 8"; }, {"2 jeton(s) en trop"}},
    {"decimal",
     kAdmiral,
     [](const std::string&) { return admiral(0, "1,5"); },
     {"fMass « 1,5 » n'est pas un nombre décimal"}},
    {"integer",
     kAdmiral,
     [](const std::string&) { return admiral(6, "7.5"); },
     {"nPercentSubmerged « 7.5 » n'est pas un nombre entier"}},
    {"drive type", kAdmiral, [](const std::string&) { return admiral(14, "X"); }, {"nDriveType « X »"}},
    {"engine type", kAdmiral, [](const std::string&) { return admiral(15, "G"); }, {"nEngineType « G »"}},
    {"abs", kAdmiral, [](const std::string&) { return admiral(18, "2"); }, {"bABS « 2 »"}},
    {"model flags",
     kAdmiral,
     [](const std::string&) { return admiral(30, "0x10"); },
     {"ModelFlags « 0x10 » n'est pas un nombre hexadécimal"}},
    {"handling flags", kAdmiral, [](const std::string&) { return admiral(31, "12G"); }, {"HandlingFlags « 12G »"}},
    {"front light",
     kAdmiral,
     [](const std::string&) { return admiral(32, "4"); },
     {"FrontLight « 4 » n'est pas un chiffre de 0 à 3"}},
    {"rear light", kAdmiral, [](const std::string&) { return admiral(33, "03"); }, {"RearLight « 03 »"}},
    {"bike value",
     kBf400,
     [](const std::string& l) { return testsupport::changer(l, "!", "BF400", 4, "abc"); },
     {"MaxLean « abc » n'est pas un nombre décimal"}},
    {"stock text of another vehicle",
     kAndrom,
     [](const std::string& l) { return testsupport::changer(l, "$", "ANDROM", 13, "0.1s"); },
     {"WindMult « 0.1s »"}},
    {"anim line short",
     kAnim0,
     [](const std::string& l) { return l.substr(0, l.rfind('\t')); },
     {"35 jetons au lieu de 36"}},
    {"anim marker joined",
     kAnim0,
     [](const std::string& l) { return "^" + l.substr(2); },
     {"premier jeton « ^0 »", "35 jetons au lieu de 36"}},
    {"anim value",
     kAnim0,
     [](const std::string& l) {
         // Token 0 is the "^" itself, so t[4] is the fifth token and the message says "jeton 5".
         // The tokens are joined again with tabs and their number stays 36, so that the bad value
         // is the one thing to report.
         auto t = testsupport::jetons(l);
         t[4] = "x";
         std::string out = t[0];
         for (std::size_t i = 1; i < t.size(); ++i)
             out += "\t" + t[i];
         return out;
     },
     {"jeton 5 « x » n'est pas un nombre"}},
    {"blank line", kAdmiral, [](const std::string&) { return std::string(" \t "); }, {"seulement de blancs"}},
    {"marker joined",
     kBf400,
     [](const std::string& l) { return "!" + l.substr(2); },
     {"marqueur collé au jeton suivant « !BF400 »",
      "ligne de moto (« ! ») dont le marqueur est collé au jeton suivant, « !BF400 » : aucun identifiant"}},
    {"marker after blanks",
     kBf400,
     [](const std::string& l) { return " " + l; },
     {"ligne dont le premier jeton « ! » commence par un marqueur précédé de blancs, lue comme une ligne de voiture "
      "; gardée telle quelle"}},
    {"marker alone",
     kBf400,
     [](const std::string&) { return std::string("!"); },
     {"ligne de moto (« ! ») sans identifiant ; gardée telle quelle"}},
    {"repeated with other values",
     kAdmiral + 1,
     [](const std::string&) { return admiral(0, "1700.0"); },
     {"« ADMIRAL » déjà donné ligne "}},
    {"NUL", kAdmiral, [](const std::string& l) { return l + std::string(1, '\0') + " 1 2 3"; }, {"caractère NUL"}},
    {"long line",
     kAdmiral,
     [](const std::string& l) { return l + std::string(12000, ' ') + "x"; },
     {"plus de 11 999 caractères"}},
    // The longest line read whole: its last character is still a token of it, and nothing is cut.
    {"line of the longest length",
     kAdmiral,
     [](const std::string& l) { return l + std::string(11999 - l.size() - 1, ' ') + "x"; },
     {"1 jeton(s) en trop"}},
};

// Each fault alone, in a LF file and in a CR LF file that starts with three comment lines.
TEST(CliCheck, ReportsEachFaultOnceWithItsLine)
{
    const auto stock = testsupport::decouper(testsupport::texteStock());
    DossierTemp d;
    // The same path is rewritten for each fault and each kind of line end, so a run never sees
    // what the one before it left.
    for (const Faute& f : kFautes) {
        for (const bool crlf : {false, true}) {
            // A fresh copy for each round: faults must not add up, or the count of findings would
            // be wrong from the second one on.
            auto lignes = stock;
            lignes[f.ligne - 1] = f.faute(stock[f.ligne - 1]);
            // Three lines before the data: a comment, a lone ";" and an empty line. None of them
            // may bring a finding, unlike the line of blanks in the table.
            std::string texte = crlf ? "; handling\r\n;\r\n\r\n" : "";
            for (const auto& l : lignes)
                texte += l + (crlf ? "\r\n" : "\n");
            const std::string chemin = d / "in.cfg";
            ecrireOctets(chemin, texte);

            const auto r = lancer({"check", chemin});
            SCOPED_TRACE(std::string(f.nom) + (crlf ? " (CR LF)" : " (LF)"));
            EXPECT_EQ(r.code, 1);
            // The findings are the result of the command and go to standard output; nothing is
            // expected on the error stream.
            EXPECT_EQ(r.erreurs, "");
            const auto trouves = testsupport::decouper(r.sortie);
            // ASSERT, because the loop below uses the same index in both lists and must not run
            // past the shorter one.
            ASSERT_EQ(trouves.size(), f.attendus.size()) << r.sortie;
            // The three leading lines count in the numbering: a fault on the first bike line is
            // told at 212 in the LF file and at 215 in the CR LF one.
            const std::string debut = chemin + ":" + std::to_string(f.ligne + (crlf ? 3 : 0)) + ": ";
            for (std::size_t i = 0; i < trouves.size(); ++i) {
                // The path and line number must open the finding, while the expected text may
                // stand anywhere after them.
                EXPECT_EQ(trouves[i].rfind(debut, 0), 0u) << trouves[i];
                EXPECT_NE(trouves[i].find(f.attendus[i]), std::string::npos) << trouves[i];
            }
        }
    }
}

// The counterpart of the fault table: texts that must bring no finding at all and code 0.
TEST(CliCheck, CleanFilesPass)
{
    const std::string stock = testsupport::texteStock();
    // Each call starts from the result of the one before, so one text carries all seven edits.
    // They are forms at the edge of what is accepted: an exponent, no digit before the point, none
    // after it, a plus sign, hexadecimal digits in mixed case with no 0x, and 3, the highest light
    // value.
    std::string valides = testsupport::changer(stock, "", "ADMIRAL", 0, "1e3");
    valides = testsupport::changer(valides, "", "ADMIRAL", 5, "-.5");
    valides = testsupport::changer(valides, "", "ADMIRAL", 14, "R");
    valides = testsupport::changer(valides, "", "ADMIRAL", 18, "1");
    valides = testsupport::changer(valides, "", "ADMIRAL", 30, "DEADbeef");
    valides = testsupport::changer(valides, "", "ADMIRAL", 32, "3");
    valides = testsupport::changer(valides, "!", "BF400", 4, "+45.");
    // The two last cases put the added line first, so they also show that a vehicle may be added
    // before the stock lines are read.
    const struct {
        const char* nom;
        std::string texte;
    } propres[] = {
        {"stock", stock},
        {"stock, game layout in CR LF with comments", testsupport::miseEnPageJeu(stock)},
        {"the editor's save of the stock", testsupport::sauvegardeAttendue(stock)},
        {"valid edits", valides},
        // Lines that add a vehicle, or a line to a stock one: the reader keeps them as vehicles of their own.
        {"a new car", copie("", "ADMIRAL", "NOSUCHCAR") + "\n" + stock},
        {"a bike line for a stock car", copie("!", "BF400", "ADMIRAL") + "\n" + stock},
    };
    DossierTemp d;
    for (const auto& p : propres) {
        ecrireOctets(d / "in.cfg", p.texte);
        const auto r = lancer({"check", d / "in.cfg"});
        // The name of the case is added to the message because this loop sets no SCOPED_TRACE.
        EXPECT_EQ(r.code, 0) << p.nom;
        EXPECT_EQ(r.sortie, "") << p.nom;
    }
}

// What check makes of lines that add vehicles, of kept lines and of a file that is not this game's handling data
// is what an open decides: one table of texts, each with all of its findings (line 0: the whole file).
TEST(CliCheck, AddedVehiclesKeptLinesAndOtherFilesAsTheReaderTakesThem)
{
    const std::string stock = testsupport::texteStock();
    // The car line and the bike line of one added vehicle, used apart so that a case can leave one
    // out, swap them or repeat one.
    const std::string nrg = copie("", "NRG500", "NEWBIKE");
    const std::string nrgMoto = copie("!", "NRG500", "NEWBIKE");
    // Each car line of the stock cut to 32 values: another game's layout.
    std::string ancien;
    // Marked lines are dropped and each car line keeps its identifier and first 32 values, tokens
    // 1 to 32 of the 36 it has. No car line may stay longer, since the message tested at the end
    // is for a file where none has more than 32 values.
    for (const std::string& l : testsupport::decouper(stock))
        if (l[0] != '!' && l[0] != '$' && l[0] != '%' && l[0] != '^') {
            const auto t = testsupport::jetons(l);
            std::string courte = t[0];
            for (std::size_t i = 1; i <= 32; ++i)
                courte += " " + t[i];
            ancien += courte + "\n";
        }
    const struct {
        const char* nom;
        std::string texte;
        std::vector<std::pair<std::size_t, std::string>> attendus;
    } cas[] = {
        {"a bike line before its car line, later in the file", nrgMoto + "\n" + stock + "\n" + nrg + "\n", {}},
        {"a bike line whose vehicle has no car line",
         nrgMoto + "\n" + stock,
         {{1, "ligne de moto (« ! ») « NEWBIKE » : ce véhicule n'a de ligne de voiture ni dans les données d'origine "
              "ni dans ce fichier"}}},
        // RCRAIDER's stock "0.1s" passes on its own line only: an added vehicle has no stock text.
        {"an added aircraft's values are checked against their kind",
         copie("", "RCRAIDER", "NEWRC") + "\n" + copie("$", "RCRAIDER", "NEWRC") + "\n" + stock,
         {{2, "WindMult « 0.1s » n'est pas un nombre décimal"}}},
        {"an added identifier that differs from a stock one by case only",
         copie("", "INFERNUS", "infernus") + "\n" + stock,
         {{1, "véhicule « infernus » ajouté, dont l'identifiant ne diffère de « INFERNUS » des données d'origine que "
              "par la casse"}}},
        {"an added vehicle given twice",
         nrg + "\n" + testsupport::changer(nrg, "", "NEWBIKE", 0, "500.0") + "\n" + stock,
         {{2, "« NEWBIKE » déjà donné ligne 1 avec d'autres valeurs"}}},
        {"a later short line of an added vehicle",
         nrg + "\nNEWBIKE 500.0\n" + stock,
         {{2, "1 valeur sur les 35 d'une ligne de voiture : les champs fTurnMass à AnimGroup gardent leur texte"},
          {2, "« NEWBIKE » déjà donné ligne 1 avec d'autres valeurs"}}},
        {"empty",
         "",
         {{0, "ce fichier ne contient aucune ligne de véhicule : ce n'est sans doute pas un fichier "
              "handling"}}},
        {"a program",
         "#!/bin/sh\nexec true\n",
         {{0, "ce fichier ne contient aucune ligne de véhicule"},
          {1, "ligne de voiture « #!/bin/sh » : aucun véhicule de cet identifiant, et 0 valeurs"},
          {2, "ligne de voiture « exec » : aucun véhicule de cet identifiant, et 1 valeur"}}},
    };
    DossierTemp d;
    const std::string chemin = d / "in.cfg";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(chemin, c.texte);
        const auto r = lancer({"check", chemin});
        // Any finding at all gives code 1, including one about the whole file.
        EXPECT_EQ(r.code, c.attendus.empty() ? 0 : 1);
        EXPECT_EQ(r.erreurs, "");
        const auto trouves = testsupport::decouper(r.sortie);
        ASSERT_EQ(trouves.size(), c.attendus.size()) << r.sortie;
        for (std::size_t i = 0; i < trouves.size(); ++i) {
            const auto& [ligne, texte] = c.attendus[i];
            EXPECT_EQ(trouves[i].rfind(chemin + (ligne ? ":" + std::to_string(ligne) : "") + ": " + texte, 0), 0u)
                << trouves[i];
        }
        // These lines are kept, so no message may say that one is lost.
        EXPECT_EQ(r.sortie.find("perdue"), std::string::npos) << r.sortie;
    }

    // Another game's layout: told first, for the whole file, then each short line.
    ecrireOctets(chemin, ancien);
    const auto r = lancer({"check", chemin});
    EXPECT_EQ(r.code, 1);
    const auto trouves = testsupport::decouper(r.sortie);
    // ASSERT, since the next checks read the first two findings. The total is not fixed here, as
    // it depends on how many car lines the stock has.
    ASSERT_GE(trouves.size(), 2u);
    // Compared whole, path included: a finding about the whole file has no line number.
    EXPECT_EQ(trouves[0], chemin + ": aucune ligne de voiture n'a plus de 32 valeurs : ce fichier ressemble au fichier "
                                   "handling d'un autre jeu (GTA III, Vice City), dont les valeurs ne vont pas dans "
                                   "les mêmes colonnes");
    EXPECT_EQ(trouves[1].rfind(chemin + ":1: 32 valeurs sur les 35 d'une ligne de voiture : les champs", 0), 0u)
        << trouves[1];
}

} // namespace

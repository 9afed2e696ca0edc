// check: every line the editor would skip or misread, with its line number and why.

#include "Fixtures.h"
#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

using clitest::lancer;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;

namespace {

// Stock line numbers of the lines the cases change.
constexpr std::size_t kAdmiral = 1;
constexpr std::size_t kBf400 = 212; // first bike line
constexpr std::size_t kAndrom = 225; // first flying line
constexpr std::size_t kAnim0 = 261; // first "^" line

// The stock ADMIRAL line, alone and without its line end, with one value replaced. Fields count
// from 0 after the identifier: 0 is fMass, 6 is nPercentSubmerged and 33 is RearLight.
std::string admiral(std::size_t champ, const char* valeur)
{
    return testsupport::changer(testsupport::decouper(testsupport::texteStock())[kAdmiral - 1], "", "ADMIRAL", champ,
                                valeur);
}

// The fault is a plain function pointer, so the lambdas in the table can capture nothing. The
// expected texts are fragments, listed in the order in which the tool prints its findings.
struct Faute {
    const char* nom;
    std::size_t ligne; // stock line replaced by the faulty one
    std::string (*faute)(const std::string&); // the faulty line, from the stock line
    std::vector<const char*> attendus; // one finding per text, all on that line
};

// The cuts rely on exact widths: "ADMIRAL" and "! BF400" are both 7 characters, so substr(7) keeps
// the values with their leading space. Joining a marker to the next token costs one token, hence
// two findings: "^0" leaves 35 tokens of 36, and "!BF400" makes 0.35 pass for the identifier. The
// repeated ADMIRAL text stops before the number of the first line, because that number is 1 in the
// LF file and 4 in the CR LF one.
const Faute kFautes[] = {
    {"unknown car",
     kAdmiral,
     [](const std::string& l) { return "NOSUCHCAR" + l.substr(7); },
     {"aucune voiture « NOSUCHCAR »"}},
    {"bike line for a car",
     kBf400,
     [](const std::string& l) { return "! ADMIRAL" + l.substr(7); },
     {"aucune moto « ADMIRAL »"}},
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
         // The marker counts as token 1, so index 4 is the one reported as "jeton 5". The line is
         // joined again with tabs and keeps its 36 tokens, which leaves the bad value as the only
         // fault.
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
     {"marqueur collé au jeton suivant « !BF400 »", "aucune moto « 0.35 »"}},
    {"marker after blanks", kBf400, [](const std::string& l) { return " " + l; }, {"marqueur « ! » précédé de blancs"}},
    {"marker alone",
     kBf400,
     [](const std::string&) { return std::string("!"); },
     {"une ligne de moto sans identifiant"}},
    {"repeated with other values",
     kAdmiral + 1,
     [](const std::string&) { return admiral(0, "1700.0"); },
     {"« ADMIRAL » déjà donné ligne "}},
    {"NUL", kAdmiral, [](const std::string& l) { return l + std::string(1, '\0') + " 1 2 3"; }, {"caractère NUL"}},
    {"long line",
     kAdmiral,
     [](const std::string& l) { return l + std::string(12000, ' ') + "x"; },
     {"plus de 11 999 caractères"}},
};

// Each fault alone, in a LF file and in a CR LF file that starts with three comment lines.
TEST(CliCheck, ReportsEachFaultOnceWithItsLine)
{
    const auto stock = testsupport::decouper(testsupport::texteStock());
    DossierTemp d;
    for (const Faute& f : kFautes) {
        for (const bool crlf : {false, true}) {
            // A fresh copy for each run, so that faults never add up.
            auto lignes = stock;
            lignes[f.ligne - 1] = f.faute(stock[f.ligne - 1]);
            // The third line of this heading is empty and must give no finding, unlike the table's
            // line made of blanks.
            std::string texte = crlf ? "; handling\r\n;\r\n\r\n" : "";
            for (const auto& l : lignes)
                texte += l + (crlf ? "\r\n" : "\n");
            const std::string chemin = d / "in.cfg";
            ecrireOctets(chemin, texte);

            const auto r = lancer({"check", chemin});
            SCOPED_TRACE(std::string(f.nom) + (crlf ? " (CR LF)" : " (LF)"));
            // Findings are the result of the command, not a failure: they go to standard output
            // with code 1, and standard error stays empty.
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.erreurs, "");
            const auto trouves = testsupport::decouper(r.sortie);
            // Has to be an ASSERT: the loop below indexes attendus by finding, and one finding too
            // many would read past its end.
            ASSERT_EQ(trouves.size(), f.attendus.size()) << r.sortie;
            const std::string debut = chemin + ":" + std::to_string(f.ligne + (crlf ? 3 : 0)) + ": ";
            for (std::size_t i = 0; i < trouves.size(); ++i) {
                // rfind with position 0 can only match at the start, so this is a prefix test.
                EXPECT_EQ(trouves[i].rfind(debut, 0), 0u) << trouves[i];
                EXPECT_NE(trouves[i].find(f.attendus[i]), std::string::npos) << trouves[i];
            }
        }
    }
}

// The other side of the fault table: files that must give code 0 and no output at all, so that
// check does not flag what is valid.
TEST(CliCheck, CleanFilesPass)
{
    const std::string stock = testsupport::texteStock();
    // Unusual but valid forms, gathered in one text since each call edits the result of the one
    // before: an exponent, a number without a leading digit, a plus sign with a trailing point,
    // hexadecimal in mixed case, and 3, the highest light digit. The "!" picks the bike line of
    // BF400, which also has a car line.
    std::string valides = testsupport::changer(stock, "", "ADMIRAL", 0, "1e3");
    valides = testsupport::changer(valides, "", "ADMIRAL", 5, "-.5");
    valides = testsupport::changer(valides, "", "ADMIRAL", 14, "R");
    valides = testsupport::changer(valides, "", "ADMIRAL", 18, "1");
    valides = testsupport::changer(valides, "", "ADMIRAL", 30, "DEADbeef");
    valides = testsupport::changer(valides, "", "ADMIRAL", 32, "3");
    valides = testsupport::changer(valides, "!", "BF400", 4, "+45.");
    // The same stock values come in three layouts, so layout alone must never be a finding.
    const struct {
        const char* nom;
        std::string texte;
    } propres[] = {
        {"stock", stock},
        {"stock, game layout in CR LF with comments", testsupport::miseEnPageJeu(stock)},
        {"the editor's save of the stock", testsupport::sauvegardeAttendue(stock)},
        {"valid edits", valides},
        {"empty", ""},
    };
    DossierTemp d;
    for (const auto& p : propres) {
        ecrireOctets(d / "in.cfg", p.texte);
        const auto r = lancer({"check", d / "in.cfg"});
        // EXPECT rather than ASSERT, with the case's name, so that one failing file does not hide
        // the results of the next ones.
        EXPECT_EQ(r.code, 0) << p.nom;
        EXPECT_EQ(r.sortie, "") << p.nom;
    }
}

} // namespace

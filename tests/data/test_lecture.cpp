// What the reader cannot take: UTF-16 text and lines ended by CR alone are refused whole, a UTF-8 byte order mark
// is told, and what it drops of an 8-bit text (the end of a
// line at a NUL or past 11,999 characters, whatever follows a Ctrl-Z) comes back with the open.

#include "Support.h"
#include "data/Fichier.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace vireclat;
using namespace std::string_literals;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::enUtf16;
using testsupport::lireOctets;

TEST(Utf16Files, ToldByItsByteOrderMarkOrByANulInEveryOtherOfItsFirstBytes)
{
    const std::string ligne = "ADMIRAL 1650.0 3851.4 2.0\r\n";
    std::string casseAvant64 = enUtf16(ligne + ligne, true, false);
    // In little-endian text the high byte of each character has an odd index, so byte 41 is the
    // high byte of character 20, counting from 0. It was NUL; any other value breaks the pattern.
    casseAvant64[41] = '\x20'; // a character beyond Latin-1 in the first 64 bytes
    std::string casseApres64 = enUtf16(ligne + ligne + ligne, true, false);
    // One line is 27 characters, or 54 bytes, so three are needed to reach well past the limit.
    // Byte 65 is the high byte of character 32, the first one outside bytes 0 to 63, so the
    // pattern still holds where it is looked for.
    casseApres64[65] = '\x20';
    // Without a mark, "A\n" gives four bytes with two NULs, which is enough to tell; "A" gives two
    // bytes with a single NUL, which is not. The row of 8-bit text with NULs needs the s suffix,
    // as a plain literal would end at its first NUL.
    const struct {
        const char* nom;
        std::string octets;
        bool utf16;
    } cas[] = {
        {"little-endian with its mark", enUtf16(ligne, true, true), true},
        {"big-endian with its mark", enUtf16(ligne, false, true), true},
        {"the marks alone", "\xFF\xFE", true},
        {"little-endian without a mark", enUtf16(ligne, true, false), true},
        {"big-endian without a mark", enUtf16(ligne, false, false), true},
        {"two characters without a mark", enUtf16("A\n", true, false), true},
        {"pattern broken past the first 64 bytes", casseApres64, true},
        {"pattern broken within the first 64 bytes", casseAvant64, false},
        {"one character without a mark", enUtf16("A", true, false), false},
        {"8-bit text", ligne, false},
        {"8-bit text with NULs", "ADMIRAL\0 1.0\0\0 2.0\r\n"s, false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ligne, false},
        {"empty", "", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(estUtf16(c.octets), c.utf16) << c.nom;
}

namespace {

// Both opens (regular files only, and streams too) of `chemin` fail with `erreur` and read nothing; the model `m`
// keeps what mod.cfg gave it (ADMIRAL 6.0, one "^" line) and the file its bytes.
void refuseSansRienChanger(Modele& m, const std::string& chemin, const std::string& octets, ErreurFichier erreur)
{
    for (const Sources sources : {Sources::fichiersOrdinaires, Sources::fluxAussi}) {
        const auto r = ouvrirFichier(m, chemin, sources);
        EXPECT_EQ(r.erreur, erreur);
        EXPECT_EQ(r.chemin, chemin);
        std::string contenu = "avant";
        EXPECT_EQ(lireTexte(chemin, sources, contenu), erreur);
        EXPECT_EQ(contenu, "avant");
    }
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, "6.0");
    EXPECT_EQ(m.lignesAnim, std::vector<std::string>{"^ 0 1"});
    EXPECT_EQ(lireOctets(chemin), octets);
}

} // namespace

// In the window as in the tool, a UTF-16 file changes nothing: the open fails with its reason.
TEST(Utf16Files, RefusedByTheOpenWhichLeavesTheModelAsItWas)
{
    DossierTemp d;
    ecrireOctets(d / "mod.cfg", "ADMIRAL 6.0\r\n^ 0 1\r\n");
    Modele m;
    m.chargerStock();
    ASSERT_TRUE(ouvrirFichier(m, d / "mod.cfg", Sources::fichiersOrdinaires));

    const std::string stock = testsupport::texteStock();
    for (const bool petitBoutiste : {true, false})
        for (const bool bom : {true, false}) {
            SCOPED_TRACE(std::string(petitBoutiste ? "LE" : "BE") + (bom ? " with" : " without") + " mark");
            const std::string chemin = d / "utf16.cfg";
            const std::string octets = enUtf16(stock, petitBoutiste, bom);
            ecrireOctets(chemin, octets);
            refuseSansRienChanger(m, chemin, octets, ErreurFichier::texteUtf16);
        }
    EXPECT_EQ(enFrancais(raisonFichier(ErreurFichier::texteUtf16)),
              "c'est du texte UTF-16, que le jeu ne sait pas lire ; rien n'a été changé");
}

// Lines ended by CR alone are one line to the reader and to the game: such a file is refused like UTF-16 text, the
// model and the file as they were.
TEST(CrOnlyLineEnds, ToldFromTheBytesAndRefusedByTheOpen)
{
    const struct {
        const char* nom;
        std::string octets;
        bool crSeuls;
    } cas[] = {
        {"CR only", "ADMIRAL 1.0\r^ 0 1\r", true},
        {"CR only, no final line end", "ADMIRAL 1.0\r^ 0 1\r^ 1 2", true},
        {"CR LF", "ADMIRAL 1.0\r\n^ 0 1\r\n", false},
        {"LF", "ADMIRAL 1.0\n^ 0 1\n", false},
        {"CR with one LF", "ADMIRAL 1.0\r^ 0 1\r\n", false},
        {"one line ended by CR", "ADMIRAL 1.0\r", false},
        {"no line end", "ADMIRAL 1.0", false},
        {"empty", "", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(finsDeLigneCrSeules(c.octets), c.crSeuls) << c.nom;

    DossierTemp d;
    ecrireOctets(d / "mod.cfg", "ADMIRAL 6.0\r\n^ 0 1\r\n");
    Modele m;
    m.chargerStock();
    ASSERT_TRUE(ouvrirFichier(m, d / "mod.cfg", Sources::fichiersOrdinaires));
    std::string mac = testsupport::texteStock();
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    const std::string chemin = d / "mac.cfg";
    ecrireOctets(chemin, mac);
    refuseSansRienChanger(m, chemin, mac, ErreurFichier::finsDeLigneCr);
    EXPECT_EQ(enFrancais(raisonFichier(ErreurFichier::finsDeLigneCr)),
              "fins de ligne CR seules (Mac classique) : le jeu le lit comme une seule ligne ; rien n'a été changé");
}

// A UTF-8 byte order mark is read as the game reads it, as three bytes before the first line's first word; the open
// and check both say so, in the same words.
TEST(Utf8ByteOrderMark, ToldByTheOpenAndByCheckAndReadAsBefore)
{
    const std::string marque = "\xEF\xBB\xBF";
    const std::string dit = "le fichier commence par une marque d'ordre des octets UTF-8 (EF BB BF), que le jeu lit "
                            "comme du texte : sa première ligne commence pour lui par ";
    const struct {
        const char* nom;
        std::string octets;
        std::string raison; // empty: nothing told
    } cas[] = {
        {"before a car line", marque + "LANDSTAL 1700.0 5008.3 2.5\r\n^ 0 1\r\n",
         dit + "« \\xEF\\xBB\\xBFLANDSTAL », non par « LANDSTAL »"},
        {"before a comment", marque + "; handling\r\nLANDSTAL 1700.0\r\n", dit + "« \\xEF\\xBB\\xBF; », non par « ; »"},
        {"alone", marque, dit + "« \\xEF\\xBB\\xBF », non par «  »"},
        {"not at the start", "LANDSTAL 1700.0\r\n" + marque + "ADMIRAL 1650.0\r\n", ""},
        {"none", "LANDSTAL 1700.0\r\n", ""},
    };
    Modele stock;
    stock.chargerStock();
    DossierTemp d;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(d / "h.cfg", c.octets);
        Modele m;
        m.chargerStock();
        const auto r = ouvrirFichier(m, d / "h.cfg", Sources::fichiersOrdinaires);
        ASSERT_TRUE(r);
        ASSERT_EQ(r.phrasesAvertissements.size(), c.raison.empty() ? 0u : 1u);
        if (!c.raison.empty()) {
            EXPECT_EQ(enFrancais(r.phrasesAvertissements[0]), c.raison);
        }
        std::string contenu;
        std::optional<ArretCtrlZ> arret;
        ASSERT_FALSE(lireTexte(d / "h.cfg", Sources::fichiersOrdinaires, contenu, arret));
        // Only told: the model reads what it read before.
        Modele avant;
        avant.chargerStock();
        avant.ouvrir(std::string_view(contenu));
        std::string texte, texteAvant;
        m.Ecrire(texte);
        avant.Ecrire(texteAvant);
        EXPECT_TRUE(texte == texteAvant);

        const auto trouvees = verifier(contenu, stock, arret);
        const auto n = std::count_if(trouvees.begin(), trouvees.end(), [&](const Anomalie& a) {
            return a.ligne == 1 && enFrancais(a.phrase) == c.raison;
        });
        EXPECT_EQ(n, c.raison.empty() ? 0 : 1);
        // Told once, at its line.
        EXPECT_EQ(std::count_if(trouvees.begin(), trouvees.end(),
                                [](const Anomalie& a) {
                                    return enFrancais(a.phrase).find("marque d'ordre") != std::string::npos;
                                }),
                  n);
    }
}

TEST(CtrlZ, ABeforeTheEndIsFoundWithTheLinesItHides)
{
    // ligne counts from 1 and is the line of the first Ctrl-Z. lignesApres counts the lines below
    // it, the last one even without a line end. finDeLigne is true when something other than a
    // line end follows on the same line; a lone CR counts as such text.
    struct Attendu {
        std::size_t ligne, lignesApres;
        bool finDeLigne;
    };
    const struct {
        const char* nom;
        std::string octets;
        std::optional<Attendu> arret;
    } cas[] = {
        {"none", "a\r\nb\r\n", std::nullopt},
        {"last byte", "a\r\nb\r\n\x1A", std::nullopt},
        {"last byte, no final line end", "a\r\nb\x1A", std::nullopt},
        {"line end after it", "a\r\n\x1A\r\n", Attendu{2, 0, false}},
        {"LF after it", "a\n\x1A\n", Attendu{2, 0, false}},
        {"a lone CR after it", "a\r\n\x1A\r", Attendu{2, 0, true}},
        {"text after it on its line",
         "a\r\nb\x1A"
         "c",
         Attendu{2, 0, true}},
        {"whole lines after it", "a\r\n\x1A\r\n^ 1\r\n^ 2\r\n", Attendu{2, 2, false}},
        {"last line without line end", "a\r\n\x1A\r\n^ 1\r\n^ 2", Attendu{2, 2, false}},
        {"its line's end and lines after it", "a\r\nb \x1A c\r\n^ 1\r\n", Attendu{2, 1, true}},
        {"first byte",
         "\x1A"
         "a\nb\n",
         Attendu{1, 1, true}},
        {"the first one counts", "a\n\x1A\n\x1A\nb\n", Attendu{2, 2, false}},
    };
    for (const auto& c : cas) {
        const auto a = arretCtrlZ(c.octets);
        // Must stop the test on a mismatch: the lines below read both optionals once the first is
        // known to hold a value.
        ASSERT_EQ(a.has_value(), c.arret.has_value()) << c.nom;
        if (!a)
            continue;
        EXPECT_EQ(a->ligne, c.arret->ligne) << c.nom;
        EXPECT_EQ(a->lignesApres, c.arret->lignesApres) << c.nom;
        EXPECT_EQ(a->finDeLigne, c.arret->finDeLigne) << c.nom;
    }
}

// The open gives what the reader dropped as check words it: each NUL and each line too long, in line order, then
// the Ctrl-Z; a text with many of one kind lists the first hundred and counts the others.
TEST(ReaderLosses, TheOpenTellsThemAsCheckDoes)
{
    const std::string nul = "caractère NUL : la suite de la ligne est ignorée";
    const std::string longue = "ligne de plus de 11 999 caractères : la suite est ignorée";
    const std::string ctrlZ =
        "caractère Ctrl-Z (0x1A) avant la fin du fichier : le texte s'arrête là, comme dans le jeu ; ";
    std::string beaucoup;
    for (int i = 0; i < 102; ++i)
        beaucoup += "ALPHA 1.0\0 x\n"s;
    struct Perte {
        std::size_t ligne;
        std::string raison;
        bool resume = false;
    };
    const struct {
        const char* nom;
        std::string octets;
        std::vector<Perte> pertes;
        std::size_t ignorees;
    } cas[] = {
        {"clean", "ADMIRAL 6.0\r\n\x1A", {}, 0},
        {"NUL, long line, unknown vehicle and Ctrl-Z",
         "ADMIRAL 6.0\0 7.0\r\n"s + "ALPHA 2.0" + std::string(12000, ' ') + "3.0\r\nNOSUCHCAR 1\r\n" +
             "BANSHEE 5.0\r\n\x1A\r\n^ 0 1\r\n^ 1 2\r\n",
         {{1, nul}, {2, longue}, {5, ctrlZ + "les 2 ligne(s) suivante(s) sont ignorées"}},
         1},
        {"Ctrl-Z within a line",
         "ADMIRAL 6.0\r\nALPHA 2.0\x1A 3.0\r\n^ 0 1\r\n",
         {{2, ctrlZ + "la fin de la ligne et les 1 ligne(s) suivante(s) sont ignorées"}},
         0},
        {"Ctrl-Z before a last line end", "ADMIRAL 6.0\r\n\x1A\r\n", {{2, ctrlZ + "la fin du fichier est ignorée"}}, 0},
        {"more NULs than are listed", beaucoup, {}, 0},
    };
    Modele stock;
    stock.chargerStock();
    DossierTemp d;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(d / "h.cfg", c.octets);
        Modele m;
        m.chargerStock();
        const auto r = ouvrirFichier(m, d / "h.cfg", Sources::fichiersOrdinaires);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.lecture.gardees.size(), c.ignorees);
        std::vector<Perte> attendues = c.pertes;
        if (c.octets == beaucoup) {
            for (std::size_t i = 1; i <= kAnomaliesParSorte; ++i)
                attendues.push_back({i, nul});
            attendues.push_back(
                {102, "… et 2 autre(s) anomalie(s) du même genre que celle de la ligne 1, non listée(s)", true});
        }
        ASSERT_EQ(r.pertes.size(), attendues.size()) << (r.pertes.empty() ? "" : enFrancais(r.pertes.back().phrase));
        for (std::size_t i = 0; i < attendues.size(); ++i) {
            EXPECT_EQ(r.pertes[i].ligne, attendues[i].ligne) << i;
            EXPECT_EQ(enFrancais(r.pertes[i].phrase), attendues[i].raison) << i;
            EXPECT_EQ(r.pertes[i].resume, attendues[i].resume) << i;
        }

        // check gives the same findings, among its others.
        std::string contenu;
        std::optional<ArretCtrlZ> arret;
        ASSERT_FALSE(lireTexte(d / "h.cfg", Sources::fichiersOrdinaires, contenu, arret));
        const auto trouvees = verifier(contenu, stock, arret);
        for (const Perte& p : attendues) {
            if (p.resume)
                continue;
            EXPECT_TRUE(
                std::any_of(trouvees.begin(), trouvees.end(),
                            [&](const Anomalie& a) { return a.ligne == p.ligne && enFrancais(a.phrase) == p.raison; }))
                << p.ligne << ": " << p.raison;
        }
    }
}

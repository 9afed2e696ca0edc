// The model's reasons in the window (why a file cannot be opened or saved, why a text does not fit its column,
// why a value forbids saving, the kinds of line): the French window reads the model's own French word for word,
// the English window reads them in English.

#include "Fenetre.h"
#include "data/Edition.h"
#include "data/Fichier.h"
#include "ui/Raisons.h"
#include "ui/Traduction.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace testui;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using vireclat::Genre;
using vireclat::ValeurInvalide;

namespace {

// The window in English for as long as it lives, French again afterwards.
struct EnAnglais {
    EnAnglais()
    {
        // A constructor cannot use ASSERT_TRUE, so a failed switch is recorded and the test runs
        // on. The events are processed next so that widgets already open get the language change
        // before the test reads them.
        EXPECT_TRUE(appliquerLangue(Langue::anglais));
        QApplication::processEvents();
    }
    // Restoring in the destructor covers an ASSERT that leaves a test early; the language belongs
    // to the whole process, and a later test would otherwise start in English.
    ~EnAnglais()
    {
        appliquerLangue(Langue::francais);
        QApplication::processEvents();
    }
};

// Every code a reason may be asked for: the model's own, the system's, and codes of a category no table knows.
std::vector<std::error_code> codes()
{
    std::vector<std::error_code> out;
    const std::error_category* categories[] = {&vireclat::categorieFichier(), &std::generic_category(),
                                               &std::system_category(), &std::iostream_category()};
    // Each category gets the values -1 to 159, 161 codes and 644 in all. They include 0, which
    // means no error, and numbers without a text of their own.
    for (const std::error_category* c : categories)
        for (int v = -1; v < 160; ++v)
            out.emplace_back(v, *c);
    return out;
}

constexpr Genre kGenres[] = {Genre::Voiture, Genre::Moto, Genre::Avion, Genre::Bateau};

// Turns the model's UTF-8 text into the QString the window is compared with. Decoding goes through
// c_str(), so it would stop at a null byte.
QString u8(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}

// French words an English reason must not hold.
void sansFrancais(const QString& texte)
{
    // The search is for case-sensitive substrings, hence both "Attendu" and "attendu", and the
    // stem "Enregistr" for its whole family. The spaces around " ou " and " de " keep them from
    // matching inside "your" or "folder". An English text with "provide" would still fail, since
    // it holds "vide".
    static const char* const mots[] = {"fichier", "dossier",   "introuvable", "Attendu", "attendu", "refusé",
                                       "valeur",  "véhicule",  "n'est",       "nombre",  "voiture", "ligne",
                                       "vide",    "Enregistr", "erreur",      " ou ",    " de "};
    for (const char* mot : mots)
        EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
}

// A value that forbids saving, with the file's Latin-1 bytes in it.
struct Refus {
    ValeurInvalide blanc, longue, vide;
    Refus()
    {
        // In Latin-1, C9 is É and B0 is °. The tests expect "CAFÉ" and "16 5°", so the phrase has
        // to decode the file's bytes before showing them.
        blanc.vehicule = "CAF\xC9";
        blanc.genre = Genre::Moto;
        blanc.champ = "fMass";
        blanc.texte = "16 5\xB0";
        // Copied only once blanc is filled in: longue and vide share its vehicle, kind and field,
        // and differ from it just by what is set below.
        longue = blanc;
        longue.defaut = ValeurInvalide::Defaut::ligneTropLongue;
        // The length is only reported, so no line of 12345 characters has to be built.
        longue.longueur = 12345;
        vide = blanc;
        // Not an empty string but a space and a tab: a text of blanks alone must also be shown as
        // "(vide)" or "(empty)".
        vide.texte = " \t";
    }
};

} // namespace

TEST(ModelReasons, TheFrenchWindowReadsTheModelsOwnWords)
{
    for (const std::error_code& e : codes())
        EXPECT_EQ(ui::raisonFichier(e), u8(vireclat::raisonEnFrancais(e))) << e.category().name() << " " << e.value();
    for (const vireclat::Sorte s : vireclat::kSortes) {
        EXPECT_EQ(ui::pourquoiHorsSorte(s), u8(vireclat::pourquoiHorsSorte(s)));
        EXPECT_EQ(ui::attendu(s), u8(vireclat::attendu(s)));
    }
    for (const Genre g : kGenres) {
        EXPECT_EQ(ui::nomGenre(g), u8(std::string(vireclat::nomGenreFrancais(g))));
        EXPECT_EQ(ui::ligneDeGenre(g), u8(vireclat::ligneDeGenre(g)));
    }
    // With false, the name of the line stands alone, without a bracketed mark such as the one the
    // English test expects after "boat line".
    EXPECT_EQ(ui::ligneDeGenre(Genre::Avion, false), "ligne d'avion");

    const Refus r;
    const std::string max = std::to_string(vireclat::kLigneMax);
    // Without a label, the phrase gives the field's own name alone, "champ fMass"; with the label
    // "Masse" it becomes "champ « Masse » (fMass)", as in the next check.
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.blanc, {}),
              "Enregistrement refusé : la valeur « 16 5° » du véhicule CAFÉ (moto), champ fMass, est vide ou contient "
              "un espace. Rien n'a été écrit.");
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.vide, "Masse"),
              "Enregistrement refusé : la valeur « (vide) » du véhicule CAFÉ (moto), champ « Masse » (fMass), est vide "
              "ou contient un espace. Rien n'a été écrit.");
    // For a line that is too long the label passed in is not used: the phrase names fMass as the
    // longest field. The limit comes from kLigneMax, so the expected text follows the constant.
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.longue, "Masse"),
              u8("Enregistrement refusé : la ligne du véhicule CAFÉ (moto) ferait 12345 caractères, plus que les " +
                 max + " qu'une ligne peut compter (champ le plus long : fMass). Rien n'a été écrit."));
}

TEST(ModelReasons, TheEnglishWindowTranslatesEveryOne)
{
    // Must stay a named variable: a temporary would switch back to French at the end of this
    // statement.
    const EnAnglais anglais;
    for (const std::error_code& e : codes()) {
        const QString raison = ui::raisonFichier(e);
        // Differing from the French is not enough, as a half-translated reason would differ too;
        // sansFrancais then looks for leftover French words.
        EXPECT_NE(raison, u8(vireclat::raisonEnFrancais(e))) << e.category().name() << " " << e.value();
        sansFrancais(raison);
    }
    for (const vireclat::Sorte s : vireclat::kSortes)
        for (const QString& t : {ui::pourquoiHorsSorte(s), ui::attendu(s)}) {
            EXPECT_FALSE(t.isEmpty());
            sansFrancais(t);
        }
    for (const Genre g : kGenres)
        for (const QString& t : {ui::nomGenre(g), ui::ligneDeGenre(g), ui::ligneDeGenre(g, false)})
            sansFrancais(t);
    EXPECT_EQ(ui::raisonFichier(std::make_error_code(std::errc::no_such_file_or_directory)), "no such file or folder");
    EXPECT_EQ(ui::raisonFichier(vireclat::ErreurFichier::lectureSeule), "read-only file");
    // The expected text for this iostream code is a general one that keeps the number, so the user
    // still has something to report.
    EXPECT_EQ(ui::raisonFichier(std::error_code(150, std::iostream_category())), "system error 150");
    EXPECT_EQ(ui::ligneDeGenre(Genre::Bateau), QString::fromUtf8("boat line (“%”)"));

    const Refus r;
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.blanc, {}),
              QString::fromUtf8("Save refused: the value “16 5°” of vehicle CAFÉ (bike), field fMass, is empty or "
                                "holds a space. Nothing was written."));
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.vide, "Mass"),
              QString::fromUtf8("Save refused: the value “(empty)” of vehicle CAFÉ (bike), field “Mass” (fMass), is "
                                "empty or holds a space. Nothing was written."));
    sansFrancais(ui::phraseRefusEnregistrement(r.longue, "Mass"));
}

TEST(ModelReasons, AFailedOpenIsToldInTheWindowsLanguage)
{
    DossierTemp d;
    // The error message quotes the path, and sansFrancais reads the whole message. The names
    // "absent.cfg" and "rep.cfg" therefore hold none of the words it looks for.
    const std::string absent = d / "absent.cfg";
    const std::string dossier = d / "rep.cfg";
    // A folder with a file's extension, so that only what is on the disk tells it from a
    // configuration file.
    QDir().mkpath(QString::fromStdString(dossier));
    const struct {
        const std::string& chemin;
        const char* francais;
        const char* anglais;
    } cas[] = {
        {absent, "fichier ou dossier introuvable", "no such file or folder"},
        {dossier, "c'est un dossier, pas un fichier", "this is a folder, not a file"},
    };
    for (const auto& c : cas) {
        // The window shows paths with the platform's own separators, backslashes on Windows, so
        // the expected name is converted the same way.
        const QString nom = QDir::toNativeSeparators(QString::fromStdString(c.chemin));
        for (const bool enAnglais : {false, true}) {
            SCOPED_TRACE(c.chemin + (enAnglais ? " in English" : " in French"));
            // Declared before the window, so the window is both built and destroyed in English;
            // French comes back only after it is gone.
            std::optional<EnAnglais> anglais;
            if (enAnglais)
                anglais.emplace();
            Fenetre w;
            Repondeur r;
            // The answer is set before the open, because the message appears during ouvrirChemin.
            r.ok();
            w.f->ouvrirChemin(c.chemin);
            ASSERT_EQ(r.messages.size(), 1u);
            if (enAnglais) {
                // Both arguments go into one arg call, which replaces them in a single pass; a
                // "%2" inside the path would not be taken for a marker.
                EXPECT_EQ(r.messages[0], QString::fromUtf8("Cannot open the file “%1”: %2.").arg(nom, c.anglais));
                sansFrancais(r.messages[0]);
            } else {
                EXPECT_EQ(r.messages[0],
                          QString::fromUtf8("Impossible d'ouvrir le fichier « %1 » : %2.").arg(nom, u8(c.francais)));
            }
        }
    }
}

// A text that does not fit its column: the box's tooltip, the question before a save; an empty value: the refusal.
TEST(ModelReasons, OutOfKindValuesAndTheRefusalAreToldInTheWindowsLanguage)
{
    const struct {
        bool anglais;
        QString bulle;
        QString ligne; // as the save question lists it
        QString annuler;
        QString refus;
    } cas[] = {
        {false,
         "« lourd » n'est pas un nombre décimal. Attendu : un nombre décimal, avec un point et non une virgule (par "
         "exemple 1700.5).",
         "ADMIRAL (voiture) — Masse du véhicule : « lourd »", "Annuler",
         "Enregistrement refusé : la valeur « (vide) » du véhicule ADMIRAL (voiture), champ « Masse en tournant » "
         "(fTurnMass), est vide ou contient un espace. Rien n'a été écrit."},
        {true,
         QString::fromUtf8("“lourd” is not a decimal number. Expected: a decimal number, with a point and not a comma "
                           "(for example 1700.5)."),
         QString::fromUtf8("ADMIRAL (car) — Vehicle mass: “lourd”"), "Cancel",
         QString::fromUtf8("Save refused: the value “(empty)” of vehicle ADMIRAL (car), field “Turning mass” "
                           "(fTurnMass), is empty or holds a space. Nothing was written.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.anglais ? "English" : "French");
        std::optional<EnAnglais> anglais;
        if (c.anglais)
            anglais.emplace();
        DossierTemp d;
        const std::string f = d / "h.cfg";
        ecrireOctets(f, "ADMIRAL 1.0\r\n");
        Fenetre w;
        Repondeur r;
        w.f->ouvrirChemin(f);
        ASSERT_TRUE(r.messages.empty());
        const auto taper = [&w](const char* boite, const char* texte) {
            auto* e = w.controle<TGTAEdit>(boite);
            e->setFocus();
            e->selectAll();
            // Backspace empties the box by itself, which the empty text needs: keyClicks with ""
            // sends no key and would leave the old value in place.
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, texte);
            return e;
        };

        TGTAEdit* masse = taper("EditfMass", "lourd");
        ASSERT_TRUE(masse->HorsSorte());
        EXPECT_TRUE(masse->toolTip().startsWith(c.bulle + "\n\n")) << masse->toolTip().toStdString();
        w.f->TreeView1->setFocus();
        // The button is named by its caption in the window's language, "Annuler" or "Cancel", so
        // its translation is exercised too.
        r.bouton(c.annuler);
        w.raccourci(Qt::Key_S);
        ASSERT_EQ(r.messages.size(), 1u);
        // The line breaks on both sides make sure the value has a whole line of the list to
        // itself.
        EXPECT_TRUE(r.messages[0].contains("\n" + c.ligne + "\n")) << r.messages[0].toStdString();
        if (c.anglais)
            sansFrancais(r.messages[0]);

        // The mass box still holds "lourd" from the cancelled save. Only one more message is
        // expected, so the refusal of an empty value must come before, and instead of, the
        // question about values of the wrong kind.
        taper("EditfTurnMass", "");
        w.f->TreeView1->setFocus();
        r.ok();
        w.raccourci(Qt::Key_S);
        ASSERT_EQ(r.messages.size(), 2u);
        EXPECT_EQ(r.messages[1], c.refus);
        EXPECT_EQ(r.sansReponse, 0);
    }
}

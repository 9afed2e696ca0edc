// The model's reasons in the window (why a file cannot be opened or saved, why a text does not fit its column,
// why a value forbids saving, the kinds of line, why a pasted line is refused, what an open warns of and what the
// reader drops): the French window reads the model's own French word for word, the English window reads them in
// English.

#include "Fenetre.h"
#include "Fixtures.h"
#include "data/Edition.h"
#include "data/Fichier.h"
#include "data/Genres.h"
#include "ui/Raisons.h"
#include "ui/Traduction.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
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
        EXPECT_EQ(ui::raisonFichier(e), u8(vireclat::enFrancais(vireclat::raisonFichier(e))))
            << e.category().name() << " " << e.value();
    for (const vireclat::Sorte s : vireclat::kSortes) {
        EXPECT_EQ(ui::traduire(vireclat::pourquoiHorsSorte(s)),
                  u8(vireclat::enFrancais(vireclat::pourquoiHorsSorte(s))));
        EXPECT_EQ(ui::traduire(vireclat::attendu(s)), u8(vireclat::enFrancais(vireclat::attendu(s))));
    }
    for (const Genre g : vireclat::kTousLesGenres) {
        EXPECT_EQ(ui::nomGenre(g), u8(vireclat::enFrancais(vireclat::phraseGenre(g))));
        EXPECT_EQ(ui::ligneDeGenre(g), u8(vireclat::enFrancais(vireclat::phraseLigneDeGenre(g))));
    }
    EXPECT_EQ(ui::ligneDeGenre(Genre::Avion, false), "ligne d'avion");

    const Refus r;
    const std::string max = std::to_string(vireclat::kLigneMax);
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.blanc, {}),
              "Enregistrement refusé : la valeur « 16 5° » du véhicule CAFÉ (moto), champ fMass, est vide ou contient "
              "un espace. Rien n'a été écrit.");
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.vide, "Masse"),
              "Enregistrement refusé : la valeur « (vide) » du véhicule CAFÉ (moto), champ « Masse » (fMass), est vide "
              "ou contient un espace. Rien n'a été écrit.");
    EXPECT_EQ(ui::phraseRefusEnregistrement(r.longue, "Masse"),
              u8("Enregistrement refusé : la ligne du véhicule CAFÉ (moto) ferait 12345 caractères, plus que les " +
                 max + " qu'une ligne peut compter (champ le plus long : fMass). Rien n'a été écrit."));
}

TEST(ModelReasons, TheEnglishWindowTranslatesEveryOne)
{
    const EnAnglais anglais;
    for (const std::error_code& e : codes()) {
        const QString raison = ui::raisonFichier(e);
        EXPECT_NE(raison, u8(vireclat::enFrancais(vireclat::raisonFichier(e))))
            << e.category().name() << " " << e.value();
        sansFrancais(raison);
    }
    for (const vireclat::Sorte s : vireclat::kSortes)
        for (const QString& t : {ui::traduire(vireclat::pourquoiHorsSorte(s)), ui::traduire(vireclat::attendu(s))}) {
            EXPECT_FALSE(t.isEmpty());
            sansFrancais(t);
        }
    for (const Genre g : vireclat::kTousLesGenres)
        for (const QString& t : {ui::nomGenre(g), ui::ligneDeGenre(g), ui::ligneDeGenre(g, false)})
            sansFrancais(t);
    EXPECT_EQ(ui::raisonFichier(std::make_error_code(std::errc::no_such_file_or_directory)), "no such file or folder");
    EXPECT_EQ(ui::raisonFichier(vireclat::ErreurFichier::lectureSeule), "read-only file");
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
        ecrireOctets(f, complet("ADMIRAL 1.0\r\n"));
        Fenetre w;
        Repondeur r;
        w.f->ouvrirChemin(f);
        ASSERT_TRUE(r.messages.empty());
        const auto taper = [&w](const char* boite, const char* texte) {
            auto* e = w.controle<TGTAEdit>(boite);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, texte);
            return e;
        };

        TGTAEdit* masse = taper("EditfMass", "lourd");
        ASSERT_TRUE(masse->HorsSorte());
        EXPECT_TRUE(masse->toolTip().startsWith(c.bulle + "\n\n")) << masse->toolTip().toStdString();
        w.f->TreeView1->setFocus();
        r.bouton(c.annuler);
        w.raccourci(Qt::Key_S);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_TRUE(r.messages[0].contains("\n" + c.ligne + "\n")) << r.messages[0].toStdString();
        if (c.anglais)
            sansFrancais(r.messages[0]);

        taper("EditfTurnMass", "");
        w.f->TreeView1->setFocus();
        r.ok();
        w.raccourci(Qt::Key_S);
        ASSERT_EQ(r.messages.size(), 2u);
        EXPECT_EQ(r.messages[1], c.refus);
        EXPECT_EQ(r.sansReponse, 0);
    }
}

namespace {

// The window in the case's language, French unless `anglais`.
std::optional<EnAnglais> langue(bool anglais)
{
    std::optional<EnAnglais> l;
    if (anglais)
        l.emplace();
    return l;
}

// The open command on `chemin` through its dialog, as a user does; the messages it showed.
std::vector<QString> ouvrir(Fenetre& w, const std::string& chemin)
{
    Repondeur r;
    r.fichier(chemin).ok();
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(r.sansReponse, 0);
    return r.messages;
}

// The messages of the open of `chemin` in a new window, in English or in French.
std::vector<QString> ouvrirDansLaLangue(const std::string& chemin, bool enAnglais)
{
    const auto l = langue(enAnglais);
    Fenetre w;
    return ouvrir(w, chemin);
}

// What the model says of the file on open, as the command line tool prints it.
vireclat::ResultatOuverture ouvertureDuModele(const std::string& chemin)
{
    vireclat::Modele m;
    m.chargerStock();
    return vireclat::ouvrirFichier(m, chemin, vireclat::Sources::fichiersOrdinaires);
}

} // namespace

// A line pasted from the clipboard that is no vehicle line, or whose value does not fit: the refusal's reason.
TEST(ModelReasons, APastedLineIsRefusedInTheWindowsLanguage)
{
    Fenetre modele;
    modele.ouvrirTexte(testsupport::texteStock());
    const auto ligne = vireclat::ligneDuVehicule(*modele.f, Genre::Voiture, "ADMIRAL");
    ASSERT_TRUE(ligne);
    // ADMIRAL's own line with a drive type that is none.
    std::vector<std::string> jetons;
    for (std::size_t debut = 0; debut < ligne->size();) {
        const std::size_t fin = std::min(ligne->find(' ', debut), ligne->size());
        jetons.push_back(ligne->substr(debut, fin - debut));
        debut = fin + 1;
    }
    std::size_t colonne = 0;
    while (std::string_view(vireclat::Modele::champsCaisse[colonne].nom) != "nDriveType")
        ++colonne;
    jetons[colonne + 1] = "Z";
    std::string mauvaiseValeur;
    for (const std::string& j : jetons)
        mauvaiseValeur += (mauvaiseValeur.empty() ? "" : " ") + j;

    const struct {
        const char* nom;
        std::string texte;
        const char* anglais; // the English message
    } cas[] = {
        {"a comment", "; ADMIRAL 1.0",
         "Paste refused: this is a comment (“;”), not a vehicle line. Nothing was changed."},
        {"a control character", "ADMIRAL \x01 1.0",
         "Paste refused: the text holds a control character (byte 0x01): this is not a handling line. Nothing was "
         "changed."},
        {"two lines", "ADMIRAL 1.0\nBANSHEE 2.0",
         "Paste refused: the text holds 2 lines, a single vehicle line is expected. Nothing was changed."},
        {"too few values", "ADMIRAL 1.0 2.0",
         "Paste refused: car line “ADMIRAL”: 2 values instead of 35 (33 missing). Nothing was changed."},
        {"a value that does not fit", mauvaiseValeur,
         "Paste refused: one value of the line does not fit ADMIRAL. Nothing was changed.\n\nnDriveType “Z” is not "
         "“4”, “F” or “R”"},
    };
    for (const bool anglais : {false, true}) {
        const auto enAnglais = langue(anglais);
        Fenetre w;
        w.ouvrirTexte(testsupport::texteStock());
        w.choisir("ADMIRAL");
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (anglais ? " in English" : " in French"));
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.texte.c_str()));
            Repondeur r;
            r.ok();
            w.raccourci(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(r.messages.size(), 1u);
            if (anglais) {
                EXPECT_EQ(r.messages[0], QString::fromUtf8(c.anglais));
                sansFrancais(r.messages[0]);
                continue;
            }
            // The model's own French: the line reader's reason, or what the value check refuses.
            const auto lue = vireclat::lireLigneVehicule(c.texte);
            if (!lue.ligne) {
                EXPECT_EQ(r.messages[0],
                          "Collage refusé : " + u8(vireclat::enFrancais(lue.phrase)) + ". Rien n'a été changé.");
                continue;
            }
            const auto refus =
                vireclat::verifierAffectations(*modele.f, "ADMIRAL", vireclat::affectationsDeLigne(*lue.ligne), false);
            ASSERT_EQ(refus.size(), 1u);
            EXPECT_EQ(r.messages[0], "Collage refusé : une valeur de la ligne ne convient pas à ADMIRAL. Rien n'a été "
                                     "changé.\n\n" +
                                         u8(vireclat::enFrancais(refus[0].phrase)));
        }
        EXPECT_FALSE(w.f->modifie());
    }
}

// What the reader drops of a file (a NUL, a line too long, a Ctrl-Z before the end), told on open.
TEST(ModelReasons, WhatTheReaderDropsIsToldInTheWindowsLanguage)
{
    using namespace std::string_literals;
    DossierTemp d;
    const std::string h = d / "h.cfg";
    // Whole lines before what the reader drops of them: the drops alone are told.
    ecrireOctets(h, complet("ADMIRAL 6.0") + "\0 7.0\r\n"s + complet("ALPHA 2.0") + std::string(12000, ' ') +
                        "3.0\r\n" + complet("BANSHEE 5.0") + "\x1A 6.0\r\n^ 0 1\r\n");
    const auto modele = ouvertureDuModele(h);
    ASSERT_EQ(modele.pertes.size(), 3u);
    QString francais = QStringLiteral("Lecture de « h.cfg » :\n");
    for (const auto& p : modele.pertes)
        francais += QStringLiteral("\nligne %1 : ").arg(p.ligne) + u8(vireclat::enFrancais(p.phrase));
    const QString anglais = QString::fromUtf8(
        "Reading “h.cfg”:\n\n"
        "line 1: NUL character: the rest of the line is ignored\n"
        "line 2: line of more than 11,999 characters: the rest is ignored\n"
        "line 3: Ctrl-Z character (0x1A) before the end of the file: the text stops there, as in the game; the end of "
        "the line and the 1 following line(s) are ignored");
    for (const bool enAnglais : {false, true}) {
        SCOPED_TRACE(enAnglais ? "English" : "French");
        const auto messages = ouvrirDansLaLangue(h, enAnglais);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], enAnglais ? anglais : francais);
        if (enAnglais)
            sansFrancais(messages[0]);
    }
}

// A save in place that was killed left a copy of the file's old bytes beside it: the open names it.
TEST(ModelReasons, AKeptCopyIsToldInTheWindowsLanguage)
{
    DossierTemp d;
    const std::string h = d / "h.cfg";
    ecrireOctets(h, complet("ADMIRAL 6.0\r\n"));
    ecrireOctets(d / ".h.cfg.vireclat-sauvegarde", "ADMIRAL 5.0\r\n");
    const auto modele = ouvertureDuModele(h);
    ASSERT_EQ(modele.phrasesAvertissements.size(), 1u);
    const QString copie = QString::fromStdString(modele.copieLaissee);
    for (const bool enAnglais : {false, true}) {
        SCOPED_TRACE(enAnglais ? "English" : "French");
        const auto messages = ouvrirDansLaLangue(h, enAnglais);
        ASSERT_EQ(messages.size(), 1u);
        if (enAnglais) {
            EXPECT_EQ(messages[0], QString::fromUtf8("“h.cfg”: a save of this file was interrupted: it may be "
                                                     "incomplete, and its old content is kept in “%1” (put it back "
                                                     "in place if need be, else delete it).")
                                       .arg(copie));
            sansFrancais(messages[0]);
        } else {
            EXPECT_EQ(messages[0], "« h.cfg » : " + u8(vireclat::enFrancais(modele.phrasesAvertissements[0])) + ".");
        }
    }
}

// check's findings on lines it would read otherwise than they look: each is a phrase of the table of texts, which
// the French window words as the tool prints it and the English window in English.
TEST(ModelReasons, ChecksFindingsAreToldInTheWindowsLanguage)
{
    using vireclat::Texte;
    auto lignes = testsupport::decouper(testsupport::texteStock());
    const auto joindre = [](const std::vector<std::string>& t) {
        std::string out = t[0];
        for (std::size_t i = 1; i < t.size(); ++i)
            out += "\t" + t[i];
        return out;
    };
    const std::string admiral = lignes[0];
    lignes[0] = testsupport::changer(admiral, "", "ADMIRAL", 0, "1,5") + " 7 8"; // out of kind, extra tokens
    lignes[1] = testsupport::jetons(lignes[1])[0] + " 1.0 2.0 3.0"; // values missing
    lignes[2] = " \t "; // blanks only
    lignes[3] = testsupport::changer(admiral, "", "ADMIRAL", 0, "1700.0"); // ADMIRAL again, other values
    lignes[211] = "!" + lignes[211].substr(2); // BF400's bike line, marker joined
    lignes[260] = "^" + lignes[260].substr(2); // "^" joined to the first value: one token short
    auto anim = testsupport::jetons(lignes[261]);
    anim[1] = "x";
    lignes[261] = joindre(anim); // not a group number
    anim = testsupport::jetons(lignes[262]);
    anim[4] = "x";
    lignes[262] = joindre(anim); // not a number
    std::string texte;
    for (const std::string& l : lignes)
        texte += l + "\n";
    vireclat::Modele stock;
    stock.chargerStock();
    const auto trouvailles = vireclat::verifier(texte, stock);

    std::vector<Texte> codes;
    for (const auto& a : trouvailles)
        codes.push_back(a.phrase.texte);
    for (const Texte t : {Texte::horsSorte, Texte::enTropEtPlus, Texte::manquantes, Texte::voitureSansIdentifiant,
                          Texte::doublon, Texte::marqueurColle, Texte::animForme})
        EXPECT_NE(std::find(codes.begin(), codes.end(), t), codes.end()) << static_cast<int>(t);
    for (const auto& a : trouvailles) {
        SCOPED_TRACE(vireclat::enFrancais(a.phrase));
        EXPECT_NE(a.phrase.texte, Texte::tel);
        EXPECT_EQ(ui::traduire(a.phrase), u8(vireclat::enFrancais(a.phrase)));
    }
    const EnAnglais anglais;
    for (const auto& a : trouvailles) {
        const QString enAnglais = ui::traduire(a.phrase);
        EXPECT_NE(enAnglais, u8(vireclat::enFrancais(a.phrase)));
        sansFrancais(enAnglais);
    }
}

// Every question the window asks, reached as a user reaches it and answered with Enter on the real message box:
// Enter takes the answer that writes, replaces and discards nothing.

#include "Fenetre.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

using namespace testui;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
using testsupport::texteStock;

namespace {

namespace fs = std::filesystem;

constexpr int kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The stock text's line of `id` (car lines start with it; others with their marker and a blank).
std::string ligneDe(const std::string& debut)
{
    const std::string stock = texteStock();
    const std::size_t i = stock.starts_with(debut) ? 0 : stock.find("\n" + debut) + 1;
    return stock.substr(i, stock.find('\n', i) - i);
}

// `ligne` with its first value after the identifier replaced by `valeur`.
std::string avecPremiereValeur(const std::string& ligne, std::size_t jetonsAvant, const std::string& valeur)
{
    std::size_t debut = 0;
    for (std::size_t i = 0; i < jetonsAvant; ++i)
        debut = ligne.find(' ', debut) + 1;
    return ligne.substr(0, debut) + valeur + ligne.substr(ligne.find(' ', debut));
}

// The stock file and a car it adds, ZAGREB, open from disk.
struct Ouvert : FichierOuvert {
    Ouvert() : FichierOuvert("ZAGREB" + ligneDe("ADMIRAL ").substr(7) + "\n" + texteStock())
    {
        // The open's message tells of ZAGREB: not a question.
        EXPECT_EQ(r.defauts, std::vector<QString>{"OK"});
        r.defauts.clear();
        r.sansReponse = 0;
    }
    std::string ecrit() const
    {
        std::string s;
        w.f->Ecrire(s);
        w.f->ListBox1Click(nullptr); // the writer walks the selection cursors
        return s;
    }
    void coller(const std::string& ligne)
    {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(ligne.c_str()));
        w.raccourci(Qt::Key_V, Qt::KeyboardModifiers(kCtrlShift));
    }
};

// The user goes to another program's window, then back to the editor.
void revenir(Fenetre& w)
{
    QWidget autre;
    autre.show();
    QApplication::setActiveWindow(&autre);
    QTest::qWait(100);
    QApplication::setActiveWindow(w.f.get());
    QTest::qWait(150);
}

} // namespace

TEST(Questions, EnterTakesTheAnswerThatChangesNothing)
{
    struct Cas {
        const char* nom;
        std::function<void(Ouvert&)> amener; // what the user does until the questions come
        std::vector<QString> boites; // the questions asked, in order (the boxes' names)
        std::vector<QString> defauts; // what Enter takes in each
        std::function<void(Ouvert&, const std::string& avant)> apres; // what Enter left
        const char* fichier = nullptr; // the name the open dialog is given first, if one opens
        const char* remplace = nullptr; // the name of an existing file the save dialog is given, then closed
    };
    // The pasted line's values are nowhere.
    const auto rienNeChange = [](Ouvert& o, const std::string&) {
        EXPECT_FALSE(o.w.f->modifie());
        for (const char* id : {"ADMIRAL", "INFERNUS"})
            EXPECT_EQ(o.w.caisse(id).fMass.valeur, o.w.caisse(id).fMass.origine) << id;
        EXPECT_EQ(o.w.f->mapBateau.count("ADMIRAL"), 0u);
    };
    const std::string infernus = avecPremiereValeur(ligneDe("INFERNUS "), 1, "1999.0");
    // A boat line for ADMIRAL, which has none.
    const std::string bateau = "% ADMIRAL" + ligneDe("% COASTGRD ").substr(10);
    const Cas cas[] = {
        {"unsaved edits, then open",
         [](Ouvert& o) {
             o.w.taper("EditfMass", "2.5");
             o.w.raccourci(Qt::Key_O);
         },
         {"MessageModifications"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) {
             EXPECT_TRUE(o.r.proposes.empty()); // no file dialog
             EXPECT_TRUE(o.w.f->modifie());
             EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "2.5");
             EXPECT_EQ(lireOctets(o.f).find("ADMIRAL 2.5 "), std::string::npos);
         }},
        {"a value of the wrong kind, then save",
         [](Ouvert& o) {
             o.w.taper("EditfMass", "1700,5");
             o.w.raccourci(Qt::Key_S);
         },
         {"MessageHorsSorte"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) {
             EXPECT_EQ(lireOctets(o.f).find("1700,5"), std::string::npos);
             EXPECT_TRUE(o.w.f->modifie());
         }},
        {"changed by another program, then save",
         [](Ouvert& o) {
             o.w.taper("EditfMass", "2.5");
             ecrireOctets(o.f, complet("ADMIRAL 9999.0\r\n"));
             o.w.raccourci(Qt::Key_S);
         },
         {"MessageModifieAilleurs"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) { EXPECT_EQ(lireOctets(o.f), complet("ADMIRAL 9999.0\r\n")); }},
        {"deleted by another program, then save",
         [](Ouvert& o) {
             o.w.taper("EditfMass", "2.5");
             fs::remove(o.f);
             o.w.raccourci(Qt::Key_S);
         },
         {"MessageDisparu"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) {
             EXPECT_FALSE(fs::exists(o.f));
             EXPECT_TRUE(o.w.f->modifie());
         }},
        {"changed by another program, unsaved edits, back in the window",
         [](Ouvert& o) {
             o.w.taper("EditfMass", "2.5");
             ecrireOctets(o.f, complet("ADMIRAL 9999.0\r\n"));
             revenir(o.w);
         },
         {"MessageRecharger"},
         {"Ignorer"},
         [](Ouvert& o, const std::string&) {
             EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "2.5");
             EXPECT_TRUE(o.w.f->modifie());
         }},
        // Nothing is lost by a reload when nothing is unsaved: Enter takes the other program's version.
        {"changed by another program, nothing unsaved, back in the window",
         [](Ouvert& o) {
             ecrireOctets(o.f, complet("ADMIRAL 9999.0\r\n"));
             revenir(o.w);
         },
         {"MessageRecharger"},
         {"Recharger"},
         [](Ouvert& o, const std::string&) {
             EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "9999.0");
             EXPECT_FALSE(o.w.f->modifie());
         }},
        {"opening a file with no vehicle line",
         [](Ouvert& o) {
             ecrireOctets(o.d / "journal.cfg", "[12:00:01] Loading handling.cfg\n");
             o.w.raccourci(Qt::Key_O);
         },
         {"MessageSansVehicule"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) { EXPECT_EQ(o.w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg"); },
         "journal.cfg"},
        {"pasting another car's line, then the values it changes",
         [&infernus](Ouvert& o) {
             o.w.choisir("ADMIRAL");
             o.coller(infernus);
         },
         {"MessageCibleLigne", "MessageCollerLigne"},
         {"Appliquer à INFERNUS", "Annuler"},
         rienNeChange},
        {"pasting a line of a kind the vehicle it names has not",
         [&bateau](Ouvert& o) {
             o.w.categorie(3);
             o.w.choisir("COASTGRD");
             o.coller(bateau);
         },
         {"MessageCibleLigne"},
         {"Annuler"},
         rienNeChange},
        {"pasting a line of a vehicle no one has",
         [](Ouvert& o) {
             o.w.choisir("ADMIRAL");
             o.coller("NOUVEAU" + ligneDe("INFERNUS ").substr(8));
         },
         {"MessageAjouterLigne"},
         {"Annuler"},
         [](Ouvert& o, const std::string& avant) {
             EXPECT_FALSE(o.w.f->mapCaisse.count("NOUVEAU"));
             EXPECT_EQ(o.ecrit(), avant);
         }},
        {"pasting the selected car's own line",
         [&infernus](Ouvert& o) {
             o.w.choisir("INFERNUS");
             o.coller(infernus);
         },
         {"MessageCollerLigne"},
         {"Annuler"},
         rienNeChange},
#ifndef _WIN32
        // The save dialog's own question, over a file that exists (Qt's dialog; Windows shows the system's).
        {"saving as over another file",
         [](Ouvert& o) {
             ecrireOctets(o.d / "autre.cfg", "autre");
             o.w.f->Enregistrersous1->trigger();
         },
         {"QFileDialog"},
         {"&No"},
         [](Ouvert& o, const std::string&) { EXPECT_EQ(lireOctets(o.d / "autre.cfg"), "autre"); },
         nullptr,
         "autre.cfg"},
#endif
        {"removing an added vehicle",
         [](Ouvert& o) {
             o.w.choisir("ZAGREB");
             o.w.f->Edition1Click(nullptr);
             o.w.f->Supprimervehicule1->trigger();
         },
         {"MessageSupprimer"},
         {"Annuler"},
         [](Ouvert& o, const std::string&) {
             EXPECT_TRUE(o.w.f->mapCaisse.count("ZAGREB"));
             EXPECT_FALSE(o.w.f->modifie());
         }},
    };
    std::set<QString> vues;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o;
        const std::string avant = o.ecrit();
        std::vector<QString> boites;
        std::vector<QString> cliques;
        if (c.fichier)
            o.r.fichier(o.d / c.fichier);
        if (c.remplace)
            o.r.puis([nom = QString::fromStdString(o.d / c.remplace)](QWidget* dialogue) {
                auto* d = qobject_cast<QFileDialog*>(dialogue);
                ASSERT_NE(d, nullptr);
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(nom);
                // Its question comes, and is answered, while Return is handled.
                QTest::keyClick(edit, Qt::Key_Return);
                d->reject();
            });
        // Return where the focus is, as the user presses it; one answer per question expected.
        for (std::size_t i = 0; i < c.boites.size(); ++i)
            o.r.puis([&boites, &cliques](QWidget* boite) {
                // The save dialog's own question bears no name.
                const bool duDialogue = qobject_cast<QFileDialog*>(boite->parentWidget()) != nullptr;
                boites.push_back(duDialogue ? QStringLiteral("QFileDialog") : boite->objectName());
                auto* b = qobject_cast<QMessageBox*>(boite);
                ASSERT_NE(b, nullptr);
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && boite->isAncestorOf(focus) ? focus : boite, Qt::Key_Return);
                cliques.push_back(b->clickedButton() ? b->clickedButton()->text() : QString());
            });
        c.amener(o);
        QTest::qWait(50);
        EXPECT_EQ(boites, c.boites);
        EXPECT_EQ(o.r.defauts, c.defauts);
        EXPECT_EQ(cliques, c.defauts);
        EXPECT_EQ(o.r.sansReponse, 0);
        c.apres(o, avant);
        vues.insert(boites.begin(), boites.end());
    }
    // Every question of the window is among them.
    std::set<QString> toutes{"MessageModifications", "MessageHorsSorte",   "MessageModifieAilleurs",
                             "MessageDisparu",       "MessageRecharger",   "MessageSansVehicule",
                             "MessageCibleLigne",    "MessageCollerLigne", "MessageAjouterLigne",
                             "MessageSupprimer"};
#ifndef _WIN32
    toutes.insert(QStringLiteral("QFileDialog"));
#endif
    EXPECT_EQ(vues, toutes);
}

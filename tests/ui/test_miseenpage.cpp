// Fichier › « Garder la mise en page du fichier »: a save that changes only the edited token, and the status bar
// word about what a save in the writer's layout drops.
#include "Fenetre.h"
#include "Fixtures.h"
#include "ui/Reglages.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace testui;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

using testsupport::ecart;

namespace {

// Opens the Fichier menu from the menu bar and clicks « Garder la mise en page du fichier », as the user does.
void cliquerGarder(Fenetre& w)
{
    QMenuBar* barre = w.f->MainMenu1;
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(w.f->Fichier1).center());
    QMenu* menu = w.f->Fichier1->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w.f->Garderlamiseenpage1).center());
    QTest::qWait(20);
}

QString message(Fenetre& w)
{
    auto* barre = w.f->findChild<QStatusBar*>();
    return barre ? barre->currentMessage() : QString();
}

TEST(KeepLayout, OffByDefaultTurnedOnThroughTheMenuAndRemembered)
{
    Fenetre w;
    EXPECT_TRUE(w.f->Garderlamiseenpage1->isCheckable());
    EXPECT_FALSE(w.f->Garderlamiseenpage1->isChecked());
    cliquerGarder(w);
    EXPECT_TRUE(w.f->Garderlamiseenpage1->isChecked());
    {
        TForm1 suivante(nullptr);
        EXPECT_TRUE(suivante.Garderlamiseenpage1->isChecked());
    }
    cliquerGarder(w);
    EXPECT_FALSE(w.f->Garderlamiseenpage1->isChecked());
    TForm1 suivante(nullptr);
    EXPECT_FALSE(suivante.Garderlamiseenpage1->isChecked());
}

// The game's layout (comments, tabs, CR LF), and the flags shown padded on the sheets: one edit and Ctrl+S change
// the edited token alone.
TEST(KeepLayout, OneEditAndCtrlSChangeThatTokenAlone)
{
    FichierOuvert o(testsupport::stockJeu());
    cliquerGarder(o.w);
    ASSERT_TRUE(o.w.f->Garderlamiseenpage1->isChecked());
    o.w.choisir("ADMIRAL");
    o.w.f->PageControl1->setCurrentIndex(2); // the flags sheet, whose boxes pad the texts
    o.w.taper("EditfTurnMass", "4000.5");
    o.w.raccourci(Qt::Key_S);
    EXPECT_FALSE(o.w.f->modifie());
    const auto [avant, apres] = ecart(testsupport::stockJeu(), lireOctets(o.f));
    EXPECT_EQ(avant, "3851.4");
    EXPECT_EQ(apres, "4000.5");
    EXPECT_TRUE(o.r.messages.empty()) << o.r.messages.front().toStdString();
    // « Enregistrer sous » writes the same bytes under another name.
    o.r.fichier(o.d / "copie.cfg");
    o.w.f->Enregistrersous1->trigger();
    QTest::qWait(20);
    EXPECT_EQ(lireOctets(o.d / "copie.cfg"), lireOctets(o.f));
    EXPECT_EQ(o.r.sansReponse, 0);
}

// Turned on and off again, the option leaves the save as it was: byte for byte what a window that never had it
// writes.
TEST(KeepLayout, OffSavesAsBefore)
{
    std::string sauve[2];
    for (int i = 0; i < 2; ++i) {
        FichierOuvert o(testsupport::stockJeu(), Saisie{"EditfMass", "1500.0"});
        if (i == 1) {
            cliquerGarder(o.w);
            cliquerGarder(o.w);
        }
        o.w.raccourci(Qt::Key_S);
        sauve[i] = lireOctets(o.f);
    }
    EXPECT_EQ(sauve[0], sauve[1]);
    EXPECT_NE(sauve[0].find("ADMIRAL 1500.0 "), std::string::npos);
    EXPECT_EQ(sauve[0].find("; "), std::string::npos);
}

TEST(KeepLayout, OffTheStatusBarSaysWhatASaveDropsAndNamesTheOption)
{
    const std::string admiral = testsupport::decouper(testsupport::texteStock()).front();
    struct Cas {
        const char* nom;
        std::string texte;
        const char* dit; // "" for nothing said
    };
    const Cas cas[] = {
        {"comments", "; my car\n" + admiral + "\n", "1 ligne(s) de commentaire"},
        {"tokens past the last value", admiral + " x\n", "les jetons après la dernière valeur de 1 ligne(s)"},
        {"neither", ";\n" + admiral + "\n", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FichierOuvert o(c.texte);
        const QString dit = message(o.w);
        if (*c.dit) {
            EXPECT_TRUE(dit.contains(QString::fromUtf8(c.dit))) << dit.toStdString();
            EXPECT_TRUE(dit.contains(QStringLiteral("« Garder la mise en page du fichier »"))) << dit.toStdString();
        } else {
            EXPECT_TRUE(dit.isEmpty()) << dit.toStdString();
        }
        // In the status bar, not a box: the open asks nothing of the user for comments.
        if (std::string(c.nom) == "comments") {
            EXPECT_TRUE(o.r.messages.empty());
        }
    }
    // With the option on, nothing is lost: nothing is said, neither in the status bar nor, for the tokens past the
    // last value that the open tells of otherwise, in a box.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre w;
        cliquerGarder(w);
        testsupport::DossierTemp d;
        ecrireOctets(d / "h.cfg", c.texte);
        Repondeur r(Repondeur::Reels);
        w.f->ouvrirChemin(d / "h.cfg");
        EXPECT_TRUE(message(w).isEmpty()) << message(w).toStdString();
        EXPECT_TRUE(r.messages.empty()) << r.messages.front().toStdString();
    }
}

// With the option on, a value that would break its line is refused as before, and nothing is written.
TEST(KeepLayout, AValueThatWouldBreakItsLineIsRefusedAsBefore)
{
    FichierOuvert o(testsupport::stockJeu());
    cliquerGarder(o.w);
    o.w.choisir("ADMIRAL");
    // Emptied as the user does: all of it selected, then Delete.
    auto* e = o.w.controle<TGTAEdit>("EditfTurnMass");
    ASSERT_NE(e, nullptr);
    QApplication::setActiveWindow(o.w.f.get());
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    ASSERT_EQ(o.w.caisse("ADMIRAL").fTurnMass.valeur, "");
    o.w.f->TreeView1->setFocus();
    o.r.ok();
    o.w.raccourci(Qt::Key_S);
    QTest::qWait(150);
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_TRUE(o.r.messages[0].startsWith(QStringLiteral("Enregistrement refusé"))) << o.r.messages[0].toStdString();
    EXPECT_EQ(lireOctets(o.f), testsupport::stockJeu());
    EXPECT_TRUE(o.w.f->modifie());
}

// Before any file is open there is no layout to keep: the save is the writer's, every stock line.
TEST(KeepLayout, BeforeAnyOpenTheSaveIsTheWriters)
{
    Fenetre w;
    cliquerGarder(w);
    testsupport::DossierTemp d;
    Repondeur r(Repondeur::Reels);
    r.fichier(d / "neuf.cfg");
    w.f->Enregistrersous1->trigger();
    QTest::qWait(20);
    const std::string ecrit = lireOctets(d / "neuf.cfg");
    EXPECT_EQ(std::count(ecrit.begin(), ecrit.end(), '\n'), 260 + 30) << ecrit.size();
    EXPECT_TRUE(ecrit.starts_with(testsupport::decouper(testsupport::texteStock()).front() + "\r\n"));
}

// Changed on disk since it was opened: « Écraser » writes the edit into the bytes the window read, never into the
// other program's.
TEST(KeepLayout, OverAChangeOnDiskTheBytesReadAreTheOnesKept)
{
    const std::string lu = testsupport::stockJeu();
    for (const char* bouton : {"Écraser", "Annuler"}) {
        SCOPED_TRACE(bouton);
        FichierOuvert o(lu);
        cliquerGarder(o.w);
        o.w.choisir("ADMIRAL");
        o.w.taper("EditfTurnMass", "4000.5");
        const std::string autre = "; another program\r\n" + lu;
        ecrireOctets(o.f, autre);
        o.r.bouton(QString::fromUtf8(bouton));
        o.w.raccourci(Qt::Key_S);
        QTest::qWait(50);
        ASSERT_EQ(o.r.messages.size(), 1u);
        EXPECT_TRUE(o.r.messages[0].contains(QStringLiteral("modifié par un autre programme")));
        if (std::string(bouton) == "Annuler") {
            EXPECT_EQ(lireOctets(o.f), autre);
            continue;
        }
        const auto [avant, apres] = ecart(lu, lireOctets(o.f));
        EXPECT_EQ(avant, "3851.4");
        EXPECT_EQ(apres, "4000.5");
    }
}

#ifndef _WIN32
// The game found through a Wine prefix's registry: with mods under its modloader folder, the open dialog starts in
// the game's folder, from which both are reached; without, on the game's own file.
TEST(KeepLayout, TheOpenDialogStartsInTheGamesFolderWhenModsAreThere)
{
    namespace fs = std::filesystem;
    testsupport::DossierTemp d;
    testsupport::Environnement env;
    env.poser("WINEPREFIX", d.chemin().string());
    env.poser("HOME", (d.chemin() / "maison").string());
    const fs::path jeu = d.chemin() / "drive_c/Jeux/GTA San Andreas";
    ecrireOctets((d.chemin() / "system.reg").string(),
                 "WINE REGISTRY Version 2\n\n[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\n"
                 "\"ExePath\"=\"\\\"C:\\\\Jeux\\\\GTA San Andreas\\\\gta_sa.exe\\\"\"\n");
    testsupport::creerFichier(jeu / "data/handling.cfg", testsupport::texteStock());
    testsupport::creerFichier(jeu / "modloader/MaVoiture/handling.cfg", "; mine\n");

    Fenetre w;
    for (const bool mods : {true, false}) {
        SCOPED_TRACE(mods);
        if (!mods)
            fs::remove_all(jeu / "modloader");
        Repondeur r(Repondeur::Reels);
        QString dossier, nom;
        r.puis([&](QWidget* dlg) {
            dossier = qobject_cast<QFileDialog*>(dlg)->directory().absolutePath();
            nom = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        w.raccourci(Qt::Key_O);
        EXPECT_EQ(dossier.toStdString(), (mods ? jeu : jeu / "data").string());
        EXPECT_EQ(nom.toStdString(), mods ? "" : "handling.cfg");
        EXPECT_EQ(r.sansReponse, 0);
    }
}
#endif

} // namespace

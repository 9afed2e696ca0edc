/*
 * Checks the main window as a whole: its state before a file is open, how categories and vehicles
 * fill its sheets, how typing and clicks reach the records, and how the About box looks and
 * closes. Most tests make a Fenetre, whose f is the form, and compare the form's controls with its
 * maps of records. The About tests point the global Form3 at a local box and queue their action in
 * a Repondeur before triggering the menu, since the modal box holds up the call until it is
 * closed. Two tests make a bare TForm1 instead, to see it before the event loop has run.
 */
#include "Fenetre.h"
#include "ui/Traduction.h"

#include <QScreen>

#include <QTest>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace testui;
using testsupport::texteStock;
using vcl::clBlack;
using vcl::clRed;

namespace {

// The sheets common to all categories, in tab order; the comparisons below expect a category's own
// sheet after them.
const QStringList kQuatre = {"General", "Suspensions", "Flags de véhicule", "Flags de type de conduite"};

} // namespace

TEST(WindowStartup, ShowsTheFormBeforeAnyFile)
{
    Fenetre w;
    TForm1& f = *w.f;
    EXPECT_EQ(f.Caption(), "Vireclat V1.0b");
    EXPECT_EQ(f.ListBox1->count(), 0);
    // Before a file is open the three special sheets are all present, 4 + 3 = 7; a display then
    // keeps at most one of them.
    EXPECT_EQ(w.feuilles(), (kQuatre + QStringList{"Avion", "Bateau", "Moto"}));
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheetGeneral);
    EXPECT_EQ(f.EditID->text(), "##############");
    EXPECT_TRUE(f.EditID->isReadOnly());

    // findChildren goes down through all the sheets, so the count also covers boxes on sheets that
    // are not in front.
    const auto edits = f.findChildren<TGTAEdit*>();
    EXPECT_EQ(edits.size(), 78);
    for (auto* e : edits) {
        EXPECT_EQ(e->text(), "?") << e->objectName().toStdString();
        // pValeur is the address of the record's text that the box edits; it is null until a
        // vehicle is displayed.
        EXPECT_EQ(e->pValeur, nullptr);
    }
    EXPECT_EQ(f.findChildren<TGTACheckBox*>().size(), 60);
    // The grids have null entries where no flag has a box, so an entry must be tested before it is
    // used. The two counts, 32 + 28, add up to the 60 boxes found above.
    int modele = 0, conduite = 0;
    for (auto& ligne : f.grilleModelFlags)
        for (auto* c : ligne)
            modele += c != nullptr;
    for (auto& ligne : f.grilleHandlingFlags)
        for (auto* c : ligne)
            conduite += c != nullptr;
    EXPECT_EQ(modele, 32);
    EXPECT_EQ(conduite, 28);
    // An object name counts from 1 where the array counts from 0: [1][3] is ModelFlag24.
    EXPECT_EQ(f.grilleModelFlags[1][3]->objectName(), "ModelFlag24");
    EXPECT_EQ(f.grilleModelFlags[1][3]->Caption(), "TAILGATE_BOOT");
    EXPECT_EQ(f.grilleHandlingFlags[6][7], nullptr);
    EXPECT_EQ(f.grilleHandlingFlags[7][0]->Caption(), "SWINGING CHASSIS");

    EXPECT_EQ(f.ComboBoxnDriveType->Items()->Text(1), "4 roues motrices");
    EXPECT_EQ(f.ComboBoxRearLight->Items()->Count(), 4);
    // The stock records are there before any file is read; modeCreation stays true until one is
    // opened.
    EXPECT_EQ(f.mapCaisse.size(), 210u);
    EXPECT_TRUE(f.modeCreation);
    EXPECT_FALSE(f.affichageFini);
}

TEST(WindowStartup, LabelsKeepTheirTextsAndSlant)
{
    Fenetre w;
    struct Cas {
        const char* controle;
        const char* libelle;
        bool italique;
    } cas[] = {
        {"EditfMass", "Masse du véhicule : ", false},
        {"EditMoveRes", "Move Res : ", true},
        {"EditRoll", "Roll : ", true},
        {"EditDesLean", "DesLean : ", true},
        {"EditMaxLean", "Inclinaison maximum : ", false},
        {"EditLook_L_R_BehindCamHeight", "Look_L_R_BehindCamHeight :  ", true},
        {"EditWaveAudioMult", "Fréquence de la variation des sons : ", false},
        {"EditBaTurnResY", "Turn Res Y :", true},
        {"CheckBoxbABS", "Assistant de freinage (ABS) : ", false},
    };
    for (const auto& c : cas) {
        QLabel* trouve = nullptr;
        // The label is found through its buddy, the control it belongs to, so the test does not
        // depend on where either stands. Labels without a buddy are passed over.
        for (auto* l : w.f->findChildren<QLabel*>())
            if (l->buddy() && l->buddy()->objectName() == c.controle)
                trouve = l;
        ASSERT_NE(trouve, nullptr) << c.controle;
        // The match is exact, spaces around the colon included.
        EXPECT_EQ(trouve->text(), QString::fromUtf8(c.libelle)) << c.controle;
        EXPECT_EQ(trouve->font().italic(), c.italique) << c.controle;
    }
}

TEST(WindowStartup, MenuItemsAndShortcuts)
{
    Fenetre w;
    TForm1& f = *w.f;
    // A VCL shortcut is the key's code plus 16384 for Ctrl and 32768 for Alt: 16463 = 16384 + 79
    // is Ctrl+O, and 49242 = 16384 + 32768 + 90 is Ctrl+Alt+Z. Zero means no shortcut.
    struct Cas {
        vcl::TMenuItem* item;
        const char* titre;
        int raccourci;
    } cas[] = {
        {f.Ouvrir1, "&Ouvrir ...", 16463},
        {f.Sauvegarder1, "&Enregistrer", 16467},
        {f.Enregistrersous1, "Enregistrer sous ...", 0},
        {f.Fermer1, "&Fermer", 0},
        {f.Quitter1, "&Quitter", 16454},
        {f.Annuler1, "Valeurs par défaut", 49242},
        {f.Toutrinitialiser1, "Tout réinitialiser", 0},
        {f.Apropos1, "A propos ...", 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.item->Caption(), QString::fromUtf8(c.titre));
        EXPECT_EQ(c.item->ShortCut(), c.raccourci) << c.titre;
        EXPECT_TRUE(c.item->isEnabled());
    }
    EXPECT_EQ(f.Annuler1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));

    f.Fermer1->trigger(); // no file is open: nothing to close
    EXPECT_TRUE(f.isVisible());
    // Ctrl+F is the shortcut of Quitter1. It comes last because it closes the window the other
    // checks need.
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(f.isVisible());
}

TEST(WindowNavigation, CategoriesBeforeAFileLeaveTheListEmpty)
{
    Fenetre w;
    w.categorie(1);
    // The choice is remembered although there is nothing to list, and all seven sheets stay.
    EXPECT_EQ(w.f->categorie, 1);
    EXPECT_EQ(w.f->ListBox1->count(), 0);
    EXPECT_EQ(w.feuilles().size(), 7);
    EXPECT_EQ(w.f->caisseCourante, nullptr);
}

TEST(WindowNavigation, EachCategoryListsItsVehiclesAndCarriesItsSheet)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    TForm1& f = *w.f;
    // Opening the text already lists the cars and shows the first one, without a click.
    EXPECT_EQ(f.ListBox1->count(), 162);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 0);
    EXPECT_EQ(f.EditID->Text(), "ADMIRAL");
    EXPECT_EQ(w.feuilles(), kQuatre);
    EXPECT_TRUE(f.affichageFini);

    // Category 2 comes twice, the second time after the cars, which have no sheet of their own:
    // its sheet must come back after being taken out.
    struct Cas {
        int noeud;
        int nombre;
        const char* feuille;
        const char* premier;
    } cas[] = {{1, 13, "Moto", "BF400"},
               {2, 24, "Avion", "ANDROM"},
               {3, 12, "Bateau", "COASTGRD"},
               {0, 162, nullptr, "ADMIRAL"},
               {2, 24, "Avion", "ANDROM"}};
    for (const auto& c : cas) {
        w.categorie(c.noeud);
        EXPECT_EQ(f.categorie, c.noeud);
        EXPECT_EQ(f.ListBox1->count(), c.nombre);
        EXPECT_EQ(f.EditID->Text(), c.premier);
        // The whole list is compared, so a sheet left behind by the previous category would fail
        // here.
        EXPECT_EQ(w.feuilles(), (c.feuille ? kQuatre + QStringList{c.feuille} : kQuatre));
    }

    // Choosing the same category again through the direct call selects the first item again.
    w.choisir("SEAPLANE");
    EXPECT_EQ(f.EditID->Text(), "SEAPLANE");
    f.TreeView1Change(nullptr, f.TreeView1->Items()->Item(2));
    EXPECT_EQ(f.EditID->Text(), "ANDROM");
}

TEST(WindowDisplay, ABikeShowsItsLinkedCarRecordAndItsOwn)
{
    Fenetre w;
    // The added lines follow the stock text and win over its values for BF400. The plain line goes
    // to the car record linked to the bike, the one starting with "!" to the bike's own record.
    w.ouvrirTexte(texteStock() + "\nBF400 222.5\n! BF400 0.99\n");
    w.categorie(1);
    TForm1& f = *w.f;
    ASSERT_EQ(f.EditID->Text(), "BF400");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    EXPECT_EQ(masse->Text(), "222.5");
    // The box is bound to the text inside the linked record, not to a copy, so that record must
    // live as long as the box can be typed in.
    EXPECT_EQ(masse->pValeur, &f.mapMoto.at("BF400")->caisse->fMass.valeur);
    // The stock text stays in origine, so a value read from the file can be red before the user
    // touches it.
    EXPECT_EQ(masse->Font()->Color(), clRed);
    auto* lean = w.controle<TGTAEdit>("EditLeanFwdCOM");
    EXPECT_EQ(lean->Text(), "0.99");
    EXPECT_EQ(lean->pValeur, &f.mapMoto.at("BF400")->LeanFwdCOM.valeur);

    // Typing goes straight into the record, every keystroke.
    masse->setFocus();
    masse->selectAll();
    QTest::keyClick(masse, Qt::Key_Backspace);
    // While typing, an empty text is kept as it is; the stock text comes back only when the
    // vehicle is displayed.
    EXPECT_EQ(f.mapMoto.at("BF400")->caisse->fMass.valeur, "");
    QTest::keyClicks(masse, "3");
    EXPECT_EQ(f.mapMoto.at("BF400")->caisse->fMass.valeur, "3");

    // A car shown next leaves the bike sheet's boxes bound to the bike, out of reach.
    w.categorie(0);
    EXPECT_EQ(lean->pValeur, &f.mapMoto.at("BF400")->LeanFwdCOM.valeur);
    // The sheet is taken out of the page control but not destroyed, which is why its boxes can
    // still be examined.
    EXPECT_EQ(f.TabSheetMoto->PageControl(), nullptr);
}

TEST(WindowDisplay, FlagsArePaddedToEightDigitsAndTicked)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    TForm1& f = *w.f;
    auto& alpha = w.caisse("ALPHA");
    // Both texts are set, so the vehicle counts as unchanged. Both must then be padded alike, or
    // the boxes would compare digits of different places: "500002" becomes "00500002".
    alpha.HandlingFlags.origine = alpha.HandlingFlags.valeur = "500002";
    alpha.ModelFlags.origine = alpha.ModelFlags.valeur = "20";
    w.choisir("ALPHA");
    EXPECT_EQ(alpha.HandlingFlags.valeur, "00500002");
    EXPECT_EQ(alpha.HandlingFlags.origine, "00500002");
    EXPECT_EQ(alpha.ModelFlags.valeur, "00000020");
    EXPECT_EQ(alpha.ModelFlags.origine, "00000020");

    // Each digit is a group of bits: 5 is 4 + 1 and gives two boxes, each 2 gives one.
    // HandlingFlags thus ticks three boxes and ModelFlags one, four in all.
    QStringList cochees;
    for (auto* c : f.findChildren<TGTACheckBox*>())
        if (c->Checked())
            cochees << c->Caption();
    // Sorted, so that the order in which the boxes were created does not matter.
    cochees.sort();
    EXPECT_EQ(cochees, (QStringList{"2G_BOOST", "HALOGEN_LIGHTS", "HANGING_BOOT", "OFFROAD_ABILITY"}));

    // A click toggles one digit, written in lower case, and colours the box against the stock bit.
    auto* offroad = w.controle<TGTACheckBox>("HandlingFlag61");
    // The box's sheet has to be in front before the click, as it would be for the user.
    f.PageControl1->SetActivePage(f.TabSheet4);
    QTest::mouseClick(offroad, Qt::LeftButton, {}, QPoint(6, offroad->height() / 2));
    // The third digit goes from 5 to 4: its bit 1 is cleared and the other digits stay. Stock had
    // that bit set, hence the red.
    EXPECT_EQ(alpha.HandlingFlags.valeur, "00400002");
    EXPECT_EQ(offroad->Font()->Color(), clRed);

    // A nine-character text is not shortened; the boxes read its first eight characters.
    w.choisir("TORNADO");
    EXPECT_EQ(w.caisse("TORNADO").ModelFlags.valeur, "400220000");
    QStringList modele;
    for (auto* c : f.findChildren<TGTACheckBox*>())
        if (c->Checked() && c->objectName().startsWith("ModelFlag"))
            modele << c->objectName();
    modele.sort();
    // A name gives the digit's place from the right, then the bit's value. The leading 4 is at
    // place 8, so ModelFlag84; the two 2s are at places 5 and 4, so ModelFlag52 and ModelFlag42.
    EXPECT_EQ(modele, (QStringList{"ModelFlag42", "ModelFlag52", "ModelFlag84"})); // "40022000" read left to right
}

TEST(WindowDisplay, DisplayChangesNoRecordButEmptyTextsAndFlags)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    auto& c = w.caisse("BANSHEE");
    c.fMass.valeur.clear();
    // A full copy taken after the mass is emptied and before the display, to compare field by
    // field.
    const vireclat::Modele::CAISSE avant = c;
    w.choisir("BANSHEE");
    EXPECT_EQ(c.fMass.valeur, c.fMass.origine); // an empty text takes its stock text
    for (const auto& champ : vireclat::Modele::champsCaisse) {
        // These three are the texts a display may rewrite: the emptied mass takes its stock text
        // and the flags are padded to eight digits.
        if (champ.membre == &vireclat::Modele::CAISSE::fMass || champ.membre == &vireclat::Modele::CAISSE::ModelFlags ||
            champ.membre == &vireclat::Modele::CAISSE::HandlingFlags)
            continue;
        EXPECT_EQ((c.*champ.membre).valeur, (avant.*champ.membre).valeur) << champ.nom;
    }
    EXPECT_TRUE(w.f->affichageFini);
}

TEST(WindowAbout, ShowsTheModalBoxUntilOk)
{
    Fenetre w;
    TForm3 boite(nullptr);
    // The menu's handler reaches the box through this global, so it must be set before the menu is
    // triggered.
    Form3 = &boite;
    // Closing hides the box without destroying it; the second round checks that the same box can
    // be shown again.
    for (int fois = 0; fois < 2; ++fois) {
        Repondeur r;
        bool vu = false;
        r.puis([&vu](QWidget* d) {
            auto* b = qobject_cast<TForm3*>(d);
            ASSERT_NE(b, nullptr);
            // Set after the cast is checked: a failed ASSERT leaves only the lambda, and vu then
            // stays false for the check after the menu call.
            vu = true;
            EXPECT_EQ(b->Caption(), "A propos");
            EXPECT_EQ(b->Label1->Caption(), "  Version 1.0b       03/09/2005  ");
            EXPECT_EQ(b->Label3->Font()->Color(), vcl::clYellow);
            EXPECT_FALSE(b->Image1->pixmap().isNull());
            const QPoint centre = b->frameGeometry().center();
            const QPoint ecran = b->screen()->availableGeometry().center();
            // Two pixels of slack, since halving odd sizes rounds each centre.
            EXPECT_LE((centre - ecran).manhattanLength(), 2);
            QTest::mouseClick(b->Button1, Qt::LeftButton);
        });
        w.f->Apropos1->trigger();
        EXPECT_TRUE(vu);
        EXPECT_FALSE(boite.isVisible());
        EXPECT_EQ(r.sansReponse, 0);
    }
    // The box is a local variable; the global would otherwise point to a destroyed object after
    // the test.
    Form3 = nullptr;
}

// The version, credit and contact lines stand clear of the drawing: within each label only its yellow text on
// black, no line of the road or colour of the sky through it; in both languages, whose lines differ in width.
TEST(WindowAbout, TheTextsStandClearOfTheDrawing)
{
    for (const Langue langue : {Langue::francais, Langue::anglais}) {
        SCOPED_TRACE(langue == Langue::anglais ? "English" : "French");
        appliquerLangue(langue);
        // Events posted by the change of language are handled before the window is made.
        QApplication::processEvents();
        Fenetre w;
        TForm3 boite(nullptr);
        Form3 = &boite;
        Repondeur r;
        r.puis([](QWidget* d) {
            auto* b = qobject_cast<TForm3*>(d);
            ASSERT_NE(b, nullptr);
            const QImage image = b->grab().toImage();
            for (QLabel* l : {b->Label1, b->Label3, b->Label4}) {
                // The text's own width, centred in its label.
                const int largeur = l->fontMetrics().horizontalAdvance(l->text()) + 2;
                // The zone is the text's width plus two spare pixels, moved to the middle of the
                // label. In a label 200 wide, a text of 118 gives 120, shifted by (200 - 120) / 2
                // = 40.
                QRect zone(l->mapTo(b, QPoint()), QSize(largeur, l->height()));
                zone.moveLeft(zone.left() + (l->width() - largeur) / 2);
                int horsTexte = 0, jaunes = 0;
                // QRect's bottom and right are the last pixels inside it, hence the "<=".
                for (int y = zone.top(); y <= zone.bottom(); ++y)
                    for (int x = zone.left(); x <= zone.right(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        // Yellow over black, and its antialiased edges: no blue in it.
                        horsTexte += c.blue() > 12;
                        jaunes += c.red() > 200 && c.green() > 200 && c.blue() < 60;
                    }
                EXPECT_EQ(horsTexte, 0) << l->objectName().toStdString();
                // Without this, a label that drew no text at all would pass: plain black has no
                // blue either.
                EXPECT_GT(jaunes, 20) << l->objectName().toStdString();
            }
            QTest::mouseClick(b->Button1, Qt::LeftButton);
        });
        w.f->Apropos1->trigger();
        EXPECT_EQ(r.sansReponse, 0);
        Form3 = nullptr;
    }
    // The language is shared by the whole program, and the other tests here expect French texts.
    appliquerLangue(Langue::francais);
    QApplication::processEvents();
}

TEST(WindowAbout, EnterAndEscapeCloseTheBox)
{
    Fenetre w;
    TForm3 boite(nullptr);
    Form3 = &boite;
    // Qt has two codes for Enter: Key_Return on the main keyboard and Key_Enter on the keypad.
    for (const auto touche : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(touche);
        Repondeur r;
        r.puis([touche](QWidget* d) {
            // The key goes where the user's would: to the box's focused control, else the box.
            QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : d;
            QTest::keyClick(cible, touche);
        });
        w.f->Apropos1->trigger();
        EXPECT_FALSE(boite.isVisible());
        EXPECT_EQ(r.sansReponse, 0);
    }
    Form3 = nullptr;
}

// The ABS box is drawn as the flag boxes are (the same box, on the sheet's background, not between black bars),
// its colour on the box's edge: black, red once it differs from stock.
TEST(WindowLook, TheAbsBoxIsDrawnAsTheOtherCheckBoxesWithItsColourOnItsEdge)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    w.choisir("ADMIRAL");
    vcl::TCheckBox* abs = w.f->CheckBoxbABS;
    // Taken from the sheet's own palette, so the test holds whatever colour the style gives the
    // sheet.
    const QColor fond = w.f->TabSheetGeneral->palette().color(QPalette::Window);
    // The loop counts on starting from a clear box: the first click must tick it and the second
    // clear it.
    ASSERT_FALSE(abs->Checked());
    // Each click of the user: ticked and changed, then clear and as in stock again.
    for (const bool coche : {true, false}) {
        SCOPED_TRACE(coche);
        QTest::mouseClick(abs, Qt::LeftButton, {}, abs->rect().center());
        ASSERT_EQ(abs->Checked(), coche);
        const QImage image = abs->grab().toImage();
        // The sheet's background at the corners and beside the box.
        for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, 0),
                               QPoint(image.width() - 1, image.height() / 2), QPoint(0, image.height() - 1)})
            EXPECT_EQ(image.pixelColor(p), fond) << p.x() << "," << p.y();
        // The box's edge in its colour; its inside as white as a flag box's.
        const QColor couleur = coche ? QColor(Qt::red) : QColor(Qt::black);
        int bord = 0, blanc = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                bord += image.pixelColor(x, y) == couleur;
                // Background pixels are left out, as a very pale sheet would otherwise pass for
                // the white inside.
                blanc += image.pixelColor(x, y).lightness() > 240 && image.pixelColor(x, y) != fond;
            }
        EXPECT_GT(bord, 20);
        EXPECT_GT(blanc, 10);
        EXPECT_EQ(abs->Color(), coche ? vcl::clRed : vcl::clBlack);
    }
}

TEST(WindowStartup, TheWindowKeepsItsSizeWhenTheOtherSheetsAreFilled)
{
    TForm1 f(nullptr);
    f.show();
    // Noted before any event is processed, while the other sheets are still to be filled.
    const QSize montre = f.size();
    QApplication::processEvents();
    // Shows that the other sheets really were filled in between; otherwise an unchanged size would
    // prove nothing.
    EXPECT_EQ(f.findChildren<TGTAEdit*>().size(), 78);
    EXPECT_EQ(f.size(), montre);
}

// The stock records are made after the window shows; a file opened or saved before the event loop first runs (by
// a caller that does not wait for it) still has them.
TEST(WindowStartup, BeforeTheEventLoopRunsOpenAndSaveHaveTheStockBehindThem)
{
    testsupport::DossierTemp dossier;
    const std::string chemin = dossier / "handling.cfg";
    // One car only, its mass 1700.0 where stock has 1650.0: a value from the file and one from
    // stock can be told apart.
    testsupport::ecrireOctets(chemin,
                              "ADMIRAL 1700.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 F P "
                              "8.5 0.52 0 30.0 1.0 0.15 0.0 0.27 -0.19 0.5 0.55 0.2 0.56 35000 0 400000 0 1 0\n");
    {
        Repondeur repondeur; // a message would say what went wrong
        TForm1 f(nullptr);
        f.ouvrirChemin(chemin);
        EXPECT_EQ(repondeur.messages, std::vector<QString>{});
        EXPECT_FALSE(f.modeCreation);
        // The stock's cars: those not in the file keep their stock lines.
        EXPECT_EQ(f.mapCaisse.size(), 162u);
        EXPECT_EQ(f.mapMoto.size(), 13u);
        const auto admiral = f.mapCaisse.find("ADMIRAL");
        ASSERT_NE(admiral, f.mapCaisse.end());
        // The stock text comes from the records made by the program and the current one from the
        // file, so both were in place when the file was read.
        EXPECT_EQ(admiral->second->fMass.origine, "1650.0");
        EXPECT_EQ(admiral->second->fMass.valeur, "1700.0");
    }
    {
        const std::string sauve = dossier / "stock.cfg";
        Repondeur repondeur;
        // The answer is queued first because the dialog opens and closes inside the save call.
        // This form is a new one, so its event loop has not run either.
        repondeur.fichier(sauve).ok();
        TForm1 f(nullptr);
        f.Enregistrersous1Click(nullptr);
        const std::string ecrit = testsupport::lireOctets(sauve);
        EXPECT_EQ(repondeur.messages, std::vector<QString>{});
        EXPECT_NE(ecrit.find("ADMIRAL 1650.0 "), std::string::npos);
        // The line break before the name asks for a line that starts with BF400, which the bike's
        // "!" line does not.
        EXPECT_NE(ecrit.find("\nBF400 "), std::string::npos);
    }
}

TEST(WindowStartup, QtsOwnTextsAreFrench)
{
    // Without a translator, translate returns the English source text; stopping here gives the
    // cause rather than two puzzling differences.
    ASSERT_TRUE(installerTraductionQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Nom de fichier :");
}

TEST(WindowStartup, TabGoesFromTheTreeToTheMassBoxThroughTheFormsControls)
{
    Fenetre w;
    // The first activation gives the focus to the first control of the chain.
    EXPECT_EQ(QApplication::focusWidget(), w.f->TreeView1);
    w.ouvrirTexte(texteStock());
    QWidget* attendus[] = {w.f->EditFiltre, w.f->ListBox1, w.f->PageControl1->tabBar(), w.f->EditID,
                           w.controle<QWidget>("EditfMass")};
    // Opening the text may have moved the focus, so the walk is started again from the tree.
    w.f->TreeView1->setFocus();
    for (QWidget* attendu : attendus) {
        // The key goes to whatever has the focus, so each step starts where the last one ended and
        // the order of the list above is what is tested.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), attendu) << attendu->objectName().toStdString();
    }
}

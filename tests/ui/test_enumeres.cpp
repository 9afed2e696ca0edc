/*
 * Works the window's drop-down lists and its ABS check box with keys, clicks and wheel turns, then
 * compares the text held in the vehicle's record with what the control shows. Each test makes its
 * own Fenetre, and those that follow one vehicle take its record by reference from caisse, so a
 * write made through a control shows in that reference at once. Where a test sets valeur itself,
 * it calls ListBox1Click to have the controls show the record again. Colour is checked against the
 * stock text: black while valeur equals origine, red when it differs.
 */
#include "Fenetre.h"
#include "data/Edition.h"

#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace testui;
using testsupport::texteStock;
using vcl::clBlack;
using vcl::clRed;

namespace {

// Picks an item the way a user does: the keyboard moves the selection of the focused list.
void choisirItem(vcl::TComboBox* liste, int index)
{
    // The selection moves one item per key, so the items in between are written on the way; a list
    // already at index gets no key. The index must exist: at the end of the list Down does nothing
    // and the loop would not finish.
    liste->setFocus();
    while (liste->currentIndex() < index)
        QTest::keyClick(liste, Qt::Key_Down);
    while (liste->currentIndex() > index)
        QTest::keyClick(liste, Qt::Key_Up);
}

// A turn of the mouse wheel over `w`, as the window system delivers it (up to the parents while ignored).
void molette(QWidget* w, int crans)
{
    // Qt counts one notch as 120 units, so crans = -3 sends -360, three notches towards the user.
    const QPointF ici = QRectF(w->rect()).center();
    QWheelEvent e(ici, w->mapToGlobal(ici), QPoint(), QPoint(0, 120 * crans), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // Qt passes an ignored wheel event on to the parents only when it is marked as coming from the
    // window system. It goes out through notify because sendEvent would clear the mark.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

void cliquer(QWidget* w)
{
    // Near the left edge, where the box is drawn: the centre of a wide control may lie beyond its
    // caption.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

} // namespace

TEST(WindowDropDowns, ListsShowCodesAndWriteThemBack)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    auto& c = w.caisse("BOBCAT"); // stock drive type "4"
    ASSERT_EQ(c.nDriveType.origine, "4");
    w.choisir("BOBCAT");
    auto* drive = w.f->ComboBoxnDriveType;
    EXPECT_EQ(drive->currentText(), "4 roues motrices");
    EXPECT_EQ(drive->Font()->Color(), clBlack);

    // One Down from item 1 to item 2. The Up that follows writes "4" again, the stock text, and so
    // the red goes away.
    choisirItem(drive, 2);
    EXPECT_EQ(c.nDriveType.valeur, "F");
    EXPECT_EQ(drive->Font()->Color(), clRed);
    choisirItem(drive, 1);
    EXPECT_EQ(c.nDriveType.valeur, "4");
    EXPECT_EQ(drive->Font()->Color(), clBlack);

    choisirItem(w.f->ComboBoxRearLight, 0);
    EXPECT_EQ(c.RearLight.valeur, "0");
    choisirItem(w.f->ComboBoxnEngineType, 0);
    EXPECT_EQ(c.nEngineType.valeur, "D");
}

TEST(WindowDropDowns, UnknownCodesShowAsTheLastItemUntilPicked)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    auto& c = w.caisse("ADMIRAL");
    struct Cas {
        // A pointer to member lets one loop go through different fields of the same record. Codes
        // are case-sensitive: "R" is item 0, while "r" is unknown and falls to the last item, 2.
        vireclat::Modele::PROP vireclat::Modele::CAISSE::*champ;
        vcl::TComboBox* liste;
        std::string texte;
        int index;
    } cas[] = {
        {&vireclat::Modele::CAISSE::nDriveType, w.f->ComboBoxnDriveType, "r", 2},
        {&vireclat::Modele::CAISSE::nDriveType, w.f->ComboBoxnDriveType, "R", 0},
        {&vireclat::Modele::CAISSE::nEngineType, w.f->ComboBoxnEngineType, "", 2},
        {&vireclat::Modele::CAISSE::nEngineType, w.f->ComboBoxnEngineType, "E", 1},
        {&vireclat::Modele::CAISSE::FrontLight, w.f->ComboBoxFrontLight, "3", 3},
        {&vireclat::Modele::CAISSE::FrontLight, w.f->ComboBoxFrontLight, "7", 3},
        {&vireclat::Modele::CAISSE::RearLight, w.f->ComboBoxRearLight, "1", 1},
    };
    for (const auto& k : cas) {
        auto& p = c.*k.champ;
        p.valeur = k.texte;
        // ADMIRAL is the vehicle shown since the text was opened, so this displays it again with
        // the text just set.
        w.f->ListBox1Click(nullptr);
        EXPECT_EQ(k.liste->currentIndex(), k.index) << k.texte;
        EXPECT_EQ(p.valeur, k.texte); // showing it changes nothing
        // The colour follows the text, not the item: "3" and "7" both show item 3, yet only the
        // stock text is black.
        EXPECT_EQ(k.liste->Font()->Color(), p.valeur == p.origine ? clBlack : clRed) << k.texte;
        p.valeur = p.origine;
    }
}

TEST(WindowDropDowns, AbsClicksWriteZeroOrOne)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    auto& abs = w.caisse("ADMIRAL").bABS;
    auto* box = w.f->CheckBoxbABS;
    // The expected colours below rest on this stock text: "0" is black and "1" is red.
    ASSERT_EQ(abs.valeur, "0");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(box->Color(), clBlack);

    // A whole number other than zero shows ticked, so "2" becomes "0" after a click, which is the
    // stock text and black again.
    struct Cas {
        std::string avant; // text before the display
        bool coche; // shown ticked
        std::string apres; // text after one click
        bool rouge; // colour after the click
    } cas[] = {
        {"0", false, "1", true},
        {"1", true, "0", false},
        {"2", true, "0", false},
        {"-3", true, "0", false},
        // Not a whole number: shown clear, a click writes a clean code.
        {"x", false, "1", true},
        {"", false, "1", true},
    };
    for (const auto& k : cas) {
        abs.valeur = k.avant;
        w.f->ListBox1Click(nullptr);
        EXPECT_EQ(box->Checked(), k.coche) << k.avant;
        EXPECT_EQ(abs.valeur, k.avant.empty() ? "" : k.avant) << k.avant;
        EXPECT_TRUE(w.f->affichageFini);
        cliquer(box);
        EXPECT_EQ(abs.valeur, k.apres) << k.avant;
        EXPECT_EQ(box->Color(), k.rouge ? clRed : clBlack) << k.avant;
        // What the user sees: the box's edge in that colour.
        const QImage image = box->grab().toImage();
        // Exact matches only, so blended pixels do not count; a threshold spares the test from the
        // exact outline of the box.
        int bord = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                bord += image.pixelColor(x, y) == (k.rouge ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_GT(bord, 20) << k.avant;
    }
}

TEST(WindowDropDowns, ControlsChangeNoRecordBeforeTheFirstDisplay)
{
    Fenetre w;
    const auto avant = w.caisse("ADMIRAL").bABS.valeur;
    cliquer(w.f->CheckBoxbABS);
    choisirItem(w.f->ComboBoxnDriveType, 1);
    EXPECT_EQ(w.f->caisseCourante, nullptr);
    // All records are looked at, since a stray write could land on a vehicle other than ADMIRAL.
    for (const auto& [id, c] : w.f->mapCaisse) {
        EXPECT_FALSE(c->bABS.modifie()) << id;
        EXPECT_FALSE(c->nDriveType.modifie()) << id;
    }
    EXPECT_EQ(w.caisse("ADMIRAL").bABS.valeur, avant);
}

TEST(WindowDropDowns, TheWheelOverAListOrTheAbsBoxTheUserDidNotChooseChangesNoRecord)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    w.choisir("BOBCAT");
    auto& c = w.caisse("BOBCAT");
    // The whole line is kept, so a write to another of its fields would show too.
    const auto avant = vireclat::ligneDuVehicule(*w.f, vireclat::Genre::Voiture, "BOBCAT");
    // The user's focus is in an edit box; the cursor passes over the lists while the page is scrolled.
    w.controle<QWidget>("EditfMass")->setFocus();
    for (QWidget* sous :
         std::initializer_list<QWidget*>{w.f->ComboBoxnDriveType, w.f->ComboBoxnEngineType, w.f->ComboBoxFrontLight,
                                         w.f->ComboBoxRearLight, w.f->CheckBoxbABS})
        for (int crans : {-1, 1, -3}) {
            SCOPED_TRACE(sous->objectName().toStdString());
            molette(sous, crans);
        }
    EXPECT_EQ(vireclat::ligneDuVehicule(*w.f, vireclat::Genre::Voiture, "BOBCAT"), avant);
    EXPECT_EQ(c.nDriveType.valeur, "4");
    EXPECT_FALSE(w.f->modifie());
    // A combo box accepts focus from the wheel by default in Qt; the user's next keys would then
    // go to the list.
    EXPECT_TRUE(w.controle<QWidget>("EditfMass")->hasFocus());
}

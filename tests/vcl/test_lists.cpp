// Check box, drop-down list, list box and tree: which changes raise events.

#include "CaptureExceptions.h"
#include "vcl/Application.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace vcl;

namespace {

// Checks which changes of check boxes, drop-down lists, list boxes and trees raise their events,
// comparing changes made by code with simulated clicks and keys. Check boxes and trees report
// changes from both sources, drop-down lists and list boxes only the user's. The event tests
// attach a counter or a log to the handler, change the state step by step and compare as they go.
// RowCentre finds where to click for a row; its point is in viewport coordinates, so the clicks go
// to viewport() and not to the view itself.
QPoint RowCentre(QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

} // namespace

TEST(TCheckBox, ClickRunsOnceForEveryChangeOfStateFromCodeOrUser)
{
    TCheckBox box;
    box.resize(100, 20);
    int clicks = 0;
    box.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &box);
        ++clicks;
    };
    // A new box is unchecked, so this changes nothing and must not count as a click.
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    // QCheckBox answers clicks on its indicator and label, not on the empty space to their right,
    // so the point lies near the left edge. The box was checked, so this click clears it and the
    // space key below checks it again.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(box.Checked());
}

// With a caption, the box's own colour is its background; without one, the box is drawn as any check box on its
// parent's background, its colour on the box's edge.
TEST(TCheckBox, OwnColourIsTheBackgroundOfACaptionAndTheEdgeOfABoxWithout)
{
    TCheckBox avec;
    avec.SetCaption(QStringLiteral("ABS"));
    avec.SetColor(clRed);
    EXPECT_EQ(avec.Color(), clRed);
    // What is drawn, not only what is stored.
    avec.resize(60, 20);
    EXPECT_EQ(avec.grab().toImage().pixelColor(55, 10), QColor(Qt::red));

    for (const bool coche : {false, true}) {
        SCOPED_TRACE(coche);
        TCheckBox ordinaire, seule;
        for (TCheckBox* b : {&ordinaire, &seule}) {
            b->resize(40, 24);
            b->SetChecked(coche);
        }
        seule.SetColor(clRed);
        const QImage o = ordinaire.grab().toImage(), s = seule.grab().toImage();
        // Beside the box: the parent's background, as beside an ordinary box; no block of colour.
        EXPECT_EQ(s.pixelColor(38, 2), o.pixelColor(38, 2));
        EXPECT_EQ(s.pixelColor(38, 21), o.pixelColor(38, 21));
        EXPECT_NE(s.pixelColor(38, 12), QColor(Qt::red));
        // The box itself: the same picture as an ordinary one (the same inside), moved to leave room for its
        // edge; red pixels on that edge.
        int rouges = 0, clairs = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                rouges += s.pixelColor(x, y) == QColor(Qt::red);
                clairs += o.pixelColor(x, y).lightness() > 200;
            }
        EXPECT_GT(rouges, 20);
        EXPECT_GT(clairs, 0);
    }
}

namespace {

// One notch of the wheel over `w`'s middle, delivered as the window system does: to the widget under the cursor,
// going up to its parents while ignored.
void Wheel(QWidget* w, int notches)
{
    const QPointF local = QRectF(w->rect()).center();
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // Each one a new turn: a slider sums the notches of one timestamp.
    static ulong temps = 0;
    e.setTimestamp(temps += 1000);
    // Only the window system's events go up to the parents; sendEvent would mark it as the program's.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

} // namespace

TEST(Wheel, ABoxWithoutTheFocusLetsThePageScrollAndChangesNothing)
{
    // A sheet taller than its scroll area, with a drop-down list and a check box on it.
    QWidget fenetre;
    auto* autre = new QLineEdit(&fenetre);
    auto* zone = new QScrollArea(&fenetre);
    zone->setGeometry(0, 30, 200, 100);
    auto* page = new QWidget;
    page->resize(180, 600);
    auto* liste = new TComboBox(page);
    liste->Items()->Add(QStringLiteral("Propulsion"));
    liste->Items()->Add(QStringLiteral("Traction"));
    liste->Items()->Add(QStringLiteral("4 roues motrices"));
    liste->setGeometry(10, 200, 150, 24);
    auto* boite = new TCheckBox(page);
    boite->SetCaption(QStringLiteral("ABS"));
    boite->setGeometry(10, 240, 150, 24);
    zone->setWidget(page);
    fenetre.resize(200, 130);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    QApplication::setActiveWindow(&fenetre);

    int changes = 0, clicks = 0;
    liste->OnChange = [&](TObject*) { ++changes; };
    boite->OnClick = [&](TObject*) { ++clicks; };
    QScrollBar* barre = zone->verticalScrollBar();
    for (QWidget* sous : std::initializer_list<QWidget*>{boite, liste}) {
        SCOPED_TRACE(sous->metaObject()->className());
        autre->setFocus();
        liste->SetItemIndex(1);
        barre->setValue(150);
        Wheel(sous, -1); // down
        EXPECT_EQ(liste->ItemIndex(), 1);
        EXPECT_FALSE(boite->Checked());
        EXPECT_GT(barre->value(), 150) << "the page did not scroll";
        EXPECT_FALSE(sous->hasFocus()) << "the wheel gave the box the focus";
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clicks, 0);

    // A list the user chose (it has the focus) still follows the wheel.
    liste->setFocus();
    ASSERT_TRUE(liste->hasFocus());
    Wheel(liste, -1);
    EXPECT_EQ(liste->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
}

TEST(TComboBox, OnlyAUsersPickRaisesOnChange)
{
    TComboBox combo;
    for (const char* item : {"Propulsion", "Traction", "4 roues motrices"})
        combo.Items()->Add(item);
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(changes, 0);
    // Moves from row 2 to row 1 as a user would, which raises the one event expected; the move to
    // row 2 from code raised none.
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.Items()->Text(2), QString::fromUtf8("4 roues motrices"));
}

TEST(TListBox, ASortedListKeepsByteOrderWhateverTheOrderOfAdding)
{
    TListBox list;
    list.SetSorted(true);
    for (std::string id : {"ZR350", "ADMIRAL", "admiral", "BMX", "\xC9TOILE", "ALPHA"})
        list.Items()->Add(id);
    std::vector<std::string> got;
    for (int i = 0; i < list.Items()->Count(); ++i)
        got.push_back(list.Items()->Strings(i));
    // Bytes compare as unsigned values: Z (0x5A) comes before a (0x61), and 0xC9 comes last.
    // Compared as signed chars, 0xC9 would be negative and come first.
    EXPECT_EQ(got, (std::vector<std::string>{"ADMIRAL", "ALPHA", "BMX", "ZR350", "admiral", "\xC9TOILE"}));
    list.Items()->Clear();
    EXPECT_EQ(list.Items()->Count(), 0);
}

TEST(TListBox, UsersSelectionRaisesOnClickButSelectionFromCodeDoesNot)
{
    TListBox list;
    // Tall enough for the rows to be in view, since the click on row 3 goes to the place where it
    // is drawn.
    list.resize(120, 200);
    for (const char* id : {"A", "B", "C"})
        list.Items()->Add(id);
    int clicks = 0;
    list.OnClick = [&](TObject*) { ++clicks; };
    list.SetItemIndex(0);
    // Adding a row must neither move the selection nor raise a click.
    list.Items()->Add("D");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ItemIndex(), 0);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, list.model()->index(3, 0)));
    EXPECT_EQ(list.ItemIndex(), 3);
    EXPECT_EQ(clicks, 2);
    // Row 3 is selected here, so clearing the list does change the selection, to -1, but from code
    // and therefore without a click.
    list.Items()->Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

TEST(TTreeView, OnChangeRunsWhenTheSelectionMovesByCodeOrUser)
{
    TTreeView tree;
    tree.resize(113, 100);
    for (const char* c : {"Voitures", "Motos", "Avions", "Bateaux"})
        tree.Items()->Add(QString::fromUtf8(c));
    std::vector<QString> seen;
    tree.OnChange = [&](TObject* sender, TTreeNode* node) {
        EXPECT_EQ(sender, &tree);
        seen.push_back(node->Text());
    };
    TTreeNode* motos = tree.Items()->Item(1);
    EXPECT_EQ(motos->Index(), 1);
    tree.SetSelected(motos);
    // Selecting the same node again is no change, so "Motos" appears once in seen.
    tree.SetSelected(motos);
    EXPECT_EQ(tree.Selected(), motos);
    QTest::keyClick(tree.viewport(), Qt::Key_Down);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      RowCentre(tree, tree.indexFromItem(tree.Items()->Item(3))));
    EXPECT_EQ(seen, (std::vector<QString>{"Motos", "Avions", "Bateaux"}));
    EXPECT_EQ(tree.Selected()->Index(), 3);
}

TEST(TTreeView, SelectionStaysDrawnWithoutFocus)
{
    TTreeView tree;
    // Qt draws with the Inactive colours when the window loses focus, so equal highlights keep the
    // selected row looking the same.
    EXPECT_EQ(tree.palette().color(QPalette::Inactive, QPalette::Highlight),
              tree.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST(Dispatch, ExceptionsFromListAndTreeHandlersAreReportedAndTheControlsGoOn)
{
    ExceptionCapture capture;
    TListBox list;
    TTreeView tree;
    list.resize(100, 100);
    for (const char* s : {"A", "B"}) {
        list.Items()->Add(s);
        tree.Items()->Add(QString::fromLatin1(s));
    }
    list.OnClick = [](TObject*) { throw std::logic_error("liste"); };
    // An int is not a std::exception and has no what() to report, yet the test expects an entry
    // for it, after the one from the list.
    tree.OnChange = [](TObject*, TTreeNode*) { throw 42; };
    list.SetItemIndex(0);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    // Unlike the list's SetItemIndex above, this raises the event from code, so the exception
    // starts inside this very call and must not come out of it.
    tree.SetSelected(tree.Items()->Item(1));
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"liste", ""}));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(tree.Selected()->Index(), 1);
}

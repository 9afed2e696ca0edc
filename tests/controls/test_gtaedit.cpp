// TGTAEdit: a box bound to a record's current text, driven from the keyboard.

#include "CaptureExceptions.h"
#include "controls/GTAEdit.h"
#include "vcl/Application.h"
#include "vcl/Palette.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace vcl;

namespace {

// Records every text the bound value takes, at each change step.
struct Watched : TGTAEdit {
    using TGTAEdit::TGTAEdit;
    std::vector<std::string> seen;
    void Change() override
    {
        // The base step comes first because it writes the bound text; recording before it would
        // store the previous value.
        TGTAEdit::Change();
        // The pointer is null as long as no init has bound a record.
        if (pValeur)
            seen.push_back(*pValeur);
    }
};

} // namespace

TEST(TGTAEdit, InitWithAnEmptyCurrentTextTakesTheStockTextInTheRecord)
{
    TGTAEdit box;
    const std::string stock = "1400.0";
    std::string courant;
    box.init(&stock, &courant);
    EXPECT_EQ(courant, "1400.0");
    EXPECT_EQ(box.Text(), "1400.0");
    EXPECT_EQ(box.Font()->Color(), clBlack);
}

TEST(TGTAEdit, InitWithADifferentCurrentTextShowsItInRed)
{
    TGTAEdit box;
    const std::string stock = "0.8";
    // The comparison is between texts, not numbers: "0.80" has the same value as "0.8" but still
    // counts as changed.
    std::string courant = "0.80";
    box.init(&stock, &courant);
    EXPECT_EQ(courant, "0.80");
    EXPECT_EQ(box.Text(), "0.80");
    EXPECT_EQ(box.Font()->Color(), clRed);
}

TEST(TGTAEdit, TypingWritesEveryIntermediateTextAndColoursByTheStockText)
{
    Watched box;
    const std::string stock = "0.5";
    std::string courant = "0.50";
    box.init(&stock, &courant);
    // Forgets what init may have recorded, so that the list compared below holds the keystrokes
    // alone.
    box.seen.clear();
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(courant, "0.5");
    EXPECT_EQ(box.Font()->Color(), clBlack);
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(courant, "0.57");
    EXPECT_EQ(box.Font()->Color(), clRed);
    // One entry per keystroke: the record follows the box at once, without waiting for Enter or
    // for the focus to leave.
    EXPECT_EQ(box.seen, (std::vector<std::string>{"0.5", "0.57"}));
}

TEST(TGTAEdit, EmptyingTheBoxEmptiesTheRecordAndColoursByTheStockText)
{
    struct Case {
        std::string stock;
        TColor colour;
    };
    // An empty record is filled from the stock text only at init. Emptied later by the user, it
    // stays empty, and is red against "12" but black against an empty stock text. The list's
    // elements live as long as the loop, so the address of c.stock stays valid for the box.
    for (const Case& c : {Case{"12", clRed}, Case{"", clBlack}}) {
        TGTAEdit box;
        std::string courant = "12";
        box.init(&c.stock, &courant);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        EXPECT_EQ(courant, "");
        EXPECT_EQ(box.Font()->Color(), c.colour) << c.stock;
    }
}

TEST(TGTAEdit, CtrlZAndCtrlShiftZPutTheStockTextBackWhilePlainZIsTyping)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        std::string text;
        TColor colour;
    };
    // Ctrl+Shift+Z, a usual redo shortcut, must act as Ctrl+Z does. Without Ctrl the key is an
    // ordinary letter and is appended to "2.0".
    const Case cases[] = {
        {Qt::ControlModifier, "1.0", clBlack},
        {Qt::ControlModifier | Qt::ShiftModifier, "1.0", clBlack},
        {Qt::NoModifier, "2.0z", clRed},
    };
    for (const Case& c : cases) {
        TGTAEdit box;
        const std::string stock = "1.0";
        std::string courant = "2.0";
        box.init(&stock, &courant);
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Z, c.mods);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(courant, c.text);
        EXPECT_EQ(box.Font()->Color(), c.colour);
    }
}

TEST(TGTAEdit, CtrlZOnAnUnchangedBoxStillRaisesOnChangeAndNoKeyDownReachesListeners)
{
    TGTAEdit box;
    const std::string stock = "5";
    std::string courant = "5";
    box.init(&stock, &courant);
    int changes = 0, downs = 0, ups = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++downs; };
    box.OnKeyUp = [&](TObject*, WORD&, TShiftState) { ++ups; };
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    // Putting back a text that is already there still counts as one change, so listeners must not
    // take OnChange as proof that the text differs.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(courant, "5");
    EXPECT_EQ(box.Font()->Color(), clBlack);
    QTest::keyClicks(&box, "1");
    // Neither key listener hears the shortcut or the typed digit; code that wants to follow the
    // input has to use OnChange.
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(ups, 0);
}

TEST(TGTAEdit, QtsUndoDoesNotRevertTheStockTextPutBack)
{
    TGTAEdit box;
    const std::string stock = "7";
    std::string courant = "7";
    box.init(&stock, &courant);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "89");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    // The box already shows "7" here. If this second press reached Qt's undo history it could
    // bring "789" back, and the shifted press below could do the same through redo.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "7");
    EXPECT_EQ(courant, "7");
}

TEST(TGTAEdit, AnUnboundBoxChangesNoRecordNorColour)
{
    TGTAEdit box;
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    const TColor before = box.Font()->Color();
    QTest::keyClicks(&box, "ab");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    box.Annuler();
    EXPECT_EQ(box.Text(), "ab");
    // The two letters account for two changes; Ctrl+Z and Annuler together add only one. With no
    // stock text bound, neither of them touches "ab".
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(box.Font()->Color(), before);
    EXPECT_EQ(box.pValeur, nullptr);
}

TEST(TGTAEdit, RebindingLeavesTheFirstRecordAsTheBoxLastWroteIt)
{
    TGTAEdit box;
    const std::string stock1 = "1", stock2 = "2";
    std::string first = "1", second = "20";
    box.init(&stock1, &first);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "5");
    // The new text must not be written through the old binding: "20" would then land in the first
    // record, which has to keep the "15" typed into it.
    box.init(&stock2, &second);
    EXPECT_EQ(first, "15");
    EXPECT_EQ(second, "20");
    EXPECT_EQ(box.Text(), "20");
    EXPECT_EQ(box.Font()->Color(), clRed);
    // No End key is needed here: after init the caret stands behind the last character, so "20"
    // becomes "200".
    QTest::keyClicks(&box, "0");
    EXPECT_EQ(first, "15");
    EXPECT_EQ(second, "200");
}

TEST(TGTAEdit, AnnulerPutsTheStockTextBackLikeCtrlZ)
{
    TGTAEdit box;
    const std::string stock = "0.35";
    std::string courant = "0.4";
    box.init(&stock, &courant);
    box.Annuler();
    EXPECT_EQ(courant, "0.35");
    EXPECT_EQ(box.Text(), "0.35");
    EXPECT_EQ(box.Font()->Color(), clBlack);
}

TEST(TGTAEdit, OneTextInitMeasuresAgainstTheBoundText)
{
    TGTAEdit box;
    std::string valeur = "abc";
    // The box shows "abc" before the binding, so setting the same text again would raise no change
    // by itself. Passing through the empty text makes the change step run even then.
    box.SetText("abc");
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.init(&valeur);
    EXPECT_EQ(changes, 2); // to the empty text and back
    EXPECT_EQ(valeur, "abc");
    // With a single text, its value at the time of init serves as the stock text, so the box
    // starts out black.
    EXPECT_EQ(box.origine, "abc");
    EXPECT_EQ(box.Font()->Color(), clBlack);
}

TEST(TGTAEdit, TypedOrPastedBlanksAndNonLatin1CharactersAreRefused)
{
    TGTAEdit box;
    const std::string stock = "1";
    std::string courant = "1";
    box.init(&stock, &courant);
    QTest::keyClick(&box, Qt::Key_End);
    // The space and the tab are dropped one by one and the digits around them are kept.
    QTest::keyClicks(&box, "2 3\t4");
    EXPECT_EQ(courant, "1234");
    // The key events carry their text explicitly. "é" exists in Latin-1 and is stored as the
    // single byte E9, not as two UTF-8 bytes; "€" does not exist there and is dropped.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString::fromUtf8("€"), Qt::NoModifier);
    EXPECT_EQ(courant, "1234\xE9");

    QApplication::clipboard()->setText(QStringLiteral("5 6"));
    // A paste containing a blank is refused as a whole: the result is not "56" appended without
    // its space.
    box.paste();
    EXPECT_EQ(courant, "1234\xE9");
}

TEST(TGTAEdit, TextSetByTheProgramIsNotFilteredAndTypingStillWorks)
{
    TGTAEdit box;
    const std::string stock = "a b";
    std::string courant;
    box.init(&stock, &courant);
    EXPECT_EQ(box.Text(), "a b");
    QTest::keyClick(&box, Qt::Key_End);
    // The blank already in the text must not block later input, so the filter has to judge what is
    // typed and not the whole content. Of " c d" only "cd" is added after "a b".
    QTest::keyClicks(&box, " c d");
    EXPECT_EQ(courant, "a bcd");
}

TEST(TGTAEdit, AnExceptionFromOnChangeDuringTypingIsReportedAndTheBoxGoesOn)
{
    ExceptionCapture capture;
    TGTAEdit box;
    const std::string stock = "1";
    std::string courant = "1";
    box.init(&stock, &courant);
    bool fail = true;
    // Throws on the first typed character only, until the flag is cleared; the exception must be
    // reported instead of leaving Qt's event handling.
    box.OnChange = [&](TObject*) {
        if (fail)
            throw std::runtime_error("boom");
    };
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "2");
    EXPECT_EQ(capture.messages, std::vector<std::string>{"boom"});
    // The handler ran before the record was written.
    EXPECT_EQ(courant, "1");
    fail = false;
    // The "2" stayed in the box although the record missed it. The next change writes the full
    // text of the box, so the record catches up and becomes "123", not "13".
    QTest::keyClicks(&box, "3");
    EXPECT_EQ(courant, "123");
    EXPECT_EQ(box.Font()->Color(), clRed);
}

TEST(TGTAEdit, RegisterPutsTheClassOnTheAdditionalPage)
{
    TGTAEdit::Register();
    const auto all = RegisteredComponents();
    // Looks the entry up instead of comparing the full list, so other registered classes do not
    // matter.
    EXPECT_NE(std::find(all.begin(), all.end(), TRegisteredComponent{"Additional", "TGTAEdit"}), all.end());
}

// A text the bound column does not take gets a background of its own: the font's colour keeps telling a change
// from stock, and the tooltip says why before the box's help.
TEST(TGTAEdit, ATextItsRuleRefusesIsMarkedBesideTheFontColour)
{
    TGTAEdit box;
    // The rule returns the reason for a refusal, or an empty text to accept. A text equal to the
    // stock one passes even with a comma; "1,5" against "1.5" does not. It is set before init so
    // that the first text shown is judged too.
    box.regle = [](const std::string& texte, const std::string& origine) {
        return texte == origine || texte.find(',') == std::string::npos ? QString() : QStringLiteral("virgule");
    };
    box.SetAide(QStringLiteral("aide"));
    // Taken before any text is bound, as the reference for the background that must come back once
    // the text is accepted.
    const QColor normal = box.palette().color(QPalette::Base);
    const std::string stock = "1.5";
    std::string courant = "1,5";
    box.init(&stock, &courant);
    EXPECT_TRUE(box.HorsSorte());
    EXPECT_NE(box.palette().color(QPalette::Base), normal);
    // The reason comes first, then an empty line, then the box's help; once the text is accepted
    // only the help remains.
    EXPECT_EQ(box.toolTip(), "virgule\n\naide");
    EXPECT_EQ(box.Font()->Color(), clRed);

    // Putting the stock text back must clear the mark, the reason and the red together, as each of
    // them is derived from the current text.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(courant, "1.5");
    EXPECT_FALSE(box.HorsSorte());
    EXPECT_EQ(box.palette().color(QPalette::Base), normal);
    EXPECT_EQ(box.toolTip(), "aide");
    EXPECT_EQ(box.Font()->Color(), clBlack);
}

// The context menu's undo is the box's own: the stock text back, as Ctrl+Z; Qt's undo and redo are gone, the other
// entries stay.
TEST(TGTAEdit, ContextMenuOffersTheStockValueInPlaceOfUndo)
{
    TGTAEdit box;
    const std::string stock = "0.5";
    std::string courant = "0.57";
    box.init(&stock, &courant);
    box.show();
    // Opens the menu as a right click would and returns it as a child of the box. Menus from an
    // earlier call are deleted first, so that the search cannot find an old one; pointers to them
    // and to their actions are invalid afterwards.
    auto menu = [&box]() -> QMenu* {
        for (QMenu* m : box.findChildren<QMenu*>())
            delete m;
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&box, &e);
        return box.findChild<QMenu*>();
    };
    QMenu* m = menu();
    ASSERT_NE(m, nullptr);
    // Entries by caption, without the shortcut: Qt 6.4 does not name its entries.
    QStringList libelles;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            libelles << a->text().section('\t', 0, 0);
    ASSERT_FALSE(libelles.isEmpty());
    EXPECT_EQ(libelles.front(), "Valeur d'origine");
    // The captions go through QLineEdit's own translation context, so the comparison also holds
    // when a translation of Qt is loaded.
    for (const char* parti : {"&Undo", "&Redo"})
        EXPECT_FALSE(libelles.contains(QLineEdit::tr(parti))) << parti;
    for (const char* reste : {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        EXPECT_TRUE(libelles.contains(QLineEdit::tr(reste))) << reste;
    QAction* origine = m->actions().front();
    EXPECT_EQ(origine->text(), "Valeur d'origine");
    EXPECT_EQ(origine->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(origine->isEnabled());

    // Triggering the entry must do what the shortcut does: text, record and colour all return to
    // the stock state.
    origine->trigger();
    EXPECT_EQ(courant, "0.5");
    EXPECT_EQ(box.Text(), "0.5");
    EXPECT_EQ(box.Font()->Color(), clBlack);
    // At the stock text there is nothing to put back.
    m = menu();
    ASSERT_NE(m, nullptr);
    // The menu is built anew for each request, and its first entry is enabled only while the text
    // differs from the stock one.
    EXPECT_FALSE(m->actions().front()->isEnabled());
    delete m;
}

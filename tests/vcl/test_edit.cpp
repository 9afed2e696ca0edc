// TEdit: texts as bytes, change and key hooks, as a user drives the box.

#include "CaptureExceptions.h"
#include "vcl/Application.h"
#include "vcl/StdCtrls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace vcl;

namespace {

// Drives TEdit from code and with simulated keys to check its text bytes, its change notifications
// and its key filtering. EditLog overrides the two hooks, records what each one receives and then
// calls the base version, so the normal handling goes on. KeyDown runs before the box acts on a
// key, which lets a test stop one key through swallow. Each test builds its own box, so the logs
// start empty.
struct EditLog : TEdit {
    using TEdit::TEdit;
    std::vector<std::string> changes;
    std::vector<std::pair<WORD, TShiftState>> downs;
    // The default swallows nothing: a key equal to 0 would only be set to 0 again.
    WORD swallow = 0;
    void Change() override
    {
        changes.push_back(Text());
        TEdit::Change();
    }
    void KeyDown(WORD& key, TShiftState shift) override
    {
        // Logged before the key can be zeroed, so downs also holds the swallowed keys.
        downs.emplace_back(key, shift);
        if (key == swallow)
            key = 0;
        TEdit::KeyDown(key, shift);
    }
};

} // namespace

TEST(TEdit, EveryLatin1ByteSurvivesARoundTrip)
{
    TEdit edit;
    std::string all;
    // The counter is an int so that it can pass 0xFF and end the loop; an 8-bit one would wrap to
    // 0 and go on forever. Byte 0 is left out.
    for (int b = 1; b <= 0xFF; ++b)
        all.push_back(static_cast<char>(b));
    edit.SetText(all);
    EXPECT_EQ(edit.Text(), all);
}

TEST(TEdit, SettingADifferentTextRunsChangeBeforeReturningAndTheSameTextNothing)
{
    EditLog edit;
    int raised = 0;
    edit.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &edit);
        ++raised;
    };
    edit.SetText("1.5");
    // No event loop runs between the call and this check, so Change must have run inside SetText.
    EXPECT_EQ(edit.changes, std::vector<std::string>{"1.5"});
    EXPECT_EQ(raised, 1);
    edit.SetText("1.5");
    EXPECT_EQ(raised, 1);
}

TEST(TEdit, TypingRunsChangeForEveryIntermediateText)
{
    EditLog edit;
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.changes, (std::vector<std::string>{"a", "ab", "a"}));
}

TEST(TEdit, KeyDownSeesVirtualKeysAndShiftStatesBeforeTheBox)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Letters and digits use the ASCII code of the capital or the digit, whatever the
        // modifiers: Z is 0x5A with Ctrl alone and with Ctrl and Shift.
        WORD vk;
        TShiftState shift;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 0x5A, {ssCtrl}},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 0x5A, {ssCtrl, ssShift}},
        {Qt::Key_A, Qt::AltModifier, 0x41, {ssAlt}},
        {Qt::Key_7, Qt::NoModifier, 0x37, {}},
        {Qt::Key_Backspace, Qt::NoModifier, VK_BACK, {}},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE, {}},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT, {}},
    };
    for (const Case& c : cases) {
        EditLog edit;
        QTest::keyClick(&edit, c.key, c.mods);
        // The modifier keys come down first, as on a real keyboard.
        ASSERT_FALSE(edit.downs.empty());
        EXPECT_EQ(edit.downs.back().first, c.vk) << c.key;
        EXPECT_EQ(edit.downs.back().second, c.shift) << c.key;
    }
}

TEST(TEdit, AKeyZeroedInKeyDownIsNotHandledFurther)
{
    EditLog edit;
    // Key codes use the capital letter, so the lower-case b typed below matches and only a and c
    // reach the box.
    edit.swallow = 'B';
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.Text(), "ac");
}

TEST(TEdit, QtsOwnUndoAndRedoDoNotBringBackEarlierTexts)
{
    EditLog edit;
    QTest::keyClicks(&edit, "12");
    edit.SetText("stock");
    QTest::keyClicks(&edit, "x");
    // A plain QLineEdit would undo typed text on this shortcut; here the x must stay.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), "stockx");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.Text(), "stockx");
}

TEST(TEdit, AnExceptionFromOnChangeIsReportedAndTheBoxGoesOn)
{
    ExceptionCapture capture;
    TEdit edit;
    int calls = 0;
    edit.OnChange = [&](TObject*) {
        // Only the first call throws. The second letter then shows that the handler is still
        // called and that the box kept the "a" whose change raised the exception.
        if (++calls == 1)
            throw std::runtime_error("valeur refusée");
    };
    QTest::keyClicks(&edit, "ab");
    EXPECT_EQ(capture.messages, std::vector<std::string>{"valeur refusée"});
    EXPECT_EQ(edit.Text(), "ab");
    EXPECT_EQ(calls, 2);
}

TEST(TEdit, FontColourAndReadOnly)
{
    TEdit edit;
    edit.Font()->SetColor(clRed);
    EXPECT_EQ(edit.Font()->Color(), clRed);
    // Qt draws the text with this palette role, so the colour set on the font has to be carried
    // over to it.
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
    edit.SetReadOnly(true);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.Text(), "");
}

// TGTACheckBox: one bit of a hexadecimal flags text, toggled by the user.

#include "CaptureExceptions.h"
#include "controls/GTACheckBox.h"
#include "vcl/Application.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace vcl;

namespace {

// Sends the press and release through Qt's own event path, so the whole click handling of the box
// runs. The point lies 2 pixels from the left edge at mid-height, where the tick mark is drawn
// rather than the caption.
void UserClick(TGTACheckBox& box)
{
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(2, box.height() / 2));
}

} // namespace

TEST(TGTACheckBox, HexReadsDigitsOfEitherCaseAndRejectsNothing)
{
    // A letter counts as its distance from 'a' or 'A' plus ten, with no upper limit: 'x' is 23
    // after 'a', hence 33. Callers must not expect an error or a negative result for characters
    // beyond 'f'.
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'A', 10}, {'x', 33}, {'X', 33}};
    for (auto [c, v] : cases)
        EXPECT_EQ(TGTACheckBox::hex(c), v) << c;
}

TEST(TGTACheckBox, ClicksToggleTheBitAndColourAgainstTheStockBit)
{
    struct Case {
        std::string stock, courant;
        int position;
        short masque;
        bool ticked;
        std::string afterOne, afterTwo;
    };
    // The digit at the position is combined with the mask by exclusive or. In the second case 'A'
    // is 10, bit 1 is clear, so the box starts unticked and one click gives 11, written 'b'. In
    // the third, position 7 holds '0' and mask 4 turns it into '4', while the ninth character
    // stays as it was.
    const Case cases[] = {
        {"00000020", "00000020", 6, 2, true, "00000000", "00000020"},
        // Upper-case digits are written back lower case.
        {"0000000A", "0000000A", 7, 1, false, "0000000b", "0000000a"},
        // Longer texts are neither cut nor shifted: position 7 is the 8th character.
        {"400220000", "400220000", 7, 4, false, "400220040", "400220000"},
    };
    for (const Case& c : cases) {
        TGTACheckBox box;
        std::string courant = c.courant;
        box.init(c.stock, &courant, c.position, c.masque);
        EXPECT_EQ(box.Checked(), c.ticked) << c.courant;
        EXPECT_EQ(box.Font()->Color(), box.CoulOrigine);
        UserClick(box);
        EXPECT_EQ(courant, c.afterOne);
        EXPECT_EQ(box.Checked(), !c.ticked);
        EXPECT_EQ(box.Font()->Color(), clRed);
        // The space bar must take the same path as the mouse: the second toggle restores the
        // digit, and the bit equals the stock one again.
        QTest::keyClick(&box, Qt::Key_Space);
        EXPECT_EQ(courant, c.afterTwo);
        EXPECT_EQ(box.Font()->Color(), clBlack);
    }
}

TEST(TGTACheckBox, TwoBoxesOnOneDigitCombineTheirBits)
{
    TGTACheckBox bit1, bit4;
    std::string courant = "00000000";
    bit1.init(courant, &courant, 7, 1);
    bit4.init(courant, &courant, 7, 4);
    UserClick(bit1);
    UserClick(bit4);
    // 0 becomes 1, then 5. The second box has to read the digit again at its click: had it kept
    // the one seen by its init, it would have written 4 and lost the first box's bit.
    EXPECT_EQ(courant, "00000005");
}

TEST(TGTACheckBox, InitRunsTheClickStepOnlyWhenTheStateChangesAndLeavesTheTextAlone)
{
    struct Case {
        bool before;
        std::string courant;
        int clicks;
    };
    const Case cases[] = {{false, "00000000", 0}, {true, "00000001", 0}, {false, "00000001", 1}, {true, "00000000", 1}};
    for (const Case& c : cases) {
        TGTACheckBox box;
        box.SetChecked(c.before);
        int clicks = 0;
        // The handler is attached before init, so it counts the clicks that init itself raises
        // when it changes the tick.
        box.OnClick = [&](TObject*) { ++clicks; };
        std::string courant = c.courant;
        box.init("00000001", &courant, 7, 1);
        EXPECT_EQ(clicks, c.clicks) << c.courant;
        // Even when init ran the click step, the text must not be toggled: "00000001" would
        // otherwise become "00000000" just by being displayed.
        EXPECT_EQ(courant, c.courant);
        EXPECT_FALSE(box.enInit);
        EXPECT_EQ(box.Font()->Color(), courant == "00000001" ? clBlack : clRed);
    }
}

TEST(TGTACheckBox, TheStockBitIsKeptFromInitNotReadAgain)
{
    TGTACheckBox box;
    std::string stock = "00000001", courant = "00000001";
    box.init(stock, &courant, 7, 1);
    stock = "00000000";
    UserClick(box);
    // The click clears the current bit. Against the stock bit 1 seen by init that is a change,
    // hence red; reading the caller's text again would find 0 and give black.
    EXPECT_EQ(box.Font()->Color(), clRed);
}

TEST(TGTACheckBox, AnUnboundBoxChangesNoTextNorColour)
{
    TGTACheckBox box;
    int clicks = 0;
    box.OnClick = [&](TObject*) { ++clicks; };
    const TColor before = box.Font()->Color();
    UserClick(box);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.Font()->Color(), before);
}

TEST(TGTACheckBox, APositionBeyondTheTextThrowsFromInitWithTheBindingAlreadySet)
{
    // Position 7 needs eight characters. The first pair has a current text that is too short, the
    // second a stock text that is too short; either one makes init throw.
    const std::pair<std::string, std::string> cases[] = {{"00000001", "0001"}, {"0001", "00000001"}};
    for (const auto& [stock, current] : cases) {
        TGTACheckBox box;
        std::string courant = current;
        EXPECT_THROW(box.init(stock, &courant, 7, 1), std::out_of_range);
        EXPECT_EQ(box.pValeur, &courant);
        EXPECT_EQ(box.position, 7);
        EXPECT_EQ(box.masque, 1);
        EXPECT_FALSE(box.Checked());
        EXPECT_FALSE(box.enInit);
        EXPECT_EQ(courant, current);
    }
}

TEST(TGTACheckBox, APositionBeyondTheTextDuringAUserClickIsReportedAndWritesNothing)
{
    ExceptionCapture capture;
    TGTACheckBox box;
    std::string courant = "00000000";
    box.init(courant, &courant, 7, 1);
    // The text is shortened behind the box's back, after an init that succeeded, so the position
    // is only found invalid at the click.
    courant = "0000";
    UserClick(box);
    EXPECT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(courant, "0000");
    courant = "00000000";
    UserClick(box);
    EXPECT_EQ(courant, "00000001");
}

TEST(TGTACheckBox, AnExceptionFromOnClickIsReportedAndTheBoxKeepsWorking)
{
    ExceptionCapture capture;
    TGTACheckBox box;
    std::string courant = "00000000";
    box.init(courant, &courant, 7, 2);
    bool fail = true;
    box.OnClick = [&](TObject*) {
        if (fail)
            throw std::runtime_error("clic refusé");
    };
    UserClick(box);
    EXPECT_EQ(capture.messages, std::vector<std::string>{"clic refusé"});
    // OnClick runs before the text is written, so its exception leaves the digit alone although
    // the tick has already moved.
    EXPECT_EQ(courant, "00000000");
    EXPECT_TRUE(box.Checked());
    // Each click toggles the text's own bit, so the text now follows the
    // clicks one step behind the box.
    fail = false;
    UserClick(box);
    EXPECT_EQ(courant, "00000002");
    UserClick(box);
    EXPECT_EQ(courant, "00000000");
}

/*
 * Translates keys, modifiers and stored shortcuts between Qt's codes and virtual-key codes.
 * Digits, letters and function keys are computed by range; the other keys go through one table,
 * searched in either direction. A result of 0 means no counterpart, which ShortCutToKeySequence
 * turns into an empty sequence.
 */
#include "Keys.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace vcl {

namespace {
// Order matters where two Qt keys share a code: QtKeyOf takes the first pair, so VK_TAB gives
// Key_Tab, not Key_Backtab, and VK_RETURN gives Key_Return.
constexpr std::array<std::pair<int, WORD>, 22> kNamedKeys{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},     {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},   {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Plus, 0xBB},         {Qt::Key_Minus, 0xBD},
}};
}

WORD VirtualKeyOf(int qtKey, Qt::KeyboardModifiers mods)
{
    // Qt's digit codes equal the virtual-key ones; only the keypad differs, where 5 becomes
    // VK_NUMPAD0 + 5.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WORD>((mods & Qt::KeypadModifier) ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<WORD>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    for (auto [q, vk] : kNamedKeys)
        if (q == qtKey)
            return vk;
    return 0;
}

int QtKeyOf(WORD vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (auto [q, v] : kNamedKeys)
        if (v == vk)
            return q;
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers mods)
{
    TShiftState s;
    if (mods & Qt::ShiftModifier)
        s << ssShift;
    if (mods & Qt::AltModifier)
        s << ssAlt;
    if (mods & Qt::ControlModifier)
        s << ssCtrl;
    // The modifiers say nothing of the mouse, so its buttons come from the application's current
    // state.
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if (b & Qt::LeftButton)
        s << ssLeft;
    if (b & Qt::RightButton)
        s << ssRight;
    if (b & Qt::MiddleButton)
        s << ssMiddle;
    return s;
}

QKeySequence ShortCutToKeySequence(int shortCut)
{
    const int key = QtKeyOf(static_cast<WORD>(shortCut & 0xFF));
    // For example, 0x4053 is Ctrl+S: 0x53 is 'S' and 0x4000 adds Ctrl. Modifiers without a known
    // key, such as 0x4000 alone, give no shortcut.
    if (shortCut == 0 || key == 0)
        return {};
    int mods = 0;
    if (shortCut & 0x2000)
        mods |= Qt::SHIFT;
    if (shortCut & 0x4000)
        mods |= Qt::CTRL;
    if (shortCut & 0x8000)
        mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

} // namespace vcl

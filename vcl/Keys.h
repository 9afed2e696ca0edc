#pragma once
// Conversions between Qt key events and virtual-key codes and shortcuts.

#include "Types.h"

#include <QKeySequence>

class QKeyEvent;

namespace vcl {

// The virtual-key code of a Qt key, or 0 when it has none.
WORD VirtualKeyOf(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The Qt key of a virtual-key code, or 0 when it has none.
int QtKeyOf(WORD vk);
TShiftState ShiftStateOf(Qt::KeyboardModifiers mods);
// A shortcut as a form stores it: low byte the virtual-key code, plus
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt. 0 is no shortcut.
QKeySequence ShortCutToKeySequence(int shortCut);

} // namespace vcl

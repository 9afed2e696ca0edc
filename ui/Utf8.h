#pragma once

// The window's French texts and the model's French messages are UTF-8.

#include <QString>

namespace ui {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace ui

/*
 * Turns a TColor into a QColor, reading system colours afresh from the application palette.
 */
#include "Types.h"

#include <QApplication>
#include <QPalette>

namespace vcl {

QColor ToQColor(TColor c)
{
    if (c < 0) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0F: return pal.color(QPalette::Button);
        // Any other system index falls back to the Window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is the low byte: 0x00FFFF gives red 255, green 255, blue 0.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace vcl

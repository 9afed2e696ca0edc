#pragma once
// Basic types of the widget layer: key codes, colours, shift states, event
// signatures and the Latin-1 bridge between record bytes and Qt strings.

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace vcl {

// Ownership: a component is a QObject and its owner is its Qt parent, which
// deletes it. Constructors therefore take the owner as their parent.
using TComponent = QObject;
using TObject = QObject;

using WORD = std::uint16_t;

// Colours use the 0x00BBGGRR encoding of form files. Negative values with the
// high bit set name system colours, resolved against the current palette.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

QColor ToQColor(TColor c);

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_CONTROL = 0x11;
inline constexpr WORD VK_MENU = 0x12;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_NUMPAD0 = 0x60;
inline constexpr WORD VK_F1 = 0x70;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

class TShiftState {
public:
    TShiftState() = default;
    TShiftState(std::initializer_list<TShiftStateItem> items)
    {
        for (auto i : items)
            *this << i;
    }
    bool Contains(TShiftStateItem i) const { return (bits_ >> i) & 1u; }
    TShiftState& operator<<(TShiftStateItem i)
    {
        bits_ |= 1u << i;
        return *this;
    }
    TShiftState& operator>>(TShiftStateItem i)
    {
        bits_ &= ~(1u << i);
        return *this;
    }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const TShiftState&) const = default;

private:
    unsigned bits_ = 0;
};

class TTreeNode;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

// Record texts are 8-bit strings; each byte maps to the QChar of the same
// code and back, so every byte 0x01-0xFF survives a trip through a control.
inline QString FromLatin1(const std::string& s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ToLatin1(const QString& s)
{
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace vcl

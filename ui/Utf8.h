#pragma once

// The window's French texts and the model's French messages are UTF-8; file names are shown as users read them.

#include "vcl/FileNames.h"
#include "vcl/Types.h"

#include <QDir>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Windows users read names with backslashes, whichever way the dialog or the command line spelled them.
inline QString nomAffiche(const std::string& chemin)
{
    return QDir::toNativeSeparators(vcl::DisplayFileName(chemin));
}

// A text's UTF-16 code units, as the model's checks read them.
inline std::u16string_view utf16(const QString& s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// The file's name without its folder, on every OS.
inline std::string sansDossier(const std::string& chemin)
{
    const auto pos = chemin.find_last_of("/\\");
    return pos == std::string::npos ? chemin : chemin.substr(pos + 1);
}

// A vehicle's identifier as the window's messages name it.
inline QString nomVehicule(const std::string& id)
{
    return vcl::FromLatin1(id);
}

} // namespace ui

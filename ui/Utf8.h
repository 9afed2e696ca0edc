#pragma once

// The window's French texts and the model's French messages are UTF-8; file names are shown as users read them.

#include "vcl/FileNames.h"

#include <QDir>
#include <QString>

#include <string>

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

} // namespace ui

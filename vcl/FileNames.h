#pragma once
// File names and the command line as the platform gives them. The model takes names as bytes: on Windows
// they are UTF-8 (its file layer converts them to UTF-16), elsewhere the bytes the system call takes.

#include <QString>
#include <QStringList>

#include <string>

namespace vcl {

// A name for the model's file functions.
std::string ToFileName(const QString& name);
// A name from the model, for display and for Qt.
QString FromFileName(const std::string& name);

// The program's arguments before QApplication exists: UTF-16 from the system on Windows, so that accents
// outside the ANSI code page survive.
QStringList CommandLineArguments(int argc, char* argv[]);

// A program built for the Windows GUI subsystem has no console: writes to stdout and stderr reach the
// console it was started from only after this. Does nothing elsewhere or when output is redirected.
void AttachParentConsole();

} // namespace vcl

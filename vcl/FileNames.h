#pragma once
// File names and the command line as the platform gives them. The model takes names as bytes: on Windows
// they are UTF-8, a lone surrogate included (its file layer converts them to UTF-16, see data/Utf16.h), elsewhere the
// bytes the system call takes, which need not be UTF-8. A QString cannot carry those: Qt decodes each byte that is not
// UTF-8 as U+FFFD, and encoding that back gives the bytes of U+FFFD, the name of another file. So a name the user gave
// as bytes stays bytes.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QUrl;

namespace vcl {

// A name for the model's file functions.
std::string ToFileName(const QString& name);
// A name from the model, for Qt (a dialog's folder). Lossy where the name is not UTF-8 (but for Windows' lone
// surrogates): never display it, never hand it back to ToFileName.
QString FromFileName(const std::string& name);

// A name from the model, for the user to read: valid UTF-8 as it is; each byte that is not part of valid UTF-8
// and each control character as \xHH, as the command-line tool escapes bytes. Two names never look the same.
QString DisplayFileName(const std::string& name);

// The program's arguments before QApplication exists: UTF-16 from the system on Windows, so that accents
// outside the ANSI code page survive.
QStringList CommandLineArguments(int argc, char* argv[]);

// The file a command-line argument names, absolute, for the model. `argument` is what Qt decoded (QApplication's
// arguments); elsewhere than on Windows the bytes of argv that decode to it are taken, made absolute with the
// current folder's own bytes.
std::string CommandLineFileName(const QString& argument, int argc, char* argv[]);

// The local file a URL names (a drop), for the model: the bytes its percent-encoding stands for, which
// QUrl::toLocalFile loses when they are not UTF-8.
std::string LocalFileName(const QUrl& url);

// What a name chosen in Qt's file dialog stands for on disk. The dialog lists a name that is not UTF-8 with
// U+FFFD in it, so each part of the name holding U+FFFD is looked up among its folder's entries: one entry shown
// that way gives one candidate, none leaves the part as written (a new name), several give several candidates:
// the dialog showed different files under one name.
std::vector<std::string> FileNameCandidates(const QString& name);

// A program built for the Windows GUI subsystem has no console: writes to stdout and stderr reach the
// console it was started from only after this. Does nothing elsewhere or when output is redirected.
void AttachParentConsole();

} // namespace vcl

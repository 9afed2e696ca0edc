#pragma once
// File dialogs.

#include "Types.h"

#include <QObject>

#include <string>

namespace vcl {

// Shows a file dialog (Qt's own, not the desktop's) while Execute runs. The
// dialog widget bears the component's object name, so it can be found.
class TFileDialogBase : public QObject {
    Q_OBJECT
public:
    // A path in the local 8-bit encoding.
    std::string FileName() const { return fileName_; }
    void SetFileName(const std::string& f) { fileName_ = f; }
    // Either patterns ("*.cfg") or pairs "description|patterns|...".
    std::string Filter() const { return filter_; }
    void SetFilter(const std::string& f) { filter_ = f; }

    // True when the user confirmed; FileName then holds the full path. On
    // cancel FileName keeps its value.
    bool Execute();

protected:
    TFileDialogBase(QObject* owner, bool save) : QObject(owner), save_(save) {}

private:
    std::string fileName_;
    std::string filter_;
    bool save_;
};

class TOpenDialog : public TFileDialogBase {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* owner = nullptr) : TFileDialogBase(owner, false) {}
};

class TSaveDialog : public TFileDialogBase {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr) : TFileDialogBase(owner, true) {}
};

} // namespace vcl

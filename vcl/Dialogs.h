#pragma once
// File dialogs and message boxes.

#include "Types.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vcl {

// Shows a file dialog (Qt's own, not the desktop's) while Execute runs. The
// dialog widget bears the component's object name, so it can be found.
class TFileDialogBase : public QObject {
    Q_OBJECT
public:
    // A path as the model takes it (see FileNames.h): bytes that need not be UTF-8, except on Windows.
    std::string FileName() const { return fileName_; }
    void SetFileName(const std::string& f) { fileName_ = f; }
    // Either patterns ("*.cfg") or pairs "description|patterns|...".
    void SetFilter(const std::string& f) { filter_ = f; }

    // True when the user confirmed; FileName then holds the full path. On
    // cancel FileName keeps its value. The name proposed, confirmed as it is,
    // keeps its bytes; a name the dialog showed for several files is refused
    // with a message, as a cancel.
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

// While set, Execute shows nothing and takes the hook's answer instead: a path, or nothing for Cancel.
// Lets tests drive the commands without typing into the dialog's own widgets.
using FileNameHook = std::function<std::optional<std::string>(const TFileDialogBase& dialog)>;
void SetFileNameHook(FileNameHook hook);

enum TMsgDlgType { mtWarning, mtError, mtConfirmation };

// Shows a modal message box with one button per caption: the one at `defaultButton` (the first unless said) answers
// Enter, the last answers Escape and the close button. Returns the index of the button chosen. The box bears `name`
// as its object name. Its text can be selected; a long one (many lines) scrolls in a read-only text area named
// "ScrollingText", so that the box stays within the screen.
int MessageDlg(QWidget* parent, TMsgDlgType type, const QString& caption, const QString& text,
               const QStringList& buttons, const QString& name = QString(), int defaultButton = 0);

// A message box's text with a list in its middle: `before`, then each of `entries` on a line of its own with a
// button of its own captioned `entryButton`, then `after`. The box's text is the whole, as one string:
// `before`, "\n" and an entry for each entry, then `after`.
struct MessageList {
    QString before;
    QStringList entries;
    QString entryButton;
    QString after;
    QString Text() const;
};
// The same box with that list, the entries in a scrolling area when many. Returns the index of the button
// chosen: below buttons.size() one of `buttons`, buttons.size() + i entry i's own button. The entries' buttons
// are named "EntryButton" and hold their entry as tooltip.
int MessageDlg(QWidget* parent, TMsgDlgType type, const QString& caption, const MessageList& list,
               const QStringList& buttons, const QString& name = QString(), int defaultButton = 0);

// While set, MessageDlg shows nothing and returns the hook's answer, an index into `buttons`; `defaultButton` is
// the one Enter would take. A box with a list gives the whole text, and after `buttons` one entry button per
// entry.
using AnswerHook = std::function<int(const QString& text, const QStringList& buttons, int defaultButton)>;
void SetAnswerHook(AnswerHook hook);

// Shows a modal dialog that asks for a text: `prompt` above an edit box holding `value`, and two buttons, `ok`
// (answers Enter) and `cancel` (answers Escape and the close button). True when confirmed, `value` then holding the
// text typed. The dialog bears `name` as its object name; its edit box is "InputEdit".
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value, const QString& ok,
                const QString& cancel, const QString& name = QString());

// While set, InputQuery shows nothing and takes the hook's answer: the text typed, or nothing for Cancel.
using InputHook = std::function<std::optional<QString>(const QString& prompt, const QString& value)>;
void SetInputHook(InputHook hook);

} // namespace vcl

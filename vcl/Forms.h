#pragma once
// Forms: the main window and the dialogs.

#include "Types.h"

#include <QDialog>

class QVBoxLayout;

namespace vcl {

class TMainMenu;

// A fixed-size window with a small caption and no minimise or maximise box,
// centred on the screen when first shown. Controls go into ClientArea(), the
// part below the menu bar, so their positions are client coordinates.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }

    void SetClientSize(int width, int height);
    // A main window's border: minimise and maximise buttons, and the user sets its size. The window type stays
    // the dialog's: a plain top-level window costs Windows a graphics card query at start-up (under Wine, a
    // software OpenGL). The client area's minimum size is then the smallest the window takes.
    void SetSizeable(bool on);
    bool Sizeable() const { return sizeable_; }
    // A sizeable form: resizes the window so that its client area has this size, the menu bar above it.
    void ResizeClientArea(const QSize& size);
    QWidget* ClientArea() const { return client_; }
    void SetColor(TColor c);
    void SetMenu(TMainMenu* menu);

    // Files dragged from a file manager onto the form, over any of its controls, reach the form's own
    // dragEnterEvent, dragMoveEvent and dropEvent (in form coordinates), never the control: an edit box would
    // take the file's URL as text. Other drags (plain text) still reach the control under the cursor.
    void SetAcceptFiles(bool on);

    // Closes the form; a form shown modally ends its display with mrCancel.
    void Close();
    // Shows the form modally and returns its modal result.
    int ShowModal();
    // A non-zero result ends the modal display of the form.
    void SetModalResult(int mr);

    TNotifyEvent OnShow;
    // Runs each time the form becomes the active window: the user comes back to it from another program, or a
    // dialog or message box over it closes. Called from Qt's event delivery: a handler that shows a modal
    // window should post it to the event loop first.
    TNotifyEvent OnActivate;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QVBoxLayout* layout_;
    QWidget* client_;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool centred_ = false;
    bool acceptFiles_ = false;
    bool sizeable_ = false;
};

} // namespace vcl

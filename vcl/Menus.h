#pragma once
// Main menu and menu items.

#include "Types.h"

#include <QAction>
#include <QMenuBar>

#include <memory>

class QMenu;

namespace vcl {

class TMenuItem;

// The menu bar of a form (see TForm::SetMenu).
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* owner = nullptr) : QMenuBar(owner) {}
    void Add(TMenuItem* item);
};

// A menu command; an item that gets items of its own becomes a submenu.
// The caption marks its accelerator with "&".
class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    int ShortCut() const { return shortCut_; }
    // The form's encoding: low byte virtual-key code, +0x2000 Shift,
    // +0x4000 Ctrl, +0x8000 Alt.
    void SetShortCut(int shortCut);
    void Add(TMenuItem* item);
    int Count() const;
    TMenuItem* Items(int index) const;
    // Removes and frees every item of the submenu.
    void Clear();
    void SetEnabled(bool on) { setEnabled(on); }

    virtual void Click();
    // An item without a handler does nothing. On an item with a submenu, it runs as the submenu opens.
    TNotifyEvent OnClick;

private:
    std::unique_ptr<QMenu> submenu_;
    int shortCut_ = 0;
};

} // namespace vcl

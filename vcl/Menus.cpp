#include "Menus.h"

#include "Application.h"
#include "Keys.h"

#include <QMenu>

namespace vcl {

void TMainMenu::Add(TMenuItem* item)
{
    addAction(item);
}

TMenuItem::TMenuItem(QObject* owner) : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] { Dispatch([this] { Click(); }); });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetShortCut(int shortCut)
{
    shortCut_ = shortCut;
    setShortcut(ShortCutToKeySequence(shortCut));
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!submenu_) {
        submenu_ = std::make_unique<QMenu>();
        submenu_->setTitle(text());
        setMenu(submenu_.get());
    }
    submenu_->addAction(item);
}

int TMenuItem::Count() const
{
    return submenu_ ? static_cast<int>(submenu_->actions().size()) : 0;
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

} // namespace vcl

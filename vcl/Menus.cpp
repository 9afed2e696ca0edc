/*
 * Builds menus from actions and routes both a pick and the opening of a submenu to Click, through
 * Dispatch. An item gets its QMenu at its first Add; until then Count gives 0 and Items gives
 * null.
 */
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
        connect(submenu_.get(), &QMenu::aboutToShow, this, [this] { Dispatch([this] { Click(); }); });
    }
    submenu_->addAction(item);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (!submenu_ || index < 0 || index >= submenu_->actions().size())
        return nullptr;
    // Also null when the action there is not a TMenuItem.
    return qobject_cast<TMenuItem*>(submenu_->actions().at(index));
}

void TMenuItem::Clear()
{
    if (!submenu_)
        return;
    const QList<QAction*> items = submenu_->actions();
    for (QAction* a : items) {
        // Removal takes effect at once, so Count is 0 on return, while the items themselves live
        // until the event loop deletes them.
        submenu_->removeAction(a);
        // Later: the item being cleared may be the one whose click is running.
        a->deleteLater();
    }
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

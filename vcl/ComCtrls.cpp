/*
 * Gives Qt's tree and tab widgets a VCL-style interface. Tree nodes are the widget's own items, so
 * counts and indexes are worked out from the widget at each call. A change of current item reaches
 * OnChange through Change, inside Dispatch, which keeps exceptions out of Qt. A tab sheet
 * remembers its caption and page control, and SetPageControl moves it between controls.
 */
#include "ComCtrls.h"

#include "Application.h"

#include <QApplication>

namespace vcl {

// ---- TTreeNode / TTreeNodes ----

int TTreeNode::Index() const
{
    // The position is among siblings only, unlike the tree-wide number Item takes; a node in no
    // tree gives -1.
    if (parent())
        return parent()->indexOfChild(const_cast<TTreeNode*>(this));
    if (treeWidget())
        return treeWidget()->indexOfTopLevelItem(const_cast<TTreeNode*>(this));
    return -1;
}

TTreeNode* TTreeNodes::Add(const QString& text)
{
    auto* n = new TTreeNode(text);
    tree_->addTopLevelItem(n);
    return n;
}

void TTreeNodes::Clear()
{
    tree_->clear();
}

int TTreeNodes::Count() const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int i) const
{
    // Counts depth first through all levels: if the first root has two children, Item(3) is the
    // second root. A negative or too large i gives null.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (i-- == 0)
            return static_cast<TTreeNode*>(*it);
    return nullptr;
}

// ---- TTreeView ----

TTreeView::TTreeView(QWidget* owner) : QTreeWidget(owner)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetHideSelection(false);
    // This also fires for selections made in code, such as SetSelected, and current is null when
    // no item is left current.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { Dispatch([&] { Change(static_cast<TTreeNode*>(current)); }); });
}

void TTreeView::SetSelected(TTreeNode* node)
{
    setCurrentItem(node);
}

void TTreeView::SetHideSelection(bool hide)
{
    QPalette p = palette();
    // Showing the selection copies the active highlight colours to the inactive state; hiding it
    // takes back the application's inactive ones.
    const auto from = hide ? QApplication::palette() : p;
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               from.color(hide ? QPalette::Inactive : QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               from.color(hide ? QPalette::Inactive : QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void TTreeView::Change(TTreeNode* Node)
{
    if (OnChange)
        OnChange(this, Node);
}

// ---- TPageControl ----

TTabSheet* TPageControl::Pages(int i) const
{
    return static_cast<TTabSheet*>(widget(i));
}

TTabSheet* TPageControl::ActivePage() const
{
    return static_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() == this)
        setCurrentWidget(page);
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(QWidget* owner) : QWidget(owner), owner_(owner)
{
    // Until a page control takes it, the sheet is a plain child of its owner and would otherwise
    // appear there.
    hide();
}

void TTabSheet::SetCaption(const QString& c)
{
    caption_ = c;
    // Without a control, the caption waits in caption_ until SetPageControl hands it to addTab.
    if (control_)
        control_->setTabText(control_->indexOf(this), c);
}

void TTabSheet::SetPageControl(TPageControl* pc)
{
    if (pc == control_)
        return;
    if (control_) {
        control_->removeTab(control_->indexOf(this));
        // Back to the owner, so the sheet outlives the control it left.
        setParent(owner_);
        hide();
    }
    control_ = pc;
    if (pc)
        pc->addTab(this, caption_);
}

int TTabSheet::PageIndex() const
{
    return control_ ? control_->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

} // namespace vcl

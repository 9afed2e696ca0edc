#pragma once
// Tree view, page control and tab sheets.

#include "Types.h"

#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

namespace vcl {

class TTreeView;

class TTreeNode : public QTreeWidgetItem {
public:
    QString Text() const { return text(0); }
    void SetText(const QString& t) { setText(0, t); }
    // Position among its siblings.
    int Index() const;
    int Count() const { return childCount(); }
    TTreeNode* Item(int i) const { return static_cast<TTreeNode*>(child(i)); }

private:
    friend class TTreeNodes;
    explicit TTreeNode(const QString& text) : QTreeWidgetItem(QStringList{text}) {}
};

// The nodes of a tree, owned by it.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* tree) : tree_(tree) {}
    // Appends a root node.
    TTreeNode* Add(const QString& text);
    void Clear();
    // All nodes, in display order (for a flat tree: the roots).
    int Count() const;
    TTreeNode* Item(int i) const;

private:
    TTreeView* tree_;
};

class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* owner = nullptr);

    TTreeNodes* Items() { return &items_; }
    TTreeNode* Selected() const { return static_cast<TTreeNode*>(currentItem()); }
    // Runs OnChange when the selection moves, as a user's selection does.
    void SetSelected(TTreeNode* node);
    // The selection stays drawn when the tree loses the focus.
    void SetHideSelection(bool hide);
    void SetIndent(int pixels) { setIndentation(pixels); }

    virtual void Change(TTreeNode* Node);
    TTVChangedEvent OnChange;

private:
    TTreeNodes items_{this};
};

class TTabSheet;

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* owner = nullptr) : QTabWidget(owner) {}
    int PageCount() const { return count(); }
    TTabSheet* Pages(int i) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
};

// A page of a page control. Its owner keeps it while it is on no control.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* owner = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TPageControl* PageControl() const { return control_; }
    // nullptr removes the sheet and its tab; a control appends it after the
    // sheets already there. Setting the present value changes nothing.
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;

private:
    QPointer<QWidget> owner_;
    QPointer<TPageControl> control_;
    QString caption_;
};

} // namespace vcl

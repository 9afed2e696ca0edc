#include "StdCtrls.h"

#include "Application.h"
#include "Forms.h"
#include "Keys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <limits>

namespace vcl {

// ---- TFont ----

void TFont::SetColor(TColor c)
{
    // Every display recolours every box; a new palette costs a style update, so only when it changes.
    if (c == color_ && applied_)
        return;
    color_ = c;
    applied_ = true;
    QPalette p = w_->palette();
    const QColor q = ToQColor(c);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, q);
    w_->setPalette(p);
}

bool TFont::Italic() const
{
    return w_->font().italic();
}

void TFont::SetItalic(bool on)
{
    QFont f = w_->font();
    f.setItalic(on);
    w_->setFont(f);
}

// ---- TEdit ----

TEdit::TEdit(QWidget* owner) : QLineEdit(owner)
{
    // An edit box takes texts of any length.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] { Dispatch([this] { Change(); }); });
}

void TEdit::SetText(const std::string& s)
{
    const QString t = FromLatin1(s);
    if (t == text())
        return;
    settingText_ = true;
    setText(t);
    settingText_ = false;
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TEdit::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TEdit::keyPressEvent(QKeyEvent* e)
{
    WORD key = VirtualKeyOf(e->key(), e->modifiers());
    const WORD before = key;
    Dispatch([&] { KeyDown(key, ShiftStateOf(e->modifiers())); });
    if (before != 0 && key == 0) {
        e->accept();
        return;
    }
    // Qt's own undo history would hold texts that the program set and could
    // silently bring back an old one; the edit box offers no undo of its own.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEdit::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat()) {
        WORD key = VirtualKeyOf(e->key(), e->modifiers());
        const WORD before = key;
        Dispatch([&] { KeyUp(key, ShiftStateOf(e->modifiers())); });
        if (before != 0 && key == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(e);
}

void TEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // Same reason as for the keys: no undo or redo from the menu either.
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-undo") || a->objectName() == QLatin1String("edit-redo"))
            menu->removeAction(a);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(QWidget* owner) : QCheckBox(owner)
{
    // toggled comes once per change of state, from the user or from code.
    connect(this, &QAbstractButton::toggled, this, [this] { Dispatch([this] { Click(); }); });
}

void TCheckBox::SetColor(TColor c)
{
    color_ = c;
    QPalette p = palette();
    // A button paints its background with its own role (Button), not Window.
    p.setColor(backgroundRole(), ToQColor(c));
    setPalette(p);
    setAutoFillBackground(true);
}

void TCheckBox::Click()
{
    if (OnClick)
        OnClick(this);
}

// ---- TComboBox ----

TComboBox::TComboBox(QWidget* owner) : QComboBox(owner)
{
    setEditable(false);
    // activated comes only from the user's pick, never from setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] { Dispatch([this] { Change(); }); });
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- TListBox ----

TListBox::TListBox(QWidget* owner) : QListWidget(owner)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (quiet_ == 0 && row >= 0)
            Dispatch([this] { Click(); });
    });
}

namespace {
// Plain byte order of the Latin-1 texts: code units compare as bytes.
bool ByteLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}
} // namespace

void TListBox::Insert(const QString& s)
{
    ++quiet_;
    int row = count();
    if (sorted_) {
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (ByteLess(s, item(mid)->text()))
                hi = mid;
            else
                lo = mid + 1;
        }
        row = lo;
    }
    insertItem(row, s);
    --quiet_;
}

void TListBox::Resort()
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    std::stable_sort(texts.begin(), texts.end(), ByteLess);
    const QString current = currentItem() ? currentItem()->text() : QString();
    ++quiet_;
    clear();
    addItems(texts);
    if (!current.isNull())
        setCurrentRow(static_cast<int>(texts.indexOf(current)));
    --quiet_;
}

void TListBox::SetSorted(bool on)
{
    sorted_ = on;
    if (on)
        Resort();
}

void TListBox::SetItemIndex(int i)
{
    ++quiet_;
    setCurrentRow(i);
    if (i < 0)
        clearSelection();
    --quiet_;
}

void TListBox::SetItemHeight(int h)
{
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(h));
}

void TListBox::Click()
{
    if (OnClick)
        OnClick(this);
}

void TListBox::Items_::Clear()
{
    ++l_->quiet_;
    l_->clear();
    --l_->quiet_;
}

// ---- TButton ----

TButton::TButton(QWidget* owner) : QPushButton(owner)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { Dispatch([this] { Click(); }); });
}

void TButton::Click()
{
    if (modalResult_ != mrNone)
        if (auto* form = qobject_cast<TForm*>(window()))
            form->SetModalResult(modalResult_);
    if (OnClick)
        OnClick(this);
}

} // namespace vcl

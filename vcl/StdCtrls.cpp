#include "StdCtrls.h"

#include "Application.h"
#include "Forms.h"
#include "Keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWheelEvent>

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

bool TEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence touche(k->keyCombination());
        if (QWidget* w = window())
            for (const QAction* a : w->actions())
                if (a->isEnabled() && a->shortcut() == touche)
                    return QWidget::event(e);
    }
    return QLineEdit::event(e);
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
    // Qt names the entries from 6.5 on; before, only their captions (without the shortcut) tell them.
    const auto is = [](const QAction* a, const char* name, const char* caption) {
        return a->objectName() == QLatin1String(name) ||
               a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(caption);
    };
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        const bool undo = is(a, "edit-undo", "&Undo");
        if (!undo && !is(a, "edit-redo", "&Redo"))
            continue;
        if (undo)
            if (QAction* entry = UndoEntry(menu))
                menu->insertAction(a, entry);
        menu->removeAction(a);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

QAction* TEdit::UndoEntry(QMenu*)
{
    return nullptr;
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
    if (text().isEmpty()) {
        // Drawn as a frame by paintEvent; the box stands on its parent's background like any other.
        update();
        return;
    }
    QPalette p = palette();
    // A button paints its background with its own role (Button), not Window.
    const QColor fond = ToQColor(c);
    p.setColor(backgroundRole(), fond);
    // The caption on a dark colour is light; the box itself keeps its own colours (Base and Text).
    const QColor texte =
        fond.lightness() < 128 ? QColor(Qt::white) : QApplication::palette(this).color(QPalette::WindowText);
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::ButtonText, texte);
    setPalette(p);
    setAutoFillBackground(true);
}

void TCheckBox::SetRingColor(const QColor& c)
{
    if (c == ring_)
        return;
    ring_ = c;
    update();
}

void TCheckBox::initStyleOption(QStyleOptionButton* option) const
{
    QCheckBox::initStyleOption(option);
    // Room on the left for the frame and the ring around the box; the click area moves with it.
    if (Framed())
        option->rect.adjust(4, 0, 0, 0);
}

void TCheckBox::paintEvent(QPaintEvent* e)
{
    QCheckBox::paintEvent(e);
    if (!Framed() && !ring_.isValid())
        return;
    // Where the style draws the box, as for every check box; its colour and its mark go around it.
    QStyleOptionButton o;
    initStyleOption(&o);
    const QRect boite = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, this);
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    // Pens of two pixels centred on these rectangles: the colour over the box's own edge, the ring just outside.
    if (Framed()) {
        p.setPen(QPen(ToQColor(color_), 2));
        p.drawRect(QRectF(boite).adjusted(1, 1, -1, -1));
    }
    if (ring_.isValid()) {
        p.setPen(QPen(ring_, 2));
        p.drawRect(QRectF(boite).adjusted(-1, -1, 1, 1));
    }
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
    // The wheel gives no focus: only a box the user chose (click, Tab) takes it.
    setFocusPolicy(Qt::StrongFocus);
    // activated comes only from the user's pick, never from setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] { Dispatch([this] { Change(); }); });
}

void TComboBox::wheelEvent(QWheelEvent* e)
{
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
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

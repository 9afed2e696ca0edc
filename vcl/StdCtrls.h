#pragma once
// Standard controls: edit box, check box, drop-down list, list box, group
// box, label and button.
//
// Texts: std::string arguments are record bytes (Latin-1, one byte per
// character); QString and const char* arguments are program captions
// (UTF-8 source texts).

#include "Types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class QAction;
class QMenu;

namespace vcl {

// The font of a control: its colour and its slant, applied to the widget.
class TFont {
public:
    explicit TFont(QWidget* w) : w_(w) {}
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    void SetItalic(bool on);

private:
    QWidget* w_;
    TColor color_ = clWindowText;
    bool applied_ = false;
};

// A list of texts held by a control.
class TStrings {
public:
    virtual ~TStrings() = default;
    virtual void Add(const QString& s) = 0;
    void Add(const std::string& s) { Add(FromLatin1(s)); }
    void Add(const char* utf8) { Add(QString::fromUtf8(utf8)); }
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual QString Text(int i) const = 0;
    std::string Strings(int i) const { return ToLatin1(Text(i)); }
};

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* owner = nullptr);

    std::string Text() const { return ToLatin1(text()); }
    // Setting a different text runs Change before returning; the same text
    // runs nothing.
    void SetText(const std::string& s);
    // True while SetText replaces the text, so a validator can let the
    // program's texts through.
    bool SettingText() const { return settingText_; }

    TFont* Font() { return &font_; }
    void SetReadOnly(bool on) { setReadOnly(on); }
    void Repaint() { repaint(); }

    // Runs after every change of the text, typed or set from code.
    virtual void Change();
    // Every key press and release reaches these first, with a virtual-key
    // code; a code set to 0 is not handled further.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

protected:
    // A key that one of the window's own actions takes goes to it, even where the line edit has a binding of its
    // own for it (Alt+Backspace is its undo on Windows).
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // An entry of the context menu put where Qt's own undo entry stood, owned by `menu`; none by default.
    virtual QAction* UndoEntry(QMenu* menu);

private:
    TFont font_{this};
    bool settingText_ = false;
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* owner = nullptr);

    bool Checked() const { return isChecked(); }
    // Setting a different state runs Click before returning; the same state
    // runs nothing. A user's click (mouse or Space) also runs Click once.
    void SetChecked(bool on) { setChecked(on); }

    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    TFont* Font() { return &font_; }
    // The control's own colour. With a caption it is the background, the caption written in a colour that reads
    // on it; a box without a caption is drawn as any other check box, its own colour a frame around the box.
    TColor Color() const { return color_; }
    void SetColor(TColor c);

    // A ring drawn around the box in this colour (a mark of its own); none while invalid.
    QColor RingColor() const { return ring_; }
    void SetRingColor(const QColor& c);

    virtual void Click();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    // A box without a caption whose colour is drawn as a frame around it (see SetColor).
    bool Framed() const { return color_ != clBtnFace && text().isEmpty(); }

    TFont font_{this};
    TColor color_ = clBtnFace;
    QColor ring_;
};

// A fixed drop-down list: the user picks one of the items, never types.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* owner = nullptr);

    TStrings* Items() { return &items_; }
    int ItemIndex() const { return currentIndex(); }
    // Raises no OnChange; only a user's pick does.
    void SetItemIndex(int i) { setCurrentIndex(i); }
    TFont* Font() { return &font_; }

    virtual void Change();
    TNotifyEvent OnChange;

protected:
    // Without the focus the wheel goes to the parent (the sheet scrolls): a turn meant for the page must not pick
    // another item.
    void wheelEvent(QWheelEvent* e) override;

private:
    class Items_ : public TStrings {
    public:
        explicit Items_(TComboBox* c) : c_(c) {}
        using TStrings::Add;
        void Add(const QString& s) override { c_->addItem(s); }
        void Clear() override { c_->clear(); }
        int Count() const override { return c_->count(); }
        QString Text(int i) const override { return c_->itemText(i); }

    private:
        TComboBox* c_;
    };
    Items_ items_{this};
    TFont font_{this};
};

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* owner = nullptr);

    TStrings* Items() { return &items_; }
    // A sorted list keeps its items in ascending byte order of their Latin-1
    // texts (case counts), whatever the order they are added in.
    void SetSorted(bool on);
    int ItemIndex() const { return currentRow(); }
    // Raises no OnClick; only a user's selection (mouse or keys) does.
    void SetItemIndex(int i);

    virtual void Click();
    TNotifyEvent OnClick;

private:
    void Insert(const QString& s);
    void Resort();

    class Items_ : public TStrings {
    public:
        explicit Items_(TListBox* l) : l_(l) {}
        using TStrings::Add;
        void Add(const QString& s) override { l_->Insert(s); }
        void Clear() override;
        int Count() const override { return l_->count(); }
        QString Text(int i) const override { return l_->item(i)->text(); }

    private:
        TListBox* l_;
    };
    Items_ items_{this};
    bool sorted_ = false;
    int quiet_ = 0; // > 0 while the program changes the list
};

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* owner = nullptr) : QGroupBox(owner) {}
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
};

// A label draws no background of its own (transparent).
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* owner = nullptr) : QLabel(owner) {}
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    TFont* Font() { return &font_; }

private:
    TFont font_{this};
};

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* owner = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    // A non-zero result is given to the button's form when it is clicked.
    void SetModalResult(int mr) { modalResult_ = mr; }

    virtual void Click();
    TNotifyEvent OnClick;

private:
    int modalResult_ = mrNone;
};

} // namespace vcl

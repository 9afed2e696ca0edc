#include "GTAEdit.h"

#include "vcl/Application.h"
#include "vcl/Palette.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QValidator>

#include <algorithm>

namespace {

// Product decision: the box refuses typed or pasted whitespace, control
// characters and characters outside Latin-1. A blank would split the value
// into two columns of the file, and a record stores one byte per character.
// Texts set by the program are not filtered, and an edit is refused only
// when it brings in more such characters than the text already holds.
bool refuse(QChar c)
{
    return c.unicode() > 0xFF || c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace();
}

qsizetype nombreDeRefuses(const QString& s)
{
    return std::count_if(s.begin(), s.end(), refuse);
}

class TexteEnregistrable : public QValidator {
public:
    explicit TexteEnregistrable(vcl::TEdit* boite) : QValidator(boite), boite_(boite) {}
    State validate(QString& input, int&) const override
    {
        // validate runs before the edit's text takes the new value. A text
        // from the program must count as valid: the edit only undoes a
        // refused keystroke when the text before it was valid.
        if (boite_->SettingText())
            return Acceptable;
        return nombreDeRefuses(input) > reference_ ? Invalid : Acceptable;
    }
    void texteChange(const QString& s) { reference_ = nombreDeRefuses(s); }

private:
    vcl::TEdit* boite_;
    qsizetype reference_ = 0;
};

} // namespace

TGTAEdit::TGTAEdit(vcl::TComponent* Owner) : vcl::TEdit(qobject_cast<QWidget*>(Owner))
{
    auto* v = new TexteEnregistrable(this);
    setValidator(v);
    connect(this, &QLineEdit::textChanged, v, &TexteEnregistrable::texteChange);
}

void TGTAEdit::Colorer()
{
    Font()->SetColor(*pValeur != origine ? vcl::clRed : vcl::clBlack);
    Marquer();
}

void TGTAEdit::Marquer()
{
    const QString raison = pValeur && regle ? regle(*pValeur, origine) : QString();
    if (raison == raison_)
        return;
    raison_ = raison;
    // A light background, so the red font that tells a change from stock stays as it is.
    QPalette p = palette();
    p.setColor(QPalette::Base, raison_.isEmpty() ? QApplication::palette(this).color(QPalette::Base) : FondHorsSorte());
    setPalette(p);
    setToolTip(raison_.isEmpty() || aide_.isEmpty() ? raison_ + aide_ : raison_ + QStringLiteral("\n\n") + aide_);
}

void TGTAEdit::SetAide(const QString& aide)
{
    aide_ = aide;
    setToolTip(raison_.isEmpty() || aide_.isEmpty() ? raison_ + aide_ : raison_ + QStringLiteral("\n\n") + aide_);
}

void TGTAEdit::init(const std::string* stock, std::string* courant)
{
    origine = *stock;
    // Bind before the text changes: the change step below must write into
    // the new record, never into the one bound before.
    pValeur = courant;
    if (pValeur->empty())
        *pValeur = origine;
    Colorer();
    SetText(*pValeur);
}

void TGTAEdit::init(std::string* valeur)
{
    origine = *valeur;
    pValeur = valeur;
    SetText(std::string());
    SetText(origine);
    Font()->SetColor(vcl::clBlack);
    Marquer();
}

void TGTAEdit::Annuler()
{
    if (!pValeur)
        return;
    *pValeur = origine;
    SetText(origine);
    Font()->SetColor(vcl::clBlack);
    Marquer();
    Repaint();
}

void TGTAEdit::Change()
{
    vcl::TEdit::Change();
    if (!pValeur)
        return;
    *pValeur = Text();
    Colorer();
}

void TGTAEdit::KeyDown(vcl::WORD& Key, vcl::TShiftState Shift)
{
    // Ctrl+Z puts the stock text back; Shift, Alt and the mouse buttons are
    // not looked at. Listeners get no key-down from this box.
    if (Key != 0x5A || !Shift.Contains(vcl::ssCtrl))
        return;
    RemettreOrigine();
}

void TGTAEdit::RemettreOrigine()
{
    if (pValeur) {
        *pValeur = origine;
        SetText(origine);
    }
    Change();
}

QAction* TGTAEdit::UndoEntry(QMenu* menu)
{
    // Qt's own undo could bring back a text the program set; the box's undo is Ctrl+Z's.
    auto* a = new QAction(tr("Valeur d'origine"), menu);
    a->setObjectName(QStringLiteral("valeur-origine"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    a->setShortcutVisibleInContextMenu(true);
    a->setEnabled(pValeur && !isReadOnly() && *pValeur != origine);
    connect(a, &QAction::triggered, this, [this] { vcl::Dispatch([this] { RemettreOrigine(); }); });
    return a;
}

void TGTAEdit::KeyUp(vcl::WORD&, vcl::TShiftState) {}

void TGTAEdit::Register()
{
    vcl::RegisterComponents("Additional", {"TGTAEdit"});
}

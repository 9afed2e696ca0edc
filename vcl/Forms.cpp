#include "Forms.h"

#include "Application.h"
#include "Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace vcl {

TForm::TForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      layout_(new QVBoxLayout(this)), client_(new QWidget(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(client_);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::SetClientSize(int width, int height)
{
    client_->setFixedSize(width, height);
}

void TForm::SetColor(TColor c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(c));
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::SetMenu(TMainMenu* menu)
{
    layout_->setMenuBar(menu);
}

void TForm::Close()
{
    if (modal_)
        SetModalResult(mrCancel);
    else
        close();
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    modal_ = true;
    exec();
    modal_ = false;
    return modalResult_ == mrNone ? mrCancel : modalResult_;
}

void TForm::SetModalResult(int mr)
{
    modalResult_ = mr;
    if (mr != mrNone && modal_)
        done(mr);
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    if (OnShow)
        Dispatch([&] { OnShow(this); });
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    // A form is not a dialog box: Esc does not close it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted() && Application->MainForm() == this)
        Application->Terminate();
}

} // namespace vcl

#include "Forms.h"

#include "Application.h"
#include "Menus.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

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

void TForm::SetSizeable(bool on)
{
    sizeable_ = on;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowMinimizeButtonHint, on);
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
    layout_->setSizeConstraint(on ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    // Changing the flags of a shown window hides it.
    if (shown)
        show();
}

void TForm::ResizeClientArea(const QSize& size)
{
    // The layout's own sum, not adjustSize(): that one keeps a window within two thirds of the screen.
    const QSize minimum = client_->minimumSize(), maximum = client_->maximumSize();
    client_->setFixedSize(size);
    layout_->invalidate();
    const QSize total = layout_->totalSizeHint();
    client_->setMinimumSize(minimum.boundedTo(size));
    client_->setMaximumSize(maximum.expandedTo(size));
    resize(total);
    layout_->activate();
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

void TForm::SetAcceptFiles(bool on)
{
    acceptFiles_ = on;
    setAcceptDrops(on);
    // A drag goes straight to the control under the cursor: only an application filter sees it first.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

namespace {

bool CarriesLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const auto urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

} // namespace

bool TForm::eventFilter(QObject* watched, QEvent* e)
{
    const auto type = e->type();
    if (acceptFiles_ && watched != this && watched->isWidgetType() &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
        static_cast<QWidget*>(watched)->window() == this &&
        CarriesLocalFiles(static_cast<QDropEvent*>(e)->mimeData())) {
        // Refused by every control, the drag enter goes up the parents to the form, which Qt then makes the
        // target of the moves and of the drop, in its own coordinates.
        e->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, e);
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

void TForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate)
        Dispatch([&] { OnActivate(this); });
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    // A form is not a dialog box: Esc does not close it.
    if (e->matches(QKeySequence::Cancel) || (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)) {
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

#include "Application.h"

#include "Forms.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace vcl {

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

void TApplication::Initialize()
{
    if (title_.isEmpty())
        title_ = QCoreApplication::applicationName();
}

void TApplication::Adopt(TForm* form)
{
    forms_.push_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (mainForm_) {
        // Forms are dialogs; the loop ends with the main form, not with the
        // last visible window.
        QApplication::setQuitOnLastWindowClosed(false);
        mainForm_->show();
        QApplication::exec();
    }
    DestroyForms();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::DestroyForms()
{
    // Newest first, so the main form goes last.
    while (!forms_.empty()) {
        TForm* f = forms_.back();
        forms_.pop_back();
        delete f;
    }
    mainForm_ = nullptr;
}

void TApplication::ShowException(const std::exception& e)
{
    const std::string message = e.what();
    if (hook_) {
        hook_(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), title_.isEmpty() ? QStringLiteral("Erreur") : title_,
                          QString::fromUtf8(message.c_str()));
}

void ReportException(const std::exception& e) noexcept
{
    try {
        Application->ShowException(e);
    } catch (...) {
        // Nothing sensible is left to do; never let it reach Qt.
    }
}

void ReportUnknownException() noexcept
{
    ReportException(std::runtime_error(""));
}

} // namespace vcl

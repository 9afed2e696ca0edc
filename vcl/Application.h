#pragma once
// The application object: creates the forms, runs the event loop and shows
// exceptions that escape event handlers.

#include "Types.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace vcl {

class TForm;

class TApplication {
public:
    void Initialize();

    // Creates a form with no owner; the first one becomes the main form.
    // The application deletes every form it created when Run returns.
    template <class T>
    void CreateForm(T*& form)
    {
        form = new T(nullptr);
        Adopt(form);
    }

    // Runs the event loop until the main form is closed.
    void Run();

    TForm* MainForm() const { return mainForm_; }
    void Terminate();

    // Shows the standard error box with the exception's message.
    void ShowException(const std::exception& e);

    // Replaces the error box, for tests; an empty hook restores it.
    using ExceptionHook = std::function<void(const std::string& message)>;
    void SetExceptionHook(ExceptionHook hook) { hook_ = std::move(hook); }

    void SetTitle(const QString& t) { title_ = t; }

    // Deletes the forms created by CreateForm.
    void DestroyForms();

private:
    void Adopt(TForm* form);

    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    ExceptionHook hook_;
    QString title_;
};

extern TApplication* Application;

// Reports an exception caught by the layer through Application->ShowException.
void ReportException(const std::exception& e) noexcept;
void ReportUnknownException() noexcept;

// Every call from Qt into program code goes through here: Qt must never see
// an exception, and the program goes on after showing it.
template <class F>
void Dispatch(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportUnknownException();
    }
}

} // namespace vcl

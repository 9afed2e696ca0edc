// The editor's entry point: the main window, then the hidden about box, then the event loop.

#include "Traduction.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Version.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Without a display Qt would abort with a long message; say it in one line instead.
bool affichageDisponible()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (std::getenv("QT_QPA_PLATFORM"))
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

void messagesQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "vireclat : impossible d'ouvrir la fenêtre (%s)\n", message.toLocal8Bit().constData());
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    if (!affichageDisponible()) {
        std::fprintf(stderr, "vireclat : aucun affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY) ; "
                             "lancez l'éditeur depuis une session graphique.\n");
        return 1;
    }
    qInstallMessageHandler(messagesQt);
    // The menu bar belongs to the window, as its layout expects; no desktop menu bar service is looked for.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    QCoreApplication::setApplicationName(QStringLiteral("vireclat"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIRECLAT_VERSION));
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vireclat.Vireclat"));

    installerTraductionQt();

    vcl::TApplication& application = *vcl::Application;
    try {
        application.Initialize();
        application.SetTitle(TForm1::Titre);
        application.CreateForm(Form1);
        application.CreateForm(Form3);
        application.Run();
    } catch (const std::exception& e) {
        application.ShowException(e);
    } catch (...) {
        application.ShowException(std::runtime_error(""));
    }
    application.DestroyForms();
    return 0;
}

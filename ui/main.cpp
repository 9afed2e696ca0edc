// The editor's entry point: the main window, then the hidden about box, then the event loop; a file named on the
// command line opens once the window is on screen.

#include "Traduction.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Version.h"
#include "vcl/Vcl.h"

#include <QApplication>
#include <QCommandLineParser>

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
        std::fprintf(stderr, "vireclat : impossible d'ouvrir la fenêtre (%s)\n", message.toUtf8().constData());
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// The command line: at most one file to open, --help, --version, --langue.
struct Ligne {
    QCommandLineOption aide{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("affiche cette aide et quitte")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("affiche la version et quitte")};
    QCommandLineOption langue{QStringLiteral("langue"),
                              QStringLiteral("langue de la fenêtre pour cette fois : fr ou en"),
                              QStringLiteral("LANGUE")};
    QCommandLineParser parseur;

    Ligne()
    {
        parseur.addOption(aide);
        parseur.addOption(version);
        parseur.addOption(langue);
        parseur.addPositionalArgument(QStringLiteral("FICHIER"),
                                      QStringLiteral("fichier handling.cfg à ouvrir au démarrage"),
                                      QStringLiteral("[FICHIER]"));
    }

    // Qt's own help text is in English only: this one is written out, in the language --langue names (French
    // otherwise). Asked before any window, it reads no settings.
    void afficherAide() const
    {
        const bool anglais = parseur.isSet(langue) && langueDeCode(parseur.value(langue)) == Langue::anglais;
        QString t = anglais ? QStringLiteral("Usage: vireclat [OPTIONS] [FILE]\n"
                                             "Editor of GTA San Andreas's handling.cfg file.\n\n"
                                             "Arguments:\n  FILE           handling.cfg file to open at start-up\n\n"
                                             "Options:\n")
                            : QStringLiteral("Utilisation : vireclat [OPTIONS] [FICHIER]\n"
                                             "Éditeur du fichier handling.cfg de GTA San Andreas.\n\n"
                                             "Arguments :\n  FICHIER        fichier handling.cfg à ouvrir au "
                                             "démarrage\n\n"
                                             "Options :\n");
        const QString descriptions[] = {anglais ? QStringLiteral("shows this help and quits") : aide.description(),
                                        anglais ? QStringLiteral("shows the version and quits")
                                                : version.description()};
        int i = 0;
        for (const auto* o : {&aide, &version})
            t += QStringLiteral("  -%1, --%2  %3\n")
                     .arg(o->names()[0], o->names()[1].leftJustified(8), descriptions[i++]);
        t += anglais ? QStringLiteral("      --langue LANGUAGE  the window's language for this run: fr or en\n")
                     : QStringLiteral("      --langue LANGUE  %1\n").arg(langue.description());
        std::fputs(t.toUtf8().constData(), stdout);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version answer without a display. Qt's own options (-platform, -style...) are only known once
    // QApplication has taken them out, so other errors wait until then.
    {
        vcl::AttachParentConsole();
        Ligne ligne;
        ligne.parseur.parse(vcl::CommandLineArguments(argc, argv));
        if (ligne.parseur.isSet(ligne.aide)) {
            ligne.afficherAide();
            return 0;
        }
        if (ligne.parseur.isSet(ligne.version)) {
            std::printf("vireclat %s\n", VIRECLAT_VERSION);
            return 0;
        }
    }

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
    // Where the window remembers its settings (recent files, last folder, place, language, see Reglages.h):
    // ~/.config/Vireclat/vireclat.conf, or the registry's HKEY_CURRENT_USER\Software\Vireclat\vireclat.
    QCoreApplication::setOrganizationName(QStringLiteral("Vireclat"));
    QCoreApplication::setApplicationName(QStringLiteral("vireclat"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIRECLAT_VERSION));
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vireclat.Vireclat"));

    Ligne ligne;
    if (!ligne.parseur.parse(QApplication::arguments())) {
        const QStringList inconnues = ligne.parseur.unknownOptionNames();
        std::fprintf(stderr, "vireclat : option inconnue « %s »\nEssayez « vireclat --help ».\n",
                     (inconnues.isEmpty() ? ligne.parseur.errorText() : inconnues.front()).toUtf8().constData());
        return 2;
    }
    // The command line's language holds for this run only; otherwise the one the menu chose last.
    Langue langue = langueEnregistree();
    if (ligne.parseur.isSet(ligne.langue)) {
        const QString code = ligne.parseur.value(ligne.langue);
        const auto choisie = langueDeCode(code);
        if (!choisie) {
            std::fprintf(stderr, "vireclat : langue inconnue « %s » (fr ou en)\nEssayez « vireclat --help ».\n",
                         code.toUtf8().constData());
            return 2;
        }
        langue = *choisie;
    }
    // French is the texts' own language: only Qt's catalogue is loaded for it.
    appliquerLangue(langue);

    const QStringList fichiers = ligne.parseur.positionalArguments();
    if (fichiers.size() > 1) {
        std::fprintf(stderr, "vireclat : un seul fichier à la fois\nEssayez « vireclat --help ».\n");
        return 2;
    }

    vcl::TApplication& application = *vcl::Application;
    int statut = 0;
    try {
        application.Initialize();
        application.SetTitle(TForm1::Titre);
        application.CreateForm(Form1);
        application.CreateForm(Form3);
        if (!fichiers.isEmpty()) {
            // The argument's own bytes, absolute so the next dialog starts in its folder; opened once the window
            // shows, as "Ouvrir" would.
            Form1->ouvrirCheminPlusTard(vcl::CommandLineFileName(fichiers.front(), argc, argv));
        }
        application.Run();
    } catch (const std::exception& e) {
        application.ShowException(e);
        statut = 1;
    } catch (...) {
        application.ShowException(std::runtime_error(""));
        statut = 1;
    }
    application.DestroyForms();
    return statut;
}

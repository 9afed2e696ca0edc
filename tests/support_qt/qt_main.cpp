// Test entry point for programs that drive Qt widgets.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv)
{
    // The tests never need a display; this also lets the build list the
    // tests on a machine without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // Offscreen on Windows reads its fonts from Qt's own folder, which a static Qt does not have: with no font at
    // all, text has no width and draws nothing. The system's fonts stand in, as the windows platform uses them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        wchar_t windows[MAX_PATH];
        const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            qputenv("QT_QPA_FONTDIR",
                    (QString::fromWCharArray(windows, static_cast<int>(n)) + QStringLiteral("\\Fonts")).toLocal8Bit());
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // What the program remembers goes to a folder of this run, never to the user's own settings: the tests' and
    // those of every program they start, which inherit this environment.
    const QTemporaryDir reglages;
#ifndef _WIN32
    for (const char* dossier : {"home", "config", "state", "wine"})
        QDir(reglages.path()).mkpath(QString::fromLatin1(dossier));
    qputenv("HOME", QFile::encodeName(reglages.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(reglages.filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(reglages.filePath(QStringLiteral("state"))));
    qputenv("WINEPREFIX", QFile::encodeName(reglages.filePath(QStringLiteral("wine"))));
#endif
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vireclat"));
    QCoreApplication::setApplicationName(QStringLiteral("vireclat-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    return RUN_ALL_TESTS();
}

// Test entry point for programs that drive Qt widgets.

#include <QApplication>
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
    QApplication app(argc, argv);
    // What the program remembers goes to a folder of this run, never to the user's own settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Vireclat"));
    QCoreApplication::setApplicationName(QStringLiteral("vireclat-tests"));
    const QTemporaryDir reglages;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    return RUN_ALL_TESTS();
}

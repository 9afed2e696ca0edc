#include "FileNames.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <shellapi.h>
#endif

namespace vcl {

std::string ToFileName(const QString& name)
{
#ifdef _WIN32
    const QByteArray bytes = name.toUtf8();
#else
    const QByteArray bytes = QFile::encodeName(name);
#endif
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString FromFileName(const std::string& name)
{
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
#ifdef _WIN32
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(bytes);
#endif
}

QStringList CommandLineArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    QStringList arguments;
#ifdef _WIN32
    int n = 0;
    if (wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            arguments << QString::fromWCharArray(w[i]);
        LocalFree(w);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

void AttachParentConsole()
{
#ifdef _WIN32
    // A handle already there means output goes to a pipe or a file: keep it.
    const auto missing = [](DWORD id) {
        const HANDLE h = GetStdHandle(id);
        return h == nullptr || h == INVALID_HANDLE_VALUE;
    };
    const bool out = missing(STD_OUTPUT_HANDLE);
    const bool err = missing(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The program writes UTF-8, as the command-line tool does.
    SetConsoleOutputCP(CP_UTF8);
    if (out)
        (void)!std::freopen("CONOUT$", "w", stdout);
    if (err)
        (void)!std::freopen("CONOUT$", "w", stderr);
#endif
}

} // namespace vcl

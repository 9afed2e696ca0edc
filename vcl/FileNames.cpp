/*
 * Converts file names between Qt strings and the bytes the model's file functions take, and
 * recovers names that reach the program through the command line, a dropped URL or the file
 * dialog. ToFileName and FromFileName are the plain conversions. Where decoding loses bytes, the
 * other functions go back to a source that still has them: argv, the URL's percent-encoding or the
 * folder on disk. DisplayFileName makes a form for reading only. No state is kept between calls.
 */
#include "FileNames.h"

#include "data/Utf16.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <shellapi.h>
#else
#include <dirent.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>
#endif

namespace vcl {

std::string ToFileName(const QString& name)
{
#ifdef _WIN32
    // Not toUtf8(): it turns a lone surrogate, which a Windows name may hold, into U+FFFD.
    return vireclat::utf8DepuisUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<std::size_t>(name.size())));
#else
    const QByteArray bytes = QFile::encodeName(name);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
#endif
}

QString FromFileName(const std::string& name)
{
#ifdef _WIN32
    return QString::fromStdU16String(vireclat::utf16DepuisUtf8(name));
#else
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
#endif
}

namespace {

#ifndef _WIN32
std::string Bytes(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The entries of a folder whose names Qt shows as `shown`.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& shown)
{
    std::vector<std::string> found;
    // The deleter closes the folder on return; one that cannot be opened gives an empty result,
    // the same as no match.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir.get()))
        if (QFile::decodeName(e->d_name) == shown)
            found.emplace_back(e->d_name);
    return found;
}
#endif

} // namespace

QString DisplayFileName(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(static_cast<qsizetype>(name.size()));
    // Unsigned, so that bytes from 0x80 up don't pass for control characters and the shift below
    // gives an index from 0 to 15.
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = vireclat::longueurUtf8(name, i);
        // Only one byte is escaped before decoding resumes at the next: the bytes 61 E9 2E come
        // out as a\xE9 followed by a dot.
        if (length == 0 || p[i] < 0x20 || p[i] == 0x7F) {
            out += QLatin1String("\\x");
            out += QLatin1Char(hex[p[i] >> 4]);
            out += QLatin1Char(hex[p[i] & 15]);
            ++i;
            continue;
        }
        out += QString::fromUtf8(reinterpret_cast<const char*>(p + i), static_cast<qsizetype>(length));
        i += length;
    }
    return out;
}

QStringList CommandLineArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    QStringList arguments;
#ifdef _WIN32
    int n = 0;
    // On failure control falls through to argv below. The array is a single block, so one
    // LocalFree releases it all.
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

std::string CommandLineFileName(const QString& argument, [[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
#ifdef _WIN32
    return ToFileName(QFileInfo(argument).absoluteFilePath());
#else
    // Stands when no entry of argv decodes to the argument.
    std::string name = ToFileName(argument);
    for (int i = 1; i < argc; ++i)
        if (QFile::decodeName(argv[i]) == argument) {
            name = argv[i];
            break;
        }
    if (name.empty() || name.front() == '/')
        return name;
    // Given a null buffer, getcwd allocates one with malloc, hence std::free.
    const std::unique_ptr<char, void (*)(void*)> folder(::getcwd(nullptr, 0), std::free);
    if (!folder)
        return ToFileName(QFileInfo(argument).absoluteFilePath());
    std::string absolute = folder.get();
    // Only the root folder ends with a slash: "/" and "a" must give "/a", not "//a".
    if (absolute.back() != '/')
        absolute += '/';
    return absolute + name;
#endif
}

std::string LocalFileName(const QUrl& url)
{
#ifndef _WIN32
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing and %E9 becomes the byte
    // E9.
    if (url.isLocalFile() && url.host().isEmpty())
        return Bytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
    return ToFileName(url.toLocalFile());
}

std::vector<std::string> FileNameCandidates(const QString& name)
{
#ifdef _WIN32
    return {ToFileName(name)};
#else
    if (!name.contains(QChar::ReplacementCharacter))
        return {ToFileName(name)};
    // Paths built so far, one part at a time; a part matching several entries multiplies them. The
    // list never becomes empty, so callers may take front().
    std::vector<std::string> candidates{""};
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const std::string separator = k > 0 ? "/" : "";
        const std::string written = ToFileName(parts[k]);
        if (!parts[k].contains(QChar::ReplacementCharacter)) {
            for (auto& c : candidates)
                c += separator + written;
            continue;
        }
        std::vector<std::string> next;
        for (const auto& c : candidates) {
            // An empty path after the first part means the root; at the first part the name is
            // relative and the current folder is searched.
            const std::string folder = !c.empty() ? c : k > 0 ? "/" : ".";
            const auto entries = EntriesShownAs(folder, parts[k]);
            if (entries.empty())
                next.push_back(c + separator + written);
            for (const auto& e : entries)
                next.push_back(c + separator + e);
        }
        candidates = std::move(next);
    }
    return candidates;
#endif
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
    // Attaching comes before the reopening, since CONOUT$ needs a console. Only a missing stream
    // is reopened: with stdout sent to a file, stderr alone goes to the console.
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

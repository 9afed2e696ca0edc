/*
 * Replaces the program's arguments with UTF-8 copies and prepares the standard streams on Windows;
 * elsewhere an empty function of the same name spares the caller a condition.
 */
#include "Console.h"

#ifdef _WIN32

#include "data/Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace vireclat::cli {

void preparerConsole(int& argc, char**& argv)
{
    for (int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);

    // Kept for the whole run: argv points into them.
    static std::vector<std::string> textes;
    static std::vector<char*> pointeurs;
    int n = 0;
    wchar_t** larges = CommandLineToArgvW(GetCommandLineW(), &n);
    // On failure argc and argv stay as the caller passed them.
    if (!larges)
        return;
    for (int i = 0; i < n; ++i) {
        const std::wstring a(larges[i]);
        textes.push_back(utf8DepuisUtf16(std::u16string(a.begin(), a.end())));
    }
    LocalFree(larges);
    // Pointers are taken only once textes is complete: a later push_back could move the strings
    // and leave earlier pointers dangling.
    for (auto& t : textes)
        pointeurs.push_back(t.data());
    pointeurs.push_back(nullptr);
    argc = n;
    argv = pointeurs.data();
}

} // namespace vireclat::cli

#else

namespace vireclat::cli {

void preparerConsole(int&, char**&) {}

} // namespace vireclat::cli

#endif

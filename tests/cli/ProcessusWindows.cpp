#ifdef _WIN32

#include "Processus.h"

#include "data/Utf16.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace clitest {

namespace {

std::wstring large(const std::string& utf8)
{
    const std::u16string u = vireclat::utf16DepuisUtf8(utf8);
    return std::wstring(u.begin(), u.end());
}

// The test programs and vireclat-cli.exe share one output folder.
std::wstring programme()
{
    wchar_t nom[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, nom, static_cast<DWORD>(std::size(nom)));
    std::wstring chemin(nom, n);
    return chemin.substr(0, chemin.find_last_of(L"\\/") + 1) + L"vireclat-cli.exe";
}

// Quoting that the C runtime's argument splitter undoes exactly.
std::wstring argumentCite(const std::wstring& a)
{
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return a;
    std::wstring s = L"\"";
    std::size_t barres = 0;
    for (const wchar_t c : a) {
        if (c == L'\\') {
            ++barres;
            continue;
        }
        s.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
        barres = 0;
        s += c;
    }
    s.append(barres * 2, L'\\');
    return s + L"\"";
}

void lireTout(HANDLE h, std::string& cible)
{
    char tampon[65536];
    DWORD lus = 0;
    while (ReadFile(h, tampon, sizeof tampon, &lus, nullptr) && lus > 0)
        cible.append(tampon, lus);
}

struct Tube {
    HANDLE lecture = nullptr;
    HANDLE ecriture = nullptr;
    Tube() = default;
    Tube(const Tube&) = delete;
    Tube& operator=(const Tube&) = delete;
    ~Tube()
    {
        fermer(lecture);
        fermer(ecriture);
    }
    // Both ends inheritable; the caller takes the inheritance off the end the child must not have.
    void ouvrir()
    {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        if (!CreatePipe(&lecture, &ecriture, &sa, 0))
            throw std::runtime_error("CreatePipe");
    }
    static void fermer(HANDLE& h)
    {
        if (h)
            CloseHandle(h);
        h = nullptr;
    }
};

} // namespace

// Privileges, umask and file-size limits are POSIX notions: the callers that need them are not built here.
Resultat lancer(const std::vector<std::string>& arguments, const Options& options)
{
    const std::wstring exe = programme();
    std::wstring ligne = argumentCite(exe);
    for (const auto& a : arguments)
        ligne += L" " + argumentCite(large(a));

    Tube out, err, in;
    PROCESS_INFORMATION pi{};
    {
        // A child inherits every inheritable handle of the process: two tests starting programs at once would
        // hand each child the other's pipe ends, and a reader would then wait for the wrong program to end.
        // Pipes are made and handed over one child at a time.
        static std::mutex creation;
        const std::lock_guard garde(creation);
        for (Tube* t : {&out, &err, &in})
            t->ouvrir();
        SetHandleInformation(out.lecture, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(err.lecture, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(in.ecriture, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in.lecture;
        si.hStdOutput = out.ecriture;
        si.hStdError = err.ecriture;
        // Under Wine on a loaded machine a start now and then fails (the new process does not reach the server in
        // time); a program that could not start says nothing about the tool, so the start is tried again.
        DWORD echec = 0;
        for (int essai = 0; essai < 5; ++essai) {
            if (CreateProcessW(exe.c_str(), ligne.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &si, &pi)) {
                echec = 0;
                break;
            }
            echec = GetLastError();
            std::fprintf(stderr, "CreateProcessW failed (error %lu), try %d of 5\n", echec, essai + 1);
            Sleep(200 * (essai + 1));
        }
        if (echec != 0) {
            Resultat r;
            r.erreurs =
                "[the test could not start vireclat-cli.exe: CreateProcessW error " + std::to_string(echec) + "]";
            return r;
        }
        Tube::fermer(out.ecriture);
        Tube::fermer(err.ecriture);
        Tube::fermer(in.lecture);
    }

    Resultat r;
    // Both pipes are drained at once so that a child filling one of them never blocks, while this thread bounds
    // the child's time: a hung child is killed, which ends its pipes, and the test fails instead of hanging.
    std::thread sortie([&] { lireTout(out.lecture, r.sortie); });
    std::thread erreurs([&] { lireTout(err.lecture, r.erreurs); });
    std::thread entree([&] {
        if (options.entree) {
            DWORD ecrits = 0;
            WriteFile(in.ecriture, options.entree->data(), static_cast<DWORD>(options.entree->size()), &ecrits,
                      nullptr);
        }
        Tube::fermer(in.ecriture);
    });
    const bool fini = WaitForSingleObject(pi.hProcess, options.secondes * 1000) == WAIT_OBJECT_0;
    if (!fini)
        TerminateProcess(pi.hProcess, 255);
    sortie.join();
    erreurs.join();
    entree.join();
    DWORD code = 255;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    r.code = static_cast<int>(code);
    if (!fini)
        r.erreurs += "\n[killed by the test after " + std::to_string(options.secondes) + " s]";
    return r;
}

} // namespace clitest

#endif

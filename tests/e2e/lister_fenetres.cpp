// Lists the visible top-level windows of the Wine session it runs in, with every child control's class and text
// (and a list view's items), in UTF-8 on standard output. The Windows end-to-end test reads the system file
// dialog's fields with it (X only sees the dialog's outer window), and prints it when a step fails.
//   lister_fenetres            every visible top-level window
//   lister_fenetres TITLE      only those whose title is TITLE
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

std::string utf8(const std::wstring& w)
{
    if (w.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Sent, not read from the window's caption store: an edit box of another process answers with its contents.
// A hung window costs at most a second.
std::wstring texte(HWND h)
{
    DWORD_PTR longueur = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &longueur))
        return L"<pas de réponse>";
    std::wstring t(static_cast<std::size_t>(longueur) + 1, L'\0');
    DWORD_PTR lu = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()), SMTO_ABORTIFHUNG, 1000, &lu))
        return L"<pas de réponse>";
    t.resize(static_cast<std::size_t>(lu));
    return t;
}

std::wstring classe(HWND h)
{
    wchar_t nom[256] = {};
    const int n = GetClassNameW(h, nom, 256);
    return std::wstring(nom, static_cast<std::size_t>(n > 0 ? n : 0));
}

// Control characters would break the one-line-per-window output.
std::string ligne(const std::wstring& w)
{
    std::string s = utf8(w);
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return s;
}

// A list view's item texts live in its process: the request and the text buffer are placed there, as Windows
// asks of any program that reads another one's list (the file dialog's folder contents).
std::string elements(HWND h)
{
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(h, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &n))
        return " elements=?";
    std::string out = " elements=" + std::to_string(n);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE p = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!p)
        return out;
    constexpr std::size_t kCaracteres = 512;
    auto* distant = static_cast<char*>(
        VirtualAllocEx(p, nullptr, sizeof(LVITEMW) + kCaracteres * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    for (DWORD_PTR i = 0; distant && i < n && i < 20; ++i) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = kCaracteres;
        item.pszText = reinterpret_cast<wchar_t*>(distant + sizeof(LVITEMW));
        DWORD_PTR lu = 0;
        wchar_t tampon[kCaracteres] = {};
        if (!WriteProcessMemory(p, distant, &item, sizeof item, nullptr) ||
            !SendMessageTimeoutW(h, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(distant), SMTO_ABORTIFHUNG, 1000,
                                 &lu) ||
            !ReadProcessMemory(p, distant + sizeof(LVITEMW), tampon, sizeof tampon - sizeof(wchar_t), nullptr))
            break;
        out += " \"" + ligne(std::wstring(tampon, std::min<std::size_t>(lu, kCaracteres - 1))) + "\"";
    }
    if (distant)
        VirtualFreeEx(p, distant, 0, MEM_RELEASE);
    CloseHandle(p);
    return out;
}

struct Liste {
    std::wstring titre;
    bool filtre = false;
    std::string sortie;
};

BOOL CALLBACK enfant(HWND h, LPARAM p)
{
    auto& l = *reinterpret_cast<Liste*>(p);
    l.sortie += "  enfant classe=\"" + ligne(classe(h)) + "\" id=" + std::to_string(GetDlgCtrlID(h)) +
                (IsWindowVisible(h) ? "" : " cachee") + " texte=\"" + ligne(texte(h)) + "\"" +
                (classe(h) == WC_LISTVIEWW ? elements(h) : std::string()) + "\n";
    return TRUE;
}

BOOL CALLBACK hautNiveau(HWND h, LPARAM p)
{
    auto& l = *reinterpret_cast<Liste*>(p);
    if (!IsWindowVisible(h))
        return TRUE;
    const std::wstring titre = texte(h);
    if (l.filtre && titre != l.titre)
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    l.sortie +=
        "fenetre classe=\"" + ligne(classe(h)) + "\" pid=" + std::to_string(pid) + " titre=\"" + ligne(titre) + "\"\n";
    EnumChildWindows(h, enfant, p);
    return TRUE;
}

} // namespace

int main()
{
    Liste l;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc > 1) {
        l.filtre = true;
        l.titre = argv[1];
    }
    EnumWindows(hautNiveau, reinterpret_cast<LPARAM>(&l));
    DWORD ecrit = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), l.sortie.data(), static_cast<DWORD>(l.sortie.size()), &ecrit, nullptr);
    return 0;
}

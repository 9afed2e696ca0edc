#include "Fichier.h"
#include "Systeme.h"
#include "Utf16.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace vireclat::systeme {

namespace {

// Names are UTF-8 inside the program; the wide API takes every character, where the ANSI one loses é and ç.
std::wstring large(const std::string& utf8)
{
    const std::u16string u = utf16DepuisUtf8(utf8);
    std::wstring nom(u.begin(), u.end());
    // Past MAX_PATH (less room for a temporary name's tail) the API wants the \\?\ form, which takes the name as
    // it stands: the full path is resolved first, with its separators and dots.
    constexpr std::size_t kCourt = MAX_PATH - 30;
    if (nom.size() < kCourt || nom.starts_with(L"\\\\?\\"))
        return nom;
    const DWORD n = GetFullPathNameW(nom.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return nom;
    std::wstring complet(n, L'\0');
    const DWORD m = GetFullPathNameW(nom.c_str(), n, complet.data(), nullptr);
    if (m == 0 || m >= n)
        return nom;
    complet.resize(m);
    if (complet.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + complet.substr(2);
    return L"\\\\?\\" + complet;
}

// Windows codes turned into the portable ones the French reasons know.
std::error_code erreurWindows(DWORD code)
{
    using E = std::errc;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return std::make_error_code(E::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(E::permission_denied);
    case ERROR_WRITE_PROTECT: return std::make_error_code(E::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(E::no_space_on_device);
    case ERROR_FILENAME_EXCED_RANGE: return std::make_error_code(E::filename_too_long);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::make_error_code(E::device_or_resource_busy);
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY: return std::make_error_code(E::invalid_argument);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return std::make_error_code(E::not_enough_memory);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return std::make_error_code(E::broken_pipe);
    default: return {static_cast<int>(code), std::system_category()};
    }
}

std::error_code derniereErreur()
{
    return erreurWindows(GetLastError());
}

// Windows says "path not found" when a component is a file; say what POSIX says, which is the true reason.
std::error_code erreurChemin(const std::wstring& nom, DWORD code)
{
    if (code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY) {
        std::wstring parent = nom;
        for (;;) {
            const std::size_t fin = parent.find_last_of(L"\\/");
            if (fin == std::wstring::npos || fin == 0)
                break;
            parent.resize(fin);
            const DWORD a = GetFileAttributesW(parent.c_str());
            if (a != INVALID_FILE_ATTRIBUTES) {
                if (!(a & FILE_ATTRIBUTE_DIRECTORY))
                    return std::make_error_code(std::errc::not_a_directory);
                break;
            }
        }
    }
    return erreurWindows(code);
}

class Poignee {
public:
    explicit Poignee(HANDLE h) : h_(h) {}
    ~Poignee()
    {
        if (valide())
            CloseHandle(h_);
    }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    bool valide() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// A file another program holds open without letting it be deleted (the game while it runs) cannot be
// replaced; Windows says "access denied", which would send the user looking at the file's rights.
bool ouvertAilleurs(const std::wstring& nom)
{
    Poignee f(CreateFileW(nom.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !f.valide() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Replaces the target by the temporary file. A reader that holds the target open for a moment (another run
// checking which file it locked, a virus scanner, an indexer) makes the move fail with access denied: it is
// tried again for up to a second before the failure counts.
bool remplacerParTemporaire(const std::wstring& temp, const std::wstring& cible)
{
    for (int essai = 0;; ++essai) {
        if (MoveFileExW(temp.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD code = GetLastError();
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) || essai == 20)
            return false;
        Sleep(50);
        SetLastError(code);
    }
}

std::error_code lireTout(HANDLE h, std::size_t limite, std::string& octets)
{
    std::string lu;
    char tampon[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, tampon, sizeof tampon, &n, nullptr)) {
            // A pipe whose writer is gone simply ends.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                break;
            return derniereErreur();
        }
        if (n == 0)
            break;
        if (lu.size() + n > limite)
            return ErreurFichier::tropGrand;
        lu.append(tampon, n);
    }
    octets = std::move(lu);
    return {};
}

void noterEmpreinte(const BY_HANDLE_FILE_INFORMATION& info, Empreinte* empreinte)
{
    if (!empreinte)
        return;
    const auto double64 = [](DWORD haut, DWORD bas) { return std::uint64_t{haut} << 32 | bas; };
    // FILETIME counts 100 ns steps.
    const std::uint64_t pas = double64(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    empreinte->connue = true;
    empreinte->peripherique = info.dwVolumeSerialNumber;
    empreinte->inoeud = double64(info.nFileIndexHigh, info.nFileIndexLow);
    empreinte->taille = double64(info.nFileSizeHigh, info.nFileSizeLow);
    empreinte->secondes = static_cast<std::int64_t>(pas / 10000000);
    empreinte->nanosecondes = static_cast<std::int64_t>(pas % 10000000 * 100);
}

// Identity, size and time of the regular file `nom` leads to, without reading or locking anything.
std::error_code informations(const std::wstring& nom, BY_HANDLE_FILE_INFORMATION& info)
{
    const DWORD attributs = GetFileAttributesW(nom.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES)
        return erreurChemin(nom, GetLastError());
    if (attributs & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    Poignee f(CreateFileW(nom.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide())
        return derniereErreur();
    if (GetFileType(f.get()) != FILE_TYPE_DISK)
        return ErreurFichier::pasUnFichier;
    if (!GetFileInformationByHandle(f.get(), &info))
        return derniereErreur();
    return {};
}

bool memeIdentite(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// A save's temporary file is <nom>.vireclat-<pid>-XXXXXX beside its target: the target's name tells its leftovers
// from other files' ones, the process id whether the save that made it is gone.
constexpr std::wstring_view kMarque = L".vireclat-";
// The longest tail after the name: the marker, a process id, a dash and six letters.
constexpr std::size_t kQueue = kMarque.size() + 10 + 1 + 6;

// The folder part of `cible` with its last separator, and the root of its temporary names: the file's name, cut
// and ended with its hash when too long for a name of 255 characters with the tail.
void decouper(const std::wstring& cible, std::wstring& dossier, std::wstring& racine)
{
    const std::size_t barre = cible.find_last_of(L"\\/:");
    dossier = barre == std::wstring::npos ? std::wstring() : cible.substr(0, barre + 1);
    racine = barre == std::wstring::npos ? cible : cible.substr(barre + 1);
    constexpr std::size_t kPlace = 255 - kQueue;
    if (racine.size() <= kPlace)
        return;
    std::string octets(reinterpret_cast<const char*>(racine.data()), racine.size() * sizeof(wchar_t));
    wchar_t hache[18];
    std::swprintf(hache, std::size(hache), L"~%016llx", static_cast<unsigned long long>(fnv1a64(octets)));
    std::size_t coupe = kPlace - 17;
    // Not between the two halves of a surrogate pair.
    if (racine[coupe] >= 0xDC00 && racine[coupe] <= 0xDFFF)
        --coupe;
    racine = racine.substr(0, coupe) + hache;
}

// Whether the process of that id has ended. A process that cannot be opened for lack of rights is alive.
bool processusTermine(DWORD pid)
{
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!h)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool termine = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    CloseHandle(h);
    return termine;
}

// Removes the temporary files of saves of the same target whose process is gone: a save killed before its move
// leaves one, as large as the file. Another target's, a live process's and anything not named like ours stay.
void nettoyerRestes(const std::wstring& dossier, const std::wstring& racine)
{
    const std::wstring debut = racine + std::wstring(kMarque);
    WIN32_FIND_DATAW trouve{};
    const HANDLE recherche =
        FindFirstFileExW((dossier + debut + L"*").c_str(), FindExInfoBasic, &trouve, FindExSearchNameMatch, nullptr, 0);
    if (recherche == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring_view nom = trouve.cFileName;
        if ((trouve.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !nom.starts_with(debut))
            continue;
        nom.remove_prefix(debut.size());
        const std::size_t tiret = nom.find(L'-');
        if (tiret == 0 || tiret > 10 || tiret == std::wstring_view::npos || nom.size() != tiret + 7)
            continue;
        unsigned long long pid = 0;
        bool valide = true;
        for (std::size_t i = 0; i < tiret; ++i) {
            valide = valide && nom[i] >= L'0' && nom[i] <= L'9';
            pid = pid * 10 + static_cast<unsigned>(nom[i] - L'0');
        }
        for (std::size_t i = tiret + 1; i < nom.size(); ++i)
            valide = valide && ((nom[i] >= L'0' && nom[i] <= L'9') || (nom[i] >= L'a' && nom[i] <= L'z') ||
                                (nom[i] >= L'A' && nom[i] <= L'Z'));
        if (valide && pid > 0 && pid <= 0xFFFFFFFF && processusTermine(static_cast<DWORD>(pid)))
            DeleteFileW((dossier + trouve.cFileName).c_str());
    } while (FindNextFileW(recherche, &trouve));
    FindClose(recherche);
}

} // namespace

std::error_code ouvrable(const std::string& chemin)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::wstring nom = large(chemin);
    const DWORD attributs = GetFileAttributesW(nom.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES)
        return erreurChemin(nom, GetLastError());
    if (attributs & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    Poignee f(CreateFileW(nom.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide())
        return derniereErreur();
    if (GetFileType(f.get()) != FILE_TYPE_DISK)
        return ErreurFichier::pasUnFichier;
    return {};
}

std::error_code identite(const std::string& chemin, std::uint64_t& peripherique, std::uint64_t& inoeud)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    BY_HANDLE_FILE_INFORMATION info{};
    if (auto e = informations(large(chemin), info))
        return e;
    peripherique = info.dwVolumeSerialNumber;
    inoeud = std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
    return {};
}

std::error_code etat(const std::string& chemin, Empreinte& empreinte)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    BY_HANDLE_FILE_INFORMATION info{};
    if (auto e = informations(large(chemin), info))
        return e;
    noterEmpreinte(info, &empreinte);
    return {};
}

std::error_code lireOctets(const std::string& chemin, bool fichiersOrdinaires, std::size_t limite, std::string& octets,
                           Empreinte* empreinte)
{
    if (chemin == "-" && !fichiersOrdinaires)
        return lireTout(GetStdHandle(STD_INPUT_HANDLE), limite, octets);
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::wstring nom = large(chemin);
    const DWORD attributs = GetFileAttributesW(nom.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES)
        return erreurChemin(nom, GetLastError());
    if (attributs & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    Poignee f(CreateFileW(nom.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide())
        return derniereErreur();
    const bool disque = GetFileType(f.get()) == FILE_TYPE_DISK;
    if (fichiersOrdinaires && !disque)
        return ErreurFichier::pasUnFichier;
    if (BY_HANDLE_FILE_INFORMATION info{}; disque && empreinte) {
        if (!GetFileInformationByHandle(f.get(), &info))
            return derniereErreur();
        noterEmpreinte(info, empreinte);
    }
    return lireTout(f.get(), limite, octets);
}

std::error_code ecrireSur(const std::string& chemin, std::string_view octets, const Controle& controle)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::wstring cible = large(chemin);
    const DWORD attributs = GetFileAttributesW(cible.c_str());
    if (attributs != INVALID_FILE_ATTRIBUTES) {
        if (attributs & FILE_ATTRIBUTE_DIRECTORY)
            return std::make_error_code(std::errc::is_a_directory);
        // The user marked the file read-only: Windows itself would refuse to write it.
        if (attributs & FILE_ATTRIBUTE_READONLY)
            return ErreurFichier::lectureSeule;
    } else if (const DWORD e = GetLastError(); e != ERROR_FILE_NOT_FOUND) {
        return erreurChemin(cible, e);
    }

    // The temporary file lives beside the target so that the final move stays on one volume.
    std::wstring dossier;
    std::wstring racine;
    decouper(cible, dossier, racine);
    static constexpr wchar_t kLettres[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device alea;
    std::wstring temp;
    std::error_code e;
    {
        HANDLE h = INVALID_HANDLE_VALUE;
        for (int essai = 0; essai < 100 && h == INVALID_HANDLE_VALUE; ++essai) {
            temp = dossier + racine + std::wstring(kMarque) + std::to_wstring(GetCurrentProcessId()) + L"-";
            for (int i = 0; i < 6; ++i)
                temp += kLettres[alea() % (std::size(kLettres) - 1)];
            h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        Poignee f(h);
        if (!f.valide())
            return derniereErreur();
        std::string_view reste = octets;
        while (!e && !reste.empty()) {
            const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(reste.size(), 1u << 20));
            DWORD ecrits = 0;
            if (!WriteFile(f.get(), reste.data(), morceau, &ecrits, nullptr) || ecrits == 0)
                e = derniereErreur();
            reste.remove_prefix(ecrits);
        }
        if (!e && !FlushFileBuffers(f.get()))
            e = derniereErreur();
    }
    if (!e && controle)
        e = controle();
    if (!e && !remplacerParTemporaire(temp, cible)) {
        const DWORD code = GetLastError();
        e = code == ERROR_ACCESS_DENIED && ouvertAilleurs(cible)
                ? std::make_error_code(std::errc::device_or_resource_busy)
                : erreurWindows(code);
    }
    if (e)
        DeleteFileW(temp.c_str());
    nettoyerRestes(dossier, racine);
    return e;
}

std::string copieLaissee(const std::string&)
{
    return {};
}

} // namespace vireclat::systeme

namespace vireclat {

// Not LockFileEx: a save replaces the file by a move, which Windows refuses while any process has the file
// open, and a waiter for a file lock has it open. A named mutex is held by no file; named after the file's
// identity, it is the same for every name of the file and every program of the session.
std::error_code verrouiller(const std::string& chemin, Verrou& verrou, std::chrono::milliseconds attente)
{
    using namespace systeme;
    verrou.liberer();
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::wstring nom = large(chemin);
    const bool sansLimite = attente == std::chrono::milliseconds::max();
    const auto limite =
        sansLimite ? std::chrono::steady_clock::time_point::max() : std::chrono::steady_clock::now() + attente;
    for (;;) {
        BY_HANDLE_FILE_INFORMATION avant{};
        if (auto e = informations(nom, avant))
            return e;
        wchar_t nomMutex[64];
        std::swprintf(nomMutex, std::size(nomMutex), L"Local\\vireclat-%08lx-%08lx%08lx",
                      static_cast<unsigned long>(avant.dwVolumeSerialNumber),
                      static_cast<unsigned long>(avant.nFileIndexHigh),
                      static_cast<unsigned long>(avant.nFileIndexLow));
        HANDLE mutex = CreateMutexW(nullptr, FALSE, nomMutex);
        if (!mutex)
            return derniereErreur();
        DWORD delai = INFINITE;
        if (!sansLimite) {
            const auto reste =
                std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
            delai = static_cast<DWORD>(std::clamp<long long>(reste.count(), 0, INFINITE - 1));
        }
        // An abandoned mutex (its holder died) is ours all the same: the file is as that holder left it.
        const DWORD r = WaitForSingleObject(mutex, delai);
        if (r != WAIT_OBJECT_0 && r != WAIT_ABANDONED) {
            const std::error_code e =
                r == WAIT_TIMEOUT ? std::make_error_code(std::errc::device_or_resource_busy) : derniereErreur();
            CloseHandle(mutex);
            return e;
        }
        // The holder may have saved meanwhile, putting a new file under the name: that one is the file to lock.
        BY_HANDLE_FILE_INFORMATION apres{};
        const std::error_code e = informations(nom, apres);
        if (!e && memeIdentite(avant, apres)) {
            verrou.poignee_ = reinterpret_cast<std::intptr_t>(mutex);
            return {};
        }
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        if (e)
            return e;
    }
}

void Verrou::liberer()
{
    if (!tenu())
        return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(std::exchange(poignee_, kAucune));
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

} // namespace vireclat

#include "Fichier.h"
#include "Systeme.h"
#include "Utf16.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <aclapi.h>
#include <shlobj.h>

namespace vireclat::systeme {

namespace {

// Past MAX_PATH the API wants the \\?\ form, which takes the name as it stands: the full path is resolved first,
// with its separators and dots. `court`: the length below which a name is kept as it is.
std::wstring etendu(std::wstring nom, std::size_t court)
{
    if (nom.size() < court || nom.starts_with(L"\\\\?\\"))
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

// Names are UTF-8 inside the program; the wide API takes every character, where the ANSI one loses é and ç.
std::wstring large(const std::string& utf8)
{
    const std::u16string u = utf16DepuisUtf8(utf8);
    // Less room than MAX_PATH for a temporary name's tail.
    return etendu(std::wstring(u.begin(), u.end()), MAX_PATH - 30);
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
    explicit Poignee(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Poignee()
    {
        if (valide())
            CloseHandle(h_);
    }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    void prendre(HANDLE h)
    {
        if (valide())
            CloseHandle(h_);
        h_ = h;
    }
    bool valide() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    // A close that fails may have lost written data: it must be reported.
    bool fermer() { return CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)); }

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

// Opens `nom` for reading, or with only the right `acces`, sharing it with everyone: what the user may open,
// whatever its type (the callers check that). A folder is told before the open, which would fail with "access
// denied".
std::error_code ouvrirEnLecture(const std::wstring& nom, Poignee& f, DWORD acces = GENERIC_READ)
{
    const DWORD attributs = GetFileAttributesW(nom.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES)
        return erreurChemin(nom, GetLastError());
    if (attributs & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    f.prendre(CreateFileW(nom.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide())
        return derniereErreur();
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
    // File times count from the same origin as the system time.
    FILETIME t{};
    GetSystemTimeAsFileTime(&t);
    empreinte->priseA = static_cast<std::int64_t>(double64(t.dwHighDateTime, t.dwLowDateTime) * 100);
}

// Identity, size and time of the regular file `nom` leads to, without reading or locking anything.
std::error_code informations(const std::wstring& nom, BY_HANDLE_FILE_INFORMATION& info)
{
    Poignee f;
    if (auto e = ouvrirEnLecture(nom, f, FILE_READ_ATTRIBUTES))
        return e;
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

Etape crochetEtape = nullptr;
// See toujoursReplaceFile.
bool replaceFileForce = false;

void etape()
{
    if (crochetEtape)
        crochetEtape();
}

// Every name a save makes is <racine>.vireclat-...: its temporary files <nom>.vireclat-<pid>-XXXXXX beside the
// target, and for a save in place the copy of the old bytes .<nom>.vireclat-sauvegarde (the same name as on POSIX,
// so that a copy is found whichever system left it) with its own temporary files .<nom>.vireclat-<pid>-XXXXXX. The
// target's name tells its leftovers from other files' ones, the process id whether the save that made it is gone.
constexpr std::wstring_view kMarque = L".vireclat-";
constexpr std::wstring_view kCopie = L"sauvegarde";
// The longest tail after the root: the marker, a process id, a dash and six letters.
constexpr std::size_t kQueue = kMarque.size() + 10 + 1 + 6;

// The folder part of `cible` with its last separator, and the root of its save's names: the file's name, after a
// dot when `cachee`, cut and ended with its hash when too long for a name of 255 characters with the tail.
void decouper(const std::wstring& cible, std::wstring& dossier, std::wstring& racine, bool cachee = false)
{
    const std::size_t barre = cible.find_last_of(L"\\/:");
    dossier = barre == std::wstring::npos ? std::wstring() : cible.substr(0, barre + 1);
    racine = barre == std::wstring::npos ? cible : cible.substr(barre + 1);
    const std::size_t place = 255 - kQueue - (cachee ? 1 : 0);
    if (racine.size() > place) {
        std::string octets(reinterpret_cast<const char*>(racine.data()), racine.size() * sizeof(wchar_t));
        wchar_t hache[18];
        std::swprintf(hache, std::size(hache), L"~%016llx", static_cast<unsigned long long>(fnv1a64(octets)));
        std::size_t coupe = place - 17;
        // Not between the two halves of a surrogate pair.
        if (racine[coupe] >= 0xDC00 && racine[coupe] <= 0xDFFF)
            --coupe;
        racine = racine.substr(0, coupe) + hache;
    }
    if (cachee)
        racine.insert(0, 1, L'.');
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

std::error_code ecrireTout(HANDLE h, std::string_view octets)
{
    while (!octets.empty()) {
        const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(octets.size(), 1u << 20));
        DWORD ecrits = 0;
        if (!WriteFile(h, octets.data(), morceau, &ecrits, nullptr))
            return derniereErreur();
        if (ecrits == 0)
            return std::make_error_code(std::errc::io_error);
        octets.remove_prefix(ecrits);
    }
    return {};
}

// Moves the file pointer of `h` and ends the file there: grows it (the space is taken at once, so a full disk
// fails before anything is written) or cuts it.
bool finirA(HANDLE h, std::size_t taille)
{
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(taille);
    return SetFilePointerEx(h, position, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

bool auDebut(HANDLE h)
{
    return SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_BEGIN);
}

// Creates a new file <dossier><racine>.vireclat-<pid>-XXXXXX, open for writing and for setting its security.
HANDLE creerTemporaire(const std::wstring& dossier, const std::wstring& racine, std::wstring& temp)
{
    static constexpr wchar_t kLettres[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device alea;
    for (int essai = 0; essai < 100; ++essai) {
        temp = dossier + racine + std::wstring(kMarque) + std::to_wstring(GetCurrentProcessId()) + L"-";
        for (int i = 0; i < 6; ++i)
            temp += kLettres[alea() % (std::size(kLettres) - 1)];
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

// The file `nom` leads to: its final name, past symbolic links, and what Windows knows of it. The final name comes
// from the file itself, opened through the links: a Windows link (a reparse point) is followed by the open, and a
// Unix one, which Wine shows as a plain file, by Wine. Saving under that name keeps the links links. For a plain
// file it is the file's own full name, which is kept as given when the volume has no DOS name for it.
std::error_code suivre(std::wstring& nom, BY_HANDLE_FILE_INFORMATION& info)
{
    Poignee f(CreateFileW(nom.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide())
        return erreurChemin(nom, GetLastError());
    if (GetFileType(f.get()) != FILE_TYPE_DISK)
        return ErreurFichier::pasUnFichier;
    if (!GetFileInformationByHandle(f.get(), &info))
        return derniereErreur();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    const DWORD drapeaux = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD n = GetFinalPathNameByHandleW(f.get(), nullptr, 0, drapeaux);
    if (n == 0)
        return {};
    std::wstring final(n, L'\0');
    const DWORD m = GetFinalPathNameByHandleW(f.get(), final.data(), n, drapeaux);
    if (m == 0 || m >= n)
        return {};
    final.resize(m);
    nom = std::move(final);
    return {};
}

// A name as the user knows it: with Windows' separators, without the \\?\ form when it fits in MAX_PATH.
std::string lisible(std::wstring nom)
{
    std::replace(nom.begin(), nom.end(), L'/', L'\\');
    std::wstring court = nom;
    if (nom.starts_with(L"\\\\?\\UNC\\"))
        court = L"\\\\" + nom.substr(8);
    else if (nom.starts_with(L"\\\\?\\"))
        court = nom.substr(4);
    const std::wstring& choisi = court.size() < MAX_PATH ? court : nom;
    return utf8DepuisUtf16(std::u16string(choisi.begin(), choisi.end()));
}

// Gives the new file `temp` what the user set on the file it replaces: its hidden, system and not-indexed
// attributes and its access rights (DACL). ReplaceFileW merges those on Windows; set here too, they hold where it
// does not (Wine's ReplaceFileW keeps neither, and the MoveFileExW fallback never does). What cannot be read or set
// is left to ReplaceFileW.
void garderMetadonnees(const std::wstring& cible, const BY_HANDLE_FILE_INFORMATION& ancien, HANDLE temp)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descripteur = nullptr;
    if (GetNamedSecurityInfoW(cible.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descripteur) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL controle = 0;
        DWORD revision = 0;
        // A protected DACL stays as it is; another one takes the folder's inherited entries again, as the old file's
        // did.
        const bool protegee =
            GetSecurityDescriptorControl(descripteur, &controle, &revision) && (controle & SE_DACL_PROTECTED);
        SetSecurityInfo(temp, SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION |
                            (protegee ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION),
                        nullptr, nullptr, dacl, nullptr);
        LocalFree(descripteur);
    }
    constexpr DWORD kGardes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (ancien.dwFileAttributes & kGardes) {
        FILE_BASIC_INFO base{};
        // Zero times are left as they are; the archive bit says the file changed since its last backup.
        base.FileAttributes = (ancien.dwFileAttributes & kGardes) | FILE_ATTRIBUTE_ARCHIVE;
        SetFileInformationByHandle(temp, FileBasicInfo, &base, sizeof base);
    }
}

// Whether the file has alternate data streams (a download's Zone.Identifier, a tagger's data): a move would lose
// them. A file system that cannot list streams has none.
bool fluxNommes(const std::wstring& cible)
{
    WIN32_FIND_STREAM_DATA flux{};
    const HANDLE recherche = FindFirstStreamW(cible.c_str(), FindStreamInfoStandard, &flux, 0);
    if (recherche == INVALID_HANDLE_VALUE)
        return false;
    bool autres = false;
    do
        autres = autres || std::wstring_view(flux.cStreamName) != L"::$DATA";
    while (!autres && FindNextStreamW(recherche, &flux));
    FindClose(recherche);
    return autres;
}

// Puts the temporary file in place of the target. A move is atomic: a reader or a waiting writer never finds the
// name missing, which ReplaceFileW does not promise (Wine's removes the old file before moving the new one in; two
// concurrent `set` runs then saw « introuvable »). The temporary file already has the target's attributes and
// rights (garderMetadonnees); only a target with alternate data streams, which a move would lose, is replaced with
// ReplaceFileW. It is also the fallback's way round: a file system without ReplaceFileW (some network shares
// answer that it is not supported) gets a move. A reader that holds the target open for a moment (another run checking
// which file it locked, a virus scanner, an indexer) makes the replacement fail: it is tried again for up to a second
// before the failure counts. Returns the Windows error code, 0 when done. `cibleRetiree`: the replacement failed after
// Windows had removed the target, so that the temporary file holds the only bytes left and must stay.
DWORD remplacerParTemporaire(const std::wstring& temp, const std::wstring& cible, bool existe, bool& cibleRetiree)
{
    cibleRetiree = false;
    const bool remplacer = existe && (replaceFileForce || fluxNommes(cible));
    for (int essai = 0;; ++essai) {
        DWORD code = ERROR_SUCCESS;
        // Checked first: Wine's ReplaceFileW leaves a stray rf*.tmp beside a target it cannot replace.
        if (existe && ouvertAilleurs(cible))
            code = ERROR_SHARING_VIOLATION;
        else if (existe && remplacer
                     ? ReplaceFileW(cible.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                    nullptr)
                     : MoveFileExW(temp.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        else
            code = GetLastError();
        if (existe && (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION)) {
            existe = false;
            continue;
        }
        // Without a backup name, ReplaceFileW may fail to move the new file in after removing the old one: the new
        // bytes go under the name at once.
        if (existe && (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) &&
            GetFileAttributesW(cible.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
            existe = false;
            cibleRetiree = true;
            continue;
        }
        const bool tenu =
            code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_UNABLE_TO_REMOVE_REPLACED;
        if (!tenu || essai == 20)
            return code;
        Sleep(50);
    }
}

// Writes a temporary file beside the target and replaces the target with it: the file is replaced whole or not at
// all. `ancien`: what Windows knows of the target, null for a new file. `enPlace` tells that an existing target must
// be rewritten in place instead, nothing being changed: its folder takes no new file from the user.
std::error_code remplacer(const std::wstring& cible, const BY_HANDLE_FILE_INFORMATION* ancien, std::string_view octets,
                          const Controle& controle, bool& enPlace)
{
    // Beside the target so that the replacement stays on one volume.
    std::wstring dossier;
    std::wstring racine;
    decouper(cible, dossier, racine);
    std::wstring temp;
    std::error_code e;
    {
        Poignee f(creerTemporaire(dossier, racine, temp));
        if (!f.valide()) {
            const DWORD code = GetLastError();
            enPlace = ancien && code == ERROR_ACCESS_DENIED;
            return erreurWindows(code);
        }
        e = ecrireTout(f.get(), octets);
        if (!e && !FlushFileBuffers(f.get()))
            e = derniereErreur();
        if (!e && ancien)
            garderMetadonnees(cible, *ancien, f.get());
    }
    if (!e && controle)
        e = controle();
    bool cibleRetiree = false;
    if (!e) {
        if (const DWORD code = remplacerParTemporaire(temp, cible, ancien != nullptr, cibleRetiree);
            code != ERROR_SUCCESS) {
            const bool tenu =
                code == ERROR_SHARING_VIOLATION ||
                ((code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED) && ouvertAilleurs(cible));
            e = tenu ? std::make_error_code(std::errc::device_or_resource_busy)
                : code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                        code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                    ? std::make_error_code(std::errc::permission_denied)
                    : erreurWindows(code);
        }
    }
    if (e && !cibleRetiree)
        DeleteFileW(temp.c_str());
    nettoyerRestes(dossier, racine);
    return e;
}

// Where a save in place keeps its copy when the file's own folder takes no new file: the user's state folder,
// %LOCALAPPDATA%\vireclat, which Windows keeps for the user alone. The variable first, as the tests set it, else
// the known folder it comes from; absolute names only. Always in the \\?\ form: the copy's name alone may take
// 255 characters. Empty when neither is known.
std::wstring dossierEtat()
{
    const auto absolu = [](const std::wstring& n) {
        return (n.size() >= 3 && n[1] == L':' && (n[2] == L'\\' || n[2] == L'/')) ||
               (n.size() >= 2 && (n[0] == L'\\' || n[0] == L'/') && (n[1] == L'\\' || n[1] == L'/'));
    };
    std::wstring base;
    if (const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0); n > 0) {
        base.resize(n);
        const DWORD m = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), n);
        base.resize(m < n ? m : 0);
    }
    if (!absolu(base)) {
        PWSTR connu = nullptr;
        base = SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &connu)) && connu
                   ? connu
                   : L"";
        CoTaskMemFree(connu);
        if (!absolu(base))
            return {};
    }
    while (base.ends_with(L'\\') || base.ends_with(L'/'))
        base.pop_back();
    return etendu(base + L"\\vireclat", 0);
}

// The folder and every missing parent.
bool creerDossiers(const std::wstring& dossier)
{
    if (!CreateDirectoryW(dossier.c_str(), nullptr) && GetLastError() == ERROR_PATH_NOT_FOUND) {
        const std::size_t barre = dossier.find_last_of(L"\\/");
        if (barre != std::wstring::npos && barre > 0 && creerDossiers(dossier.substr(0, barre)))
            CreateDirectoryW(dossier.c_str(), nullptr);
    }
    const DWORD a = GetFileAttributesW(dossier.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The copy of the old bytes of a save in place: .<nom>.vireclat-sauvegarde beside the file, or in the state folder
// <nom>-<hash of the file's full name>.vireclat-sauvegarde, as on POSIX: another folder's file may have the same name.
struct Copie {
    std::wstring dossier;
    std::wstring racine;
    std::wstring chemin() const { return dossier + racine + std::wstring(kMarque) + std::wstring(kCopie); }
};

Copie copieACote(const std::wstring& cible)
{
    Copie copie;
    decouper(cible, copie.dossier, copie.racine, true);
    return copie;
}

// `cible`: the file's final name (see suivre), the same for every way of naming it.
Copie copieDansEtat(const std::wstring& cible, const std::wstring& etat)
{
    std::wstring dossier;
    std::wstring nom;
    decouper(cible, dossier, nom);
    wchar_t hache[18];
    std::swprintf(hache, std::size(hache), L"-%016llx", static_cast<unsigned long long>(fnv1a64(lisible(cible))));
    Copie copie;
    decouper(etat + L"\\" + nom + hache, copie.dossier, copie.racine);
    return copie;
}

// Writes the old bytes into a temporary file, flushes it and moves it to the copy's name: the copy is complete
// whenever it exists under that name. A copy a stopped save left may be the only whole version of the file: it is
// never replaced (copieEnAttente). When the file's folder takes no new file, which is why the save is in place, the
// copy goes to the state folder; with no place there either the save is refused.
std::error_code garderCopie(const std::wstring& cible, std::string_view ancien, Copie& copie)
{
    if (auto e = copieEnAttente(lisible(cible), ancien))
        return e;
    copie = copieACote(cible);
    std::wstring temp;
    std::error_code e;
    {
        Poignee f(creerTemporaire(copie.dossier, copie.racine, temp));
        if (!f.valide() && GetLastError() == ERROR_ACCESS_DENIED) {
            const std::wstring etat = dossierEtat();
            if (etat.empty() || !creerDossiers(etat))
                return ErreurFichier::copieImpossible;
            copie = copieDansEtat(cible, etat);
            f.prendre(creerTemporaire(copie.dossier, copie.racine, temp));
            if (!f.valide() && GetLastError() == ERROR_ACCESS_DENIED)
                return ErreurFichier::copieImpossible;
        }
        if (!f.valide())
            return derniereErreur();
        e = ecrireTout(f.get(), ancien);
        if (!e && !FlushFileBuffers(f.get()))
            e = derniereErreur();
    }
    if (!e && !MoveFileExW(temp.c_str(), copie.chemin().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        e = derniereErreur();
    if (e) {
        DeleteFileW(temp.c_str());
        return e;
    }
    etape();
    return {};
}

// The file's own handle, for a save in place (see reecrireEnPlace).
class EnPlaceWindows : public FichierEnPlace {
public:
    explicit EnPlaceWindows(const std::wstring& cible)
        : cible_(cible), f_(CreateFileW(cible.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    bool ouvert() const { return f_.valide(); }
    std::error_code lire(std::string& ancien) override { return lireTout(f_.get(), tailleMaximale, ancien); }
    std::error_code garderCopie(std::string_view ancien) override
    {
        return systeme::garderCopie(cible_, ancien, copie_);
    }
    void nettoyerRestes() override { systeme::nettoyerRestes(copie_.dossier, copie_.racine); }
    void retirerCopie() override { DeleteFileW(copie_.chemin().c_str()); }
    std::error_code reserver(std::size_t taille) override { return couper(taille); }
    std::error_code ecrire(std::string_view octets) override
    {
        if (!auDebut(f_.get()))
            return derniereErreur();
        return ecrireTout(f_.get(), octets);
    }
    std::error_code couper(std::size_t taille) override
    {
        return finirA(f_.get(), taille) ? std::error_code() : derniereErreur();
    }
    std::error_code synchroniser() override
    {
        return FlushFileBuffers(f_.get()) ? std::error_code() : derniereErreur();
    }
    std::error_code fermer() override { return f_.fermer() ? std::error_code() : derniereErreur(); }
    void etape() override { systeme::etape(); }

private:
    const std::wstring& cible_;
    Poignee f_;
    Copie copie_;
};

// For hard links (every name must see the new content, and a replacement would part them) and for a folder that
// takes no new file from the user, where no temporary file can be made. No other program may write the file
// meanwhile; one that holds it open without letting others write (the game) makes the save fail as busy, with
// nothing changed.
std::error_code ecrireEnPlace(const std::wstring& cible, std::string_view octets, const Controle& controle)
{
    EnPlaceWindows fichier(cible);
    if (!fichier.ouvert())
        return derniereErreur();
    return reecrireEnPlace(fichier, octets, controle);
}

} // namespace

namespace {

// Opened to read, and a file on a disk: not a pipe or a device.
std::error_code ouvrirSurDisque(const std::string& chemin, Poignee& f)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (auto e = ouvrirEnLecture(large(chemin), f))
        return e;
    if (GetFileType(f.get()) != FILE_TYPE_DISK)
        return ErreurFichier::pasUnFichier;
    return {};
}

} // namespace

std::error_code ouvrable(const std::string& chemin)
{
    Poignee f;
    return ouvrirSurDisque(chemin, f);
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

std::error_code retirer(const std::string& chemin)
{
    return DeleteFileW(large(chemin).c_str()) ? std::error_code{} : derniereErreur();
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
    Poignee f;
    if (auto e = ouvrirEnLecture(large(chemin), f))
        return e;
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

std::error_code empreinteLue(const std::string& chemin, std::size_t limite, Empreinte& empreinte)
{
    empreinte = {};
    Poignee f;
    if (auto e = ouvrirSurDisque(chemin, f))
        return e;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.get(), &info))
        return derniereErreur();
    Empreinte e;
    noterEmpreinte(info, &e);
    std::uint64_t h = fnv1a64({});
    std::size_t total = 0;
    std::vector<char> tampon(std::size_t{1} << 16);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(f.get(), tampon.data(), static_cast<DWORD>(tampon.size()), &n, nullptr))
            return derniereErreur();
        if (n == 0)
            break;
        total += n;
        if (total > limite)
            return ErreurFichier::tropGrand;
        h = fnv1a64(std::string_view(tampon.data(), n), h);
    }
    e.hachage = h;
    empreinte = e;
    return {};
}

std::error_code ecrireSur(const std::string& chemin, std::string_view octets, const Controle& controle)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    std::wstring cible = large(chemin);
    const DWORD attributs = GetFileAttributesW(cible.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD e = GetLastError(); e != ERROR_FILE_NOT_FOUND)
            return erreurChemin(cible, e);
        bool enPlace = false;
        return remplacer(cible, nullptr, octets, controle, enPlace);
    }
    if (attributs & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    // Through links to the file itself: its own attributes, in its own folder.
    BY_HANDLE_FILE_INFORMATION info{};
    if (auto e = suivre(cible, info))
        return e;
    // The user marked the file read-only: Windows itself would refuse to write it.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return ErreurFichier::lectureSeule;
    if (info.nNumberOfLinks > 1)
        return ecrireEnPlace(cible, octets, controle);
    bool enPlace = false;
    const std::error_code e = remplacer(cible, &info, octets, controle, enPlace);
    return enPlace ? ecrireEnPlace(cible, octets, controle) : e;
}

std::string copieLaissee(const std::string& chemin)
{
    if (chemin.empty())
        return {};
    const std::wstring donne = large(chemin);
    std::wstring nom = donne;
    BY_HANDLE_FILE_INFORMATION info{};
    if (suivre(nom, info))
        return {};
    const auto fichierOrdinaire = [](const std::wstring& n) {
        const DWORD a = GetFileAttributesW(n.c_str());
        return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    };
    // Named as the user named the file when it is there, else beside the file the name leads to (through links),
    // else in the state folder (a folder closed to the user).
    const Copie copie = copieACote(nom);
    std::vector<std::wstring> places{copieACote(donne).chemin(), copie.chemin()};
    if (const std::wstring etat = dossierEtat(); !etat.empty())
        places.push_back(copieDansEtat(nom, etat).chemin());
    for (const std::wstring& place : places)
        if (fichierOrdinaire(place))
            return lisible(place);
    // Saved under another of its names in the same folder: .<that name>.vireclat-sauvegarde, that name being the
    // same file.
    if (info.nNumberOfLinks < 2)
        return {};
    const std::wstring fin = std::wstring(kMarque) + std::wstring(kCopie);
    WIN32_FIND_DATAW trouve{};
    const HANDLE recherche = FindFirstFileExW((copie.dossier + L".*" + fin).c_str(), FindExInfoBasic, &trouve,
                                              FindExSearchNameMatch, nullptr, 0);
    if (recherche == INVALID_HANDLE_VALUE)
        return {};
    std::string trouvee;
    do {
        const std::wstring_view n = trouve.cFileName;
        if ((trouve.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || n.size() <= fin.size() + 1 || n.front() != L'.' ||
            !n.ends_with(fin))
            continue;
        BY_HANDLE_FILE_INFORMATION autre{};
        if (!informations(copie.dossier + std::wstring(n.substr(1, n.size() - fin.size() - 1)), autre) &&
            memeIdentite(autre, info)) {
            trouvee = lisible(copie.dossier + std::wstring(n));
            break;
        }
    } while (FindNextFileW(recherche, &trouve));
    FindClose(recherche);
    return trouvee;
}

void surChaqueEtape(Etape etape)
{
    crochetEtape = etape;
}

void toujoursReplaceFile(bool oui)
{
    replaceFileForce = oui;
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
            // Rounded up: a wait cut to the millisecond below would give up before the delay.
            const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
            delai = static_cast<DWORD>(std::clamp<long long>(reste.count(), 0, INFINITE - 1));
        }
        // An abandoned mutex (its holder died) is ours all the same: the file is as that holder left it.
        const DWORD r = WaitForSingleObject(mutex, delai);
        // The system's timer is not this clock: a wait it ends early goes on to the delay.
        if (r == WAIT_TIMEOUT && std::chrono::steady_clock::now() < limite) {
            CloseHandle(mutex);
            continue;
        }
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

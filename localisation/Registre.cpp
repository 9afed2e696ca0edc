#include "Registre.h"
#include "SansCasse.h"

#include "data/Fichier.h"
#include "data/Utf16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace localisation {

namespace {

// The installer is a 32-bit program: on a 64-bit system its key lands in this view.
constexpr std::string_view cleInstallation32 = "SOFTWARE\\Wow6432Node\\Rockstar Games\\GTA San Andreas\\Installation";

constexpr std::string_view suffixeHandling = "data\\handling.cfg";

// Longest system.reg line kept; the rest is dropped. Any line holding a usable value is far shorter.
constexpr std::size_t longueurLigneMax = 64 * 1024;

int valeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads "\x" followed by up to four hex digits (Wine writes UTF-16 code units); pos is just past the 'x'.
// Returns -1 when no digit follows.
long lireUniteHexa(std::string_view ligne, std::size_t& pos)
{
    long unite = -1;
    for (int n = 0; n < 4 && pos < ligne.size(); ++n, ++pos) {
        const int h = valeurHexa(ligne[pos]);
        if (h < 0)
            break;
        unite = (unite < 0 ? 0 : unite * 16) + h;
    }
    return unite;
}

// Unescapes from pos up to the first unescaped `fin`, leaving pos just past it.
// Nothing when the line ends first, which also covers an escape cut short.
std::optional<std::string> dechiffrer(std::string_view ligne, std::size_t& pos, char fin)
{
    std::string texte;
    while (pos < ligne.size()) {
        const char c = ligne[pos++];
        if (c == fin)
            return texte;
        if (c != '\\') {
            texte += c;
            continue;
        }
        if (pos >= ligne.size())
            return std::nullopt;
        const char e = ligne[pos++];
        switch (e) {
        case 'n': texte += '\n'; break;
        case 't': texte += '\t'; break;
        case 'r': texte += '\r'; break;
        case '0': texte += '\0'; break;
        case 'x': {
            const long unite = lireUniteHexa(ligne, pos);
            if (unite < 0) {
                texte += 'x';
                break;
            }
            // Escapes written back to back may form a surrogate pair: decode them together.
            std::u16string unites(1, static_cast<char16_t>(unite));
            while (pos + 1 < ligne.size() && ligne[pos] == '\\' && ligne[pos + 1] == 'x') {
                std::size_t suite = pos + 2;
                const long autre = lireUniteHexa(ligne, suite);
                if (autre < 0)
                    break;
                unites += static_cast<char16_t>(autre);
                pos = suite;
            }
            texte += vireclat::utf8DepuisUtf16(unites);
            break;
        }
        default: texte += e; break; // covers \\ and \" too
        }
    }
    return std::nullopt;
}

void sauterBlancs(std::string_view ligne, std::size_t& pos)
{
    while (pos < ligne.size() && (ligne[pos] == ' ' || ligne[pos] == '\t'))
        ++pos;
}

class AnalyseurReg {
public:
    void ligne(std::string_view l)
    {
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        std::size_t pos = 0;
        sauterBlancs(l, pos);
        if (pos >= l.size())
            return;
        if (l[pos] == '[') {
            ++pos;
            const auto nom = dechiffrer(l, pos, ']');
            courante_ = nullptr;
            if (nom && egauxSansCasse(*nom, cleInstallation32))
                courante_ = &vue32_;
            else if (nom && egauxSansCasse(*nom, cleInstallation))
                courante_ = &vueNative_;
            return;
        }
        if (courante_ == nullptr || l[pos] != '"')
            return;
        ++pos;
        const auto nom = dechiffrer(l, pos, '"');
        if (!nom || !egauxSansCasse(*nom, valeurExePath))
            return;
        // The registry holds one value per name; a later line replaces an earlier one.
        *courante_ = valeur(l, pos);
    }

    std::optional<std::string> resultat() const { return vue32_ ? vue32_ : vueNative_; }

private:
    // The part after the value's name: ="..." or =str(N):"...". Other types are not text we can use.
    static std::optional<std::string> valeur(std::string_view l, std::size_t pos)
    {
        sauterBlancs(l, pos);
        if (pos >= l.size() || l[pos] != '=')
            return std::nullopt;
        ++pos;
        sauterBlancs(l, pos);
        const std::string_view reste = l.substr(pos);
        if (reste.starts_with("str(")) {
            const std::size_t fin = reste.find("):");
            if (fin == std::string_view::npos)
                return std::nullopt;
            pos += fin + 2;
        }
        if (pos >= l.size() || l[pos] != '"')
            return std::nullopt;
        ++pos;
        auto texte = dechiffrer(l, pos, '"');
        // The stored data ends with a NUL, which must fit in the buffer too.
        if (!texte || texte->size() + 1 > tailleTamponExePath)
            return std::nullopt;
        texte->resize(std::min(texte->size(), texte->find('\0')));
        return texte;
    }

    // What each view gave; a view whose value cannot be read leaves the other one its chance.
    std::optional<std::string> vue32_;
    std::optional<std::string> vueNative_;
    std::optional<std::string>* courante_ = nullptr;
};

// Cuts a stream of bytes into lines of bounded length for the analyser.
class Decoupeur {
public:
    explicit Decoupeur(AnalyseurReg& a) : analyseur_(a) {}

    void ajouter(std::string_view morceau)
    {
        while (!morceau.empty()) {
            const std::size_t nl = morceau.find('\n');
            const std::string_view part = morceau.substr(0, nl);
            if (ligne_.size() < longueurLigneMax) {
                ligne_.append(part.substr(0, longueurLigneMax - ligne_.size()));
            }
            if (nl == std::string_view::npos)
                return;
            analyseur_.ligne(ligne_);
            ligne_.clear();
            morceau.remove_prefix(nl + 1);
        }
    }

    void finir()
    {
        if (!ligne_.empty())
            analyseur_.ligne(ligne_);
        ligne_.clear();
    }

private:
    AnalyseurReg& analyseur_;
    std::string ligne_;
};

// False when the file cannot be read; otherwise the value found, if any. Only a regular file is read: a FIFO
// planted under the name would block the open dialog.
bool lireFichierReg(const std::string& chemin, std::optional<std::string>& resultat)
{
    std::string contenu;
    if (vireclat::lireFichierOrdinaire(chemin, vireclat::tailleMaximale, contenu))
        return false;
    resultat = lireExePathWineTexte(contenu);
    return true;
}

bool existe(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

// Wine finds files without regard to case; do the same, one component at a time.
fs::path composantSansCasse(const fs::path& dossier, const std::string& nom)
{
    fs::path exact = dossier / nom;
    if (existe(exact))
        return exact;
    std::error_code ec;
    fs::directory_iterator it(dossier, ec);
    std::optional<std::string> choisi;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string candidat = it->path().filename().string();
        // Several names can differ only by case on Linux; take the smallest so the choice is stable.
        if (egauxSansCasse(candidat, nom) && (!choisi || candidat < *choisi))
            choisi = candidat;
    }
    return choisi ? dossier / *choisi : exact;
}

#ifndef _WIN32
std::string variable(const char* nom)
{
    const char* v = std::getenv(nom);
    return v ? std::string(v) : std::string();
}

// The prefixes looked in, in order: the one Wine would use, then the default one.
std::vector<std::string> prefixesWine()
{
    std::vector<std::string> prefixes;
    if (const std::string p = variable("WINEPREFIX"); !p.empty())
        prefixes.push_back(p);
    if (const std::string h = variable("HOME"); !h.empty())
        prefixes.push_back(h + "/.wine");
    return prefixes;
}

// The first of prefixesWine() whose system.reg can be read.
struct LectureWine {
    std::string prefixe;
    std::optional<std::string> exePath;
};

std::optional<LectureWine> lirePrefixeWine()
{
    for (const std::string& p : prefixesWine()) {
        LectureWine l{p, std::nullopt};
        if (lireFichierReg(p + "/system.reg", l.exePath))
            return l;
    }
    return std::nullopt;
}
#endif

} // namespace

std::optional<std::string> lireExePathWineTexte(std::string_view contenu)
{
    AnalyseurReg analyseur;
    Decoupeur decoupeur(analyseur);
    decoupeur.ajouter(contenu);
    decoupeur.finir();
    return analyseur.resultat();
}

std::optional<std::string> lireExePathWineMorceaux(const std::vector<std::string_view>& morceaux)
{
    AnalyseurReg analyseur;
    Decoupeur decoupeur(analyseur);
    for (std::string_view m : morceaux)
        decoupeur.ajouter(m);
    decoupeur.finir();
    return analyseur.resultat();
}

std::optional<std::string> lireExePathWine(const std::string& systemReg)
{
    std::optional<std::string> resultat;
    lireFichierReg(systemReg, resultat);
    return resultat;
}

std::string cheminHandlingPropose(const std::string& exePath)
{
    std::string chemin = exePath.size() > 12 ? exePath.substr(1, exePath.size() - 12) : std::string();
    chemin += suffixeHandling;
    return chemin;
}

std::optional<std::string> cheminLocalWine(const std::string& prefixe, const std::string& cheminWindows)
{
    const std::string& w = cheminWindows;
    const auto separateur = [](char c) { return c == '\\' || c == '/'; };
    const char lecteur = minuscule(w.empty() ? '\0' : w[0]);
    if (w.size() < 3 || lecteur < 'a' || lecteur > 'z' || w[1] != ':' || !separateur(w[2]))
        return std::nullopt;

    // Resolved by name first, as Windows does, so that ".." cannot leave the drive.
    std::vector<std::string> composants;
    std::size_t debut = 3;
    while (debut <= w.size()) {
        std::size_t fin = debut;
        while (fin < w.size() && !separateur(w[fin]))
            ++fin;
        const std::string c = w.substr(debut, fin - debut);
        if (c == "..") {
            if (composants.empty())
                return std::nullopt;
            composants.pop_back();
        } else if (!c.empty() && c != ".") {
            composants.push_back(c);
        }
        debut = fin + 1;
    }

    fs::path racine = fs::path(prefixe) / "dosdevices" / (std::string(1, lecteur) + ":");
    if (!existe(racine)) {
        if (lecteur != 'c')
            return std::nullopt;
        racine = fs::path(prefixe) / "drive_c";
    }
    fs::path chemin = racine;
    for (const std::string& c : composants)
        chemin = composantSansCasse(chemin, c);
    return chemin.string();
}

#ifdef _WIN32

namespace {

std::string utf8(std::wstring_view large)
{
    return vireclat::utf8DepuisUtf16(std::u16string(large.begin(), large.end()));
}

// What one view holds under "ExePath": its text up to the first NUL, or why it cannot be used. Neither when the
// key or the value is absent.
struct LectureVue {
    std::optional<std::wstring> texte;
    std::string refus;
};

// The value is read whole in UTF-16, however long: the ANSI call would turn a folder name outside the system's
// code page into question marks, and a fixed buffer would drop a deep folder.
LectureVue lireVue(REGSAM vue)
{
    LectureVue l;
    const std::wstring cle(cleInstallation.begin(), cleInstallation.end());
    const std::wstring nom(valeurExePath.begin(), valeurExePath.end());
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, cle.c_str(), 0, KEY_QUERY_VALUE | vue, &h) != ERROR_SUCCESS)
        return l;
    DWORD type = REG_NONE;
    DWORD taille = 0;
    std::vector<BYTE> octets;
    LONG r = RegQueryValueExW(h, nom.c_str(), nullptr, &type, nullptr, &taille);
    // Another program may make the value longer between two calls: ask again, a few times.
    for (int essai = 0; r == ERROR_SUCCESS && essai < 8; ++essai) {
        octets.resize(taille);
        DWORD lu = taille;
        r = RegQueryValueExW(h, nom.c_str(), nullptr, &type, octets.empty() ? nullptr : octets.data(), &lu);
        if (r == ERROR_SUCCESS) {
            octets.resize(lu);
            break;
        }
        if (r == ERROR_MORE_DATA) {
            taille = lu;
            r = ERROR_SUCCESS;
        }
    }
    RegCloseKey(h);
    if (r == ERROR_FILE_NOT_FOUND)
        return l;
    if (r != ERROR_SUCCESS) {
        l.refus = "la valeur ExePath ne se lit pas (erreur " + std::to_string(r) + ")";
        return l;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        l.refus = "la valeur ExePath n'est pas un texte (type " + std::to_string(type) + ")";
        return l;
    }
    std::wstring texte(octets.size() / sizeof(wchar_t), L'\0');
    std::memcpy(texte.data(), octets.data(), texte.size() * sizeof(wchar_t));
    const std::size_t nul = texte.find(L'\0');
    // A text the registry holds without its final NUL was not written by the installer; where it ends is a guess.
    if (nul == std::wstring::npos || octets.size() % sizeof(wchar_t) != 0) {
        l.refus = "la valeur ExePath n'est pas terminée";
        return l;
    }
    texte.resize(nul);
    if (type == REG_EXPAND_SZ && !texte.empty()) {
        const DWORD n = ExpandEnvironmentStringsW(texte.c_str(), nullptr, 0);
        std::wstring developpe(n, L'\0');
        if (n == 0 || ExpandEnvironmentStringsW(texte.c_str(), developpe.data(), n) != n) {
            l.refus = "la valeur ExePath ne se développe pas";
            return l;
        }
        developpe.resize(n - 1);
        texte = std::move(developpe);
    }
    if (texte.empty()) {
        l.refus = "la valeur ExePath est vide";
        return l;
    }
    l.texte = std::move(texte);
    return l;
}

constexpr REGSAM vues[] = {KEY_WOW64_32KEY, 0};

std::string nomVue(REGSAM vue)
{
    return vue != 0 ? "registre (vue 32 bits)" : "registre (vue 64 bits)";
}

} // namespace

std::optional<std::string> lireExePath()
{
    for (const REGSAM vue : vues)
        if (const auto l = lireVue(vue); l.texte)
            return utf8(*l.texte);
    return std::nullopt;
}

std::vector<Proposition> propositionsRegistre(std::vector<std::string>* endroitsVus, std::vector<Ecarte>* ecartes)
{
    if (endroitsVus)
        endroitsVus->push_back("registre");
    std::vector<Proposition> propositions;
    // 32-bit first, where the installer wrote and a 32-bit program looks; a view whose value is unusable, or whose
    // file is gone, leaves the other its chance.
    for (const REGSAM vue : vues) {
        const LectureVue l = lireVue(vue);
        std::string refus = l.refus;
        // Too short to hold a folder: the arithmetic would leave a name relative to wherever we run.
        if (l.texte && l.texte->size() <= 12)
            refus = "la valeur ExePath est trop courte pour nommer un dossier";
        if (!refus.empty()) {
            if (ecartes)
                ecartes->push_back({nomVue(vue), {}, l.texte ? refus + " (« " + utf8(*l.texte) + " »)" : refus});
            continue;
        }
        if (!l.texte)
            continue;
        // The arithmetic on UTF-16 units: a first character outside ASCII is dropped whole.
        const std::wstring suffixe(suffixeHandling.begin(), suffixeHandling.end());
        std::string chemin = utf8(l.texte->substr(1, l.texte->size() - 12) + suffixe);
        // Both views may hold the same path: it is tried, and told, once.
        if (std::none_of(propositions.begin(), propositions.end(),
                         [&](const Proposition& p) { return p.chemin == chemin; }))
            propositions.push_back({std::move(chemin), nomVue(vue)});
    }
    return propositions;
}

#else

std::optional<std::string> lireExePath()
{
    const auto l = lirePrefixeWine();
    return l ? l->exePath : std::nullopt;
}

std::vector<Proposition> propositionsRegistre(std::vector<std::string>* endroitsVus, std::vector<Ecarte>*)
{
    if (endroitsVus)
        for (const std::string& p : prefixesWine())
            endroitsVus->push_back("préfixe Wine " + p);
    const auto l = lirePrefixeWine();
    if (!l || !l->exePath)
        return {};
    auto chemin = cheminLocalWine(l->prefixe, cheminHandlingPropose(*l->exePath));
    if (!chemin)
        return {};
    return {{std::move(*chemin), "préfixe Wine " + l->prefixe}};
}

#endif

std::optional<std::string> propositionRegistre(std::string& comment, std::vector<std::string>* endroitsVus)
{
    auto p = propositionsRegistre(endroitsVus);
    if (p.empty())
        return std::nullopt;
    comment = std::move(p.front().comment);
    return std::move(p.front().chemin);
}

} // namespace localisation

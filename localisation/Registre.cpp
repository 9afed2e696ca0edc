#include "Registre.h"
#include "SansCasse.h"

#include "data/Fichier.h"
#include "data/Utf16.h"

#include <algorithm>
#include <cstdlib>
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

// The value is read with the ANSI call, as the game's tools do; the program's names are UTF-8.
std::string depuisAnsi(std::string_view ansi)
{
    if (ansi.empty())
        return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), large.data(), n);
    return vireclat::utf8DepuisUtf16(std::u16string(large.begin(), large.end()));
}

} // namespace

namespace {

// The value and the view it was read from: 32-bit first, where the installer wrote and a 32-bit program looks.
std::optional<std::string> lireExePathVue(bool& vue32)
{
    const std::string cle(cleInstallation);
    const std::string nom(valeurExePath);
    for (const REGSAM vue : {static_cast<REGSAM>(KEY_WOW64_32KEY), static_cast<REGSAM>(0)}) {
        HKEY h = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, cle.c_str(), 0, KEY_READ | vue, &h) != ERROR_SUCCESS)
            continue;
        char tampon[tailleTamponExePath] = {};
        DWORD taille = static_cast<DWORD>(tailleTamponExePath);
        const LONG r = RegQueryValueExA(h, nom.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(tampon), &taille);
        RegCloseKey(h);
        if (r != ERROR_SUCCESS)
            continue;
        const std::string_view lu(tampon, std::min<std::size_t>(taille, sizeof tampon));
        vue32 = vue != 0;
        return depuisAnsi(lu.substr(0, lu.find('\0')));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> lireExePath()
{
    bool vue32 = false;
    return lireExePathVue(vue32);
}

std::optional<std::string> propositionRegistre(std::string& comment, std::vector<std::string>* endroitsVus)
{
    if (endroitsVus)
        endroitsVus->push_back("registre");
    bool vue32 = false;
    const auto exePath = lireExePathVue(vue32);
    // Too short to hold a folder: the arithmetic would leave a name relative to wherever we run.
    if (!exePath || exePath->size() <= 12)
        return std::nullopt;
    comment = vue32 ? "registre (vue 32 bits)" : "registre (vue 64 bits)";
    return cheminHandlingPropose(*exePath);
}

#else

std::optional<std::string> lireExePath()
{
    const auto l = lirePrefixeWine();
    return l ? l->exePath : std::nullopt;
}

std::optional<std::string> propositionRegistre(std::string& comment, std::vector<std::string>* endroitsVus)
{
    if (endroitsVus)
        for (const std::string& p : prefixesWine())
            endroitsVus->push_back("préfixe Wine " + p);
    const auto l = lirePrefixeWine();
    if (!l || !l->exePath)
        return std::nullopt;
    comment = "préfixe Wine " + l->prefixe;
    return cheminLocalWine(l->prefixe, cheminHandlingPropose(*l->exePath));
}

#endif

} // namespace localisation

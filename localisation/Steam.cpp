/*
 * Finds handling.cfg inside a Steam library. chercherDansSteam goes through the candidate Steam
 * roots, adds the libraries listed in a root's libraryfolders.vdf, and hands each one to
 * handlingDansBibliotheque, which takes the folder name from the game's manifest and checks the
 * file on disk. Both files are parsed by lireVdf, which builds a tree from the tokens cut by
 * Lecteur and gives no tree at all for malformed text. A failure is an empty result, so the search
 * goes on to the next library or root.
 */
#include "Steam.h"
#include "SansCasse.h"

#include "data/Fichier.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#ifdef _WIN32
#include "data/Utf16.h"
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace localisation {

namespace {

// Paths travel as UTF-8 text; u8 conversions keep them intact on Windows too.
fs::path versChemin(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string depuisChemin(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

bool fichierOrdinaire(const fs::path& p)
{
    // With the error_code overload a missing path counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::status(p, ec));
}

// Only a regular file is read: a FIFO planted there would block the read.
std::optional<std::string> lireFichierBorne(const fs::path& p)
{
    std::string contenu;
    if (vireclat::lireFichierOrdinaire(depuisChemin(p), tailleMaxVdf, contenu))
        return std::nullopt;
    return contenu;
}

// Cuts VDF text into tokens. It keeps a view, so the text must outlive the reader, and i_ only
// moves forward: each call to suivant resumes where the last one stopped.
class Lecteur {
public:
    explicit Lecteur(std::string_view t) : t_(t) {}

    enum class Sorte { fin, texte, ouvrant, fermant, erreur };

    Sorte suivant(std::string& texte)
    {
        for (;;) {
            // Blanks, comments and conditions may follow one another in any order, so the loop
            // starts over after each one until a token or the end is reached.
            while (i_ < t_.size() && blanc(t_[i_]))
                ++i_;
            if (i_ + 1 < t_.size() && t_[i_] == '/' && t_[i_ + 1] == '/') {
                while (i_ < t_.size() && t_[i_] != '\n')
                    ++i_;
                continue;
            }
            // Platform conditions such as [$WIN32] follow a value; they are ignored.
            if (i_ < t_.size() && t_[i_] == '[') {
                const auto fin = t_.find(']', i_);
                if (fin == std::string_view::npos)
                    return Sorte::erreur;
                i_ = fin + 1;
                continue;
            }
            break;
        }
        if (i_ >= t_.size())
            return Sorte::fin;
        const char c = t_[i_];
        if (c == '{' || c == '}') {
            ++i_;
            return c == '{' ? Sorte::ouvrant : Sorte::fermant;
        }
        texte.clear();
        if (c == '"') {
            // An escaped character is appended without being tested as a closing quote: a\"b reads
            // as a"b. Both D:\\Jeux and D:\Jeux give D:\Jeux. A string still open at the end of
            // the text is an error.
            for (++i_; i_ < t_.size(); ++i_) {
                const char d = t_[i_];
                if (d == '"') {
                    ++i_;
                    return Sorte::texte;
                }
                // Only \" and \\ are escapes; any other backslash stays as written.
                if (d == '\\' && i_ + 1 < t_.size() && (t_[i_ + 1] == '"' || t_[i_ + 1] == '\\'))
                    ++i_;
                texte.push_back(t_[i_]);
            }
            return Sorte::erreur;
        }
        // The first character is no blank, quote or brace, so the word is never empty and the
        // reader always advances. A // or [ inside it is kept: a//b is one word.
        while (i_ < t_.size() && !blanc(t_[i_]) && t_[i_] != '"' && t_[i_] != '{' && t_[i_] != '}')
            texte.push_back(t_[i_++]);
        return Sorte::texte;
    }

private:
    static bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
    std::string_view t_;
    std::size_t i_ = 0;
};

const NoeudVdf* enfant(const std::vector<NoeudVdf>& noeuds, std::string_view cle)
{
    // The first match wins when a key is repeated. The pointer is into the caller's tree and is
    // valid only as long as that tree.
    for (const NoeudVdf& n : noeuds)
        if (egauxSansCasse(n.cle, cle))
            return &n;
    return nullptr;
}

bool chiffres(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

#ifdef _WIN32
std::optional<std::string> steamPathDuRegistre()
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", 0, KEY_READ, &h) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t tampon[1024] = {};
    // Sizes are in bytes. Holding back one wchar_t leaves the last zero of the buffer untouched; a
    // value too long for the rest makes the query fail.
    DWORD taille = sizeof tampon - sizeof(wchar_t);
    DWORD type = 0;
    const LONG r = RegQueryValueExW(h, L"SteamPath", nullptr, &type, reinterpret_cast<LPBYTE>(tampon), &taille);
    RegCloseKey(h);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // taille now holds the bytes received: 20 bytes make 10 units. The stored text may or may not
    // end with a NUL, so it is cut at the first one, if any.
    std::u16string texte(reinterpret_cast<const char16_t*>(tampon), taille / sizeof(wchar_t));
    texte = texte.substr(0, texte.find(u'\0'));
    if (texte.empty())
        return std::nullopt;
    return vireclat::utf8DepuisUtf16(texte);
}
#endif

} // namespace

std::optional<std::vector<NoeudVdf>> lireVdf(std::string_view texte)
{
    if (texte.size() > tailleMaxVdf)
        return std::nullopt;
    std::vector<NoeudVdf> racine;
    // The open blocks, innermost last: an explicit stack, so nesting cannot exhaust the call stack.
    std::vector<std::vector<NoeudVdf>*> pile{&racine};
    Lecteur lecteur(texte);
    std::string cle;
    std::string valeur;
    for (;;) {
        switch (lecteur.suivant(cle)) {
        case Lecteur::Sorte::fin:
            if (pile.size() != 1)
                return std::nullopt;
            return racine;
        case Lecteur::Sorte::fermant:
            if (pile.size() == 1)
                return std::nullopt;
            pile.pop_back();
            continue;
        case Lecteur::Sorte::ouvrant:
        case Lecteur::Sorte::erreur: return std::nullopt;
        case Lecteur::Sorte::texte: break;
        }
        NoeudVdf n;
        n.cle = cle;
        switch (lecteur.suivant(valeur)) {
        case Lecteur::Sorte::texte:
            n.valeur = valeur;
            pile.back()->push_back(std::move(n));
            break;
        case Lecteur::Sorte::ouvrant:
            // pile also counts the root list, so its size is the depth the new block would have:
            // with a limit of 2, sizes 1 and 2 pass and 3 is refused.
            if (pile.size() > profondeurMaxVdf)
                return std::nullopt;
            n.bloc = true;
            pile.back()->push_back(std::move(n));
            // This address stays valid because nodes are added only to the innermost list: the
            // list holding this block cannot grow, and so move its nodes, until the block is
            // popped.
            pile.push_back(&pile.back()->back().enfants);
            break;
        default: return std::nullopt;
        }
    }
}

std::vector<std::string> dossiersBibliotheques(std::string_view libraryfolders)
{
    std::vector<std::string> dossiers;
    const auto arbre = lireVdf(libraryfolders);
    if (!arbre)
        return dossiers;
    const NoeudVdf* liste = enfant(*arbre, "libraryfolders");
    if (!liste || !liste->bloc)
        return dossiers;
    for (const NoeudVdf& n : liste->enfants) {
        if (!chiffres(n.cle))
            continue;
        // Two layouts are accepted: "1" "D:\\Jeux" gives the path directly, while "1" { "path"
        // "D:\\Jeux" } holds it one level down.
        const std::string* chemin = &n.valeur;
        if (n.bloc) {
            const NoeudVdf* p = enfant(n.enfants, "path");
            if (!p || p->bloc)
                continue;
            chemin = &p->valeur;
        }
        // Only identical texts are dropped here; two spellings of one folder are caught later by
        // chercherDansSteam, which compares canonical paths.
        if (!chemin->empty() && std::find(dossiers.begin(), dossiers.end(), *chemin) == dossiers.end())
            dossiers.push_back(*chemin);
    }
    return dossiers;
}

// The appid entry is optional: a manifest without one is accepted, but one that is a block or
// holds another identifier is refused.
std::optional<std::string> dossierInstallation(std::string_view manifeste)
{
    const auto arbre = lireVdf(manifeste);
    if (!arbre)
        return std::nullopt;
    const NoeudVdf* etat = enfant(*arbre, "AppState");
    if (!etat || !etat->bloc)
        return std::nullopt;
    // A manifest for another game copied under this name is not ours.
    if (const NoeudVdf* id = enfant(etat->enfants, "appid"); id && (id->bloc || id->valeur != identifiantSteamJeu))
        return std::nullopt;
    const NoeudVdf* dossier = enfant(etat->enfants, "installdir");
    if (!dossier || dossier->bloc)
        return std::nullopt;
    // The explicit length 4 puts the NUL among the refused characters; without it the view would
    // stop after the colon. The ".." test looks anywhere in the name, so a..b is refused too.
    const std::string& d = dossier->valeur;
    // One folder name under common/, nothing that could climb out of it or name a drive.
    if (d.empty() || d == "." || d.find("..") != std::string::npos ||
        d.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos)
        return std::nullopt;
    return d;
}

std::optional<std::string> handlingDansBibliotheque(const std::string& bibliotheque)
{
    const fs::path steamapps = versChemin(bibliotheque) / "steamapps";
    const auto manifeste = lireFichierBorne(steamapps / ("appmanifest_" + std::string(identifiantSteamJeu) + ".acf"));
    if (!manifeste)
        return std::nullopt;
    const auto dossier = dossierInstallation(*manifeste);
    if (!dossier)
        return std::nullopt;
    const fs::path fichier = steamapps / "common" / versChemin(*dossier) / "data" / "handling.cfg";
    if (!fichierOrdinaire(fichier))
        return std::nullopt;
    return depuisChemin(fichier);
}

std::vector<std::string> racinesSteam()
{
    std::vector<std::string> candidates;
#ifdef _WIN32
    if (auto p = steamPathDuRegistre())
        candidates.push_back(*p);
#else
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string h = home;
        candidates.push_back(h + "/.steam/steam");
        candidates.push_back(h + "/.local/share/Steam");
        candidates.push_back(h + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
    }
#endif
    return candidates;
}

// The first file found ends the search, so the order of racinesSteam, then each root before its
// listed libraries, decides between several copies.
std::optional<TrouveSteam> chercherDansSteam(std::vector<std::string>* endroitsVus)
{
    // ~/.steam/steam is usually a link to one of the others: each real folder is searched once, and each real
    // Steam folder's library list read once.
    const auto vue = [](std::set<fs::path>& vus, const std::string& dossier) {
        std::error_code ec;
        fs::path canonique = fs::weakly_canonical(versChemin(dossier), ec);
        // Records the folder and tells whether it was already there: false on the first call, true
        // on the next. If the path cannot be resolved, its written form is the key.
        return !vus.insert(ec ? versChemin(dossier) : canonique).second;
    };
    // Two sets are needed because a root is also its own first library: with a single set, marking
    // the root as seen would make the library loop skip it.
    std::set<fs::path> racinesVues;
    std::set<fs::path> vus;
    for (const std::string& racine : racinesSteam()) {
        // Noted before the directory test, so the list also names roots that do not exist.
        if (endroitsVus)
            endroitsVus->push_back("Steam " + racine);
        std::error_code ec;
        if (!fs::is_directory(versChemin(racine), ec) || vue(racinesVues, racine))
            continue;
        std::vector<std::string> bibliotheques{racine};
        if (const auto liste = lireFichierBorne(versChemin(racine) / "steamapps" / "libraryfolders.vdf"))
            for (std::string& b : dossiersBibliotheques(*liste))
                bibliotheques.push_back(std::move(b));
        for (const std::string& b : bibliotheques) {
            if (vue(vus, b))
                continue;
            if (endroitsVus && b != racine)
                endroitsVus->push_back("bibliothèque Steam " + b);
            if (auto chemin = handlingDansBibliotheque(b))
                return TrouveSteam{std::move(*chemin), b};
        }
    }
    return std::nullopt;
}

} // namespace localisation

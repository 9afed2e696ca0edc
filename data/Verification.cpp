#include "Verification.h"

#include "Lignes.h"
#include "TexteFichier.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace vireclat {

// ---- differences from stock -------------------------------------------------------------------------------

std::vector<Ecart> ecarts(const Modele& m)
{
    std::vector<Ecart> out;
    m.parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        for (const auto& champ : Modele::champsDe(record)) {
            const Modele::PROP& p = record.*champ.membre;
            if (p.modifie())
                out.push_back({id, g, champ.nom, p.origine, p.valeur});
        }
    });
    return out;
}

// ---- linter ---------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kJetonsAnim = 36;

enum class Sorte { Decimal, Entier, Propulsion, Moteur, Abs, Hexa, Feu };

// Kind of text of each car value column, columns 2 to 36.
constexpr std::array<Sorte, 35> kSortesCaisse = {
    Sorte::Decimal,    Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Entier,
    Sorte::Decimal,    Sorte::Decimal, Sorte::Decimal, Sorte::Entier,  Sorte::Decimal, Sorte::Decimal, Sorte::Decimal,
    Sorte::Propulsion, Sorte::Moteur,  Sorte::Decimal, Sorte::Decimal, Sorte::Abs,     Sorte::Decimal, Sorte::Decimal,
    Sorte::Decimal,    Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Decimal, Sorte::Decimal,
    Sorte::Decimal,    Sorte::Entier,  Sorte::Hexa,    Sorte::Hexa,    Sorte::Feu,     Sorte::Feu,     Sorte::Entier,
};
static_assert(kSortesCaisse.size() == Modele::champsCaisse.size());

bool chiffre(char c)
{
    return c >= '0' && c <= '9';
}

bool chiffres(std::string_view s, std::size_t& i)
{
    const std::size_t debut = i;
    while (i < s.size() && chiffre(s[i]))
        ++i;
    return i > debut;
}

bool estEntier(std::string_view s)
{
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    return chiffres(s, i) && i == s.size();
}

// What the game's number parsing takes whole: sign, digits with an optional point, optional exponent.
bool estDecimal(std::string_view s)
{
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    bool avant = chiffres(s, i);
    bool apres = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        apres = chiffres(s, i);
    }
    if (!avant && !apres)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!chiffres(s, i))
            return false;
    }
    return i == s.size();
}

bool estHexa(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!chiffre(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Null when the text fits, else the end of the sentence "« x » ...".
const char* horsSorte(Sorte sorte, std::string_view v)
{
    switch (sorte) {
    case Sorte::Decimal: return estDecimal(v) ? nullptr : "n'est pas un nombre décimal";
    case Sorte::Entier: return estEntier(v) ? nullptr : "n'est pas un nombre entier";
    case Sorte::Propulsion: return (v == "4" || v == "F" || v == "R") ? nullptr : "n'est pas « 4 », « F » ou « R »";
    case Sorte::Moteur: return (v == "D" || v == "E" || v == "P") ? nullptr : "n'est pas « D », « E » ou « P »";
    case Sorte::Abs: return (v == "0" || v == "1") ? nullptr : "n'est ni « 0 » ni « 1 »";
    case Sorte::Hexa: return estHexa(v) ? nullptr : "n'est pas un nombre hexadécimal";
    case Sorte::Feu: return (v.size() == 1 && v[0] >= '0' && v[0] <= '3') ? nullptr : "n'est pas un chiffre de 0 à 3";
    }
    return nullptr;
}

} // namespace

std::string citer(std::string_view s)
{
    constexpr std::size_t kMax = 40;
    std::string out = echapper(s.substr(0, kMax));
    if (s.size() > kMax)
        out += "…";
    return "« " + out + " »";
}

namespace {

struct Genres {
    const char* aucun; // "aucune voiture"
    const char* ligne; // "une ligne de voiture"
};

Genres mots(Genre g)
{
    switch (g) {
    case Genre::Voiture: return {"aucune voiture", "une ligne de voiture"};
    case Genre::Moto: return {"aucune moto", "une ligne de moto"};
    case Genre::Avion: return {"aucun avion", "une ligne d'avion"};
    case Genre::Bateau: return {"aucun bateau", "une ligne de bateau"};
    }
    return {"aucune voiture", "une ligne de voiture"};
}

// What the linter needs of one record: its column names, stock texts and kinds.
struct Colonnes {
    std::vector<const char*> noms;
    std::vector<const std::string*> origines;
    std::vector<Sorte> sortes;
};

template <class R, std::size_t N>
Colonnes colonnes(const R& r, const std::array<Modele::Champ<R>, N>& champs)
{
    Colonnes c;
    for (std::size_t i = 0; i < N; ++i) {
        c.noms.push_back(champs[i].nom);
        c.origines.push_back(&(r.*champs[i].membre).origine);
        // Special-line values are all decimal numbers.
        if constexpr (std::is_same_v<R, Modele::CAISSE>)
            c.sortes.push_back(kSortesCaisse[i]);
        else
            c.sortes.push_back(Sorte::Decimal);
    }
    return c;
}

template <class Map>
bool chercher(const Map& map, const std::string& id, Colonnes& c)
{
    auto it = map.find(id);
    if (it == map.end())
        return false;
    if constexpr (std::is_same_v<Map, Modele::MapCaisse>)
        c = colonnes(*it->second, Modele::champsCaisse);
    else if constexpr (std::is_same_v<Map, Modele::MapMoto>)
        c = colonnes(*it->second, Modele::champsMoto);
    else if constexpr (std::is_same_v<Map, Modele::MapAvion>)
        c = colonnes(*it->second, Modele::champsAvion);
    else
        c = colonnes(*it->second, Modele::champsBateau);
    return true;
}

class Verificateur {
public:
    explicit Verificateur(const Modele& stock) : stock_(stock) {}

    void ligne(std::size_t numero, std::string_view texte)
    {
        numero_ = numero;
        if (texte.empty() || texte[0] == ';')
            return;
        const auto tokens = decouper(texte);
        if (texte[0] == '^') {
            anim(tokens);
            return;
        }
        Genre g = Genre::Voiture;
        if (texte[0] == '!')
            g = Genre::Moto;
        else if (texte[0] == '$')
            g = Genre::Avion;
        else if (texte[0] == '%')
            g = Genre::Bateau;
        donnees(g, tokens);
    }

    void signaler(std::size_t numero, std::string raison) { out_.push_back({numero, std::move(raison)}); }
    std::vector<Anomalie> resultat() { return std::move(out_); }

private:
    void signaler(std::string raison) { signaler(numero_, std::move(raison)); }

    void anim(const std::vector<std::string_view>& t)
    {
        const std::string debut = "ligne « ^ » qui n'a pas la forme d'un groupe d'animation : ";
        if (t[0] != "^")
            signaler(debut + "premier jeton " + citer(t[0]) + " au lieu de « ^ » seul");
        if (t.size() != kJetonsAnim)
            signaler(debut + std::to_string(t.size()) + " jetons au lieu de " + std::to_string(kJetonsAnim));
        for (std::size_t i = 1; i < t.size(); ++i) {
            const bool ok = i == 1 ? estEntier(t[i]) : estDecimal(t[i]);
            if (!ok) {
                signaler(debut + "jeton " + std::to_string(i + 1) + " " + citer(t[i]) +
                         (i == 1 ? " n'est pas un numéro de groupe" : " n'est pas un nombre"));
                break;
            }
        }
    }

    void donnees(Genre g, const std::vector<std::string_view>& t)
    {
        // The identifier exactly as the reader takes it, marker token included.
        std::size_t premier = 0;
        std::string id;
        if (g != Genre::Voiture) {
            id = t[0];
            if (t[0].size() > 1)
                signaler("marqueur collé au jeton suivant " + citer(t[0]) +
                         " : le jeton d'après est pris pour l'identifiant");
            premier = 1;
        }
        if (t.size() <= premier) {
            signaler(
                g == Genre::Voiture
                    ? std::string(
                          "ligne faite seulement de blancs : lue comme une ligne de voiture sans identifiant, ignorée")
                    : std::string(mots(g).ligne) + " sans identifiant : ignorée");
            return;
        }
        id = t[premier];
        const auto valeurs =
            std::vector<std::string_view>(t.begin() + static_cast<std::ptrdiff_t>(premier) + 1, t.end());

        Colonnes c;
        bool connu = false;
        switch (g) {
        case Genre::Voiture: connu = chercher(stock_.mapCaisse, id, c); break;
        case Genre::Moto: connu = chercher(stock_.mapMoto, id, c); break;
        case Genre::Avion: connu = chercher(stock_.mapAvion, id, c); break;
        case Genre::Bateau: connu = chercher(stock_.mapBateau, id, c); break;
        }
        if (!connu && g == Genre::Voiture && !id.empty() &&
            std::string_view("!$%^;").find(id[0]) != std::string_view::npos) {
            signaler(
                "marqueur " + citer(id.substr(0, 1)) +
                " précédé de blancs : la ligne est lue comme une ligne de voiture, ignorée, perdue à l'enregistrement");
            return;
        }
        if (!connu) {
            signaler(std::string(mots(g).aucun) + " " + citer(id) +
                     " dans les données d'origine : ligne ignorée, perdue à l'enregistrement");
            return;
        }

        const std::size_t n = c.noms.size();
        if (valeurs.size() < n) {
            const std::size_t k = valeurs.size();
            std::string raison =
                std::to_string(k) + " valeurs sur les " + std::to_string(n) + " d'" + mots(g).ligne + " : ";
            raison += k + 1 == n
                          ? std::string(c.noms[k]) + " garde son texte"
                          : std::string("les champs ") + c.noms[k] + " à " + c.noms[n - 1] + " gardent leur texte";
            signaler(raison);
        } else if (valeurs.size() > n) {
            signaler(std::to_string(valeurs.size() - n) + " jeton(s) en trop après les " + std::to_string(n) +
                     " valeurs, ignoré(s) : " + citer(valeurs[n]) + (valeurs.size() - n > 1 ? "…" : ""));
        }
        for (std::size_t i = 0; i < n && i < valeurs.size(); ++i) {
            if (valeurs[i] == *c.origines[i])
                continue; // the stock's own texts are fine by definition ("0.1s", "400220000")
            if (const char* pourquoi = horsSorte(c.sortes[i], valeurs[i]))
                signaler(std::string(c.noms[i]) + " " + citer(valeurs[i]) + " " + pourquoi);
        }

        // A later line of the same vehicle and kind overwrites the earlier one's values.
        std::vector<std::string> lues(valeurs.begin(),
                                      valeurs.begin() + static_cast<std::ptrdiff_t>(std::min(n, valeurs.size())));
        auto [it, nouveau] = vues_.try_emplace({static_cast<int>(g), id}, numero_, lues);
        if (!nouveau) {
            if (it->second.second != lues)
                signaler(citer(id) + " déjà donné ligne " + std::to_string(it->second.first) +
                         " avec d'autres valeurs : cette ligne-ci l'emporte");
            it->second = {numero_, std::move(lues)};
        }
    }

    const Modele& stock_;
    std::size_t numero_ = 0;
    std::vector<Anomalie> out_;
    std::map<std::pair<int, std::string>, std::pair<std::size_t, std::vector<std::string>>> vues_;
};

} // namespace

std::vector<Anomalie> verifier(std::string_view contenu, const Modele& stock)
{
    Verificateur v(stock);
    std::size_t numero = 0;
    std::size_t pos = 0;
    while (pos < contenu.size()) {
        ++numero;
        std::size_t fin = contenu.find('\n', pos);
        if (fin == std::string_view::npos)
            fin = contenu.size();
        std::string_view ligne = contenu.substr(pos, fin - pos);
        pos = fin + 1;
        if (ligne.size() > kLigneMax) {
            v.signaler(numero, "ligne de plus de 11 999 caractères : la suite est ignorée");
            ligne = ligne.substr(0, kLigneMax);
        }
        if (const auto nul = ligne.find('\0'); nul != std::string_view::npos) {
            v.signaler(numero, "caractère NUL : la suite de la ligne est ignorée");
            ligne = ligne.substr(0, nul);
        }
        v.ligne(numero, ligne);
    }
    return v.resultat();
}

} // namespace vireclat

#include "Verification.h"

#include "Lignes.h"
#include "TexteFichier.h"

#include <algorithm>
#include <array>
#include <functional>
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

bool convient(Sorte sorte, std::string_view v)
{
    switch (sorte) {
    case Sorte::Decimal: return estDecimal(v);
    case Sorte::Entier: return estEntier(v);
    case Sorte::Propulsion: return v == "4" || v == "F" || v == "R";
    case Sorte::Moteur: return v == "D" || v == "E" || v == "P";
    case Sorte::Abs: return v == "0" || v == "1";
    case Sorte::Hexa: return estHexa(v);
    case Sorte::Feu: return v.size() == 1 && v[0] >= '0' && v[0] <= '3';
    }
    return true;
}

} // namespace

Texte textePourquoiHorsSorte(Sorte sorte)
{
    switch (sorte) {
    case Sorte::Decimal: return Texte::pasDecimal;
    case Sorte::Entier: return Texte::pasEntier;
    case Sorte::Propulsion: return Texte::pasPropulsion;
    case Sorte::Moteur: return Texte::pasMoteur;
    case Sorte::Abs: return Texte::pasAbs;
    case Sorte::Hexa: return Texte::pasHexa;
    case Sorte::Feu: return Texte::pasFeu;
    }
    return Texte::tel;
}

Texte texteAttendu(Sorte sorte)
{
    switch (sorte) {
    case Sorte::Decimal: return Texte::attenduDecimal;
    case Sorte::Entier: return Texte::attenduEntier;
    case Sorte::Propulsion: return Texte::attenduPropulsion;
    case Sorte::Moteur: return Texte::attenduMoteur;
    case Sorte::Abs: return Texte::attenduAbs;
    case Sorte::Hexa: return Texte::attenduHexa;
    case Sorte::Feu: return Texte::attenduFeu;
    }
    return Texte::tel;
}

const char* pourquoiHorsSorte(Sorte sorte)
{
    return francais(textePourquoiHorsSorte(sorte));
}

const char* attendu(Sorte sorte)
{
    return francais(texteAttendu(sorte));
}

std::string extraitCite(std::string_view s)
{
    constexpr std::size_t kMax = 40;
    std::string out = echapper(s.substr(0, kMax));
    if (s.size() > kMax)
        out += "…";
    return out;
}

Phrase citation(std::string_view s)
{
    return phrase(Texte::citation, {tel(extraitCite(s))});
}

std::string citer(std::string_view s)
{
    return enFrancais(citation(s));
}

bool estVide(std::string_view texte)
{
    return texte.find_first_not_of(" \t") == std::string_view::npos;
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

// What the linter needs of one record: its column names and stock texts.
struct Colonnes {
    std::vector<const char*> noms;
    std::vector<const std::string*> origines;
};

// Special-line values are all decimal numbers.
template <class R>
Sorte sorteDe(std::size_t colonne)
{
    if constexpr (std::is_same_v<R, Modele::CAISSE>)
        return kSortesCaisse[colonne];
    else
        return Sorte::Decimal;
}

template <class R, std::size_t N>
Colonnes colonnes(const R& r, const std::array<Modele::Champ<R>, N>& champs)
{
    Colonnes c;
    for (std::size_t i = 0; i < N; ++i) {
        c.noms.push_back(champs[i].nom);
        c.origines.push_back(&(r.*champs[i].membre).origine);
    }
    return c;
}

template <class Map>
bool chercher(const Map& map, const std::string& id, Colonnes& c)
{
    auto it = map.find(id);
    if (it == map.end())
        return false;
    if constexpr (std::is_same_v<Map, Modele::TableCaisses>)
        c = colonnes(*it->second, Modele::champsCaisse);
    else if constexpr (std::is_same_v<Map, Modele::TableMotos>)
        c = colonnes(*it->second, Modele::champsMoto);
    else if constexpr (std::is_same_v<Map, Modele::TableAvions>)
        c = colonnes(*it->second, Modele::champsAvion);
    else
        c = colonnes(*it->second, Modele::champsBateau);
    return true;
}

// Kinds of finding, each listed up to kAnomaliesParSorte times.
enum class Trouvaille {
    Longue,
    Nul,
    Anim,
    MarqueurColle,
    SansIdentifiant,
    MarqueurDecale,
    Inconnu,
    Manquantes,
    EnTrop,
    HorsSorte,
    Doublon,
    CtrlZ,
};
constexpr std::size_t kTrouvailles = static_cast<std::size_t>(Trouvaille::CtrlZ) + 1;

Phrase raisonCtrlZ(const ArretCtrlZ& a)
{
    Phrase suite = phrase(Texte::ctrlZFinDuFichier);
    if (a.lignesApres > 0) {
        suite = phrase(Texte::ctrlZLignesSuivantes, {nombre(a.lignesApres)});
        if (a.finDeLigne)
            suite = phrase(Texte::ctrlZFinDeLigneEt, {std::move(suite)});
    }
    return phrase(Texte::ctrlZ, {std::move(suite)});
}

// Without a stock model, only what the reader drops is reported: the end of a line cut at a NUL or past
// kLigneMax characters, and what follows a Ctrl-Z.
class Verificateur {
public:
    Verificateur(const Modele* stock, const std::function<void(const Anomalie&)>& rapporter)
        : stock_(stock), rapporter_(rapporter)
    {}

    void ligne(const Ligne& l)
    {
        numero_ = l.numero;
        if (l.coupee)
            signaler(Trouvaille::Longue, phrase(Texte::ligneCoupee));
        if (l.nul)
            signaler(Trouvaille::Nul, phrase(Texte::caractereNul));
        if (!stock_)
            return;
        const Classement c = classer(l.texte);
        if (c.sorte == SorteLigne::Ignoree)
            return;
        if (c.sorte == SorteLigne::Anim) {
            decouper(l.texte, jetons_);
            anim(jetons_);
            return;
        }
        donnees(c.genre, l.texte);
    }

    // After the text's last line, which the Ctrl-Z's line is or follows.
    void arret(const ArretCtrlZ& a)
    {
        numero_ = a.ligne;
        signaler(Trouvaille::CtrlZ, raisonCtrlZ(a));
    }

    // One closing finding per kind that had findings left out.
    void finir()
    {
        for (const Compte& c : comptes_)
            if (c.omises) {
                Phrase p = phrase(Texte::autresAnomalies, {nombre(c.omises), nombre(c.premiere)});
                rapporter_(Anomalie{c.derniere, enFrancais(p), true, std::move(p)});
            }
    }

private:
    // The linter's own findings: the command line tool's alone, in French.
    void signaler(Trouvaille sorte, std::string raison) { signaler(sorte, tel(std::move(raison))); }

    void signaler(Trouvaille sorte, Phrase raison)
    {
        Compte& c = comptes_[static_cast<std::size_t>(sorte)];
        if (c.listees < kAnomaliesParSorte) {
            if (c.listees++ == 0)
                c.premiere = numero_;
            std::string francais = enFrancais(raison);
            rapporter_(Anomalie{numero_, std::move(francais), false, std::move(raison)});
        } else {
            ++c.omises;
            c.derniere = numero_;
        }
    }

    void anim(const std::vector<std::string_view>& t)
    {
        const std::string debut = "ligne « ^ » qui n'a pas la forme d'un groupe d'animation : ";
        if (t[0] != "^")
            signaler(Trouvaille::Anim, debut + "premier jeton " + citer(t[0]) + " au lieu de « ^ » seul");
        if (t.size() != kJetonsAnim)
            signaler(Trouvaille::Anim,
                     debut + std::to_string(t.size()) + " jetons au lieu de " + std::to_string(kJetonsAnim));
        for (std::size_t i = 1; i < t.size(); ++i) {
            const bool ok = i == 1 ? estEntier(t[i]) : estDecimal(t[i]);
            if (!ok) {
                signaler(Trouvaille::Anim, debut + "jeton " + std::to_string(i + 1) + " " + citer(t[i]) +
                                               (i == 1 ? " n'est pas un numéro de groupe" : " n'est pas un nombre"));
                break;
            }
        }
    }

    void donnees(Genre g, std::string_view texte)
    {
        // The identifier exactly as the reader takes it, marker token included.
        Jetons jetons(texte);
        const EnTete e = lireEnTete(g, jetons);
        if (e.marqueur.size() > 1)
            signaler(Trouvaille::MarqueurColle, "marqueur collé au jeton suivant " + citer(e.marqueur) +
                                                    " : le jeton d'après est pris pour l'identifiant");
        if (e.sansIdentifiant) {
            signaler(
                Trouvaille::SansIdentifiant,
                g == Genre::Voiture
                    ? std::string(
                          "ligne faite seulement de blancs : lue comme une ligne de voiture sans identifiant, ignorée")
                    : std::string(mots(g).ligne) + " sans identifiant : ignorée");
            return;
        }
        const std::string id(e.id);
        auto& valeurs = jetons_;
        valeurs.clear();
        for (std::string_view t; jetons.lire(t);)
            valeurs.push_back(t);

        Colonnes c;
        bool connu = false;
        switch (g) {
        case Genre::Voiture: connu = chercher(stock_->mapCaisse, id, c); break;
        case Genre::Moto: connu = chercher(stock_->mapMoto, id, c); break;
        case Genre::Avion: connu = chercher(stock_->mapAvion, id, c); break;
        case Genre::Bateau: connu = chercher(stock_->mapBateau, id, c); break;
        }
        if (!connu && g == Genre::Voiture && !id.empty() &&
            std::string_view("!$%^;").find(id[0]) != std::string_view::npos) {
            signaler(Trouvaille::MarqueurDecale, "marqueur " + citer(id.substr(0, 1)) +
                                                     " précédé de blancs : la ligne est lue comme une ligne de "
                                                     "voiture, ignorée, perdue à l'enregistrement");
            return;
        }
        if (!connu) {
            signaler(Trouvaille::Inconnu, std::string(mots(g).aucun) + " " + citer(id) +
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
            signaler(Trouvaille::Manquantes, raison);
        } else if (valeurs.size() > n) {
            signaler(Trouvaille::EnTrop, std::to_string(valeurs.size() - n) + " jeton(s) en trop après les " +
                                             std::to_string(n) + " valeurs, ignoré(s) : " + citer(valeurs[n]) +
                                             (valeurs.size() - n > 1 ? "…" : ""));
        }
        for (std::size_t i = 0; i < n && i < valeurs.size(); ++i) {
            // The stock's own texts are fine by definition ("0.1s", "400220000").
            if (const char* pourquoi = vireclat::horsSorte(g, i, valeurs[i], *c.origines[i]))
                signaler(Trouvaille::HorsSorte, std::string(c.noms[i]) + " " + citer(valeurs[i]) + " " + pourquoi);
        }

        // A later line of the same vehicle and kind overwrites the earlier one's values.
        std::vector<std::string> lues(valeurs.begin(),
                                      valeurs.begin() + static_cast<std::ptrdiff_t>(std::min(n, valeurs.size())));
        auto [it, nouveau] = vues_.try_emplace({static_cast<int>(g), id}, numero_, lues);
        if (!nouveau) {
            if (it->second.second != lues)
                signaler(Trouvaille::Doublon, citer(id) + " déjà donné ligne " + std::to_string(it->second.first) +
                                                  " avec d'autres valeurs : cette ligne-ci l'emporte");
            it->second = {numero_, std::move(lues)};
        }
    }

    struct Compte {
        std::size_t listees = 0, omises = 0, premiere = 0, derniere = 0;
    };

    const Modele* stock_;
    const std::function<void(const Anomalie&)>& rapporter_;
    std::size_t numero_ = 0;
    std::array<Compte, kTrouvailles> comptes_{};
    std::vector<std::string_view> jetons_; // reused from line to line
    std::map<std::pair<int, std::string>, std::pair<std::size_t, std::vector<std::string>>> vues_;
};

void parcourir(std::string_view contenu, const Modele* stock, const std::optional<ArretCtrlZ>& arret,
               const std::function<void(const Anomalie&)>& rapporter)
{
    Verificateur v(stock, rapporter);
    pourChaqueLigne(contenu, [&v](const Ligne& l) { v.ligne(l); });
    if (arret)
        v.arret(*arret);
    v.finir();
}

} // namespace

void verifier(std::string_view contenu, const Modele& stock, const std::function<void(const Anomalie&)>& rapporter,
              const std::optional<ArretCtrlZ>& arret)
{
    parcourir(contenu, &stock, arret, rapporter);
}

std::vector<Anomalie> verifier(std::string_view contenu, const Modele& stock, const std::optional<ArretCtrlZ>& arret)
{
    std::vector<Anomalie> out;
    parcourir(contenu, &stock, arret, [&out](const Anomalie& a) { out.push_back(a); });
    return out;
}

std::vector<Anomalie> pertesALaLecture(std::string_view contenu, const std::optional<ArretCtrlZ>& arret)
{
    std::vector<Anomalie> out;
    parcourir(contenu, nullptr, arret, [&out](const Anomalie& a) { out.push_back(a); });
    return out;
}

Sorte sorteDe(Genre genre, std::size_t colonne)
{
    return genre == Genre::Voiture ? sorteDe<Modele::CAISSE>(colonne) : sorteDe<Modele::MOTO>(colonne);
}

const char* horsSorte(Genre genre, std::size_t colonne, std::string_view texte, std::string_view origine)
{
    const Sorte sorte = sorteDe(genre, colonne);
    if (texte == origine || convient(sorte, texte))
        return nullptr;
    return pourquoiHorsSorte(sorte);
}

const char* attendu(Genre genre, std::size_t colonne)
{
    return attendu(sorteDe(genre, colonne));
}

std::vector<HorsSorte> valeursHorsSorte(const Modele& m)
{
    std::vector<HorsSorte> out;
    m.parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        const auto& champs = Modele::champsDe(record);
        for (std::size_t i = 0; i < champs.size(); ++i) {
            const Modele::PROP& p = record.*champs[i].membre;
            if (p.valeur.empty() || std::any_of(p.valeur.begin(), p.valeur.end(), estBlanc))
                continue;
            if (const char* pourquoi = horsSorte(g, i, p.valeur, p.origine))
                out.push_back({id, g, i, champs[i].nom, p.valeur, pourquoi});
        }
    });
    return out;
}

} // namespace vireclat

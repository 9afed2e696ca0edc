#include "Verification.h"

#include "Edition.h"
#include "Lignes.h"
#include "TexteFichier.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

namespace vireclat {

// ---- differences from stock -------------------------------------------------------------------------------

std::vector<Ecart> ecarts(const Modele& m)
{
    std::vector<Ecart> out;
    m.parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        const auto& champs = Modele::champsDe(record);
        for (std::size_t i = 0; i < champs.size(); ++i) {
            const Modele::PROP& p = record.*champs[i].membre;
            // Flags are numbers: « 4088 » and « 00004088 » are one value.
            if (!memeValeur(g, i, p.origine, p.valeur))
                out.push_back({id, g, champs[i].nom, p.origine, p.valeur});
        }
    });
    return out;
}

// ---- what an open tells ----

Phrase phraseGardee(const LigneGardee& l)
{
    const Phrase ligne = phraseLigneDeGenre(l.genre);
    const std::size_t n = infoGenre(l.genre).valeurs;
    using P = LigneGardee::Pourquoi;
    switch (l.pourquoi) {
    case P::vehiculeInconnu:
        return phrase(l.valeurs == 1 ? Texte::gardeeInconnueUne : Texte::gardeeInconnue,
                      {ligne, citation(l.id), nombre(l.valeurs), nombre(n)});
    case P::genreAbsent:
        return phrase(l.valeurs == 1 ? Texte::gardeeGenreAbsentUne : Texte::gardeeGenreAbsent,
                      {ligne, citation(l.id), nombre(l.valeurs), nombre(n)});
    case P::sansVoiture: return phrase(Texte::gardeeSansVoiture, {ligne, citation(l.id)});
    case P::sansIdentifiant: return phrase(Texte::gardeeSansIdentifiant, {ligne});
    case P::marqueurColle: {
        Jetons jetons(l.texte);
        return phrase(Texte::gardeeMarqueurColle, {ligne, citation(lireEnTete(l.genre, jetons).marqueur)});
    }
    case P::marqueur: break;
    }
    return phrase(Texte::gardeeMarqueur, {citation(l.id)});
}

std::vector<Anomalie> avertissementsDeLecture(const RapportLecture& r, const std::vector<Anomalie>& pertes)
{
    // What the reader dropped of a line comes before what became of the line, as check lists them.
    std::vector<Anomalie> out, resumes;
    for (const Anomalie& a : pertes)
        (a.resume ? resumes : out).push_back(a);
    auto dire = [&out](std::size_t ligne, Phrase p) { out.push_back(Anomalie{ligne, false, std::move(p)}); };
    if (r.lignesVehicule == 0)
        dire(0, phrase(Texte::aucuneLigneVehicule));
    else if (r.autreJeu())
        dire(0, phrase(Texte::autreJeu));
    if (r.vehiculesAjoutes > 0)
        dire(0, phrase(r.vehiculesAjoutes == 1 ? Texte::vehiculeAjoute : Texte::vehiculesAjoutes,
                       {nombre(r.vehiculesAjoutes)}));
    for (const LigneGardee& l : r.gardees)
        dire(l.numero, phraseGardee(l));
    for (const auto& l : r.remplacees)
        dire(l.seconde,
             phrase(Texte::ligneRemplacee, {phraseLigneDeGenre(l.genre), citation(l.id), nombre(l.premiere)}));
    for (const auto& l : r.enTrop)
        dire(l.numero, phrase(Texte::jetonsEnTrop, {phraseLigneDeGenre(l.genre), citation(l.id), nombre(l.valeurs),
                                                    nombre(infoGenre(l.genre).valeurs)}));
    for (const auto& l : r.courtes) {
        const std::size_t n = infoGenre(l.genre).valeurs;
        Modele::selonGenre(l.genre, [&](auto table) {
            const auto& champs = decltype(table)::champs();
            const Phrase absents = l.valeurs + 1 == n
                                       ? phrase(Texte::unChamp, {tel(champs[l.valeurs].nom)})
                                       : phrase(Texte::desChamps, {tel(champs[l.valeurs].nom), tel(champs[n - 1].nom)});
            dire(l.numero,
                 phrase(l.valeurs == 1 ? Texte::valeurAbsente : Texte::valeursAbsentes,
                        {phraseLigneDeGenre(l.genre), citation(l.id), nombre(l.valeurs), nombre(n), absents}));
        });
    }
    std::stable_sort(out.begin(), out.end(), [](const Anomalie& a, const Anomalie& b) { return a.ligne < b.ligne; });
    out.insert(out.end(), resumes.begin(), resumes.end());
    return out;
}

// ---- linter ---------------------------------------------------------------------------------------------

namespace {

// Tokens on an animation line: the marker, an integer group number, then 34 decimals (1 + 1 + 34).
constexpr std::size_t kJetonsAnim = 36;

// ASCII digits only, whatever the locale; unlike std::isdigit, it also takes a negative char
// without a cast.
bool chiffre(char c)
{
    return c >= '0' && c <= '9';
}

// Moves i past a run of digits and tells whether there was at least one. i stays on the first
// other character, so callers can chain the parts of a number.
bool chiffres(std::string_view s, std::size_t& i)
{
    const std::size_t debut = i;
    while (i < s.size() && chiffre(s[i]))
        ++i;
    return i > debut;
}

// The whole text must be consumed: "+5" fits, while "", "-" and "5.0" do not. The size of the
// number is not limited.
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
    // One side of the point may be empty but not both: "5." and ".5" fit, "." and "-" do not.
    if (!avant && !apres)
        return false;
    // Once an "e" is seen, digits must follow: "1e-3" fits, "1e" does not.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!chiffres(s, i))
            return false;
    }
    // Leftover characters refuse the text: in "1700,5" the scan stops at the comma with i = 4,
    // short of the size 6.
    return i == s.size();
}

// The empty text needs its own test, since the loop would let it through. A "0x" prefix is refused
// at the "x".
bool estHexa(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!chiffre(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Letters are compared exactly, so a lowercase "f" does not fit Propulsion.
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
    // Reached only by a value outside the enumeration, which is then not reported.
    return true;
}

} // namespace

Phrase pourquoiHorsSorte(Sorte sorte)
{
    return phrase([sorte] {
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
    }());
}

Phrase attendu(Sorte sorte)
{
    return phrase([sorte] {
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
    }());
}

// The limit counts the raw bytes, before escaping: a text of 40 bytes is shown whole, one of 41
// gets the ellipsis.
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

std::optional<Phrase> marqueUtf8(std::string_view contenu)
{
    constexpr std::string_view marque = "\xEF\xBB\xBF";
    if (!contenu.starts_with(marque))
        return std::nullopt;
    const std::string_view ligne = contenu.substr(0, contenu.find_first_of("\r\n"));
    const std::string_view mot = ligne.substr(0, ligne.find_first_of(" \t", marque.size()));
    return phrase(Texte::marqueUtf8, {citation(mot), citation(mot.substr(marque.size()))});
}

// An empty text counts as blank too: find_first_not_of gives npos for it.
bool estVide(std::string_view texte)
{
    return texte.find_first_not_of(" \t") == std::string_view::npos;
}

namespace {

// What the linter needs of one record: its column names and, for a stock vehicle, its stock texts.
struct Colonnes {
    std::vector<const char*> noms;
    std::vector<const std::string*> origines; // empty for a vehicle the file adds
};

// The column names of kind `g`, and the stock texts of vehicle `id`'s record of that kind; false when the stock
// data has no such record.
bool chercher(const Modele& stock, Genre g, const std::string& id, Colonnes& c)
{
    return Modele::selonGenre(g, [&](auto table) {
        using T = decltype(table);
        for (const auto& champ : T::champs())
            c.noms.push_back(champ.nom);
        const auto& map = stock.*T::map;
        const auto it = map.find(id);
        if (it == map.end())
            return false;
        for (const auto& champ : T::champs())
            c.origines.push_back(&(it->second->*champ.membre).origine);
        return true;
    });
}

// An identifier with its ASCII letters in upper case, to find an added one that differs from a stock one by case
// only.
std::string sansCasse(std::string_view id)
{
    std::string out(id);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// Kinds of finding, each listed up to kAnomaliesParSorte times.
enum class Trouvaille {
    Longue,
    Nul,
    Anim,
    MarqueurColle,
    SansIdentifiant,
    Gardee,
    Manquantes,
    EnTrop,
    HorsSorte,
    Doublon,
    Casse,
    Fichier,
    CtrlZ,
};
// Derived from the last enumerator: a new kind must go before CtrlZ, or its counter would fall
// outside the array.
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
    // Keeps the pointer and a reference to the callback, not copies: both must outlive this
    // object.
    Verificateur(const Modele* stock, const std::function<void(const Anomalie&)>& rapporter)
        : stock_(stock), rapporter_(rapporter)
    {}

    // Before the first line: which lines add a vehicle and which are kept, as an open decides. Only lines that
    // could make a record (enough values, no stock record of their kind) change what the reader makes of other
    // lines, and only of lines of the same identifier: those lines alone are opened, in a model of their own, so
    // that check takes little memory whatever the file holds. Any other line is a stock vehicle's, or kept for a
    // reason that depends on the stock data alone.
    void lire(std::string_view contenu)
    {
        if (!stock_)
            return;
        pourChaqueLigne(contenu, [this](const Ligne& l) {
            if (const auto e = enTete(l.texte); e && e->valeurs >= infoGenre(e->genre).valeurs && !e->stock)
                candidats_.emplace(e->id);
        });
        std::string extrait;
        std::vector<std::size_t> numeros;
        RapportLecture& r = lecture_;
        pourChaqueLigne(contenu, [&](const Ligne& l) {
            const auto e = enTete(l.texte);
            if (!e)
                return;
            if (candidats_.count(e->id)) {
                extrait.append(l.texte).push_back('\n');
                numeros.push_back(l.numero);
            } else if (e->stock) {
                compter(r, e->genre, e->valeurs);
            }
        });
        if (!extrait.empty()) {
            Modele lu;
            lu.chargerStock();
            RapportLecture s = lu.ouvrir(extrait);
            for (LigneGardee& l : s.gardees) {
                l.numero = numeros[l.numero - 1];
                gardees_.emplace(l.numero, std::move(l));
            }
            r.lignesVehicule += s.lignesVehicule;
            r.lignesVoiture += s.lignesVoiture;
            r.voituresAuPlus32 += s.voituresAuPlus32;
            r.plusLongueVoiture = std::max(r.plusLongueVoiture, s.plusLongueVoiture);
        }
        // Before any open every vehicle's car record is in mapCaisse.
        if (!candidats_.empty())
            for (const auto& [id, c] : stock_->mapCaisse)
                stockSansCasse_.emplace(sansCasse(id), id);
        if (r.lignesVehicule == 0)
            signaler(Trouvaille::Fichier, phrase(Texte::aucuneLigneVehicule));
        else if (r.autreJeu())
            signaler(Trouvaille::Fichier, phrase(Texte::autreJeu));
    }

    void ligne(const Ligne& l)
    {
        numero_ = l.numero;
        if (l.coupee)
            signaler(Trouvaille::Longue, phrase(Texte::ligneCoupee));
        if (l.nul)
            signaler(Trouvaille::Nul, phrase(Texte::caractereNul));
        if (!stock_)
            return;
        // The open tells it on its own (see ouvrirFichier), not among what the reader dropped.
        if (l.numero == 1)
            if (auto marque = marqueUtf8(l.texte))
                signaler(Trouvaille::Fichier, std::move(*marque));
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
                rapporter_(Anomalie{c.derniere, true, std::move(p)});
            }
    }

private:
    void signaler(Trouvaille sorte, Phrase raison)
    {
        Compte& c = comptes_[static_cast<std::size_t>(sorte)];
        if (c.listees < kAnomaliesParSorte) {
            if (c.listees++ == 0)
                c.premiere = numero_;
            rapporter_(Anomalie{numero_, false, std::move(raison)});
        } else {
            ++c.omises;
            c.derniere = numero_;
        }
    }

    void anim(const std::vector<std::string_view>& t)
    {
        const auto forme = [](Phrase p) { return phrase(Texte::animForme, {std::move(p)}); };
        if (t[0] != "^")
            signaler(Trouvaille::Anim, forme(phrase(Texte::animPremierJeton, {citation(t[0])})));
        if (t.size() != kJetonsAnim)
            signaler(Trouvaille::Anim, forme(phrase(Texte::animJetons, {nombre(t.size()), nombre(kJetonsAnim)})));
        for (std::size_t i = 1; i < t.size(); ++i) {
            const bool ok = i == 1 ? estEntier(t[i]) : estDecimal(t[i]);
            if (!ok) {
                signaler(Trouvaille::Anim, forme(phrase(i == 1 ? Texte::animPasNumero : Texte::animPasNombre,
                                                        {nombre(i + 1), citation(t[i])})));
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
            signaler(Trouvaille::MarqueurColle, phrase(Texte::marqueurColle, {citation(e.marqueur)}));
        const auto gardee = gardees_.find(numero_);
        if (e.sansIdentifiant) {
            signaler(Trouvaille::SansIdentifiant,
                     g == Genre::Voiture
                         ? phrase(Texte::voitureSansIdentifiant)
                         : phraseGardee({numero_, g, {}, LigneGardee::Pourquoi::sansIdentifiant, {}, 0}));
            return;
        }
        if (gardee != gardees_.end()) {
            signaler(Trouvaille::Gardee, phraseGardee(gardee->second));
            return;
        }
        const std::string id(e.id);
        auto& valeurs = jetons_;
        valeurs.clear();
        for (std::string_view t; jetons.lire(t);)
            valeurs.push_back(t);

        // A line the reader neither kept nor gave a stock record adds a vehicle (or a line to one): it has no stock
        // text, so its values are checked against their kind alone.
        Colonnes c;
        const bool ajoute = !chercher(*stock_, g, id, c);
        if (ajoute && !candidats_.count(id)) {
            signaler(Trouvaille::Gardee, phraseGardee(gardeeSeule(g, e, texte, valeurs.size())));
            return;
        }
        const std::size_t n = c.noms.size();
        const auto cle = std::make_pair(static_cast<int>(g), id);
        if (ajoute && casses_.insert(id).second)
            if (const auto s = stockSansCasse_.find(sansCasse(id)); s != stockSansCasse_.end() && s->second != id)
                signaler(Trouvaille::Casse, phrase(Texte::casseSeule, {citation(id), citation(s->second)}));
        // The first line of an added record made it from its values; a short one is only a later line.
        if (valeurs.size() < n && (!ajoute || vues_.count(cle))) {
            const std::size_t k = valeurs.size();
            Phrase champs = k + 1 == n ? phrase(Texte::manquanteUne, {tel(c.noms[k])})
                                       : phrase(Texte::manquantesPlusieurs, {tel(c.noms[k]), tel(c.noms[n - 1])});
            signaler(Trouvaille::Manquantes,
                     phrase(k == 1 ? Texte::uneValeurSur : Texte::manquantes,
                            {nombre(k), nombre(n), phrase(infoGenre(g).ligne), std::move(champs)}));
        } else if (valeurs.size() > n) {
            signaler(Trouvaille::EnTrop, phrase(valeurs.size() - n > 1 ? Texte::enTropEtPlus : Texte::enTrop,
                                                {nombre(valeurs.size() - n), nombre(n), citation(valeurs[n])}));
        }
        for (std::size_t i = 0; i < n && i < valeurs.size(); ++i) {
            // The stock's own texts are fine by definition ("0.1s", "400220000").
            const std::string_view origine = ajoute ? std::string_view() : std::string_view(*c.origines[i]);
            if (const auto pourquoi = vireclat::horsSorte(g, i, valeurs[i], origine))
                signaler(Trouvaille::HorsSorte,
                         phrase(Texte::horsSorte, {tel(c.noms[i]), citation(valeurs[i]), *pourquoi}));
        }

        // A later line of the same vehicle and kind overwrites the earlier one's values.
        std::vector<std::string> lues(valeurs.begin(),
                                      valeurs.begin() + static_cast<std::ptrdiff_t>(std::min(n, valeurs.size())));
        auto [it, nouveau] = vues_.try_emplace(cle, numero_, lues);
        if (!nouveau) {
            if (it->second.second != lues)
                signaler(Trouvaille::Doublon, phrase(Texte::doublon, {citation(id), nombre(it->second.first)}));
            it->second = {numero_, std::move(lues)};
        }
    }

    // A data line's kind, identifier and number of values, and whether the stock data has its record.
    struct Entete {
        Genre genre;
        std::string_view id;
        std::size_t valeurs;
        bool stock;
    };
    std::optional<Entete> enTete(std::string_view texte) const
    {
        const Classement c = classer(texte);
        if (c.sorte != SorteLigne::Donnees)
            return std::nullopt;
        Jetons jetons(texte);
        const EnTete e = lireEnTete(c.genre, jetons);
        if (e.sansIdentifiant)
            return std::nullopt;
        std::size_t valeurs = 0;
        for (std::string_view t; jetons.lire(t);)
            ++valeurs;
        return Entete{c.genre, e.id, valeurs, aUnRecord(c.genre, e.id)};
    }

    bool aUnRecord(Genre g, std::string_view id) const
    {
        return Modele::selonGenre(g, [&](auto table) { return (stock_->*decltype(table)::map).count(id) > 0; });
    }

    // A stock vehicle's line, counted as the reader counts the lines that set a record.
    static void compter(RapportLecture& r, Genre g, std::size_t valeurs)
    {
        ++r.lignesVehicule;
        if (g != Genre::Voiture)
            return;
        const std::size_t lues = std::min(valeurs, infoGenre(g).valeurs);
        ++r.lignesVoiture;
        if (lues <= 32)
            ++r.voituresAuPlus32;
        r.plusLongueVoiture = std::max(r.plusLongueVoiture, lues);
    }

    // A line that no line of the file can add a vehicle for, and that is no stock vehicle's: kept, for the reason
    // the reader gives when neither the file nor the stock data has its vehicle's record of that kind.
    LigneGardee gardeeSeule(Genre g, const EnTete& e, std::string_view texte, std::size_t valeurs) const
    {
        using P = LigneGardee::Pourquoi;
        const std::string id(e.id);
        LigneGardee l;
        l.numero = numero_;
        l.genre = g;
        l.id = id;
        l.valeurs = valeurs;
        l.texte = texte;
        if (g != Genre::Voiture && e.marqueur.size() > 1)
            l.pourquoi = P::marqueurColle;
        else if (commenceParUnMarqueur(id))
            l.pourquoi = P::marqueur;
        else if (g != Genre::Voiture)
            l.pourquoi = stock_->mapCaisse.count(id) ? P::genreAbsent : P::sansVoiture;
        return l;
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
    std::set<std::string, std::less<>> candidats_; // identifiers of the lines that could add a vehicle
    RapportLecture lecture_; // the file's counts of vehicle lines
    std::map<std::size_t, LigneGardee> gardees_; // the lines of those identifiers the reader keeps, by number
    std::map<std::string, std::string> stockSansCasse_; // stock identifiers by their upper-case form
    std::set<std::string> casses_; // added identifiers already compared with the stock ones
};

// The lines of a file's raw bytes (up to its Ctrl-Z) as text mode gives them: the CR just before an LF is part of
// the line end, so the line is one byte shorter.
template <class F>
void pourChaqueLigneDesOctets(std::string_view octets, F&& f)
{
    pourChaqueLigne(octets, [&](const Ligne& brute) {
        Ligne l = brute;
        const char* p = brute.texte.data();
        const auto reste = static_cast<std::size_t>(octets.data() + octets.size() - p);
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', reste));
        const std::size_t n = nl ? static_cast<std::size_t>(nl - p) : reste;
        if (nl && n > 0 && p[n - 1] == '\r') {
            std::size_t t = n - 1;
            l.coupee = t > kLigneMax;
            if (l.coupee)
                t = kLigneMax;
            const char* zero = static_cast<const char*>(std::memchr(p, '\0', t));
            l.nul = zero != nullptr;
            if (zero)
                t = static_cast<std::size_t>(zero - p);
            l.texte = std::string_view(p, t);
        }
        f(static_cast<const Ligne&>(l));
    });
}

void parcourir(std::string_view contenu, const Modele* stock, const std::optional<ArretCtrlZ>& arret,
               const std::function<void(const Anomalie&)>& rapporter, bool bruts = false)
{
    Verificateur v(stock, rapporter);
    v.lire(contenu);
    if (bruts)
        pourChaqueLigneDesOctets(contenu, [&v](const Ligne& l) { v.ligne(l); });
    else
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

std::vector<Anomalie> pertesALaLecture(std::string_view contenu, const std::optional<ArretCtrlZ>& arret,
                                       bool octetsBruts)
{
    std::vector<Anomalie> out;
    if (octetsBruts)
        contenu = contenu.substr(0, contenu.find('\x1A'));
    parcourir(
        contenu, nullptr, arret, [&out](const Anomalie& a) { out.push_back(a); }, octetsBruts);
    return out;
}

Sorte sorteDe(Genre genre, std::size_t colonne)
{
    return Modele::selonGenre(genre, [colonne](auto table) { return decltype(table)::champs()[colonne].sorte; });
}

std::optional<Phrase> horsSorte(Genre genre, std::size_t colonne, std::string_view texte, std::string_view origine)
{
    const Sorte sorte = sorteDe(genre, colonne);
    if (texte == origine || convient(sorte, texte))
        return std::nullopt;
    return pourquoiHorsSorte(sorte);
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
            if (auto pourquoi = horsSorte(g, i, p.valeur, p.origine))
                out.push_back({id, g, i, champs[i].nom, p.valeur, std::move(*pourquoi)});
        }
    });
    return out;
}

} // namespace vireclat

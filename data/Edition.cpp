/*
 * Reads, checks and changes a vehicle's handling values by column name, and turns one line of text
 * into values that can be applied the same way. champsDuVehicule lists the columns as pointers
 * into the model's records, and lookups, checks and comparisons work on that list. A change goes
 * through preparer, which collects refusals and pending writes; affecter performs the writes when
 * nothing was refused. A line goes through lireLigneVehicule, whose LigneVehicule then suits
 * affectationsDeLigne, valeursChangees and cibleCollage. The rest handles text: characters outside
 * Latin-1, and the padding and comparison of hexadecimal flags.
 */
#include "Edition.h"

#include "Lignes.h"
#include "Verification.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace vireclat {

namespace {

// Each entry keeps its index in the table as its column and a pointer to the value inside `r`, so
// the entries hold good only while that record exists.
template <class R, std::size_t N>
void ajouter(std::vector<ChampNomme>& out, Genre g, R& r, const std::array<Modele::Champ<R>, N>& champs)
{
    for (std::size_t i = 0; i < N; ++i)
        out.push_back({champs[i].nom, g, i, &(r.*champs[i].membre)});
}

RefusAffectation refuser(Refus r, std::string champ, std::string texte, Phrase raison)
{
    return {r, std::move(champ), std::move(texte), std::move(raison)};
}

RefusAffectation vehiculeInconnu(const std::string& vehicule)
{
    // There is no column to name here, so the refusal's field name is empty and its text is the
    // vehicle's identifier.
    return refuser(Refus::vehiculeInconnu, "", vehicule, phrase(Texte::vehiculeInconnu, {citation(vehicule)}));
}

RefusAffectation champInconnu(const std::string& champ, const std::string& texte, const std::string& vehicule)
{
    return refuser(Refus::champInconnu, champ, texte,
                   phrase(Texte::champInconnu, {citation(champ), citation(vehicule)}));
}

// Exact, case-sensitive match on the name; the first entry wins, and the end iterator means no
// such column.
std::vector<ChampNomme>::const_iterator trouver(const std::vector<ChampNomme>& champs, std::string_view nom)
{
    return std::find_if(champs.begin(), champs.end(), [nom](const ChampNomme& c) { return c.nom == nom; });
}

} // namespace

// An identifier found in none of the maps gives an empty list, which callers take as an unknown
// vehicle. Car columns come first, then those of each special kind that holds the identifier.
std::vector<ChampNomme> champsDuVehicule(Modele& m, const std::string& id)
{
    const auto moto = m.mapMoto.find(id);
    const auto avion = m.mapAvion.find(id);
    const auto bateau = m.mapBateau.find(id);
    // A special vehicle's car record is its link once linked, its car line before.
    Modele::CAISSE* caisse = nullptr;
    if (moto != m.mapMoto.end())
        caisse = m.caisseDe(id, moto->second->caisse);
    else if (avion != m.mapAvion.end())
        caisse = m.caisseDe(id, avion->second->caisse);
    else if (bateau != m.mapBateau.end())
        caisse = m.caisseDe(id, bateau->second->caisse);
    else if (const auto it = m.mapCaisse.find(id); it != m.mapCaisse.end())
        caisse = it->second;

    std::vector<ChampNomme> out;
    if (caisse)
        ajouter(out, Genre::Voiture, *caisse, Modele::champsCaisse);
    if (moto != m.mapMoto.end())
        ajouter(out, Genre::Moto, *moto->second, Modele::champsMoto);
    if (avion != m.mapAvion.end())
        ajouter(out, Genre::Avion, *avion->second, Modele::champsAvion);
    if (bateau != m.mapBateau.end())
        ajouter(out, Genre::Bateau, *bateau->second, Modele::champsBateau);
    return out;
}

// An empty `noms` keeps every column. Otherwise the result follows the order of the tables, not
// that of the request, and a name asked for twice appears once.
std::vector<RefusAffectation> champsNommes(Modele& m, const std::string& vehicule, const std::vector<std::string>& noms,
                                           std::vector<ChampNomme>& trouves)
{
    trouves = champsDuVehicule(m, vehicule);
    if (trouves.empty())
        return {vehiculeInconnu(vehicule)};
    std::vector<RefusAffectation> refus;
    for (const std::string& n : noms)
        if (trouver(trouves, n) == trouves.end())
            refus.push_back(champInconnu(n, "", vehicule));
    // One unknown name empties the whole result, so a caller that overlooks the refusals still
    // gets no partial list.
    if (!refus.empty())
        trouves.clear();
    else if (!noms.empty())
        std::erase_if(
            trouves, [&noms](const ChampNomme& c) { return std::find(noms.begin(), noms.end(), c.nom) == noms.end(); });
    return refus;
}

namespace {

using AFaire = std::vector<std::pair<Modele::PROP*, const std::string*>>;

// Checks every change; the accepted ones go to `aFaire`.
std::vector<RefusAffectation> preparer(Modele& m, const std::string& vehicule,
                                       const std::vector<Affectation>& changements, bool forcer, AFaire& aFaire)
{
    const auto champs = champsDuVehicule(m, vehicule);
    if (champs.empty())
        return {vehiculeInconnu(vehicule)};

    std::vector<RefusAffectation> refus;
    // The views point at names reached through `champs`, which lives to the end of the function.
    std::set<std::string_view> vus;
    for (const Affectation& a : changements) {
        const auto c = trouver(champs, a.champ);
        auto refuserCe = [&](Refus r, Texte t, std::vector<Phrase> p) {
            refus.push_back(refuser(r, a.champ, a.texte, phrase(t, std::move(p))));
        };
        if (c == champs.end()) {
            refus.push_back(champInconnu(a.champ, a.texte, vehicule));
            continue;
        }
        const Phrase nom = tel(std::string(c->nom));
        // Two texts for one value in one request is a mistake in the script, not an order to follow.
        if (!vus.insert(c->nom).second) {
            refuserCe(Refus::champRepete, Texte::champRepete, {nom});
            continue;
        }
        if (a.texte.empty()) {
            refuserCe(Refus::valeurVide, Texte::valeurVide, {nom});
            continue;
        }
        if (std::any_of(a.texte.begin(), a.texte.end(), estBlanc)) {
            refuserCe(Refus::valeurAvecBlancs, Texte::valeurAvecBlancs, {nom, citation(a.texte)});
            continue;
        }
        // Forcing lifts this check alone: unknown or repeated names and empty or blank-holding
        // texts are refused either way.
        if (!forcer)
            if (auto pourquoi = horsSorte(c->genre, c->colonne, a.texte, c->prop->origine)) {
                refuserCe(Refus::horsSorte, Texte::horsSorte, {nom, citation(a.texte), std::move(*pourquoi)});
                continue;
            }
        // Nothing is written yet. The text is kept by address, so `changements` must outlive
        // `aFaire`.
        aFaire.emplace_back(c->prop, &a.texte);
    }
    return refus;
}

// Calls f with the field table of kind `genre`.
template <class F>
decltype(auto) avecChamps(Genre genre, F&& f)
{
    return Modele::selonGenre(genre, [&f](auto table) -> decltype(auto) { return f(decltype(table)::champs()); });
}

std::size_t nombreDeValeurs(Genre genre)
{
    return infoGenre(genre).valeurs;
}

// A byte that no handling text holds: a control character other than the blanks, or DEL.
bool estBinaire(char c)
{
    // Without the cast, a Latin-1 byte such as 0xE9 would be negative where char is signed, and
    // would pass for a control character.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && !estBlanc(c)) || u == 0x7F;
}

} // namespace

std::vector<RefusAffectation> affecter(Modele& m, const std::string& vehicule,
                                       const std::vector<Affectation>& changements, bool forcer)
{
    AFaire aFaire;
    auto refus = preparer(m, vehicule, changements, forcer, aFaire);
    // The writes wait until every change has been checked, so one refusal leaves all the values as
    // they were.
    if (refus.empty())
        for (const auto& [prop, texte] : aFaire)
            prop->valeur = *texte;
    return refus;
}

// Runs the same checks as affecter and drops the pending writes, so both give the same refusals
// for the same request.
std::vector<RefusAffectation> verifierAffectations(Modele& m, const std::string& vehicule,
                                                   const std::vector<Affectation>& changements, bool forcer)
{
    AFaire aFaire;
    return preparer(m, vehicule, changements, forcer, aFaire);
}

Phrase phraseLigneDeGenre(Genre genre, bool avecMarqueur)
{
    const Texte t = infoGenre(genre).ligne;
    // Car lines carry no marker, so the plain phrase serves for them even when the marker is asked
    // for.
    if (!avecMarqueur || genre == Genre::Voiture)
        return phrase(t);
    return phrase(Texte::ligneMarquee, {phrase(t), tel(std::string(marqueur(genre)))});
}

std::optional<std::string> ligneDuVehicule(const Modele& m, Genre genre, const std::string& id)
{
    // A special line is written with its car record's identifier, and not at all without one, as Ecrire does. A
    // car line is found through any special line of the vehicle once linked.
    const Modele::CAISSE* c = m.caisseDuVehicule(id);
    return Modele::selonGenre(genre, [&](auto table) -> std::optional<std::string> {
        using T = decltype(table);
        std::string out;
        if constexpr (T::genre == Genre::Voiture) {
            if (!c)
                return std::nullopt;
            // The table's kind, not `genre`: the same value, which the compiler then knows is a kind.
            ecrireLigne(out, T::genre, c->ID, *c);
        } else {
            const auto& map = m.*T::map;
            const auto it = map.find(id);
            if (it == map.end())
                return std::nullopt;
            const Modele::CAISSE* lien = m.caisseDe(id, it->second->caisse);
            if (!lien)
                return std::nullopt;
            ecrireLigne(out, T::genre, lien->ID, *it->second);
        }
        return out;
    });
}

// Builds the line's text just to see whether there is one, which keeps this answer in step with
// ligneDuVehicule.
bool aUneLigne(const Modele& m, const std::string& id, Genre genre)
{
    return ligneDuVehicule(m, genre, id).has_value();
}

// Returns either the line or the phrase that says why it was refused. The checks run from the raw
// bytes to the count of values, and the first that fails decides the message.
LectureLigne lireLigneVehicule(std::string_view texte)
{
    auto refus = [](Texte t, std::vector<Phrase> parametres = {}) {
        return LectureLigne{std::nullopt, phrase(t, std::move(parametres))};
    };
    if (const auto b = std::find_if(texte.begin(), texte.end(), estBinaire); b != texte.end()) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto u = static_cast<unsigned char>(*b);
        // The byte is shown as two hexadecimal digits: 0x7F gives 7 from the high half and F from
        // the low half, so "7F".
        return refus(Texte::caractereDeControle, {tel({kHex[u >> 4], kHex[u & 0xF]})});
    }

    // Split and cut as the reader splits a file; lines that hold only blanks do not count.
    std::size_t lignes = 0;
    Ligne seule;
    bool coupee = false;
    pourChaqueLigne(texte, [&](const Ligne& l) {
        if (std::all_of(l.texte.begin(), l.texte.end(), estBlanc))
            return;
        // The first line that counts is kept, but counting goes on so that the message can give
        // the total.
        if (++lignes == 1)
            seule = l;
        coupee = coupee || l.coupee;
    });
    if (lignes == 0)
        return refus(Texte::aucuneLigne);
    if (lignes > 1)
        return refus(Texte::plusieursLignes, {nombre(lignes)});
    if (coupee)
        return refus(Texte::ligneTropLongue, {nombre(kLigneMax)});

    const Classement c = classer(seule.texte);
    if (c.sorte == SorteLigne::Ignoree)
        return refus(Texte::commentaire);
    if (c.sorte == SorteLigne::Anim)
        return refus(Texte::ligneAnimation);
    // The header must be read before the loop below: both draw on `jetons`, and what is left after
    // the identifier is taken as the values.
    Jetons jetons(seule.texte);
    const EnTete e = lireEnTete(c.genre, jetons);
    if (e.sansIdentifiant)
        return refus(Texte::sansIdentifiant, {phraseLigneDeGenre(c.genre)});

    LigneVehicule l{c.genre, std::string(e.id), {}};
    for (std::string_view t; jetons.lire(t);)
        l.valeurs.emplace_back(t);
    const std::size_t attendues = nombreDeValeurs(c.genre);
    if (l.valeurs.size() != attendues) {
        const bool manque = l.valeurs.size() < attendues;
        // The sizes are unsigned, so the smaller is taken from the larger: 3 values where 5 are
        // expected give 2, not a huge number.
        const std::size_t ecart = manque ? attendues - l.valeurs.size() : l.valeurs.size() - attendues;
        return refus(
            !manque                 ? Texte::valeursEnTrop
            : l.valeurs.size() == 1 ? Texte::valeurManquante
                                    : Texte::valeursManquantes,
            {phraseLigneDeGenre(c.genre), citation(l.id), nombre(l.valeurs.size()), nombre(attendues), nombre(ecart)});
    }
    return {std::move(l), {}};
}

std::vector<Affectation> affectationsDeLigne(const LigneVehicule& ligne)
{
    // The value at index i takes the name of column i, and pairing stops at the shorter of the two
    // lists. The result has the form that affecter takes.
    return avecChamps(ligne.genre, [&ligne](const auto& champs) {
        std::vector<Affectation> out;
        for (std::size_t i = 0; i < champs.size() && i < ligne.valeurs.size(); ++i)
            out.push_back({champs[i].nom, ligne.valeurs[i]});
        return out;
    });
}

// Compares the exact texts, so "1.0" against "1.00" is listed as a change. Columns of the
// vehicle's other kinds are passed over.
std::vector<ValeurChangee> valeursChangees(Modele& m, const std::string& vehicule, const LigneVehicule& ligne)
{
    std::vector<ValeurChangee> out;
    for (const ChampNomme& c : champsDuVehicule(m, vehicule))
        if (c.genre == ligne.genre && c.colonne < ligne.valeurs.size() && c.prop->valeur != ligne.valeurs[c.colonne])
            out.push_back({c.nom, c.colonne, c.prop->valeur, ligne.valeurs[c.colonne]});
    return out;
}

std::optional<char32_t> horsLatin1(std::u16string_view texte)
{
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char32_t c = texte[i];
        if (c <= 0xFF)
            continue;
        // A character beyond 0xFFFF takes two UTF-16 units. The test on i + 1 keeps a high
        // surrogate at the end of the text from reading past it.
        const bool paire =
            c >= 0xD800 && c < 0xDC00 && i + 1 < texte.size() && texte[i + 1] >= 0xDC00 && texte[i + 1] < 0xE000;
        // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner
        // is returned as it stands.
        return paire ? 0x10000 + ((c - 0xD800) << 10) + (texte[i + 1] - 0xDC00) : c;
    }
    return std::nullopt;
}

// Pads on the left, which keeps the number the same: "2004" becomes "00002004". A text of eight
// characters or more is left alone.
void completerFlags(std::string& texte)
{
    if (texte.size() < 8)
        texte.insert(0, 8 - texte.size(), '0');
}

void completerFlags(LigneVehicule& ligne)
{
    if (ligne.genre != Genre::Voiture)
        return;
    // The flags columns are recognised by the record member they fill, so their place in the table
    // does not matter here.
    for (std::size_t i = 0; i < Modele::champsCaisse.size() && i < ligne.valeurs.size(); ++i)
        if (const auto m = Modele::champsCaisse[i].membre;
            m == &Modele::CAISSE::ModelFlags || m == &Modele::CAISSE::HandlingFlags)
            completerFlags(ligne.valeurs[i]);
}

namespace {

// A flags text's hexadecimal digits without the zeros in front, lower case; nothing when it is not a number.
std::optional<std::string> chiffres(std::string_view t)
{
    if (t.empty())
        return std::nullopt;
    std::string out;
    for (char c : t) {
        const bool chiffre = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!chiffre)
            return std::nullopt;
        // Zeros are dropped until a first other digit is kept: "00A0" gives "a0". "000" gives an
        // empty text, which still counts as a number, unlike the nullopt for a bad character.
        if (out.empty() && c == '0')
            continue;
        out += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    }
    return out;
}

} // namespace

// Identical texts match in any column. Beyond that, only the car's hexadecimal columns compare by
// number, so "00A0" equals "a0" there.
bool memeValeur(Genre genre, std::size_t colonne, std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    if (genre != Genre::Voiture || colonne >= Modele::champsCaisse.size() ||
        Modele::champsCaisse[colonne].sorte != Sorte::Hexa)
        return false;
    const auto x = chiffres(a);
    // Two texts that are not numbers both give nullopt, which compare equal; testing `x` first
    // keeps them from passing as the same value.
    return x && x == chiffres(b);
}

CibleCollage cibleCollage(const Modele& m, const LigneVehicule& ligne, const std::string& choisi)
{
    using Cas = CibleCollage::Cas;
    CibleCollage c;
    c.choisiPrend = !choisi.empty() && aUneLigne(m, choisi, ligne.genre);
    c.connu = aUneLigne(m, ligne.id, ligne.genre);
    // True when the model has neither a car record nor a special one for the line's identifier.
    c.aucun = !m.caisseDuVehicule(ligne.id) && !m.estSpecial(ligne.id);
    // The order decides: a car line for an unknown identifier is new even when a vehicle is
    // chosen. With A chosen and a line for a known B, the answer is to ask if A has a line of that
    // kind. When no branch applies, `cas` keeps its initial value.
    if (c.aucun && ligne.genre == Genre::Voiture)
        c.cas = Cas::nouveau;
    else if (!choisi.empty() && ligne.id == choisi)
        c.cas = c.choisiPrend ? Cas::choisi : Cas::sansLigneDeCeGenre;
    else if (c.choisiPrend)
        c.cas = Cas::demander;
    else if (c.connu && choisi.empty())
        c.cas = Cas::sonVehicule;
    return c;
}

} // namespace vireclat

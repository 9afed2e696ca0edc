/*
 * Undo and redo for a model, built from the difference between two photos of it rather than from
 * the commands that changed it. A photo copies the lines' texts and notes which records are
 * listed; difference() walks two photos side by side into an Etape, noter() stacks it, and
 * annuler() and retablir() replay it through appliquer(), position_ counting the steps now in
 * force. Steps keep raw pointers to the model's records and values, so these are checked against
 * what the model reaches before a value is written. Beside the stack, references_ and
 * lignesReference_ hold what touched values and lines were at the last enregistre(), from which
 * unsaved changes are found.
 */
#include "Historique.h"

#include <algorithm>
#include <tuple>

namespace vireclat {

namespace {

template <class F>
decltype(auto) selonGenreDe(Genre g, F&& f)
{
    return Modele::selonGenre(g, std::forward<F>(f));
}

// The record kind `g`'s map lists under `id`, null when none.
void* listee(const Modele& m, Genre g, std::string_view id)
{
    return selonGenreDe(g, [&](auto table) -> void* {
        using T = decltype(table);
        const auto& map = m.*T::map;
        const auto it = map.find(id);
        return it == map.end() ? nullptr : static_cast<void*>(it->second);
    });
}

// Puts `record` under `id` in kind `g`'s map, or takes the entry out when `record` is null. Only
// the map changes: the record itself is not destroyed, so a step can keep its address and list it
// again later. `record` must be of kind `g`, since the cast back from void* checks nothing.
void lister(Modele& m, Genre g, const std::string& id, void* record)
{
    selonGenreDe(g, [&](auto table) {
        using T = decltype(table);
        auto& map = m.*T::map;
        // The cursors may name the entry: a display sets them again from the list.
        m.*T::curseur = map.end();
        if (record)
            map.insert_or_assign(id, static_cast<typename T::Record*>(record));
        else
            map.erase(id);
        m.*T::curseur = map.end();
    });
}

// The value of kind `g`'s column `colonne` of vehicle `id` as the model reaches it now; null when it does not.
Modele::PROP* trouver(const Modele& m, Genre g, std::string_view id, std::size_t colonne)
{
    return selonGenreDe(g, [&](auto table) -> Modele::PROP* {
        using T = decltype(table);
        typename T::Record* r = nullptr;
        // A car record is reached through caisseDuVehicule, because one linked to a special line
        // is no longer in mapCaisse.
        if constexpr (T::genre == Genre::Voiture)
            r = m.caisseDuVehicule(id);
        else if (const auto it = (m.*T::map).find(id); it != (m.*T::map).end())
            r = it->second;
        if (!r || colonne >= T::champs().size())
            return nullptr;
        return &(r->*T::champs()[colonne].membre);
    });
}

template <class R>
std::vector<std::string> valeursDe(const R& r)
{
    std::vector<std::string> v;
    v.reserve(Modele::champsDe(r).size());
    for (const auto& champ : Modele::champsDe(r))
        v.push_back((r.*champ.membre).valeur);
    return v;
}

// The order of a photo's lines: by kind, then by identifier in byte order. difference() pairs
// lines by it, so both photos must keep it.
bool precede(const Photo::Ligne& a, const Photo::Ligne& b)
{
    return a.genre != b.genre ? a.genre < b.genre : OrdreOctets{}(a.id, b.id);
}

// Adds to `p` the lines of every vehicle that `garder` keeps, in order.
template <class Garder>
void photographier(const Modele& m, Photo& p, Garder garder)
{
    // A car record listed, then those that only a link reaches (a special vehicle's, once linked).
    for (const auto& [id, c] : m.mapCaisse)
        if (garder(id))
            p.lignes.push_back({Genre::Voiture, id, c, c, valeursDe(*c)});
    // The listed car lines end here. Those added next come map by map, so they are sorted and
    // stripped of duplicates on their own, then merged with the first run; comparing identifiers
    // is enough as all are car lines.
    const std::size_t listees = p.lignes.size();
    for (Genre g : kGenresSpeciaux)
        Modele::selonGenre(g, [&](auto table) {
            using T = decltype(table);
            if constexpr (T::genre != Genre::Voiture)
                for (const auto& [id, r] : m.*T::map)
                    if (r->caisse && garder(id) && !m.mapCaisse.count(id))
                        p.lignes.push_back({Genre::Voiture, id, nullptr, r->caisse, valeursDe(*r->caisse)});
        });
    // SEAPLANE's two special lines share one car record.
    std::sort(p.lignes.begin() + static_cast<std::ptrdiff_t>(listees), p.lignes.end(), precede);
    p.lignes.erase(std::unique(p.lignes.begin() + static_cast<std::ptrdiff_t>(listees), p.lignes.end(),
                               [](const auto& a, const auto& b) { return a.id == b.id; }),
                   p.lignes.end());
    std::inplace_merge(p.lignes.begin(), p.lignes.begin() + static_cast<std::ptrdiff_t>(listees), p.lignes.end(),
                       precede);
    for (Genre g : kGenresSpeciaux)
        Modele::selonGenre(g, [&](auto table) {
            using T = decltype(table);
            if constexpr (T::genre != Genre::Voiture)
                for (const auto& [id, r] : m.*T::map)
                    if (garder(id))
                        p.lignes.push_back({T::genre, id, r, r, valeursDe(*r)});
        });
}

} // namespace

Photo photographier(const Modele& m)
{
    Photo p;
    photographier(m, p, [](const std::string&) { return true; });
    return p;
}

// The lines of one vehicle, in the same order as the full photo. A car record reached only by a
// link is kept with a null `listee`, as there.
Photo photographier(const Modele& m, std::string_view id)
{
    // Found, not walked to: after every display.
    Photo p;
    const std::string cle(id);
    if (const Modele::CAISSE* c = m.caisseDuVehicule(id)) {
        const auto it = m.mapCaisse.find(id);
        p.lignes.push_back({Genre::Voiture, cle, it == m.mapCaisse.end() ? nullptr : it->second, c, valeursDe(*c)});
    }
    for (Genre g : kGenresSpeciaux)
        Modele::selonGenre(g, [&](auto table) {
            using T = decltype(table);
            if constexpr (T::genre != Genre::Voiture)
                if (const auto it = (m.*T::map).find(id); it != (m.*T::map).end())
                    p.lignes.push_back({T::genre, cle, it->second, it->second, valeursDe(*it->second)});
        });
    return p;
}

// Both photos must cover the same vehicles, or a listed line outside one of them would pass for
// added or removed. `m` must already be in the state of `apres`, since the values' addresses are
// looked up in it now.
Historique::Etape Historique::difference(const Photo& avant, const Photo& apres, Modele& m, Sorte sorte)
{
    Etape e;
    e.sorte = sorte;
    auto a = avant.lignes.begin();
    auto b = apres.lignes.begin();
    // Notes a line only when its listed record changed. A car record that a link alone reaches is
    // null on both sides and adds nothing here.
    auto presence = [&e](const Photo::Ligne& l, const void* x, const void* y) {
        if (x != y)
            e.lignes.push_back({l.genre, l.id, const_cast<void*>(x), const_cast<void*>(y)});
    };
    while (a != avant.lignes.end() || b != apres.lignes.end()) {
        if (b == apres.lignes.end() || (a != avant.lignes.end() && precede(*a, *b))) {
            presence(*a, a->listee, nullptr);
            ++a;
            continue;
        }
        if (a == avant.lignes.end() || precede(*b, *a)) {
            presence(*b, nullptr, b->listee);
            ++b;
            continue;
        }
        presence(*a, a->listee, b->listee);
        // Texts are compared only within one record; when another record took its place, the
        // change of pointer carries the values. A car that has just been linked keeps its record,
        // so its values are still compared.
        if (a->record == b->record)
            for (std::size_t i = 0; i < a->valeurs.size() && i < b->valeurs.size(); ++i)
                // A flags text a display padded is the same value: looking is not changing.
                if (!memeValeur(a->genre, i, a->valeurs[i], b->valeurs[i]))
                    e.valeurs.push_back({a->genre, static_cast<std::uint8_t>(i), a->id, trouver(m, a->genre, a->id, i),
                                         a->valeurs[i], b->valeurs[i]});
        ++a;
        ++b;
    }
    // A value that is no longer reached (its vehicle went in the same command) goes back with its record.
    std::erase_if(e.valeurs, [](const Modification& v) { return v.prop == nullptr; });
    // A step that is a single value names its kind, vehicle and column; others leave these at
    // their defaults.
    if (e.valeurs.size() == 1 && e.lignes.empty()) {
        e.genre = e.valeurs.front().genre;
        e.id = e.valeurs.front().id;
        e.colonne = e.valeurs.front().colonne;
    }
    return e;
}

// Adds a step already carried out on the model. An empty one returns first, so the steps that
// could be redone are kept.
void Historique::noter(Etape e)
{
    if (e.valeurs.empty() && e.lignes.empty())
        return;
    // With 5 steps, a save at 5 and two undone, position_ is 3: steps 4 and 5 go, and the save
    // point with them.
    etapes_.resize(position_);
    // A save point among the steps dropped can no longer be reached.
    if (enregistrement_ && *enregistrement_ > position_)
        enregistrement_.reset();
    retenir(e, false);
    // Typing in one value within kPause of the last entry extends the previous step: "10" to "1",
    // then "1" to "12", becomes "10" to "12". `quand` moves along, so the pause is measured from
    // the latest entry. position_ does not move, which is why propre() must be false: a save point
    // at this position would otherwise stand for a changed text.
    if (Etape* d = position_ > 0 ? &etapes_.back() : nullptr;
        d && e.sorte == Sorte::saisie && d->sorte == Sorte::saisie && e.valeurs.size() == 1 && d->valeurs.size() == 1 &&
        e.lignes.empty() && d->lignes.empty() && e.valeurs[0].prop == d->valeurs[0].prop &&
        e.quand - d->quand < kPause && !propre()) {
        d->valeurs[0].apres = std::move(e.valeurs[0].apres);
        d->quand = e.quand;
        d->apres = std::move(e.apres);
        return;
    }
    etapes_.push_back(std::move(e));
    position_ = etapes_.size();
}

// Records what each value and line was just before this step acts: `avant` going forward, `apres`
// when undoing. try_emplace keeps the first one since the save, so "4" to "5" to "6" still refers
// to "4".
void Historique::retenir(const Etape& e, bool defaire)
{
    for (const Modification& v : e.valeurs)
        references_.try_emplace(v.prop, Reference{v.genre, v.colonne, v.id, defaire ? v.apres : v.avant});
    for (const Presence& l : e.lignes)
        lignesReference_.try_emplace(CleLigne{l.genre, l.id}, defaire ? l.apres : l.avant);
}

// Undoes or redoes one step entirely or not at all; a refusal names the line that did not match.
std::optional<Historique::Refus> Historique::appliquer(Modele& m, const Etape& e, bool defaire)
{
    // Every record the step touches must be where the step left it: a vehicle that an open took away is not
    // brought back, and no value of a record the model no longer lists is written.
    for (const Presence& l : e.lignes)
        if (listee(m, l.genre, l.id) != (defaire ? l.apres : l.avant))
            return Refus{l.genre, l.id};
    // The lines first: a value changed along with its vehicle's lines is reached once they are back.
    const auto poserLignes = [&] {
        for (const Presence& l : e.lignes)
            lister(m, l.genre, l.id, defaire ? l.avant : l.apres);
    };
    // Puts the lines back as they were, in reverse order, when a value turns out not to be
    // reachable.
    const auto retirerLignes = [&] {
        for (auto it = e.lignes.rbegin(); it != e.lignes.rend(); ++it)
            lister(m, it->genre, it->id, defaire ? it->apres : it->avant);
    };
    poserLignes();
    for (const Modification& v : e.valeurs)
        if (trouver(m, v.genre, v.id, v.colonne) != v.prop) {
            retirerLignes();
            return Refus{v.genre, v.id};
        }
    // Must come before the writes and only once nothing can refuse.
    retenir(e, defaire);
    for (const Modification& v : e.valeurs)
        v.prop->valeur = defaire ? v.avant : v.apres;
    return std::nullopt;
}

// A refusal leaves position_ alone, so the same step is tried next time. With nothing to undo the
// result is empty, as on success.
std::optional<Historique::Refus> Historique::annuler(Modele& m)
{
    if (position_ == 0)
        return std::nullopt;
    if (auto refus = appliquer(m, etapes_[position_ - 1], true))
        return refus;
    --position_;
    return std::nullopt;
}

std::optional<Historique::Refus> Historique::retablir(Modele& m)
{
    if (position_ == etapes_.size())
        return std::nullopt;
    if (auto refus = appliquer(m, etapes_[position_], false))
        return refus;
    ++position_;
    return std::nullopt;
}

// Position 0 becomes the save point, so the model as it stands counts as saved.
void Historique::vider()
{
    etapes_.clear();
    etapes_.shrink_to_fit();
    position_ = 0;
    enregistre();
}

void Historique::enregistre()
{
    enregistrement_ = position_;
    references_.clear();
    lignesReference_.clear();
}

// An estimate of the steps' memory; the reference maps are not counted. A text of capacity 15 or
// less adds nothing beyond its object, one of 31 adds 32.
std::size_t Historique::octets() const
{
    const auto texte = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    std::size_t n = etapes_.size() * sizeof(Etape);
    for (const Etape& e : etapes_) {
        n += texte(e.id) + texte(e.avant.vehicule) + texte(e.apres.vehicule);
        n += e.valeurs.capacity() * sizeof(Modification) + e.lignes.capacity() * sizeof(Presence);
        for (const Modification& v : e.valeurs)
            n += texte(v.id) + texte(v.avant) + texte(v.apres);
        for (const Presence& l : e.lignes)
            n += texte(l.id);
    }
    return n;
}

// Counts values, not changes: one typed back to its saved text is not counted. The address is
// compared before `prop` is read, which skips values the model no longer reaches.
std::size_t Historique::valeursNonEnregistrees(const Modele& m) const
{
    std::size_t n = 0;
    for (const auto& [prop, r] : references_)
        if (trouver(m, r.genre, r.id, r.colonne) == prop && !memeValeur(r.genre, r.colonne, r.texte, prop->valeur))
            ++n;
    return n;
}

std::set<std::string, OrdreOctets> Historique::vehiculesNonEnregistres(const Modele& m) const
{
    std::set<std::string, OrdreOctets> ids;
    for (const auto& [prop, r] : references_)
        if (trouver(m, r.genre, r.id, r.colonne) == prop && !memeValeur(r.genre, r.colonne, r.texte, prop->valeur))
            ids.insert(r.id);
    // A line added, removed or replaced since the save marks its vehicle too, even if no value
    // differs.
    for (const auto& [cle, record] : lignesReference_)
        if (listee(m, cle.genre, cle.id) != record)
            ids.insert(cle.id);
    return ids;
}

} // namespace vireclat

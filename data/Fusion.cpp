#include "Fusion.h"

#include "Edition.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace vireclat {

namespace {

// One line of a model, as the writer writes it: its record's values by column, and the whole line.
struct LigneModele {
    Genre genre;
    std::string id;
    bool ajoute;
    std::vector<std::pair<const char*, const Modele::PROP*>> valeurs;
    std::string texte;
};

std::vector<LigneModele> lignes(const Modele& m)
{
    std::vector<LigneModele> out;
    m.parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        LigneModele l{g, id, record.ajoute, {}, {}};
        for (const auto& champ : Modele::champsDe(record))
            l.valeurs.emplace_back(champ.nom, &(record.*champ.membre));
        ecrireLigne(l.texte, g, id, record);
        out.push_back(std::move(l));
    });
    return out;
}

using Cle = std::pair<Genre, std::string>;

// Where each line of `liste` is, by kind and identifier.
std::map<Cle, std::size_t> index(const std::vector<LigneModele>& liste)
{
    std::map<Cle, std::size_t> out;
    for (std::size_t i = 0; i < liste.size(); ++i)
        out.emplace(Cle{liste[i].genre, liste[i].id}, i);
    return out;
}

// A copy of `b`'s line of kind `g` of vehicle `id` into `a`, as a line `a` adds: a car line first, so that a
// special line finds its car record (and takes it out of mapCaisse, as RattacherCaisses does).
void prendre(Modele& a, const Modele& b, Genre g, const std::string& id)
{
    Modele::selonGenre(g, [&](auto table) {
        using T = decltype(table);
        using R = typename T::Record;
        const R* source = nullptr;
        if constexpr (T::genre == Genre::Voiture)
            source = b.caisseDuVehicule(id);
        else if (const auto it = (b.*T::map).find(id); it != (b.*T::map).end())
            source = it->second;
        if (!source)
            return;
        auto& proprietaire = a.*T::proprietaire;
        proprietaire.push_back(std::make_unique<R>(*source));
        R* r = proprietaire.back().get();
        if constexpr (T::genre == Genre::Voiture) {
            a.mapCaisse.emplace(id, r);
        } else {
            r->caisse = a.caisseDuVehicule(id);
            (a.*T::map).emplace(id, r);
            a.mapCaisse.erase(id);
        }
    });
}

// Whether a kept line would be read as a line of a vehicle the model has: the reader would then take it for that
// vehicle's line, changing its values.
bool lueCommeVehicule(const Modele& m, const LigneGardee& l)
{
    using P = LigneGardee::Pourquoi;
    if (l.pourquoi == P::marqueur || l.pourquoi == P::sansIdentifiant)
        return false;
    if (l.genre == Genre::Voiture)
        return m.caisseDuVehicule(l.id) != nullptr;
    return Modele::selonGenre(l.genre, [&](auto table) { return (m.*decltype(table)::map).count(l.id) > 0; });
}

} // namespace

std::vector<Ecart> ecartsEtAjouts(const Modele& m)
{
    std::vector<Ecart> out;
    for (const LigneModele& l : lignes(m)) {
        if (l.ajoute)
            out.push_back({l.id, l.genre, std::string(kLigneEntiere), "", l.texte});
        for (std::size_t i = 0; i < l.valeurs.size(); ++i)
            if (const Modele::PROP* p = l.valeurs[i].second; !memeValeur(l.genre, i, p->origine, p->valeur))
                out.push_back({l.id, l.genre, l.valeurs[i].first, p->origine, p->valeur});
    }
    return out;
}

std::vector<Ecart> ecartsEntre(const Modele& a, const Modele& b)
{
    const auto la = lignes(a);
    const auto lb = lignes(b);
    const auto ib = index(lb);
    std::vector<bool> vuesB(lb.size());
    std::vector<Ecart> out;
    for (const LigneModele& l : la) {
        const auto it = ib.find({l.genre, l.id});
        if (it == ib.end()) {
            out.push_back({l.id, l.genre, std::string(kLigneEntiere), l.texte, ""});
            continue;
        }
        vuesB[it->second] = true;
        const LigneModele& autre = lb[it->second];
        for (std::size_t i = 0; i < l.valeurs.size(); ++i)
            if (!memeValeur(l.genre, i, l.valeurs[i].second->valeur, autre.valeurs[i].second->valeur))
                out.push_back(
                    {l.id, l.genre, l.valeurs[i].first, l.valeurs[i].second->valeur, autre.valeurs[i].second->valeur});
    }
    for (std::size_t i = 0; i < lb.size(); ++i)
        if (!vuesB[i])
            out.push_back({lb[i].id, lb[i].genre, std::string(kLigneEntiere), "", lb[i].texte});
    return out;
}

ResultatFusion fusionner(Modele& a, const Modele& b, Preference preference)
{
    ResultatFusion resultat;
    std::vector<std::pair<const Modele::PROP*, std::string>> changements;

    // One rule for a value and for the "^" block: the side that kept the base gives way.
    auto regle = [preference](const auto& base, const auto& ta, const auto& tb, bool& conflit) {
        conflit = false;
        if (ta == tb || tb == base)
            return ta;
        if (ta == base)
            return tb;
        conflit = true;
        return preference == Preference::b ? tb : ta;
    };

    const auto la = lignes(a);
    const auto lb = lignes(b);
    const auto ia = index(la);
    const auto ib = index(lb);
    for (const LigneModele& l : la) {
        const auto it = ib.find({l.genre, l.id});
        if (it == ib.end())
            continue; // a line only `a` adds stays
        const LigneModele& autre = lb[it->second];
        for (std::size_t i = 0; i < l.valeurs.size(); ++i) {
            const Modele::PROP& pa = *l.valeurs[i].second;
            const Modele::PROP& pb = *autre.valeurs[i].second;
            // A vehicle both add has no common base (no text is empty): any difference is a conflict.
            const std::string base = l.ajoute ? std::string() : pa.origine;
            bool conflit = false;
            std::string texte = regle(base, pa.valeur, pb.valeur, conflit);
            if (conflit)
                resultat.conflits.push_back({l.id, l.genre, l.valeurs[i].first, base, pa.valeur, pb.valeur});
            if (texte != pa.valeur)
                changements.emplace_back(&pa, std::move(texte));
        }
    }
    bool conflitAnim = false;
    const auto anim = regle(a.lignesAnimStock, a.lignesAnim, b.lignesAnim, conflitAnim);
    if (conflitAnim)
        resultat.anim.push_back({a.lignesAnimStock, a.lignesAnim, b.lignesAnim});

    if (preference == Preference::aucune && (!resultat.conflits.empty() || conflitAnim))
        return resultat;
    // The walk's places in `a` are read-only only because the walk is: they are `a`'s own values, written here
    // without looking each one up again.
    for (const auto& [prop, texte] : changements)
        const_cast<Modele::PROP*>(prop)->valeur = texte;
    a.lignesAnim = anim;
    // The lines only `b` adds, car lines first.
    for (const bool voitures : {true, false})
        for (const LigneModele& l : lb)
            if ((l.genre == Genre::Voiture) == voitures && !ia.count({l.genre, l.id})) {
                prendre(a, b, l.genre, l.id);
                ++resultat.lignesPrises;
            }
    // Both sides' kept lines (`b`'s unless `a` keeps the same text), but none that a vehicle of the merge would now
    // read as its own line.
    std::vector<LigneGardee> gardees;
    auto garder = [&](const LigneGardee& l, bool deB) {
        if (lueCommeVehicule(a, l))
            resultat.gardeesEcartees.push_back({deB, l});
        else if (!deB || std::none_of(a.lignesGardees.begin(), a.lignesGardees.end(),
                                      [&](const LigneGardee& g) { return g.texte == l.texte; }))
            gardees.push_back(l);
    };
    for (const LigneGardee& l : a.lignesGardees)
        garder(l, false);
    for (const LigneGardee& l : b.lignesGardees)
        garder(l, true);
    a.lignesGardees = std::move(gardees);
    resultat.applique = true;
    return resultat;
}

} // namespace vireclat

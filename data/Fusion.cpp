#include "Fusion.h"

#include <stdexcept>

namespace vireclat {

namespace {

struct Repere {
    std::string vehicule;
    Genre genre;
    std::size_t colonne;
    const char* champ;
    const Modele::PROP* prop;
};

std::vector<Repere> reperes(const Modele& m)
{
    std::vector<Repere> out;
    m.parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        const auto& champs = Modele::champsDe(record);
        for (std::size_t i = 0; i < champs.size(); ++i)
            out.push_back({id, g, i, champs[i].nom, &(record.*champs[i].membre)});
    });
    return out;
}

// Both models come from the same stock data, so their walks visit the same values in the same order.
template <class F>
void parcourirEnsemble(const Modele& a, const Modele& b, F&& f)
{
    const auto ra = reperes(a);
    const auto rb = reperes(b);
    if (ra.size() != rb.size())
        throw std::logic_error("deux modèles de structures différentes");
    for (std::size_t i = 0; i < ra.size(); ++i) {
        if (ra[i].vehicule != rb[i].vehicule || ra[i].genre != rb[i].genre || ra[i].colonne != rb[i].colonne)
            throw std::logic_error("deux modèles de structures différentes");
        f(ra[i], *ra[i].prop, *rb[i].prop);
    }
}

} // namespace

std::vector<Ecart> ecartsEntre(const Modele& a, const Modele& b)
{
    std::vector<Ecart> out;
    parcourirEnsemble(a, b, [&out](const Repere& r, const Modele::PROP& pa, const Modele::PROP& pb) {
        if (pa.valeur != pb.valeur)
            out.push_back({r.vehicule, r.genre, r.champ, pa.valeur, pb.valeur});
    });
    return out;
}

ResultatFusion fusionner(Modele& a, const Modele& b, Preference preference)
{
    ResultatFusion resultat;
    std::vector<std::pair<Repere, std::string>> changements;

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

    parcourirEnsemble(a, b, [&](const Repere& r, const Modele::PROP& pa, const Modele::PROP& pb) {
        bool conflit = false;
        const std::string texte = regle(pa.origine, pa.valeur, pb.valeur, conflit);
        if (conflit)
            resultat.conflits.push_back({r.vehicule, r.genre, r.champ, pa.origine, pa.valeur, pb.valeur});
        if (texte != pa.valeur)
            changements.emplace_back(r, texte);
    });
    bool conflitAnim = false;
    const auto anim = regle(a.lignesAnimStock, a.lignesAnim, b.lignesAnim, conflitAnim);
    if (conflitAnim)
        resultat.anim.push_back({a.lignesAnimStock, a.lignesAnim, b.lignesAnim});

    if (preference == Preference::aucune && (!resultat.conflits.empty() || conflitAnim))
        return resultat;
    // The walk's places in `a` are read-only only because the walk is: they are `a`'s own values, written here
    // without looking each one up again.
    for (const auto& [r, texte] : changements)
        const_cast<Modele::PROP*>(r.prop)->valeur = texte;
    a.lignesAnim = anim;
    resultat.applique = true;
    return resultat;
}

} // namespace vireclat

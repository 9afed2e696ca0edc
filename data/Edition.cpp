#include "Edition.h"

#include "Lignes.h"
#include "Verification.h"

#include <algorithm>
#include <set>

namespace vireclat {

namespace {

template <class R, std::size_t N>
void ajouter(std::vector<ChampNomme>& out, Genre g, R& r, const std::array<Modele::Champ<R>, N>& champs)
{
    for (std::size_t i = 0; i < N; ++i)
        out.push_back({champs[i].nom, g, i, &(r.*champs[i].membre)});
}

RefusAffectation vehiculeInconnu(const std::string& vehicule)
{
    return {Refus::vehiculeInconnu, "", vehicule, "aucun véhicule " + citer(vehicule) + " dans les données"};
}

RefusAffectation champInconnu(const std::string& champ, const std::string& texte, const std::string& vehicule)
{
    return {Refus::champInconnu, champ, texte, "pas de colonne " + citer(champ) + " pour " + citer(vehicule)};
}

std::vector<ChampNomme>::const_iterator trouver(const std::vector<ChampNomme>& champs, std::string_view nom)
{
    return std::find_if(champs.begin(), champs.end(), [nom](const ChampNomme& c) { return c.nom == nom; });
}

} // namespace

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
    if (!refus.empty())
        trouves.clear();
    else if (!noms.empty())
        std::erase_if(
            trouves, [&noms](const ChampNomme& c) { return std::find(noms.begin(), noms.end(), c.nom) == noms.end(); });
    return refus;
}

std::vector<RefusAffectation> affecter(Modele& m, const std::string& vehicule,
                                       const std::vector<Affectation>& changements, bool forcer)
{
    const auto champs = champsDuVehicule(m, vehicule);
    if (champs.empty())
        return {vehiculeInconnu(vehicule)};

    std::vector<RefusAffectation> refus;
    std::vector<std::pair<Modele::PROP*, const std::string*>> aFaire;
    std::set<std::string_view> vus;
    for (const Affectation& a : changements) {
        const auto c = trouver(champs, a.champ);
        auto refuser = [&](Refus r, std::string raison) { refus.push_back({r, a.champ, a.texte, std::move(raison)}); };
        if (c == champs.end()) {
            refus.push_back(champInconnu(a.champ, a.texte, vehicule));
            continue;
        }
        const std::string nom(c->nom);
        // Two texts for one value in one request is a mistake in the script, not an order to follow.
        if (!vus.insert(c->nom).second) {
            refuser(Refus::champRepete, nom + " donné plus d'une fois");
            continue;
        }
        if (a.texte.empty()) {
            refuser(Refus::valeurVide, nom + " : valeur vide");
            continue;
        }
        if (std::any_of(a.texte.begin(), a.texte.end(), estBlanc)) {
            refuser(Refus::valeurAvecBlancs, nom + " " + citer(a.texte) + " : valeur avec des blancs");
            continue;
        }
        if (!forcer)
            if (const char* pourquoi = horsSorte(c->genre, c->colonne, a.texte, c->prop->origine)) {
                refuser(Refus::horsSorte, nom + " " + citer(a.texte) + " " + pourquoi);
                continue;
            }
        aFaire.emplace_back(c->prop, &a.texte);
    }
    if (refus.empty())
        for (const auto& [prop, texte] : aFaire)
            prop->valeur = *texte;
    return refus;
}

} // namespace vireclat

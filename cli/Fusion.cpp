#include "data/Fusion.h"
#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <sstream>

namespace vireclat::cli {

namespace {

// Both inputs are opened, so that the warnings of each are all shown in one run.
bool ouvrirDeux(Reecriture& reecriture, Modele& ma, const std::string& a, Modele& mb, const std::string& b)
{
    // Two named results, because a && between the calls themselves would skip b as soon as a
    // failed.
    const bool okA = reecriture.ouvrir(ma, a);
    const bool okB = reecriture.ouvrir(mb, b);
    return okA && okB;
}

std::string nombreDeLignes(const std::vector<std::string>& lignes)
{
    // French keeps the singular for zero: 0 gives "0 ligne", 1 "1 ligne", 2 "2 lignes".
    return std::to_string(lignes.size()) + (lignes.size() > 1 ? " lignes" : " ligne");
}

std::string joindre(const std::vector<std::string>& lignes)
{
    std::string out;
    for (const std::string& l : lignes)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

// One row per conflict. The "^" block has no single text a row can hold: its rows give line counts, JSON the
// lines themselves.
std::string conflits(const ResultatFusion& r, bool enJson)
{
    std::ostringstream out;
    if (!enJson) {
        // Both loops fill the same six tab-separated columns (vehicle, kind, field, stock, a, b),
        // so a script can split field and animation rows alike.
        for (const Conflit& c : r.conflits)
            out << c.vehicule << '\t' << nomGenre(c.genre) << '\t' << c.champ << '\t' << echapper(c.origine) << '\t'
                << echapper(c.a) << '\t' << echapper(c.b) << '\n';
        for (const ConflitAnim& c : r.anim)
            out << "^\tanim\t^\t" << nombreDeLignes(c.origine) << '\t' << nombreDeLignes(c.a) << '\t'
                << nombreDeLignes(c.b) << '\n';
        return out.str();
    }
    std::vector<ObjetJson> objets;
    for (const Conflit& c : r.conflits)
        objets.push_back({{"id", c.vehicule},
                          {"kind", std::string(nomGenre(c.genre))},
                          {"field", c.champ},
                          {"stock", c.origine},
                          {"a", c.a},
                          {"b", c.b}});
    for (const ConflitAnim& c : r.anim)
        objets.push_back({{"id", "^"},
                          {"kind", "anim"},
                          {"field", "^"},
                          {"stock", joindre(c.origine)},
                          {"a", joindre(c.a)},
                          {"b", joindre(c.b)}});
    tableauJson(out, objets);
    return out.str();
}

} // namespace

int differencesEntre(const std::string& a, const std::string& b, bool enJson)
{
    Reecriture lecture({.ecrire = false}); // nothing is written
    Modele ma;
    Modele mb;
    if (!ouvrirDeux(lecture, ma, a, mb, b))
        return kEchec;
    return afficherEcarts(ecartsEntre(ma, mb), enJson);
}

int fusionner(const std::string& a, const std::string& b, const std::string& sortie, const std::string& preference,
              bool enJson, bool forcer, bool garder)
{
    Reecriture reecriture({.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder});
    if (!reecriture.preparer({a, b}, sortie))
        return kEchec;
    Modele ma;
    Modele mb;
    if (!ouvrirDeux(reecriture, ma, a, mb, b))
        return kEchec;
    const Preference p = preference == "a" ? Preference::a : preference == "b" ? Preference::b : Preference::aucune;
    const ResultatFusion r = vireclat::fusionner(ma, mb, p);
    if (!r.applique) {
        if (!ecrireSortie("-", conflits(r, enJson)))
            return kEchec;
        erreur(std::to_string(r.conflits.size() + r.anim.size()) +
               " conflit(s), rien n'est écrit : --prefer a ou --prefer b pour les régler");
        return kTrouve;
    }
    // A kept line the merge leaves out is not lost without a word.
    for (const auto& g : r.gardeesEcartees)
        erreur((g.deB ? b : a) + ":" + std::to_string(g.ligne.numero) + ": " +
               enFrancais(phrase(Texte::gardeeEcartee, {citation(g.ligne.texte)})));
    // Settled conflicts are told, not hidden: the output may not be what the other mod's author meant.
    if (!r.conflits.empty() || !r.anim.empty())
        erreur(std::to_string(r.conflits.size() + r.anim.size()) + " conflit(s) réglé(s) en faveur de " +
               (p == Preference::a ? "A" : "B"));
    return reecriture.enregistrer(ma, sortie);
}

} // namespace vireclat::cli

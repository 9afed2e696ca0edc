// get and set: a vehicle's values read and changed by column name.

#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/Edition.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <sstream>

namespace vireclat::cli {

int lireValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& noms)
{
    Modele modele;
    if (!ouvrir(modele, entree))
        return kEchec;
    // Unknown names are refused before anything is printed, so a script never reads half an answer.
    std::vector<ChampNomme> champs;
    const auto refus = champsNommes(modele, vehicule, noms, champs);
    for (const RefusAffectation& r : refus)
        erreur(enFrancais(r.phrase));
    if (!refus.empty())
        return kEchec;
    std::ostringstream out;
    for (const ChampNomme& c : champs)
        out << c.nom << '=' << echapper(c.prop->valeur) << '\n';
    return ecrireSortie("-", out.str()) ? kSucces : kEchec;
}

// CHAMP=TEXTE arguments as changes; false after a message.
bool lireChangements(const std::vector<std::string>& arguments, std::vector<Affectation>& changements)
{
    for (const std::string& a : arguments) {
        const auto egal = a.find('=');
        if (egal == std::string::npos) {
            erreur(enFrancais(citation(a)) + " n'est pas de la forme CHAMP=TEXTE");
            return false;
        }
        changements.push_back({a.substr(0, egal), a.substr(egal + 1)});
    }
    return true;
}

// The changes on `vehicule`, all or nothing; false after the refusals.
bool appliquer(Modele& modele, const std::string& vehicule, const std::vector<Affectation>& changements, bool forcer)
{
    const auto refus = affecter(modele, vehicule, changements, forcer);
    for (const RefusAffectation& r : refus)
        erreur(enFrancais(r.phrase) + (r.refus == Refus::horsSorte ? " (--force pour l'écrire quand même)" : ""));
    if (!refus.empty())
        erreur("rien n'est écrit");
    return refus.empty();
}

int changerValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& arguments,
                   const std::string& sortie, bool forcer, bool garder)
{
    std::vector<Affectation> changements;
    if (!lireChangements(arguments, changements))
        return kEchec;
    return reecrire(entree, sortie, {.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder},
                    [&](Modele& modele) { return appliquer(modele, vehicule, changements, forcer); });
}

} // namespace vireclat::cli

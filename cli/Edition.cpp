// add and remove: a vehicle the file adds, copied from another, and what the file adds taken out again.

#include "data/Edition.h"
#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/Genres.h"
#include "data/Verification.h"

namespace vireclat::cli {

namespace {

bool refuser(const std::string& raison)
{
    erreur(raison + " ; rien n'est écrit");
    return false;
}

// What remove takes out of the model: a vehicle the file adds, or (`nomGenre` a kind's tool name) the line of that
// kind a file adds to a stock vehicle. False after a message.
bool retirer(Modele& modele, const std::string& vehicule, const std::string& nomGenre)
{
    std::vector<ChampNomme> champs;
    if (const auto refus = champsNommes(modele, vehicule, {}, champs); !refus.empty())
        return refuser(enFrancais(refus.front().phrase));
    const Phrase cite = citation(vehicule);
    const Modele::CAISSE* caisse = modele.caisseDuVehicule(vehicule);
    const bool ajoute = caisse && caisse->ajoute;
    if (nomGenre.empty()) {
        if (!ajoute)
            return refuser(enFrancais(phrase(Texte::retraitVehiculeDOrigine, {cite})) +
                           (modele.estAjoute(vehicule) ? " (--kind pour retirer seulement une ligne que ce fichier "
                                                         "lui ajoute)"
                                                       : ""));
        modele.supprimerVehicule(vehicule, Genre::Voiture);
        return true;
    }
    const InfoGenre* info = nullptr;
    for (const InfoGenre& i : kGenres)
        if (i.nom == nomGenre)
            info = &i;
    if (!info)
        return refuser("genre inconnu : " + enFrancais(citation(nomGenre)));
    const Phrase ligne = phraseLigneDeGenre(info->genre);
    if (ajoute)
        return refuser(enFrancais(phrase(Texte::retraitVehiculeAjoute, {cite})) + ", sans --kind");
    if (!aUneLigne(modele, vehicule, info->genre))
        return refuser(enFrancais(phrase(Texte::retraitSansLigne, {cite, ligne})));
    if (!modele.supprimerVehicule(vehicule, info->genre))
        return refuser(enFrancais(phrase(Texte::retraitLigneDOrigine, {ligne, cite})));
    return true;
}

} // namespace

int ajouterVehicule(const std::string& entree, const std::string& nouveau, const std::string& depuis,
                    const std::vector<std::string>& arguments, const std::string& sortie, bool forcer, bool garder)
{
    std::vector<Affectation> changements;
    if (!lireChangements(arguments, changements))
        return kEchec;
    return reecrire(entree, sortie, {.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder},
                    [&](Modele& modele) {
                        // The copied vehicle is looked up as get and set look it up, and refused in the same words.
                        std::vector<ChampNomme> champs;
                        if (const auto refus = champsNommes(modele, depuis, {}, champs); !refus.empty())
                            return refuser(enFrancais(refus.front().phrase));
                        if (const auto refus = modele.refusNouvelIdentifiant(nouveau, depuis))
                            return refuser(enFrancais(*refus));
                        if (!modele.ajouterVehicule(nouveau, depuis))
                            return refuser(enFrancais(phrase(Texte::ajoutImpossible, {citation(nouveau)})));
                        return appliquer(modele, nouveau, changements, forcer);
                    });
}

int retirerVehicule(const std::string& entree, const std::string& vehicule, const std::string& nomGenre,
                    const std::string& sortie, bool forcer, bool garder)
{
    return reecrire(entree, sortie, {.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder},
                    [&](Modele& modele) { return retirer(modele, vehicule, nomGenre); });
}

} // namespace vireclat::cli

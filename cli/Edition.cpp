#include "data/Edition.h"
#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/Genres.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <algorithm>
#include <sstream>

namespace vireclat::cli {

namespace {

int refuser(const std::string& raison)
{
    erreur(raison + " ; rien n'est écrit");
    return kEchec;
}

} // namespace

int ajouterVehicule(const std::string& entree, const std::string& nouveau, const std::string& depuis,
                    const std::vector<std::string>& arguments, const std::string& sortie, bool forcer, bool garder)
{
    std::vector<Affectation> changements;
    if (!lireChangements(arguments, changements))
        return kEchec;
    Reecriture reecriture({.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder});
    Modele modele;
    if (!reecriture.preparer({entree}, sortie) || !reecriture.ouvrir(modele, entree))
        return kEchec;
    // The copied vehicle is looked up as get and set look it up, and refused in the same words.
    std::vector<ChampNomme> champs;
    if (const auto refus = champsNommes(modele, depuis, {}, champs); !refus.empty())
        return refuser(refus.front().raison);
    if (const auto refus = modele.refusNouvelIdentifiant(nouveau, depuis))
        return refuser(enFrancais(*refus));
    if (!modele.ajouterVehicule(nouveau, depuis))
        return refuser("impossible d'ajouter " + enFrancais(citation(nouveau)));
    if (!appliquer(modele, nouveau, changements, forcer))
        return kEchec;
    return reecriture.enregistrer(modele, sortie);
}

int retirerVehicule(const std::string& entree, const std::string& vehicule, const std::string& nomGenre,
                    const std::string& sortie, bool forcer, bool garder)
{
    Reecriture reecriture({.ecrire = true, .forcer = forcer, .garderMiseEnPage = garder});
    Modele modele;
    if (!reecriture.preparer({entree}, sortie) || !reecriture.ouvrir(modele, entree))
        return kEchec;
    std::vector<ChampNomme> champs;
    if (const auto refus = champsNommes(modele, vehicule, {}, champs); !refus.empty())
        return refuser(refus.front().raison);
    const std::string cite = enFrancais(citation(vehicule));
    const Modele::CAISSE* caisse = modele.caisseDuVehicule(vehicule);
    const bool ajoute = caisse && caisse->ajoute;
    if (nomGenre.empty()) {
        if (!ajoute)
            return refuser(cite + " est un véhicule des données d'origine : ses lignes restent, le jeu en a besoin" +
                           (modele.estAjoute(vehicule) ? " (--kind pour retirer seulement une ligne que ce fichier "
                                                         "lui ajoute)"
                                                       : ""));
        modele.supprimerVehicule(vehicule, Genre::Voiture);
        return reecriture.enregistrer(modele, sortie);
    }
    const InfoGenre* info = nullptr;
    for (const InfoGenre& i : kGenres)
        if (i.nom == nomGenre)
            info = &i;
    if (!info)
        return refuser("genre inconnu : " + enFrancais(citation(nomGenre)));
    const std::string ligne = enFrancais(phraseLigneDeGenre(info->genre));
    if (ajoute)
        return refuser(cite + " est un véhicule que ce fichier ajoute : il se retire en entier, sans --kind");
    if (!aUneLigne(modele, vehicule, info->genre))
        return refuser(cite + " n'a pas de " + ligne);
    if (!modele.supprimerVehicule(vehicule, info->genre))
        return refuser("la " + ligne + " de " + cite +
                       " est celle des données d'origine : elle reste, le jeu en a besoin");
    return reecriture.enregistrer(modele, sortie);
}

} // namespace vireclat::cli

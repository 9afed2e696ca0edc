// The save in place: a file whose name cannot be replaced is rewritten through its own handle, its old bytes kept
// aside until the new ones are on disk, and put back if the write fails halfway.

#include "Fichier.h"

#include "Systeme.h"

#include <string>
#include <string_view>

namespace vireclat {

std::error_code systeme::copieEnAttente(const std::string& chemin, std::string_view actuels)
{
    const std::string copie = copieLaissee(chemin);
    if (copie.empty())
        return {};
    std::string octets;
    if (!lireOctets(copie, true, actuels.size(), octets) && octets == actuels && !retirer(copie))
        return {};
    return ErreurFichier::copieEnAttente;
}

std::error_code systeme::reecrireEnPlace(FichierEnPlace& fichier, std::string_view octets, const Controle& controle)
{
    std::string ancien;
    if (auto e = fichier.lire(ancien))
        return e;
    if (controle)
        if (auto e = controle())
            return e;
    if (auto e = fichier.garderCopie(ancien))
        return e;
    fichier.nettoyerRestes();

    if (octets.size() > ancien.size()) {
        if (auto e = fichier.reserver(octets.size())) {
            // The file may have grown before the space ran out.
            if (!fichier.couper(ancien.size()))
                fichier.retirerCopie();
            return e;
        }
    }
    std::error_code e = fichier.ecrire(octets);
    if (!e)
        e = fichier.couper(octets.size());
    fichier.etape();
    if (!e)
        e = fichier.synchroniser();
    fichier.etape();
    if (!e) {
        if (auto f = fichier.fermer())
            return f;
        fichier.retirerCopie();
        return {};
    }

    const bool remis = !fichier.ecrire(ancien) && !fichier.couper(ancien.size()) && !fichier.synchroniser();
    if (!remis)
        return ErreurFichier::ecritureInterrompue;
    fichier.retirerCopie();
    return e;
}

} // namespace vireclat

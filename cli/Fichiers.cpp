/*
 * Reads and writes for the commands and turns a failure into a French line on standard error,
 * prefixed with the tool's name. Input comes from lireTexte; output goes to standard output for
 * "-", otherwise through ecrireFichierSur. An error code passes through raisonFichier and
 * enFrancais before erreur prints it, so callers get a bool and need not report the failure again.
 */
#include "Fichiers.h"

#include "data/Fichier.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>

namespace vireclat::cli {

void erreur(std::string_view message)
{
    std::cerr << "vireclat-cli: " << message << '\n';
}

void erreurDeLecture(const std::string& chemin, const std::error_code& e)
{
    erreur("impossible de lire « " + chemin + " » : " + enFrancais(raisonFichier(e)));
}

bool lireEntree(const std::string& chemin, std::string& contenu, std::optional<ArretCtrlZ>& arret)
{
    const std::error_code e = lireTexte(chemin, Sources::fluxAussi, contenu, arret);
    if (e)
        erreurDeLecture(chemin, e);
    return !e;
}

bool ecrireSortie(const std::string& chemin, std::string_view octets, const Empreinte* lue)
{
    if (chemin == "-") {
        // A full pipe or disk behind standard output must not pass for success.
        errno = 0;
        // fwrite may only fill the stdio buffer, so the flush is what shows whether the bytes
        // could be delivered.
        const bool ok =
            std::fwrite(octets.data(), 1, octets.size(), stdout) == octets.size() && std::fflush(stdout) == 0;
        if (!ok) {
            // errno can still be 0 after a short write; EIO replaces it, as a zero code would mean
            // success.
            const std::error_code e(errno ? errno : EIO, std::generic_category());
            erreur("impossible d'écrire sur la sortie standard : " + enFrancais(raisonFichier(e)));
        }
        return ok;
    }
    const std::error_code e = lue ? ecrireFichierSur(chemin, octets, *lue) : ecrireFichierSur(chemin, octets);
    if (!e)
        return true;
    erreur("impossible d'écrire « " + chemin + " » : " + enFrancais(raisonFichier(e, chemin)));
    return false;
}

} // namespace vireclat::cli

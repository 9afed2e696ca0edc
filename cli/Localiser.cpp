#include "localisation/Localiser.h"
#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/TexteFichier.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace vireclat::cli {

namespace {

inline constexpr int kIntrouvable = 1;

} // namespace

CLI::App* ajouterLocate(CLI::App& app)
{
    return app.add_subcommand("locate", "Affiche où se trouve le handling.cfg du jeu et comment il a été trouvé "
                                        "(registre, préfixe Wine, bibliothèque Steam), puis les handling.cfg trouvés "
                                        "sous le dossier modloader du jeu, une ligne « modloader : CHEMIN » chacun. "
                                        "Sortie 1 s'il est introuvable.");
}

int localiser()
{
    std::vector<std::string> vus;
    const auto e = localisation::localiserJeu(&vus);
    if (e && e->fichier) {
        std::string sortie = e->chemin + "\n" + "trouvé par : " + e->comment + "\n";
        // The mods a mod loader merges with it, one a line whatever their names hold.
        for (const std::string& m : localisation::fichiersModloader(e->chemin))
            sortie += "modloader : " + echapper(m, Octets8Bits::gardes) + "\n";
        return ecrireSortie("-", sortie) ? kSucces : kEchec;
    }
    std::string message = "handling.cfg du jeu introuvable";
    if (e)
        message += " (" + e->comment + " indique " + e->chemin + ", qui n'est pas un fichier)";
    message += " ; cherché dans : ";
    for (std::size_t i = 0; i < vus.size(); ++i)
        message += (i ? ", " : "") + vus[i];
    if (vus.empty())
        message += "aucun endroit connu";
    // One line whatever the names hold; UTF-8 names stay readable.
    erreur(echapper(message, Octets8Bits::gardes));
    return kIntrouvable;
}

} // namespace vireclat::cli

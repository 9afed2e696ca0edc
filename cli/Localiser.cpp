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
    return app.add_subcommand("locate",
                              "Affiche où se trouve le handling.cfg du jeu et comment il a été trouvé "
                              "(registre, préfixe Wine, bibliothèque Steam), et pourquoi une proposition a été "
                              "écartée, puis les handling.cfg trouvés sous le dossier modloader du jeu, une ligne "
                              "« modloader : CHEMIN » chacun. Sortie 1 s'il est introuvable.");
}

int localiser()
{
    std::vector<std::string> vus;
    std::vector<localisation::Ecarte> ecartes;
    const auto e = localisation::localiserJeu(&vus, &ecartes);
    // Each proposal passed over, with why: what a user needs to fix the entry or the folder.
    const auto ecarte = [](const localisation::Ecarte& x) {
        return x.chemin.empty() ? x.comment + " : " + x.raison : x.comment + " indique " + x.chemin + ", " + x.raison;
    };
    if (e && e->fichier) {
        for (const auto& x : ecartes)
            erreur(echapper("écarté : " + ecarte(x), Octets8Bits::gardes));
        std::string sortie = e->chemin + "\n" + "trouvé par : " + e->comment + "\n";
        // The mods a mod loader merges with it, one a line whatever their names hold.
        for (const std::string& m : localisation::fichiersModloader(e->chemin))
            sortie += "modloader : " + echapper(m, Octets8Bits::gardes) + "\n";
        return ecrireSortie("-", sortie) ? kSucces : kEchec;
    }
    std::string message = "handling.cfg du jeu introuvable";
    for (const auto& x : ecartes)
        message += " (" + ecarte(x) + ")";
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

// Any bytes as Steam's libraryfolders.vdf or the game's app manifest: the reading is stable, every library
// comes from the input's own strings, and installdir stays a single folder name.
#include "Exiger.h"
#include "localisation/Steam.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void textes(const std::vector<localisation::NoeudVdf>& noeuds, std::vector<std::string>& out)
{
    // The tree is at most profondeurMaxVdf deep, so this recursion is bounded.
    for (const auto& n : noeuds) {
        out.push_back(n.cle);
        out.push_back(n.valeur);
        textes(n.enfants, out);
    }
}

std::size_t profondeur(const std::vector<localisation::NoeudVdf>& noeuds)
{
    std::size_t p = 0;
    for (const auto& n : noeuds)
        if (n.bloc)
            p = std::max(p, 1 + profondeur(n.enfants));
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const auto arbre = localisation::lireVdf(contenu);
    // Read twice, from another copy of the bytes: the same tree.
    EXIGER(localisation::lireVdf(std::string(contenu)) == arbre);

    const auto bibliotheques = localisation::dossiersBibliotheques(contenu);
    EXIGER(bibliotheques.empty() || arbre);
    if (arbre) {
        EXIGER(profondeur(*arbre) <= localisation::profondeurMaxVdf);
        std::vector<std::string> chaines;
        textes(*arbre, chaines);
        for (const std::string& b : bibliotheques) {
            EXIGER(!b.empty());
            EXIGER(std::find(chaines.begin(), chaines.end(), b) != chaines.end());
        }
    }

    if (const auto dossier = localisation::dossierInstallation(contenu)) {
        EXIGER(!dossier->empty());
        EXIGER(dossier->find_first_of("/\\") == std::string::npos);
        EXIGER(dossier->find("..") == std::string::npos);
    }
    return 0;
}

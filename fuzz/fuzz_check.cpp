// Any bytes through the linter: every line the reader keeps is reported at its number, in line order, after what
// concerns the whole file.
#include "Exiger.h"
#include "Structure.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const vireclat::Modele& stock = *[] {
        auto* m = new vireclat::Modele; // lives for the whole run
        m->chargerStock();
        return m;
    }();
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    const std::string texte = vireclat::depuisModeTexte(octets);
    // A Ctrl-Z before the end is told after the text's lines, still in line order.
    const auto trouvees = vireclat::verifier(texte, stock, vireclat::arretCtrlZ(octets));

    std::set<std::size_t> lignes;
    std::size_t precedente = 0;
    bool resumes = false;
    bool fichier = true; // findings about the whole file (line 0) come first
    for (const auto& a : trouvees) {
        fichier = fichier && a.ligne == 0 && !a.resume;
        EXIGER(a.ligne >= 1 || fichier);
        if (fichier)
            continue;
        if (a.resume) {
            resumes = true;
            continue;
        }
        EXIGER(!resumes); // counts of left-out findings come last
        EXIGER(a.ligne >= precedente);
        precedente = a.ligne;
        lignes.insert(a.ligne);
    }

    // The reader's own view, in a model that lives for the whole run (see RemiseAuStock).
    static vireclat::Modele& m = modeleStock();
    const RemiseAuStock remise{m, texte};
    // check tells each kept line in the open's own words.
    for (const auto& l : m.ouvrir(std::string_view(texte)).gardees) {
        const bool compte = std::any_of(trouvees.begin(), trouvees.end(),
                                        [&](const vireclat::Anomalie& a) { return a.resume && a.ligne >= l.numero; });
        const std::string raison = vireclat::enFrancais(vireclat::phraseGardee(l));
        const bool dite = std::any_of(trouvees.begin(), trouvees.end(), [&](const vireclat::Anomalie& a) {
            return !a.resume && a.ligne == l.numero && vireclat::enFrancais(a.phrase) == raison;
        });
        EXIGER(dite || compte);
    }
    return 0;
}

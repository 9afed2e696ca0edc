// Any bytes opened as a user's handling.cfg, then saved: the save refuses exactly the models whose written lines
// would be too long, and what it writes reads back to itself, in a fresh editor as in the same one.
#include "Exiger.h"
#include "Structure.h"
#include "data/Fichier.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using vireclat::Modele;

namespace {

// Every value comes from a token or the stock: none can shift its line's columns. A short line with a long token can
// still make a written line too long to read back whole; the save must refuse that one, and only that.
void seulementTropLongues(const std::vector<vireclat::ValeurInvalide>& invalides)
{
    for (const auto& v : invalides)
        EXIGER(v.defaut == vireclat::ValeurInvalide::Defaut::ligneTropLongue && v.longueur > vireclat::kLigneMax);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both models live for the whole run (see RemiseAuStock); whatever reads back into `frais` differs from the
    // stock only where `m` does.
    static Modele& m = modeleStock();
    static Modele& frais = modeleStock();
    const std::string texte = vireclat::depuisModeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
    const RemiseAuStock remise{m, texte};
    const RemiseAuStock remiseFrais{frais, texte};
    m.ouvrir(std::string_view(texte));
    verifierStructure(m);

    // The save refuses the model exactly when a written line would be too long.
    std::string octets;
    const auto r = vireclat::octetsAEnregistrer(m, octets);
    seulementTropLongues(r.invalides);
    EXIGER(r.invalides.empty() == !r.erreur);
    EXIGER(!r.erreur || r.erreur == vireclat::ErreurFichier::valeurInvalide);
    if (r.erreur)
        return 0;
    const std::string relu = vireclat::depuisModeTexte(octets);

    // Saved, then opened in a fresh editor: the same text, the same lines kept, nothing the save would refuse.
    const auto relecture = frais.ouvrir(std::string_view(relu));
    EXIGER(relecture.gardees.size() == m.lignesGardees.size());
    EXIGER(relecture.remplacees.empty() && relecture.enTrop.empty() && relecture.courtes.empty());
    verifierStructure(frais);
    EXIGER(frais.valeursInvalides().empty());
    EXIGER(ecrire(frais) == relu);

    // The same file opened again in the same editor, its car records put back first: the writer's own text,
    // which the save's text mode carried unchanged. The same text means the same values, checked above.
    m.ouvrir(std::string_view(texte));
    verifierStructure(m);
    EXIGER(ecrire(m) == relu);
    return 0;
}

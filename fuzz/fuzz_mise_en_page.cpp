// Any bytes opened as a user's handling.cfg, then saved in their own layout: untouched, the same bytes; in place, the
// same as a copy; with one value changed, a file that reads back to the same model as the one saved.
#include "Exiger.h"
#include "Structure.h"
#include "data/MiseEnPage.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using vireclat::Modele;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Modele& m = modeleStock();
    static Modele& frais = modeleStock();
    const std::string octets(reinterpret_cast<const char*>(data), size);
    const std::string texte = vireclat::depuisModeTexte(octets);
    const RemiseAuStock remise{m, texte};
    vireclat::ouvrirOctets(m, octets);
    verifierStructure(m);
    if (!m.valeursInvalides().empty())
        return 0;

    // Nothing changed: nothing to change in the bytes.
    EXIGER(vireclat::garderMiseEnPage(octets, m) == octets);

    // The mass of the first car the file has a line for, set to a value it did not have.
    Modele::CAISSE* cible = nullptr;
    for (const auto& [id, c] : m.mapCaisse)
        if (c->ligne) {
            cible = c;
            break;
        }
    if (!cible)
        return 0;
    cible->fMass.valeur = cible->fMass.valeur == "1.5" ? "2.5" : "1.5";
    if (!m.valeursInvalides().empty())
        return 0;
    const std::string ecrit = vireclat::garderMiseEnPage(octets, m);
    std::string enPlace = octets;
    vireclat::garderMiseEnPageEnPlace(enPlace, m);
    EXIGER(enPlace == ecrit);

    // Read back in a fresh editor, the file saved is the model that was saved.
    const std::string texteEcrit = vireclat::depuisModeTexte(ecrit);
    const RemiseAuStock remiseFrais{frais, texteEcrit};
    vireclat::ouvrirOctets(frais, ecrit);
    verifierStructure(frais);
    EXIGER(ecrire(frais) == ecrire(m));
    return 0;
}

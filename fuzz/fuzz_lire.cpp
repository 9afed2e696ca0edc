// Any bytes opened as a user's handling.cfg: the model stays whole, every value the input set is one of its tokens,
// and the same text opened again in the same editor gives the same model. The write-back is fuzz_aller_retour's.
#include "Exiger.h"
#include "Structure.h"
#include "data/Lignes.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using vireclat::Modele;

namespace {

// Every value of the records the input named: each is a token of a line or the stock's text, so none is empty or
// holds a blank that would shift its line's columns.
std::vector<std::string> valeursNommees(const Modele& m, std::string_view texte)
{
    std::vector<std::string> valeurs;
    pourChaqueRecordNomme(m, texte, [&](const auto& record) {
        for (const auto& champ : Modele::champsDe(record)) {
            const std::string& v = (record.*champ.membre).valeur;
            EXIGER(!v.empty());
            for (const char c : v)
                EXIGER(!vireclat::estBlanc(c));
            valeurs.push_back(v);
        }
    });
    return valeurs;
}

} // namespace

// Building a model, or putting all its values back, costs more than reading most inputs: one model lives for the
// whole run, and only the records an input named are checked and put back to their stock values afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Modele& m = modeleStock();
    const std::string texte = vireclat::depuisModeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
    const RemiseAuStock remise{m, texte};
    const auto gardees = m.ouvrir(std::string_view(texte)).gardees.size();
    verifierStructure(m);
    const auto valeurs = valeursNommees(m, texte);
    const auto anims = m.lignesAnim;

    // Opened again in the same editor, its car records put back first: the same model.
    EXIGER(m.ouvrir(std::string_view(texte)).gardees.size() == gardees);
    verifierStructure(m);
    EXIGER(valeursNommees(m, texte) == valeurs);
    EXIGER(m.lignesAnim == anims);
    return 0;
}

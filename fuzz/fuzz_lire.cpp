// Any bytes opened as a user's handling.cfg: the model stays whole and what it writes reads back to itself.
#include "Exiger.h"
#include "Fichier.h"
#include "Modele.h"
#include "TexteFichier.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using vireclat::Modele;

namespace {

std::string ecrire(Modele& m)
{
    std::string s;
    m.Ecrire(s);
    return s;
}

void verifierModele(const Modele& m)
{
    EXIGER(m.mapCaisse.size() == 162);
    EXIGER(m.mapMoto.size() == 13);
    EXIGER(m.mapAvion.size() == 24);
    EXIGER(m.mapBateau.size() == 12);
    for (const auto& [id, c] : m.mapCaisse)
        EXIGER(c != nullptr && c->ID == id);
    auto speciaux = [](const auto& map) {
        for (const auto& [id, r] : map) {
            EXIGER(r != nullptr);
            EXIGER(r->caisse != nullptr);
            EXIGER(r->caisse->ID == id);
        }
    };
    speciaux(m.mapMoto);
    speciaux(m.mapAvion);
    speciaux(m.mapBateau);
    // Every value comes from a token or the stock: none can shift its line's columns. A short line with a long
    // token can still make a written line too long to read back whole; the save must refuse that one.
    for (const auto& v : m.valeursInvalides())
        EXIGER(v.defaut == vireclat::ValeurInvalide::Defaut::ligneTropLongue && v.longueur > vireclat::kLigneMax);
}

// True when the save refuses the model, which it must do exactly when a written line would be too long.
bool refuse(Modele& m)
{
    std::string octets;
    const bool invalide = !m.valeursInvalides().empty();
    const auto r = vireclat::octetsAEnregistrer(m, octets);
    EXIGER(invalide == (r.erreur == vireclat::ErreurFichier::valeurInvalide));
    EXIGER(!invalide == !r.erreur);
    return invalide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string texte = vireclat::depuisModeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
    Modele m;
    m.chargerStock();
    m.ouvrir(std::string_view(texte));
    verifierModele(m);
    if (refuse(m))
        return 0;
    const std::string une = ecrire(m);

    // Saved, then opened in a fresh editor: the same bytes, nothing skipped.
    Modele frais;
    frais.chargerStock();
    const std::string relu = vireclat::depuisModeTexte(vireclat::versModeTexte(une));
    EXIGER(frais.ouvrir(std::string_view(relu)).empty());
    verifierModele(frais);
    EXIGER(ecrire(frais) == une);

    // The same file opened again in the same editor, its car records put back first.
    m.ouvrir(std::string_view(texte));
    verifierModele(m);
    EXIGER(ecrire(m) == une);
    return 0;
}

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

// The model is whole. With `valeurs`, its values are checked too; returns whether the save must refuse them.
bool verifierModele(const Modele& m, bool valeurs = true)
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
    if (!valeurs)
        return false;
    // Every value comes from a token or the stock: none can shift its line's columns. A short line with a long
    // token can still make a written line too long to read back whole; the save must refuse that one.
    const auto invalides = m.valeursInvalides();
    for (const auto& v : invalides)
        EXIGER(v.defaut == vireclat::ValeurInvalide::Defaut::ligneTropLongue && v.longueur > vireclat::kLigneMax);
    return !invalides.empty();
}

} // namespace

// A step over the whole model (some 60 KB of text) costs more than reading most inputs, so each is done once per
// model, and the stock records are copied from the process's one reading of the stock.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string texte = vireclat::depuisModeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
    Modele m;
    m.chargerStock();
    m.ouvrir(std::string_view(texte));
    const bool invalide = verifierModele(m);

    // The save refuses the model exactly when a written line would be too long.
    std::string octets;
    const auto r = vireclat::octetsAEnregistrer(m, octets);
    EXIGER(invalide == (r.erreur == vireclat::ErreurFichier::valeurInvalide));
    EXIGER(!invalide == !r.erreur);
    if (invalide)
        return 0;
    const std::string relu = vireclat::depuisModeTexte(octets);

    // Saved, then opened in a fresh editor: the same text, nothing skipped, nothing the save would refuse.
    Modele frais;
    frais.chargerStock();
    EXIGER(frais.ouvrir(std::string_view(relu)).empty());
    EXIGER(!verifierModele(frais));
    EXIGER(ecrire(frais) == relu);

    // The same file opened again in the same editor, its car records put back first: the writer's own text,
    // which the save's text mode carried unchanged. The same text means the same values, checked above.
    m.ouvrir(std::string_view(texte));
    verifierModele(m, false);
    EXIGER(ecrire(m) == relu);
    return 0;
}

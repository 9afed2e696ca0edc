#pragma once

// What the harnesses that read into a model share: the checks of its structure, the walk over the records an input
// names, and a model kept for the whole run.

#include "Exiger.h"
#include "data/Lignes.h"
#include "data/Modele.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// What any read leaves of a model: the stock data's records, each under its identifier, every special record linked
// to a car record of its own name, a vehicle's car record in mapCaisse only while it has no special line; and the
// records of the vehicles the file adds, in the same places.
inline void verifierStructure(const vireclat::Modele& m)
{
    std::set<const vireclat::Modele::CAISSE*> stock;
    for (const auto& [id, c] : m.mapCaisse) {
        EXIGER(c != nullptr && c->ID == id);
        EXIGER(!m.estSpecial(id));
        if (!c->ajoute)
            stock.insert(c);
    }
    auto speciaux = [&](const auto& map) {
        std::size_t n = 0;
        for (const auto& [id, r] : map) {
            EXIGER(r != nullptr);
            EXIGER(r->caisse != nullptr);
            EXIGER(r->caisse->ID == id);
            // An added special line may belong to a stock car; a stock one never to an added car.
            EXIGER(r->ajoute || !r->caisse->ajoute);
            if (!r->caisse->ajoute)
                stock.insert(r->caisse);
            n += r->ajoute ? 0 : 1;
        }
        return n;
    };
    EXIGER(speciaux(m.mapMoto) == 13);
    EXIGER(speciaux(m.mapAvion) == 24);
    EXIGER(speciaux(m.mapBateau) == 12);
    EXIGER(stock.size() == 210);
}

// Calls f(record) for every record a data line of `texte` names, as the reader finds it once the file is open (a
// special vehicle's car line reaches its linked car record). Lines naming no record are left out.
template <class M, class F>
void pourChaqueRecordNomme(M& m, std::string_view texte, F&& f)
{
    vireclat::pourChaqueLigne(texte, [&](const vireclat::Ligne& ligne) {
        const auto c = vireclat::classer(ligne.texte);
        if (c.sorte != vireclat::SorteLigne::Donnees)
            return;
        vireclat::Jetons jetons(ligne.texte);
        const std::string_view id = vireclat::lireEnTete(c.genre, jetons).id;
        auto special = [&](const auto& map) {
            if (auto it = map.find(id); it != map.end())
                f(*it->second);
        };
        // A special vehicle's car record is out of mapCaisse, reached through its link.
        auto caisseLiee = [&](const auto& map) {
            auto it = map.find(id);
            if (it != map.end())
                f(*it->second->caisse);
            return it != map.end();
        };
        switch (c.genre) {
        case vireclat::Genre::Voiture:
            if (auto it = m.mapCaisse.find(id); it != m.mapCaisse.end())
                f(*it->second);
            else if (!caisseLiee(m.mapMoto) && !caisseLiee(m.mapBateau))
                caisseLiee(m.mapAvion);
            break;
        case vireclat::Genre::Moto: special(m.mapMoto); break;
        case vireclat::Genre::Avion: special(m.mapAvion); break;
        case vireclat::Genre::Bateau: special(m.mapBateau); break;
        }
    });
}

// A model that lives for the whole run, opened on nothing: the stock values, as chargerStock gives them, in an editor
// that has opened a file before.
// The text the writer makes of a model.
inline std::string ecrire(vireclat::Modele& m)
{
    std::string s;
    m.Ecrire(s);
    return s;
}

inline vireclat::Modele& modeleStock()
{
    auto* m = new vireclat::Modele; // lives for the whole run
    m->chargerStock();
    m->ouvrir(std::string_view());
    return *m;
}

// Puts the records `texte` names back to their stock values when it goes out of scope: reading changes only those,
// so the model is then as modeleStock made it, at the cost of the input's lines instead of the whole model's.
struct RemiseAuStock {
    vireclat::Modele& m;
    std::string_view texte;
    ~RemiseAuStock()
    {
        // Fresh strings rather than assignments: a value or "^" line list that grew on the heap gives its memory
        // back, so that each run frees what it took and libFuzzer's leak check (run again with LeakSanitizer when
        // a run allocates more than it frees) does not fire on the model's kept capacity.
        pourChaqueRecordNomme(m, texte, [](auto& record) {
            for (const auto& champ : vireclat::Modele::champsDe(record)) {
                auto& p = record.*champ.membre;
                p.valeur = std::string(p.origine);
            }
        });
        std::vector<std::string>().swap(m.lignesAnim);
    }
};

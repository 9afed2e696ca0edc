#pragma once

// Comparing two handling files value by value, and merging two mods over the stock data, their common base.

#include "Modele.h"
#include "Verification.h"

#include <string>
#include <vector>

namespace vireclat {

// The values whose current texts differ between `a` and `b`, in the writer's order: `origine` holds the text
// of `a`, `valeur` that of `b`. Both models have opened a file.
std::vector<Ecart> ecartsEntre(const Modele& a, const Modele& b);

// A value both mods changed, each to its own text.
struct Conflit {
    std::string vehicule;
    Genre genre = Genre::Voiture;
    std::string champ;
    std::string origine;
    std::string a;
    std::string b;
};

// The "^" lines, merged as one block: both mods changed them, differently.
struct ConflitAnim {
    std::vector<std::string> origine;
    std::vector<std::string> a;
    std::vector<std::string> b;
};

// Which side a conflict takes; `aucune` leaves it unsettled.
enum class Preference { aucune, a, b };

struct ResultatFusion {
    std::vector<Conflit> conflits; // in the writer's order
    std::vector<ConflitAnim> anim; // at most one
    bool applique = false; // `a` holds the merge
};

// Merges `b` into `a`. For every value: equal texts stay; when one side still has its stock text the other
// side's text wins; when both changed it differently, the conflict is listed and `preference` settles it. The
// "^" lines follow the same rule as one block, over the stock data's own "^" lines. With an unsettled
// conflict `a` is left as it was. Both models have opened a file.
ResultatFusion fusionner(Modele& a, const Modele& b, Preference preference);

// The "^" lines of the stock data set, as a model holds a file's.
const std::vector<std::string>& lignesAnimStock();

} // namespace vireclat

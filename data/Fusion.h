#pragma once

// Comparing two handling files value by value, and merging two mods over the stock data, their common base.

#include "Modele.h"
#include "Verification.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// The column of an Ecart or a Conflit that stands for a whole line rather than one value: a line one side has
// (a vehicle, or a special line, that a file adds) and the other has not.
inline constexpr std::string_view kLigneEntiere = "+";

// ecarts, with a row for each line the model adds (`champ` kLigneEntiere, no stock text, the line as the writer
// writes it), before the values of that line that differ from the file's.
std::vector<Ecart> ecartsEtAjouts(const Modele& modele);

// The values whose current texts differ between `a` and `b`, in `a`'s writer's order, then the lines only `b`
// has in its own: `origine` holds the text of `a`, `valeur` that of `b`. A line one side has and the other has
// not (a vehicle, or a line of one, that its file adds) is one row, `champ` kLigneEntiere, with the line as its
// side writes it and an empty text for the other side. Lines are matched by kind and identifier. Both models
// have opened a file.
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
    std::size_t lignesPrises = 0; // lines only `b` adds, now in `a`
    // A kept line left out of the merge: a vehicle of the merge would take it for its own line when the result is
    // read back (a short line of a vehicle that the other side adds).
    struct GardeeEcartee {
        bool deB = false; // `b`'s kept line, else `a`'s
        LigneGardee ligne;
    };
    std::vector<GardeeEcartee> gardeesEcartees;
};

// Merges `b` into `a`. For every value: equal texts stay; when one side still has its stock text the other
// side's text wins; when both changed it differently, the conflict is listed and `preference` settles it. A
// vehicle (or a line of one) that both files add has no stock text: each value whose texts differ is a conflict
// (its `origine` empty). A line only one side adds is taken. The "^" lines follow the same rule as one block,
// over the stock data's own "^" lines. The kept lines of both follow, `b`'s unless `a` keeps the same text. With
// an unsettled conflict `a` is left as it was. Both models have opened a file.
ResultatFusion fusionner(Modele& a, const Modele& b, Preference preference);

} // namespace vireclat

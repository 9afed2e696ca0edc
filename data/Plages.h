#pragma once

// What the stock data set holds in each column, by kind of vehicle: the help the window gives beside a value.

#include "Modele.h"

#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// One column over the stock vehicles of one kind.
struct Plage {
    // Every text reads as a decimal number: min and max are the texts of the smallest and the largest value, as
    // the stock data spell them (the first one met in identifier order on a tie).
    bool numerique = false;
    std::string min, max;
    // Otherwise the distinct texts, in byte order.
    std::vector<std::string> textes;
};

// The range of a column, by the file's column name ("fMass", "LeanFwdCOM"), over the stock vehicles of a kind:
// a kind's car-line columns cover its vehicles' car lines, its own columns its own lines. Null for a column the
// kind's lines do not have. Computed once from the built-in stock data set, on first use.
const Plage* plageStock(Genre genre, std::string_view colonne);

} // namespace vireclat

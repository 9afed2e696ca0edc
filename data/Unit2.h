#pragma once

#include <iosfwd>

namespace vireclat {

// Writes the built-in stock data set (the game's default handling lines) into a text stream.
void EcrireStock(std::ostream& output);

} // namespace vireclat

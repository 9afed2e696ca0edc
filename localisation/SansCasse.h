#pragma once

// Registry names, Steam's keys and Wine's file names compare without case; ASCII folding is enough for the
// names looked for.

#include <algorithm>
#include <string_view>

namespace localisation {

inline char minuscule(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool egauxSansCasse(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return minuscule(x) == minuscule(y); });
}

} // namespace localisation

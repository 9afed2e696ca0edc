#pragma once

// How handling.cfg text splits into lines and tokens; the reader and the linter share it so they cannot drift.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// Longest line the reader takes; the rest of a longer physical line is dropped.
inline constexpr std::size_t kLigneMax = 11999;

// Token separators: space, tab, LF, vertical tab, form feed, CR.
inline bool estBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one physical line (LF excluded) into `ligne`, keeping at most kLigneMax characters.
// False at the end of the input or when the stream fails.
bool lireLigne(std::istream& input, std::string& ligne);

// The line's tokens, in order.
std::vector<std::string_view> decouper(std::string_view ligne);

} // namespace vireclat

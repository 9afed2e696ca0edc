#pragma once

// UTF-8 <-> UTF-16, for the places that meet the Windows API or Wine's registry files.
// A Windows name may hold a lone surrogate; it becomes the three bytes UTF-8 would give it (ED A0 80 for D800,
// as in WTF-8) and back, so that a name comes back unchanged: U+FFFD would name another file. Bytes that are not
// UTF-8 become U+FFFD, so a conversion never fails and never throws.

#include <string>
#include <string_view>

namespace vireclat {

std::string utf8DepuisUtf16(std::u16string_view texte);
std::u16string utf16DepuisUtf8(std::string_view texte);

// The length of the well-formed UTF-8 sequence at texte[i], 0 when there is none.
std::size_t longueurUtf8(std::string_view texte, std::size_t i);

} // namespace vireclat

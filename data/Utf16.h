#pragma once

// UTF-8 <-> UTF-16, for the places that meet the Windows API or Wine's registry files.
// Text that is not well formed becomes U+FFFD, so a conversion never fails and never throws.

#include <string>
#include <string_view>

namespace vireclat {

std::string utf8DepuisUtf16(std::u16string_view texte);
std::u16string utf16DepuisUtf8(std::string_view texte);

// The length of the well-formed UTF-8 sequence at texte[i], 0 when there is none.
std::size_t longueurUtf8(std::string_view texte, std::size_t i);

} // namespace vireclat

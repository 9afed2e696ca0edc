/*
 * Converts text between UTF-16 and UTF-8 one code point at a time. Each direction reads a code
 * point, then hands it to ajouterUtf8 or ajouterUtf16, which write it without judging it: what is
 * ill-formed is decided on the reading side. So a lone surrogate goes out in the three-byte form,
 * and utf16DepuisUtf8 must recognise that form before it calls lireUtf8, which refuses surrogates.
 */
#include "Utf16.h"

namespace vireclat {

namespace {

constexpr char32_t remplacement = 0xFFFD;

void ajouterUtf8(std::string& s, char32_t cp)
{
    const auto octet = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    if (cp < 0x80) {
        s += octet(cp);
    } else if (cp < 0x800) {
        s += octet(0xC0 | (cp >> 6));
        s += octet(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += octet(0xE0 | (cp >> 12));
        s += octet(0x80 | ((cp >> 6) & 0x3F));
        s += octet(0x80 | (cp & 0x3F));
    } else {
        s += octet(0xF0 | (cp >> 18));
        s += octet(0x80 | ((cp >> 12) & 0x3F));
        s += octet(0x80 | ((cp >> 6) & 0x3F));
        s += octet(0x80 | (cp & 0x3F));
    }
}

void ajouterUtf16(std::u16string& s, char32_t cp)
{
    if (cp < 0x10000) {
        s += static_cast<char16_t>(cp);
    } else {
        s += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        s += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

bool haut(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool bas(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// One code point from s at i, advancing i; an ill-formed sequence gives U+FFFD and skips one byte only,
// so that the bytes after it are decoded on their own.
char32_t lireUtf8(std::string_view s, std::size_t& i)
{
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Read before any length test, so `i` must be below s.size().
    const unsigned char c = o(i);
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
        n = 1, cp = c & 0x1Fu, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2, cp = c & 0x0Fu, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3, cp = c & 0x07u, min = 0x10000;
    } else {
        ++i;
        return remplacement;
    }
    // i + n is the place of the last byte needed. With E2 82 at the end of the text, 0 + 2 is not
    // below 2: E2 gives one U+FFFD and 82 another on the next call.
    if (i + n >= s.size()) {
        ++i;
        return remplacement;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        if ((o(i + k) & 0xC0) != 0x80) {
            ++i;
            return remplacement;
        }
        cp = (cp << 6) | (o(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < min || cp > 0x10FFFF || haut(cp) || bas(cp)) {
        ++i;
        return remplacement;
    }
    i += n + 1;
    return cp;
}

} // namespace

std::string utf8DepuisUtf16(std::u16string_view texte)
{
    std::string s;
    s.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char32_t cp = texte[i];
        if (haut(cp) && i + 1 < texte.size() && bas(texte[i + 1])) {
            // Joins a pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(texte[i + 1]) - 0xDC00);
            ++i;
        }
        ajouterUtf8(s, cp);
    }
    return s;
}

std::size_t longueurUtf8(std::string_view texte, std::size_t i)
{
    std::size_t suite = i;
    const char32_t cp = lireUtf8(texte, suite);
    // An ill-formed sequence reads as U+FFFD over one byte; the character itself takes three.
    return cp == remplacement && suite - i == 1 ? 0 : suite - i;
}

std::u16string utf16DepuisUtf8(std::string_view texte)
{
    std::u16string s;
    s.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        const auto o = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
        // A lone surrogate as utf8DepuisUtf16 writes it: ED A0..BF 80..BF.
        if (o(i) == 0xED && i + 2 < texte.size() && o(i + 1) >= 0xA0 && o(i + 1) <= 0xBF && (o(i + 2) & 0xC0) == 0x80) {
            // ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800, the surrogate that was written.
            s += static_cast<char16_t>(0xD000 | ((o(i + 1) & 0x3Fu) << 6) | (o(i + 2) & 0x3Fu));
            i += 3;
            continue;
        }
        // lireUtf8 moves `i` on by at least one byte, even over ill-formed input, so the loop
        // ends.
        ajouterUtf16(s, lireUtf8(texte, i));
    }
    return s;
}

} // namespace vireclat

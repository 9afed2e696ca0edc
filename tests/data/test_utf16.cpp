/*
 * Checks conversion between UTF-8 and UTF-16 in both directions with tables of input and expected
 * output. Well-formed text must survive either way unchanged, and malformed input must yield
 * U+FFFD without losing the valid characters around it.
 */
#include "data/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vireclat::utf16DepuisUtf8;
using vireclat::utf8DepuisUtf16;

namespace {

const std::string fffd = "\xEF\xBF\xBD";

TEST(Utf16, WellFormedTextsRoundTrip)
{
    // The explicit length 3 keeps the NUL inside "a\0b", which a plain literal conversion would
    // cut at "a". The French text is split before "ais" because a hex escape would otherwise
    // swallow the "a" as another digit.
    const std::vector<std::pair<std::string, std::u16string>> cas = {
        {"", u""},
        {"handling.cfg", u"handling.cfg"},
        {"D\xC3\xA9p\xC3\xB4t fran\xC3\xA7"
         "ais",
         u"D\u00E9p\u00F4t fran\u00E7ais"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
    };
    for (const auto& [utf8, utf16] : cas) {
        EXPECT_EQ(utf16DepuisUtf8(utf8), utf16) << utf8;
        EXPECT_EQ(utf8DepuisUtf16(utf16), utf8) << utf8;
    }
}

TEST(Utf16, MalformedSequencesGiveTheReplacementCharacter)
{
    const std::vector<std::pair<std::u16string, std::string>> unites = {
        {u"\xD83D!", fffd + "!"}, // lone high surrogate
        {u"\xDE00", fffd}, // lone low surrogate
        {u"\xDE00\xD83D", fffd + fffd}, // pair in the wrong order
        {u"a\xD83D", "a" + fffd}, // cut at the end
    };
    for (const auto& [entree, attendu] : unites)
        EXPECT_EQ(utf8DepuisUtf16(entree), attendu);

    // One U+FFFD stands for each rejected byte, not for each broken sequence: the two bytes E2 82
    // give two, and F4 90 80 80 gives four.
    const std::vector<std::pair<std::string, std::u16string>> octets = {
        {"\xE9t\xE9", u"\uFFFDt\uFFFD"}, // Latin-1, not UTF-8
        {"\xC3", u"\uFFFD"}, // cut short
        {"\xE2\x82", u"\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\x80z", u"\uFFFDz"}, // stray continuation byte
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    for (const auto& [entree, attendu] : octets)
        EXPECT_EQ(utf16DepuisUtf8(entree), attendu) << entree;
}

} // namespace

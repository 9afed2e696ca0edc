#include "data/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vireclat::utf16DepuisUtf8;
using vireclat::utf8DepuisUtf16;

namespace {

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

// A Windows name may hold a lone surrogate: it must come back as it was, not as U+FFFD, the name of another file.
// Its three bytes are not UTF-8, so a name holding one is shown escaped.
TEST(Utf16, LoneSurrogatesComeBackUnchanged)
{
    const std::vector<std::pair<std::u16string, std::string>> cas = {
        {u"bad\xD800.cfg", "bad\xED\xA0\x80.cfg"},
        {u"\xD83D!", "\xED\xA0\xBD!"}, // high surrogate alone
        {u"\xDFFF", "\xED\xBF\xBF"}, // low surrogate alone
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"}, // a pair in the wrong order
        {u"a\xD83D", "a\xED\xA0\xBD"}, // cut at the end
        {u"\xD83D\xDE00\xD83D", "\xF0\x9F\x98\x80\xED\xA0\xBD"}, // a pair, then one alone
    };
    for (const auto& [utf16, octets] : cas) {
        EXPECT_EQ(utf8DepuisUtf16(utf16), octets) << octets;
        EXPECT_EQ(utf16DepuisUtf8(octets), utf16) << octets;
        EXPECT_EQ(vireclat::longueurUtf8(octets, octets.find('\xED')), 0u) << octets;
    }
}

TEST(Utf16, MalformedBytesGiveTheReplacementCharacter)
{
    const std::vector<std::pair<std::string, std::u16string>> octets = {
        {"\xE9t\xE9", u"\uFFFDt\uFFFD"}, // Latin-1, not UTF-8
        {"\xC3", u"\uFFFD"}, // cut short
        {"\xE2\x82", u"\uFFFD\uFFFD"},
        {"\xED\xA0", u"\uFFFD\uFFFD"}, // a surrogate cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\x80z", u"\uFFFDz"}, // stray continuation byte
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    for (const auto& [entree, attendu] : octets)
        EXPECT_EQ(utf16DepuisUtf8(entree), attendu) << entree;
}

} // namespace

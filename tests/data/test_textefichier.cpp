/*
 * Checks both directions of text-mode conversion: a read gives up one CR per CR LF, and a write
 * adds one.
 */
#include "data/TexteFichier.h"

#include <gtest/gtest.h>

using namespace vireclat;

TEST(TextMode, ReadingDropsCrBeforeLfAndStopsAtCtrlZ)
{
    EXPECT_EQ(depuisModeTexte("a\r\nb\rc\r\r\nd\x1A"
                              "e\r\n"),
              "a\nb\rc\r\nd");
    EXPECT_EQ(depuisModeTexte("fin\r"), "fin\r");
    // Only the CR touching the LF goes, so CR CR LF keeps its first CR.
    EXPECT_EQ(depuisModeTexte("\r\r\n\r\n\r"), "\r\n\n\r");
    EXPECT_EQ(versModeTexte("a\nb\n;"), "a\r\nb\r\n;");
}

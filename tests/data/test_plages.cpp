/*
 * Checks the lookup of stock ranges by vehicle kind and column name. A numeric column yields its
 * bounds as texts and no list, a coded column yields a list of texts and no minimum, and a column
 * the kind lacks yields a null pointer.
 */
#include "data/Plages.h"

#include <gtest/gtest.h>

using vireclat::Genre;
using vireclat::plageStock;

TEST(StockRanges, NumericColumnsGiveTheirSmallestAndLargestStockTexts)
{
    struct Cas {
        Genre genre;
        const char* colonne;
        const char* min;
        const char* max;
    } cas[] = {
        {Genre::Voiture, "fMass", "100.0", "25500.0"},
        // A kind's car-line columns cover only its own vehicles' car lines.
        {Genre::Moto, "fMass", "100.0", "800.0"},
        {Genre::Avion, "fMass", "100.0", "60000.0"},
        {Genre::Moto, "LeanFwdCOM", "0.10", "0.40"},
        {Genre::Bateau, "ThrustY", "0.35", "0.95"},
        {Genre::Voiture, "bABS", "0", "0"},
    };
    for (const auto& c : cas) {
        const auto* p = plageStock(c.genre, c.colonne);
        // Stops the test here on a null result, which the next lines would otherwise dereference.
        ASSERT_NE(p, nullptr) << c.colonne;
        EXPECT_TRUE(p->numerique) << c.colonne;
        EXPECT_EQ(p->min, c.min) << c.colonne;
        EXPECT_EQ(p->max, c.max) << c.colonne;
        EXPECT_TRUE(p->textes.empty()) << c.colonne;
    }
}

TEST(StockRanges, CodedColumnsGiveTheirDistinctTexts)
{
    const auto* voitures = plageStock(Genre::Voiture, "nDriveType");
    ASSERT_NE(voitures, nullptr);
    EXPECT_FALSE(voitures->numerique);
    // Equality of vectors also fixes the order and rules out repeats; the bikes' list below lacks
    // "F".
    EXPECT_EQ(voitures->textes, (std::vector<std::string>{"4", "F", "R"}));
    EXPECT_TRUE(voitures->min.empty());
    const auto* motos = plageStock(Genre::Moto, "nDriveType");
    ASSERT_NE(motos, nullptr);
    EXPECT_EQ(motos->textes, (std::vector<std::string>{"4", "R"}));
}

TEST(StockRanges, ColumnsAKindDoesNotHaveHaveNoRange)
{
    EXPECT_EQ(plageStock(Genre::Voiture, "LeanFwdCOM"), nullptr);
    EXPECT_EQ(plageStock(Genre::Moto, "ThrustY"), nullptr);
    // Case counts: "fmass" must find nothing, although other kinds above answer to "fMass".
    EXPECT_EQ(plageStock(Genre::Bateau, "fmass"), nullptr);
    EXPECT_EQ(plageStock(Genre::Voiture, ""), nullptr);
}

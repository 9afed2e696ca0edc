#pragma once

// What the program knows of each kind of vehicle line, one row per kind: a feature that concerns every kind reads
// its row instead of switching on the kind.

#include "Lignes.h"
#include "Textes.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vireclat {

// The kinds of text a value column takes.
enum class Sorte { Decimal, Entier, Propulsion, Moteur, Abs, Hexa, Feu };

struct InfoGenre {
    Genre genre;
    std::string_view marqueur; // a special line's first character; empty for a car line
    std::string_view nom; // "car", "bike"…: the name the tools print
    Texte texte; // « voiture », « moto »…
    Texte ligne; // « ligne de voiture »…
    std::size_t valeurs; // value columns after the identifier; their names and kinds of text are the kind's
                         // field table (Modele::Table)
};

// In the order of Genre.
extern const std::array<InfoGenre, 4> kGenres;
inline constexpr Genre kTousLesGenres[] = {Genre::Voiture, Genre::Moto, Genre::Avion, Genre::Bateau};
// The kinds whose lines are marked, and link to a car record.
inline constexpr Genre kGenresSpeciaux[] = {Genre::Moto, Genre::Avion, Genre::Bateau};

inline const InfoGenre& infoGenre(Genre g)
{
    // A Genre is always one of the four; the bound keeps the optimiser from imagining others.
    const auto i = static_cast<std::size_t>(g);
    return kGenres[i < kGenres.size() ? i : 0];
}

// The kind a data line's first character gives: a marker, or a car line for anything else.
inline Genre genreDuPremierCaractere(char c)
{
    for (const InfoGenre& i : kGenres)
        if (!i.marqueur.empty() && i.marqueur[0] == c)
            return i.genre;
    return Genre::Voiture;
}

} // namespace vireclat

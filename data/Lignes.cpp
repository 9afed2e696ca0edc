/*
 * Classifies a line by its first character alone, then reads its identifier through a Jetons left
 * at the first value; tokens are views into the caller's text.
 */
#include "Lignes.h"

#include "Genres.h"

namespace vireclat {

void decouper(std::string_view ligne, std::vector<std::string_view>& out)
{
    out.clear();
    Jetons jetons(ligne);
    for (std::string_view t; jetons.lire(t);)
        out.push_back(t);
}

Classement classer(std::string_view ligne)
{
    // Leading blanks are not skipped, so " ;x" is a data line.
    if (ligne.empty() || ligne[0] == ';')
        return {SorteLigne::Ignoree, Genre::Voiture};
    if (ligne[0] == '^')
        return {SorteLigne::Anim, Genre::Voiture};
    return {SorteLigne::Donnees, genreDuPremierCaractere(ligne[0])};
}

EnTete lireEnTete(Genre genre, Jetons& jetons)
{
    EnTete e;
    if (genre != Genre::Voiture) {
        jetons.lire(e.marqueur); // a special line starts with its non-blank marker: never fails
        e.id = e.marqueur;
    }
    // A failed read leaves `id` alone: "!" by itself gives id "!" with sansIdentifiant true.
    e.sansIdentifiant = !jetons.lire(e.id);
    return e;
}

} // namespace vireclat

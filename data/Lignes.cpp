#include "Lignes.h"

#include <istream>

namespace vireclat {

bool lireLigne(std::istream& input, std::string& ligne)
{
    ligne.clear();
    std::streambuf* sb = input.rdbuf();
    if (!sb || !input.good())
        return false;
    bool lu = false;
    for (;;) {
        const auto c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            input.setstate(std::ios::eofbit);
            return lu;
        }
        lu = true;
        if (c == '\n')
            return true;
        if (ligne.size() < kLigneMax)
            ligne.push_back(static_cast<char>(c));
    }
}

std::vector<std::string_view> decouper(std::string_view ligne)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && estBlanc(ligne[i]))
            ++i;
        const std::size_t debut = i;
        while (i < ligne.size() && !estBlanc(ligne[i]))
            ++i;
        if (i > debut)
            out.push_back(ligne.substr(debut, i - debut));
    }
    return out;
}

} // namespace vireclat

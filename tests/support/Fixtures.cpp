/*
 * Builds and compares handling texts for tests, all in memory. Text is cut into lines and lines
 * into blank-separated tokens; the other functions edit one field, rename a line, or lay the stock
 * text out again with CRLF endings. The stock text comes from texteStock(), one record per line,
 * with the first character telling its kind: '!', '$', '%' and '^' mark special lines, and other
 * lines count as car lines.
 */
#include "Fixtures.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

// A final newline adds no empty last line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "", "b". A '\r' stays on its line.
std::vector<std::string> decouper(const std::string& texte)
{
    std::vector<std::string> out;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        out.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return out;
}

std::vector<std::string> jetons(const std::string& ligne)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < ligne.size()) {
        i = ligne.find_first_not_of(" \t\r", i);
        if (i == std::string::npos)
            break;
        // With no blank after the token, npos is clamped to the line's end.
        const std::size_t fin = std::min(ligne.find_first_of(" \t\r", i), ligne.size());
        out.push_back(ligne.substr(i, fin - i));
        i = fin;
    }
    return out;
}

// Field 0 is the token right after the id: t[1] on a car line, t[2] when a marker comes first.
// Every matching line is changed and rejoined with single spaces, while avant keeps the old value
// of the last one. The result loses any final newline.
std::string changer(const std::string& texte, std::string_view marqueur, std::string_view id, std::size_t champ,
                    std::string_view valeur, std::string* avant)
{
    std::string out;
    bool trouve = false;
    for (const std::string& ligne : decouper(texte)) {
        auto t = jetons(ligne);
        const std::size_t i = marqueur.empty() ? 0 : 1;
        // The size test comes first, so the later token reads stay in range.
        const bool cible =
            t.size() > i + 1 + champ && ligne[0] != '^' &&
            (marqueur.empty() ? ligne[0] != '!' && ligne[0] != '$' && ligne[0] != '%' : t[0] == marqueur) && t[i] == id;
        if (!out.empty())
            out += '\n';
        if (!cible) {
            out += ligne;
            continue;
        }
        if (avant)
            *avant = t[i + 1 + champ];
        t[i + 1 + champ] = valeur;
        std::string nouvelle;
        for (const auto& j : t)
            nouvelle += (nouvelle.empty() ? "" : " ") + j;
        out += nouvelle;
        trouve = true;
    }
    if (!trouve)
        throw std::invalid_argument("no such line");
    return out;
}

// Animation lines move behind the ';' and carry their CRLF in front, so the text ends without one:
// "B 1\n^ 2" gives "B 1\r\n;\r\n^ 2".
std::string sauvegardeAttendue(const std::string& texteOrdreStock)
{
    std::string donnees;
    std::string anim;
    for (const std::string& ligne : decouper(texteOrdreStock)) {
        if (ligne[0] == '^')
            anim += "\r\n" + ligne;
        else
            donnees += ligne + "\r\n";
    }
    return donnees + ";" + anim;
}

std::string miseEnPageJeu(const std::string& texteOrdreStock)
{
    std::string out = "; handling.cfg\r\n;\r\n; A B C D E F G H\r\n\r\n";
    char precedent = 0;
    for (const std::string& ligne : decouper(texteOrdreStock)) {
        const char genre = ligne[0];
        if (genre != precedent && (genre == '!' || genre == '$' || genre == '%' || genre == '^'))
            out += ";\r\n; section " + std::string(1, genre) + "\r\n";
        precedent = genre;
        if (genre == '^') {
            out += ligne + "\r\n";
            continue;
        }
        // Aligned columns: spaces on car lines, tabs and spaces on special lines. Only a car line may start
        // with blanks: elsewhere the marker must be the first character.
        const auto t = jetons(ligne);
        std::string l = genre == 'B' ? "\t" : genre == 'C' ? "  " : "";
        for (std::size_t i = 0; i < t.size(); ++i) {
            l += t[i];
            if (i + 1 == t.size())
                break;
            // A token of 5 characters gets 7 spaces on a car line; one of 12 or more still gets
            // one, so tokens never merge.
            if (genre == '!' || genre == '$' || genre == '%')
                l += t[i].size() < 8 ? "\t" : " \t";
            else
                l += std::string(t[i].size() < 12 ? 12 - t[i].size() : 1, ' ');
        }
        out += l + "   \r\n";
    }
    return out;
}

const std::string& stockJeu()
{
    static const std::string texte = miseEnPageJeu(testsupport::texteStock());
    return texte;
}

std::string ligneSous(std::string_view marqueur, const std::string& id, const std::string& nouveau)
{
    for (const std::string& l : decouper(texteStock())) {
        const auto t = jetons(l);
        const bool car = marqueur.empty();
        if (t.empty() || (car ? t[0] != id : (t[0] != marqueur || t.size() < 2 || t[1] != id)))
            continue;
        std::string out = car ? nouveau : std::string(marqueur) + " " + nouveau;
        for (std::size_t i = car ? 1 : 2; i < t.size(); ++i)
            out += " " + t[i];
        return out;
    }
    // Marks the test as failed without stopping it; the caller goes on with an empty string.
    ADD_FAILURE() << "no stock line " << marqueur << " " << id;
    return {};
}

Ecart ecart(const std::string& a, const std::string& b)
{
    const auto debut = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto d = static_cast<std::size_t>(debut.first - a.begin());
    std::size_t fin = 0;
    // Bounding by d keeps the common end from overlapping the common start: "aa" against "aaa"
    // gives "" and "a".
    while (fin < a.size() - d && fin < b.size() - d && a[a.size() - 1 - fin] == b[b.size() - 1 - fin])
        ++fin;
    return {a.substr(d, a.size() - d - fin), b.substr(d, b.size() - d - fin)};
}

} // namespace testsupport

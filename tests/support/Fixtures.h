#pragma once

// Handling texts built from the stock text: edited copies, the game's own layout and the expected save.

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

std::vector<std::string> decouper(const std::string& texte); // on LF; no empty last piece for a final LF
std::vector<std::string> jetons(const std::string& ligne);

// A text in the stock layout with the value `champ` (0 = first value after the identifier) of the line(s) of
// `marqueur` ("" for a car line, "!", "$", "%") and `id` set to `valeur`. The stock text before the change
// goes to `avant` when asked for.
std::string changer(const std::string& texte, std::string_view marqueur, std::string_view id, std::size_t champ,
                    std::string_view valeur, std::string* avant = nullptr);

// What the editor saves after opening a text whose data lines are in the stock's order (as the stock text
// is): the 260 data lines, ";", then the "^" lines, in CR LF.
std::string sauvegardeAttendue(const std::string& texteOrdreStock);

// The stock text as the game ships such a file: CR LF, comment lines, columns padded with spaces and tabs.
std::string miseEnPageJeu(const std::string& texteOrdreStock);

// The stock text in that layout, made once.
const std::string& stockJeu();

// The stock line of kind `marqueur` ("" for a car line) of `id`, under the identifier `nouveau` (no line end):
// a line a file adds.
std::string ligneSous(std::string_view marqueur, const std::string& id, const std::string& nouveau);

// Where two texts differ, as one span: the bytes of each from the first to the last that differ.
struct Ecart {
    std::string avant, apres;
};
Ecart ecart(const std::string& a, const std::string& b);

} // namespace testsupport

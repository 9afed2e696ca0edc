#pragma once

// Saving a file in its own layout: the bytes it was read from, changed only where the model changed. Comments,
// empty lines, order, spacing, line ends and whatever follows a Ctrl-Z stay as they were.

#include "Modele.h"
#include "Verification.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vireclat {

// The whole open sequence (Modele::ouvrir) on a file's raw bytes, text mode applied as they are read: no copy of a
// large file for its text. The model is the one its text gives.
RapportLecture ouvrirOctets(Modele& modele, std::string_view octets);

// The bytes to write for `modele`, read from `octetsLus` (raw bytes, before text mode) by an open:
// - a value whose current text differs from the token the file gave it replaces that token, the rest of the line
//   kept; a flags text that only has the zeros the display puts in front of it keeps the file's spelling;
// - a line too short to hold a changed value, or one that a longer value would push past what a reader takes, is
//   written in the writer's form, its line end kept;
// - a line of a record the file has no line for, and whose texts now differ from what the file implied (the stock
//   texts, or none for a vehicle the user added), is written in the writer's form after the file's last line of its
//   kind, else before the ";" and "^" lines that end the file, with the file's most common line end;
// - the lines of a vehicle (or of a line) that is no longer in the model are left out, and so are kept lines the
//   model no longer keeps; kept lines the file does not have come with the new lines;
// - the "^" lines are kept unless the model's differ, which then take the place of the first one.
// The values must have been checked (Modele::valeursInvalides) first. Only after a file was read into the model.
std::string garderMiseEnPage(std::string_view octetsLus, const Modele& modele);
// The same, turning the bytes read into the bytes to write where they are: a large file is not copied.
void garderMiseEnPageEnPlace(std::string& octets, const Modele& modele);

// Whether a warning of an open (see avertissementsDeLecture) tells what only a save in the writer's layout does to
// a line: a kept line moved after the vehicle lines, a replaced line left out, tokens past the last value dropped. A
// save in the file's own layout keeps those lines as they are.
bool seulementSansMiseEnPage(const Anomalie& a);

// Comment lines of a file's bytes (raw or in text mode) that hold more than their ";": what a save in the writer's
// layout drops.
std::size_t commentairesAvecTexte(std::string_view texte);

} // namespace vireclat

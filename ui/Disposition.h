#pragma once

// The form's layout as data: which control shows which field, under which label and group box.
// The window builds its tab sheets from these tables instead of from 137 copies of the same code.

#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// Entete: a heading label at the top of its group box, with no control.
enum class Controle { Edit, Liste, Abs, Id, Entete };

struct LigneFeuille {
    const char* groupe; // caption of its group box; nullptr: on the sheet itself
    int colonne; // which column of the sheet the group box stands in
    const char* libelle; // the label beside the control
    const char* nom; // the control's name (also its Qt object name); nullptr for a heading
    Controle type;
    const char* champ; // the file's name of the column it shows ("fMass"); nullptr for EditID and headings
    bool italique; // labels that keep the file's English field name are set in italics
};

extern const std::vector<LigneFeuille> lignesGeneral;
extern const std::vector<LigneFeuille> lignesSuspensions;
extern const std::vector<LigneFeuille> lignesMoto;
extern const std::vector<LigneFeuille> lignesAvion;
extern const std::vector<LigneFeuille> lignesBateau;

// Where each row's column stands among `colonnes` (a record's column names in file order), -1 for a row without
// one. Resolved once, when a sheet is built; an unknown name throws std::invalid_argument naming it: a renamed
// or reordered column must never silently move a box.
std::vector<int> indicesDesChamps(const std::vector<LigneFeuille>& lignes,
                                  const std::vector<std::string_view>& colonnes);

// Flag check boxes: caption of the box for hexadecimal digit d (1 = rightmost) and bit value b (1, 2, 4, 8)
// is libelles[d - 1][index of b]; nullptr where the form has no box.
extern const char* const libellesModelFlags[8][4];
extern const char* const libellesHandlingFlags[8][4];

struct GroupeFlags {
    const char* titre; // nullptr: the boxes stand on the sheet itself
    int colonne;
    std::vector<std::pair<int, int>> cases; // (digit, bit value)
};
extern const std::vector<GroupeFlags> groupesModelFlags;
extern const std::vector<GroupeFlags> groupesHandlingFlags;

// A flag box stands for one of the bit values 1, 2, 4 and 8 of a hexadecimal digit; libelles above are indexed
// by its position in this list.
constexpr int kBitsFlags[4] = {1, 2, 4, 8};

} // namespace ui

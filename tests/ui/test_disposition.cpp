/*
 * Checks the tables that describe the sheets' rows against the column lists of the records,
 * without opening a window. ui::indicesDesChamps gives, for each row, the position of its column
 * in a list of names, or -1 for a row that shows no column. The first test runs it on the real
 * tables and the second on small hand-made ones, where order and a missing column can be varied.
 */
#include "data/Modele.h"
#include "ui/Disposition.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using vireclat::Modele;

namespace {

// Works for a column array of any record type and length, and keeps its order, so a position in
// the result is a position in the array. The views borrow the names' characters instead of copying
// them.
template <class R, std::size_t N>
std::vector<std::string_view> colonnes(const std::array<Modele::Champ<R>, N>& champs)
{
    std::vector<std::string_view> noms;
    for (const auto& c : champs)
        noms.emplace_back(c.nom);
    return noms;
}

} // namespace

TEST(Layout, EveryRowNamesAColumnOfItsRecordOnce)
{
    // The car's columns are spread over two sheets; no column may have two boxes, none of a sheet a wrong name.
    const struct {
        const char* nom;
        std::vector<const std::vector<ui::LigneFeuille>*> feuilles;
        std::vector<std::string_view> colonnes;
    } cas[] = {
        {"car", {&ui::lignesGeneral, &ui::lignesSuspensions}, colonnes(Modele::champsCaisse)},
        {"bike", {&ui::lignesMoto}, colonnes(Modele::champsMoto)},
        {"plane", {&ui::lignesAvion}, colonnes(Modele::champsAvion)},
        {"boat", {&ui::lignesBateau}, colonnes(Modele::champsBateau)},
    };
    for (const auto& c : cas) {
        // Shared by all the sheets of one record, so a column placed on both car sheets is caught
        // as well.
        std::set<int> vus;
        for (const auto* lignes : c.feuilles) {
            std::vector<int> indices;
            ASSERT_NO_THROW(indices = ui::indicesDesChamps(*lignes, c.colonnes)) << c.nom;
            // The two lists are read in parallel below, so their lengths must agree first.
            ASSERT_EQ(indices.size(), lignes->size());
            for (std::size_t i = 0; i < lignes->size(); ++i) {
                const ui::LigneFeuille& l = (*lignes)[i];
                if (l.type == ui::Controle::Id || l.type == ui::Controle::Entete) {
                    EXPECT_EQ(indices[i], -1) << c.nom << " " << l.libelle;
                    continue;
                }
                // A null name must stop the test before a string_view is built from it.
                ASSERT_NE(l.champ, nullptr) << c.nom << " " << l.nom;
                // The box is named after the column it shows: EditfMass, ComboBoxnDriveType, CheckBoxbABS.
                EXPECT_TRUE(std::string_view(l.nom).ends_with(l.champ)) << l.nom << " shows " << l.champ;
                EXPECT_EQ(c.colonnes[static_cast<std::size_t>(indices[i])], l.champ);
                // insert reports false when an earlier row already took this column.
                EXPECT_TRUE(vus.insert(indices[i]).second) << c.nom << ": two boxes for " << l.champ;
            }
        }
    }
}

TEST(Layout, ColumnsAreFoundByNameWhateverTheirOrder)
{
    const std::vector<ui::LigneFeuille> lignes = {
        {nullptr, 0, "Identifiant : ", "EditID", ui::Controle::Id, nullptr, false},
        {"Masses : ", 0, "Masse : ", "EditfMass", ui::Controle::Edit, "fMass", false},
        {"Masses : ", 0, "Masse en tournant : ", "EditfTurnMass", ui::Controle::Edit, "fTurnMass", false},
    };
    EXPECT_EQ(ui::indicesDesChamps(lignes, {"fMass", "fTurnMass"}), (std::vector<int>{-1, 0, 1}));
    // Same rows, other order: fMass is now at 2 and fTurnMass at 0. fDragMult has no row, and that
    // is accepted.
    EXPECT_EQ(ui::indicesDesChamps(lignes, {"fTurnMass", "fDragMult", "fMass"}), (std::vector<int>{-1, 2, 0}));
    // A column the record does not have is refused, naming it, rather than showing some other value.
    try {
        ui::indicesDesChamps(lignes, {"fMass"});
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "an unknown column was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("fTurnMass"), std::string::npos) << e.what();
    }
}

// Two-file comparison and the three-way merge over the stock data, on mods built from the stock text.

#include "Support.h"
#include "data/Edition.h"
#include "data/Fusion.h"
#include "data/Modele.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vireclat;

namespace {

// One change to the stock text. No kind is given: the field name alone leads to the right line, as
// with BF400, whose fMass is on its car line and MaxLean on its bike line.
struct Valeur {
    const char* vehicule;
    const char* champ;
    const char* texte;
};

// A mod: the stock text opened, then the given values changed.
std::unique_ptr<Modele> mod(const std::vector<Valeur>& valeurs, const std::vector<std::string>* anim = nullptr)
{
    auto m = std::make_unique<Modele>();
    // The stock data is loaded before the text is opened, in each helper here. fusionner receives
    // only the two models and a preference, yet its conflicts carry a stock text too.
    m->chargerStock();
    std::istringstream texte(testsupport::texteStock());
    m->ouvrir(texte);
    // An empty answer means the value was taken. Checking it here makes a misspelt vehicle or
    // field fail at once, rather than leave a mod without its change and a merge that seems wrong.
    for (const Valeur& v : valeurs)
        EXPECT_TRUE(affecter(*m, v.vehicule, {{v.champ, v.texte}}, true).empty()) << v.vehicule << " " << v.champ;
    // Null keeps the "^" lines the stock text gave, whereas a pointer to an empty vector removes
    // them all.
    if (anim)
        m->lignesAnim = *anim;
    return m;
}

std::string texte(Modele& m, const char* vehicule, const char* champ)
{
    // The first field of that name wins. An unknown name gives "?", which makes the calling
    // comparison fail with a readable text.
    for (const ChampNomme& c : champsDuVehicule(m, vehicule))
        if (c.nom == champ)
            return c.prop->valeur;
    return "?";
}

TEST(Differences, ListsValuesThatDifferWithBothTexts)
{
    // ADMIRAL has the same text on both sides and so must not be listed, though it differs from
    // stock: the two models are compared with each other. BF400 differs in two fields and SEAPLANE
    // in one, hence three entries.
    const auto a = mod({{"ADMIRAL", "fMass", "1700.0"}, {"BF400", "MaxLean", "0.5"}, {"SEAPLANE", "fMass", "1.0"}});
    const auto b = mod({{"ADMIRAL", "fMass", "1700.0"}, {"BF400", "fMass", "300.0"}, {"SEAPLANE", "fMass", "2.0"}});
    const auto e = ecartsEntre(*a, *b);
    ASSERT_EQ(e.size(), 3u);
    // Writer's order: car lines (BF400's in the bike group, SEAPLANE's once), then the bike lines.
    EXPECT_EQ(e[0].vehicule, "BF400");
    // The kind is that of the line holding the field, not of the vehicle, so BF400 appears once as
    // Voiture and once as Moto.
    EXPECT_EQ(e[0].genre, Genre::Voiture);
    EXPECT_EQ(e[0].champ, "fMass");
    // The first model never changed this mass, so its side is the stock text, taken from an
    // unchanged mod rather than written out here.
    EXPECT_EQ(e[0].origine, texte(*mod({}), "BF400", "fMass"));
    EXPECT_EQ(e[0].valeur, "300.0");
    EXPECT_EQ(e[1].vehicule, "SEAPLANE");
    EXPECT_EQ(e[1].origine, "1.0");
    EXPECT_EQ(e[1].valeur, "2.0");
    EXPECT_EQ(e[2].vehicule, "BF400");
    EXPECT_EQ(e[2].genre, Genre::Moto);
    EXPECT_EQ(e[2].champ, "MaxLean");
    EXPECT_EQ(e[2].origine, "0.5");
    EXPECT_EQ(e[2].valeur, texte(*b, "BF400", "MaxLean"));
    EXPECT_TRUE(ecartsEntre(*a, *a).empty());
}

// Each row: the stock text, A's, B's, and what the merge gives (or a conflict).
TEST(Merging, OneRuleForEveryValue)
{
    // In a row with conflicts, attendu is the result when A is preferred; without a preference
    // nothing is applied and attendu is not read.
    struct Cas {
        const char* nom;
        std::vector<Valeur> a;
        std::vector<Valeur> b;
        std::vector<Valeur> attendu;
        std::size_t conflits;
    };
    // The stock mass of ADMIRAL is "1650.0". A side whose text equals stock counts as unchanged,
    // so A's "1650.0" yields to B's "1800.0" with no conflict, whereas "1700.0" against "1700" is
    // two different changes and gives one.
    const Cas cas[] = {
        {"different cars",
         {{"ADMIRAL", "fMass", "1700.0"}},
         {{"BANSHEE", "fMass", "1500.0"}},
         {{"ADMIRAL", "fMass", "1700.0"}, {"BANSHEE", "fMass", "1500.0"}},
         0},
        {"same car, different fields",
         {{"ADMIRAL", "fMass", "1700.0"}, {"ADMIRAL", "nDriveType", "R"}},
         {{"ADMIRAL", "fTurnMass", "4000.0"}, {"ADMIRAL", "ModelFlags", "40000000"}},
         {{"ADMIRAL", "fMass", "1700.0"},
          {"ADMIRAL", "nDriveType", "R"},
          {"ADMIRAL", "fTurnMass", "4000.0"},
          {"ADMIRAL", "ModelFlags", "40000000"}},
         0},
        {"same field, same text",
         {{"ADMIRAL", "fMass", "1700.0"}},
         {{"ADMIRAL", "fMass", "1700.0"}},
         {{"ADMIRAL", "fMass", "1700.0"}},
         0},
        // Same number, other spelling: texts are compared, never numbers.
        {"same field, other texts",
         {{"ADMIRAL", "fMass", "1700.0"}},
         {{"ADMIRAL", "fMass", "1700"}},
         {{"ADMIRAL", "fMass", "1700.0"}},
         1},
        {"a mod that sets the stock text back loses to the other",
         {{"ADMIRAL", "fMass", "1650.0"}},
         {{"ADMIRAL", "fMass", "1800.0"}},
         {{"ADMIRAL", "fMass", "1800.0"}},
         0},
        {"special lines and the shared car record",
         {{"BF400", "MaxLean", "0.5"}, {"SEAPLANE", "fMass", "4800.0"}},
         {{"SEAPLANE", "ThrustY", "0.9"}, {"SEAPLANE", "Thrust", "0.7"}},
         {{"BF400", "MaxLean", "0.5"},
          {"SEAPLANE", "fMass", "4800.0"},
          {"SEAPLANE", "ThrustY", "0.9"},
          {"SEAPLANE", "Thrust", "0.7"}},
         0},
        {"one conflict for the shared record",
         {{"SEAPLANE", "fMass", "4800.0"}},
         {{"SEAPLANE", "fMass", "4900.0"}},
         {{"SEAPLANE", "fMass", "4800.0"}},
         1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Both models are built again for each preference because fusionner writes its result into
        // the first one; a second pass would otherwise start from merged values.
        for (Preference p : {Preference::aucune, Preference::a}) {
            const auto a = mod(c.a);
            const auto b = mod(c.b);
            const auto r = fusionner(*a, *b, p);
            EXPECT_EQ(r.conflits.size(), c.conflits);
            EXPECT_TRUE(r.anim.empty());
            EXPECT_EQ(r.applique, c.conflits == 0 || p != Preference::aucune);
            if (!r.applique) {
                // A refused merge is all or nothing: even the values that had no conflict must not
                // have been copied into A.
                EXPECT_TRUE(ecartsEntre(*a, *mod(c.a)).empty()) << "a changed by a refused merge";
                continue;
            }
            // Exactly the expected values differ from stock.
            EXPECT_TRUE(ecartsEntre(*a, *mod(c.attendu)).empty());
        }
    }
}

TEST(Merging, ConflictsCarryBothTextsAndPreferenceSettlesThem)
{
    const std::vector<Valeur> va = {{"ADMIRAL", "fMass", "1700.0"}, {"BF400", "MaxLean", "0.5"}};
    const std::vector<Valeur> vb = {{"ADMIRAL", "fMass", "1800.0"}, {"BF400", "MaxLean", "0.6"}};
    const auto a = mod(va);
    const auto b = mod(vb);
    const auto r = fusionner(*a, *b, Preference::aucune);
    // Conflicts come in the writer's order, the car line of ADMIRAL before the bike line of BF400,
    // which the indexes below rely on.
    ASSERT_EQ(r.conflits.size(), 2u);
    const Conflit& c = r.conflits[0];
    EXPECT_EQ(c.vehicule, "ADMIRAL");
    EXPECT_EQ(c.genre, Genre::Voiture);
    EXPECT_EQ(c.champ, "fMass");
    EXPECT_EQ(c.origine, "1650.0");
    EXPECT_EQ(c.a, "1700.0");
    EXPECT_EQ(c.b, "1800.0");
    EXPECT_EQ(r.conflits[1].genre, Genre::Moto);
    EXPECT_EQ(r.conflits[1].champ, "MaxLean");

    const auto pa = mod(va);
    EXPECT_TRUE(fusionner(*pa, *b, Preference::a).applique);
    // B changed nothing outside the two conflicts, so preferring A leaves exactly A's values; for
    // the same reason preferring B below gives a model equal to B.
    EXPECT_TRUE(ecartsEntre(*pa, *mod(va)).empty());
    const auto pb = mod(va);
    const auto rb = fusionner(*pb, *b, Preference::b);
    EXPECT_TRUE(rb.applique);
    EXPECT_EQ(rb.conflits.size(), 2u); // settled conflicts are still listed
    EXPECT_TRUE(ecartsEntre(*pb, *b).empty());
}

TEST(Merging, AnimationLinesMergeAsOneBlock)
{
    // This has to be a copy: the model returned by mod is destroyed at the end of the statement,
    // and a reference to its lines would dangle.
    const std::vector<std::string> stock = mod({})->lignesAnimStock;
    ASSERT_FALSE(stock.empty());
    auto autre = stock;
    autre[0] += "1";
    const std::vector<std::string> troisieme = {"^ 0 0"};
    const std::vector<std::string> vide;
    // The rows point at the vectors above, which must stay alive and unchanged through the loop.
    struct Cas {
        const char* nom;
        const std::vector<std::string>* a;
        const std::vector<std::string>* b;
        const std::vector<std::string>* attendu; // null: a conflict
    };
    const Cas cas[] = {
        {"both stock", &stock, &stock, &stock},
        {"only B changed", &stock, &autre, &autre},
        {"only A changed", &autre, &stock, &autre},
        {"both the same", &autre, &autre, &autre},
        // A file without "^" lines changed the block too: it has none.
        {"B dropped them", &stock, &vide, &vide},
        {"both changed", &autre, &troisieme, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto a = mod({}, c.a);
        const auto b = mod({}, c.b);
        const auto r = fusionner(*a, *b, Preference::aucune);
        if (c.attendu) {
            EXPECT_TRUE(r.applique);
            EXPECT_TRUE(r.anim.empty());
            EXPECT_EQ(a->lignesAnim, *c.attendu);
        } else {
            EXPECT_FALSE(r.applique);
            // The block counts as a single conflict however many lines differ, and it is reported
            // in anim with the three whole blocks, not in conflits.
            ASSERT_EQ(r.anim.size(), 1u);
            EXPECT_EQ(r.anim[0].origine, stock);
            EXPECT_EQ(r.anim[0].a, *c.a);
            EXPECT_EQ(r.anim[0].b, *c.b);
            EXPECT_EQ(a->lignesAnim, *c.a);
            // The same model is merged again, which works only because the refused merge left its
            // lines alone.
            EXPECT_TRUE(fusionner(*a, *b, Preference::b).applique);
            EXPECT_EQ(a->lignesAnim, *c.b);
        }
    }
}

// The stock text with `lignes` first: vehicles (or lines of them) the file adds, and lines no vehicle can take.
std::unique_ptr<Modele> modAvec(const std::vector<std::string>& lignes)
{
    auto m = std::make_unique<Modele>();
    m->chargerStock();
    std::string texte;
    // Each added line gets its own line end, or the last one would run into the first line of the
    // stock text.
    for (const std::string& l : lignes)
        texte += l + "\n";
    // The joined text is a temporary that lives until ouvrir returns, so the view is valid for the
    // whole call.
    m->ouvrir(std::string_view(texte + testsupport::texteStock()));
    return m;
}

// The stock line of `marqueur` and `id` under another identifier.
std::string ligneCopiee(const std::string& marqueur, const std::string& id, const std::string& nouveau)
{
    Modele m;
    m.chargerStock();
    m.ouvrir(std::string_view(testsupport::texteStock()));
    // An empty marker means a car line, which has none; otherwise the first character tells the
    // kind.
    const Genre g = marqueur.empty() ? Genre::Voiture : genreDuPremierCaractere(marqueur[0]);
    // The result is dereferenced unchecked, so id must have a stock line of that kind.
    const std::string l = *ligneDuVehicule(m, g, id);
    // What follows the identifier is kept as it is, and the marker, which comes before it, is put
    // back by hand. With "!" and NEWBIKE, the line starts with "! NEWBIKE" and goes on with the
    // values of the copied one.
    return (marqueur.empty() ? nouveau : marqueur + " " + nouveau) + l.substr(l.find(id) + id.size());
}

// Lines are matched by kind and identifier, so models that add different vehicles compare and merge.
TEST(Merging, VehiclesTheFilesAdd)
{
    const std::string newcar = ligneCopiee("", "ADMIRAL", "NEWCAR");
    // "NEWCAR " takes positions 0 to 6, so the search from 7 starts on the mass and stops at the
    // blank after it. Only the mass is replaced, which needs exactly one blank after the
    // identifier.
    const std::string autreNewcar = "NEWCAR 1700.0" + newcar.substr(newcar.find(' ', 7));
    const std::string moto = ligneCopiee("", "NRG500", "NEWBIKE");
    const std::string motoBis = ligneCopiee("!", "NRG500", "NEWBIKE");

    const auto a = modAvec({newcar, "NOSUCHCAR 1 2"});
    const auto b = modAvec({moto, motoBis, "NOSUCHCAR 1 2", "NEWCAR 5.0"});
    const auto e = ecartsEntre(*a, *b);
    // NEWCAR is only in A, and the two NEWBIKE lines only in B. Kept lines are not compared: B's
    // "NEWCAR 5.0" adds no entry. A line missing on one side is listed whole, with an empty text
    // for that side.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].vehicule, "NEWCAR");
    EXPECT_EQ(e[0].champ, kLigneEntiere);
    EXPECT_EQ(e[0].origine, newcar);
    EXPECT_EQ(e[0].valeur, "");
    EXPECT_EQ(e[1].vehicule, "NEWBIKE");
    EXPECT_EQ(e[1].genre, Genre::Voiture);
    EXPECT_EQ(e[1].valeur, moto);
    EXPECT_EQ(e[2].genre, Genre::Moto);
    EXPECT_EQ(e[2].valeur, motoBis);

    // B's short NEWCAR line would become the line of the NEWCAR that A adds: left out, and said.
    const auto r = fusionner(*a, *b, Preference::aucune);
    ASSERT_TRUE(r.applique);
    EXPECT_TRUE(r.conflits.empty());
    // The two lines taken are those of NEWBIKE, its car line and its "!" line.
    EXPECT_EQ(r.lignesPrises, 2u);
    ASSERT_EQ(r.gardeesEcartees.size(), 1u);
    EXPECT_TRUE(r.gardeesEcartees[0].deB);
    EXPECT_EQ(r.gardeesEcartees[0].ligne.texte, "NEWCAR 5.0");
    // Both files keep "NOSUCHCAR 1 2", yet it stays only once.
    ASSERT_EQ(a->lignesGardees.size(), 1u);
    EXPECT_EQ(a->lignesGardees[0].texte, "NOSUCHCAR 1 2");
    EXPECT_EQ(*ligneDuVehicule(*a, Genre::Moto, "NEWBIKE"), motoBis);
    EXPECT_EQ(a->mapCaisse.count("NEWBIKE"), 0u); // a bike's car line is written with the bikes
    EXPECT_TRUE(ecartsEntre(*a, *modAvec({newcar, moto, motoBis, "NOSUCHCAR 1 2"})).empty());

    // Both add NEWCAR, with another mass: a conflict with no stock text, settled by the preference.
    const auto c = modAvec({newcar});
    const auto d = modAvec({autreNewcar});
    const auto conflit = fusionner(*c, *d, Preference::aucune);
    EXPECT_FALSE(conflit.applique);
    ASSERT_EQ(conflit.conflits.size(), 1u);
    // With the vehicle on both sides, the lines are compared field by field, so only the mass is
    // in conflict and not the whole line.
    EXPECT_EQ(conflit.conflits[0].champ, "fMass");
    EXPECT_EQ(conflit.conflits[0].origine, "");
    EXPECT_EQ(conflit.conflits[0].b, "1700.0");
    EXPECT_TRUE(fusionner(*c, *d, Preference::b).applique);
    EXPECT_TRUE(ecartsEntre(*c, *d).empty());

    // A's kept lines stay as A has them, twice if twice; B's come after, unless A keeps the same text.
    const auto e2 = modAvec({"X 1", "X 1", "Y 2"});
    const auto f2 = modAvec({"Y 2", "Z 3"});
    ASSERT_TRUE(fusionner(*e2, *f2, Preference::aucune).applique);
    std::vector<std::string> textes;
    for (const LigneGardee& l : e2->lignesGardees)
        textes.push_back(l.texte);
    // "Y 2" from the second model is already kept by the first and is dropped, so only "Z 3" is
    // added at the end.
    EXPECT_EQ(textes, (std::vector<std::string>{"X 1", "X 1", "Y 2", "Z 3"}));
}

} // namespace

// Vehicles a file adds, or the user: set apart in the list, edited on every sheet like any vehicle, their values as
// opened being what red and the resets go by; added and removed through the Edition menu.

#include "Fenetre.h"
#include "Fixtures.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testui;
using testsupport::lireOctets;
using testsupport::texteStock;

namespace {

// Vehicle `id`'s stock line of kind `marqueur` ("" for its car line) under the identifier `nouveau`, its value
// `champ` (0: the first after the identifier) set to `valeur` when given.
std::string sousUnAutreNom(const std::string& marqueur, const std::string& id, const std::string& nouveau,
                           std::size_t champ = 0, const std::string& valeur = {})
{
    for (const std::string& ligne : testsupport::decouper(texteStock())) {
        std::vector<std::string> t = testsupport::jetons(ligne);
        const std::size_t i = marqueur.empty() ? 0 : 1;
        if (t.size() <= i || (!marqueur.empty() && t[0] != marqueur) || t[i] != id)
            continue;
        t[i] = nouveau;
        if (!valeur.empty())
            t.at(i + 1 + champ) = valeur;
        std::string out;
        for (const std::string& j : t)
            out += (out.empty() ? "" : " ") + j;
        return out + "\r\n";
    }
    ADD_FAILURE() << "no line " << marqueur << " " << id;
    return {};
}

// The stock text with a car (ZAGREB, ADMIRAL's line with a mass of 1234.0) and a bike (ZMOTO, BF400's two lines
// with a MaxLean of 33.0) added.
std::string modpack()
{
    const std::string stock = texteStock();
    const std::size_t anim = stock.find("\n^") + 1;
    return stock.substr(0, anim) + sousUnAutreNom("", "ADMIRAL", "ZAGREB", 0, "1234.0") +
           sousUnAutreNom("", "BF400", "ZMOTO") + sousUnAutreNom("!", "BF400", "ZMOTO", 4, "33.0") + stock.substr(anim);
}

const QString kAjoute = QStringLiteral("ce fichier ajoute 2 véhicule(s) que les données d'origine n'ont pas : ils sont "
                                       "gardés et enregistrés avec les autres");

// A window with the modpack open from disk, its open message answered.
struct Ouvert : FichierOuvert {
    Ouvert() : FichierOuvert(modpack())
    {
        // Its only button, as the Repondeur closes a box it has no answer for.
        EXPECT_EQ(r.messages, std::vector<QString>{"Lecture de « h.cfg » :\n\n" + kAjoute});
        EXPECT_EQ(r.sansReponse, 1);
        r.messages.clear();
        r.sansReponse = 0;
    }
    QListWidgetItem* ligne(const char* id) const
    {
        const auto l = w.f->ListBox1->findItems(QString::fromLatin1(id), Qt::MatchExactly);
        return l.size() == 1 ? l[0] : nullptr;
    }
    TGTAEdit* boite(const char* nom) const { return w.controle<TGTAEdit>(nom); }
};

} // namespace

TEST(AddedVehicles, AreListedInItalicsWithTheirTooltip)
{
    Ouvert o;
    const struct {
        int categorie;
        const char* ajoute;
        const char* stock;
    } cas[] = {{0, "ZAGREB", "ADMIRAL"}, {1, "ZMOTO", "BF400"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ajoute);
        o.w.categorie(c.categorie);
        QListWidgetItem* ajoute = o.ligne(c.ajoute);
        QListWidgetItem* stock = o.ligne(c.stock);
        ASSERT_TRUE(ajoute && stock);
        EXPECT_TRUE(ajoute->font().italic());
        EXPECT_EQ(ajoute->toolTip(), "ajouté par ce fichier");
        EXPECT_FALSE(stock->font().italic());
        EXPECT_EQ(stock->toolTip(), "");
    }
    // The bike's car line is listed with the bikes, not the cars.
    o.w.categorie(0);
    EXPECT_EQ(o.ligne("ZMOTO"), nullptr);
    // A filter keeps the mark on what it lists.
    o.w.controle<vcl::TEdit>("EditFiltre")->setText("ZAG");
    ASSERT_EQ(o.w.f->ListBox1->count(), 1);
    EXPECT_TRUE(o.w.f->ListBox1->item(0)->font().italic());
    EXPECT_EQ(o.r.sansReponse, 0);
}

// Red means "differs from the value the file gave"; Ctrl+Z in a box, « Valeurs par défaut » and « Tout réinitialiser »
// put back the values as opened; the field's help names that reference.
TEST(AddedVehicles, EverySheetEditsThemAndTheResetsPutBackTheValuesAsOpened)
{
    const struct {
        const char* nom;
        int categorie;
        const char* id;
        const char* boite;
        const char* ouvert; // the text as opened
        std::function<void(Fenetre&)> remettre;
    } cas[] = {
        {"Ctrl+Z in the box", 0, "ZAGREB", "EditfMass", "1234.0",
         [](Fenetre& w) {
             w.controle<TGTAEdit>("EditfMass")->setFocus();
             QTest::keyClick(w.controle<TGTAEdit>("EditfMass"), Qt::Key_Z, Qt::ControlModifier);
         }},
        {"Valeurs par défaut", 0, "ZAGREB", "EditfMass", "1234.0",
         [](Fenetre& w) { w.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); }},
        {"Tout réinitialiser", 0, "ZAGREB", "EditfMass", "1234.0",
         [](Fenetre& w) { w.f->Toutrinitialiser1->trigger(); }},
        {"the bike's sheet, Valeurs par défaut", 1, "ZMOTO", "EditMaxLean", "33.0",
         [](Fenetre& w) { w.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); }},
        {"the bike's car line, Tout réinitialiser", 1, "ZMOTO", "EditfMass", "500.0",
         [](Fenetre& w) { w.f->Toutrinitialiser1->trigger(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o;
        o.w.categorie(c.categorie);
        o.w.choisir(c.id);
        TGTAEdit* e = o.boite(c.boite);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Text(), c.ouvert);
        EXPECT_EQ(e->Font()->Color(), vcl::clBlack);
        EXPECT_TRUE(e->toolTip().startsWith(QString::fromLatin1(e->objectName().mid(4).toLatin1()) +
                                            " — valeur donnée par le fichier (véhicule ajouté) : " + c.ouvert))
            << e->toolTip().toStdString();
        o.w.taper(c.boite, "77.5");
        EXPECT_EQ(e->Font()->Color(), vcl::clRed);
        EXPECT_TRUE(o.w.f->modifie());
        c.remettre(o.w);
        EXPECT_EQ(e->Text(), c.ouvert);
        EXPECT_EQ(e->Font()->Color(), vcl::clBlack);

        // Edited and saved, the added vehicle's line carries the edit.
        o.w.taper(c.boite, "77.5");
        o.w.raccourci(Qt::Key_S);
        EXPECT_FALSE(o.w.f->modifie());
        const std::string ecrit = lireOctets(o.f);
        EXPECT_NE(
            ecrit.find(std::string(c.categorie == 1 && std::string(c.boite) == "EditMaxLean" ? "! " : "") + c.id + " "),
            std::string::npos);
        EXPECT_NE(ecrit.find(" 77.5 "), std::string::npos);
        EXPECT_TRUE(o.r.messages.empty()) << o.r.messages[0].toStdString();
        EXPECT_EQ(o.r.sansReponse, 0);
    }
}

// A stock vehicle's help still names its stock value.
TEST(AddedVehicles, AStockVehiclesHelpStillNamesItsStockValue)
{
    Ouvert o;
    o.w.choisir("ADMIRAL");
    EXPECT_TRUE(o.boite("EditfMass")->toolTip().startsWith("fMass — valeur d'origine : 1650.0"))
        << o.boite("EditfMass")->toolTip().toStdString();
    o.w.choisir("ZAGREB");
    EXPECT_TRUE(
        o.boite("EditfMass")->toolTip().startsWith("fMass — valeur donnée par le fichier (véhicule ajouté) : 1234.0"))
        << o.boite("EditfMass")->toolTip().toStdString();
}

// Vehicles a file adds, or the user: set apart in the list, edited on every sheet like any vehicle, their values as
// opened being what red and the resets go by; added and removed through the Edition menu.

#include "Fenetre.h"
#include "Fixtures.h"
#include "ui/Traduction.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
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

const QString kAjoute = QStringLiteral("ce fichier ajoute 2 véhicules que les données d'origine n'ont pas : ils sont "
                                       "gardés et enregistrés avec les autres");

// A window with the modpack open from disk, its open message answered.
struct Ouvert : FichierOuvert {
    Ouvert() : FichierOuvert(modpack())
    {
        // Its only button, as the Repondeur closes a box it has no answer for.
        EXPECT_EQ(r.messages.size(), 1u);
        if (langueCourante() == Langue::francais) {
            EXPECT_EQ(r.messages, std::vector<QString>{"Lecture de « h.cfg » :\n\n" + kAjoute});
        }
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

// The flag boxes, the lists and the ABS box of an added car: a click changes its line, red against the file's value;
// « Valeurs par défaut » puts the file's value back.
TEST(AddedVehicles, TheFlagsListsAndAbsBoxEditThemToo)
{
    Ouvert o;
    o.w.choisir("ZAGREB");
    TForm1& f = *o.w.f;
    auto& zagreb = o.w.caisse("ZAGREB");
    const std::string flags = zagreb.ModelFlags.valeur, abs = zagreb.bABS.valeur, propulsion = zagreb.nDriveType.valeur;
    f.PageControl1->SetActivePage(f.TabSheet3);
    TGTACheckBox* boite = f.grilleModelFlags[1][3];
    QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
    EXPECT_NE(zagreb.ModelFlags.valeur, flags);
    EXPECT_EQ(boite->Font()->Color(), boite->CoulModif);
    f.PageControl1->SetActivePage(f.TabSheetGeneral);
    QTest::mouseClick(f.CheckBoxbABS, Qt::LeftButton, {}, f.CheckBoxbABS->rect().center());
    EXPECT_NE(zagreb.bABS.valeur, abs);
    f.ComboBoxnDriveType->setFocus();
    QTest::keyClick(f.ComboBoxnDriveType, Qt::Key_Up);
    EXPECT_NE(zagreb.nDriveType.valeur, propulsion);
    EXPECT_EQ(f.ComboBoxnDriveType->Font()->Color(), vcl::clRed);
    EXPECT_TRUE(f.modifie());

    o.w.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(zagreb.ModelFlags.valeur, flags);
    EXPECT_EQ(zagreb.bABS.valeur, abs);
    EXPECT_EQ(zagreb.nDriveType.valeur, propulsion);
    EXPECT_EQ(boite->Font()->Color(), boite->CoulOrigine);
    EXPECT_EQ(f.ComboBoxnDriveType->Font()->Color(), vcl::clBlack);
    // The stock car it was copied from is untouched.
    EXPECT_FALSE(o.w.caisse("ADMIRAL").ModelFlags.modifie());
    EXPECT_EQ(o.r.sansReponse, 0);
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

namespace {

// The Edition menu as it opens: its commands enabled or not for the vehicle selected.
void ouvrirEdition(Fenetre& w)
{
    emit w.f->Edition1->menu()->aboutToShow();
}

QStringList liste(const Fenetre& w)
{
    QStringList l;
    for (int i = 0; i < w.f->ListBox1->count(); ++i)
        l << w.f->ListBox1->item(i)->text();
    return l;
}

QString choisi(const Fenetre& w)
{
    const int i = w.f->ListBox1->ItemIndex();
    return i >= 0 ? w.f->ListBox1->item(i)->text() : QString();
}

} // namespace

// « Ajouter un véhicule… » copies the vehicle selected, every line of it, under the identifier typed, and shows it.
TEST(AddingAVehicle, CopiesEveryLineOfTheSelectedVehicleUnderTheNewIdentifier)
{
    const struct {
        int categorie;
        const char* depuis;
        const char* nouveau;
        std::vector<std::string> lignes; // the saved file's lines that start so
    } cas[] = {
        {0, "ADMIRAL", "ADMIRAL2", {"ADMIRAL2 1650.0 "}},
        {1, "BF400", "BF500", {"BF500 500.0 ", "! BF500 "}},
        {2, "SEAPLANE", "HYDRAVION", {"HYDRAVION ", "$ HYDRAVION ", "% HYDRAVION "}},
        {0, "ZAGREB", "ZAGREB2", {"ZAGREB2 1234.0 "}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nouveau);
        Ouvert o;
        o.w.categorie(c.categorie);
        o.w.choisir(c.depuis);
        ouvrirEdition(o.w);
        ASSERT_TRUE(o.w.f->Ajoutervehicule1->isEnabled());
        o.r.saisie(QString::fromLatin1(c.nouveau));
        o.w.f->Ajoutervehicule1->trigger();
        ASSERT_EQ(o.r.invites.size(), 1u);
        EXPECT_EQ(o.r.invites[0], QStringLiteral("Identifiant du nouveau véhicule, copie de %1 :").arg(c.depuis));
        EXPECT_TRUE(o.r.messages.empty()) << o.r.messages[0].toStdString();
        // Shown, selected and set apart in its kind's list.
        EXPECT_EQ(o.w.f->TreeView1->Selected(), o.w.f->TreeView1->Items()->Item(c.categorie));
        EXPECT_EQ(choisi(o.w), c.nouveau);
        EXPECT_EQ(o.w.f->EditID->Text(), c.nouveau);
        EXPECT_TRUE(o.w.f->ListBox1->currentItem()->font().italic());
        EXPECT_EQ(o.w.controle<TGTAEdit>("EditfMass")->Text(), o.w.caisse(c.depuis).fMass.valeur);
        EXPECT_TRUE(o.w.f->modifie());
        EXPECT_TRUE(o.w.f->estAjoute(c.nouveau));

        o.w.raccourci(Qt::Key_S);
        const std::string ecrit = "\n" + lireOctets(o.f);
        for (const std::string& debut : c.lignes)
            EXPECT_NE(ecrit.find("\n" + debut), std::string::npos) << debut;
        EXPECT_NE(ecrit.find(std::string("\n") + c.depuis + " "), std::string::npos);
        EXPECT_EQ(o.r.sansReponse, 0);
    }
}

// An identifier the model refuses is told with its reason, in the window's language, and asked for again with the
// text typed; a cancel then adds nothing.
TEST(AddingAVehicle, ARefusedIdentifierIsToldAndAskedForAgain)
{
    const std::string long_(12000, 'L');
    const struct {
        const char* nom;
        QString texte;
        QString raison;
        bool anglais = false;
    } cas[] = {
        {"empty", "", "l'identifiant est vide"},
        {"a blank", "A B", "l'identifiant « A B » contient un blanc ou un caractère de contrôle"},
        {"a marker", "!X", "l'identifiant « !X » commence par « ! », qui marque une autre sorte de ligne"},
        {"a car's, from a bike", "ADMIRAL", "l'identifiant « ADMIRAL » est déjà celui d'un véhicule"},
        {"an added vehicle's", "ZMOTO", "l'identifiant « ZMOTO » est déjà celui d'un véhicule"},
        {"too long", QString::fromLatin1(long_.c_str()),
         QStringLiteral("avec l'identifiant « %1 », une ligne du véhicule ferait 12158 caractères, plus que les 11999 "
                        "qu'une ligne peut compter")
             .arg(QString::fromLatin1(long_.c_str()))},
        {"beyond Latin-1", QStringLiteral("\u0141ADA"),
         QStringLiteral("l'identifiant contient « \u0141 », un caractère qu'un fichier handling.cfg ne peut pas "
                        "contenir")},
        {"in English", "ADMIRAL", QString::fromUtf8("the identifier “ADMIRAL” is already a vehicle's"), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.anglais) {
            EXPECT_TRUE(appliquerLangue(Langue::anglais));
        }
        Ouvert o;
        o.w.categorie(1);
        o.w.choisir("BF400");
        const std::string avant = [&o] {
            std::string s;
            o.w.f->Ecrire(s);
            return s;
        }();
        o.w.f->ListBox1Click(nullptr);
        ouvrirEdition(o.w);
        // A long text is put in the box at once rather than typed key by key.
        if (c.texte.size() > 100)
            o.r.puis([&c](QWidget* d) {
                auto* e = d->findChild<QLineEdit*>(QStringLiteral("InputEdit"));
                ASSERT_NE(e, nullptr);
                e->setText(c.texte);
                QTest::keyClick(e, Qt::Key_Return);
            });
        else
            o.r.saisie(c.texte);
        QString repris;
        o.r.ok().puis([&repris](QWidget* d) {
            auto* e = d->findChild<QLineEdit*>(QStringLiteral("InputEdit"));
            ASSERT_NE(e, nullptr);
            repris = e->text();
            QTest::keyClick(e, Qt::Key_Escape);
        });
        o.w.f->Ajoutervehicule1->trigger();
        appliquerLangue(Langue::francais);
        ASSERT_EQ(o.r.messages.size(), 1u);
        EXPECT_EQ(o.r.messages[0],
                  c.anglais ? QString::fromUtf8("Adding refused: %1. No vehicle was added.").arg(c.raison)
                            : QStringLiteral("Ajout refusé : %1. Aucun véhicule n'a été ajouté.").arg(c.raison));
        EXPECT_EQ(repris, c.texte);
        EXPECT_EQ(o.r.sansReponse, 0);
        EXPECT_FALSE(o.w.f->modifie());
        std::string apres;
        o.w.f->Ecrire(apres);
        o.w.f->ListBox1Click(nullptr);
        EXPECT_EQ(apres, avant);
        EXPECT_EQ(choisi(o.w), "BF400");
    }
}

// « Supprimer le véhicule » takes out an added vehicle after a question; a stock vehicle cannot be removed.
TEST(RemovingAVehicle, AnAddedOneGoesAfterAQuestionAndAStockOneStays)
{
    Ouvert o;
    o.w.choisir("ADMIRAL");
    ouvrirEdition(o.w);
    EXPECT_FALSE(o.w.f->Supprimervehicule1->isEnabled());
    // Reached anyway, the command refuses.
    o.r.ok();
    o.w.f->Supprimervehicule1Click(nullptr);
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages[0], "ADMIRAL est un véhicule d'origine : il ne peut pas être supprimé, le jeu a besoin de "
                               "ses lignes.");
    EXPECT_TRUE(o.w.f->mapCaisse.count("ADMIRAL"));

    o.w.choisir("ZAGREB");
    ouvrirEdition(o.w);
    ASSERT_TRUE(o.w.f->Supprimervehicule1->isEnabled());
    const QString question =
        "Supprimer le véhicule ZAGREB et toutes ses lignes ? Il ne sera pas dans le fichier enregistré.";
    // "Annuler", and Enter, keep it.
    for (const char* bouton : {"Annuler", ""}) {
        o.r.bouton(QString::fromUtf8(bouton));
        o.w.f->Supprimervehicule1->trigger();
        EXPECT_EQ(o.r.messages.back(), question);
        EXPECT_EQ(o.r.boutons.back(), (QStringList{"Supprimer", "Annuler"}));
        EXPECT_TRUE(o.w.f->mapCaisse.count("ZAGREB")) << bouton;
        EXPECT_FALSE(o.w.f->modifie());
    }
    const QStringList avant = liste(o.w);
    const auto i = avant.indexOf("ZAGREB");
    o.r.bouton("Supprimer");
    o.w.f->Supprimervehicule1->trigger();
    EXPECT_FALSE(o.w.f->mapCaisse.count("ZAGREB"));
    EXPECT_FALSE(liste(o.w).contains("ZAGREB"));
    EXPECT_EQ(choisi(o.w), avant.value(i + 1));
    EXPECT_EQ(o.w.f->EditID->Text(), avant.value(i + 1).toStdString());
    EXPECT_TRUE(o.w.f->modifie());

    // A bike the file adds goes with both its lines.
    o.w.categorie(1);
    o.w.choisir("ZMOTO");
    ouvrirEdition(o.w);
    o.r.bouton("Supprimer");
    o.w.f->Supprimervehicule1->trigger();
    EXPECT_EQ(o.r.messages.back(),
              "Supprimer le véhicule ZMOTO et toutes ses lignes ? Il ne sera pas dans le fichier enregistré.");
    EXPECT_FALSE(liste(o.w).contains("ZMOTO"));

    o.w.raccourci(Qt::Key_S);
    const std::string ecrit = lireOctets(o.f);
    EXPECT_EQ(ecrit.find("ZAGREB"), std::string::npos);
    EXPECT_EQ(ecrit.find("ZMOTO"), std::string::npos);
    EXPECT_EQ(o.r.sansReponse, 0);
}

// A stock car that the file makes a boat too: removing the added line leaves the car as it was.
TEST(RemovingAVehicle, AnAddedLineOfAStockCarGoesAndTheCarStays)
{
    std::string texte = texteStock();
    texte.insert(texte.find("\n^") + 1, sousUnAutreNom("%", "SEAPLANE", "ADMIRAL"));
    FichierOuvert o(texte);
    o.w.categorie(3);
    o.w.choisir("ADMIRAL");
    EXPECT_TRUE(o.w.f->ListBox1->currentItem()->font().italic());
    ouvrirEdition(o.w);
    ASSERT_TRUE(o.w.f->Supprimervehicule1->isEnabled());
    o.r.bouton("Supprimer");
    o.w.f->Supprimervehicule1->trigger();
    EXPECT_EQ(o.r.messages.back(),
              "Supprimer la ligne de bateau (« % ») ajoutée à ADMIRAL ? Le véhicule garde ses lignes d'origine.");
    EXPECT_FALSE(liste(o.w).contains("ADMIRAL"));
    o.w.categorie(0);
    EXPECT_TRUE(liste(o.w).contains("ADMIRAL"));
    o.w.choisir("ADMIRAL");
    EXPECT_FALSE(o.w.f->ListBox1->currentItem()->font().italic());
    EXPECT_EQ(o.w.f->EditID->Text(), "ADMIRAL");
    EXPECT_TRUE(o.w.f->modifie());
}

// Both are unsaved changes: asked about before an open or quitting, and undone by opening the file again.
TEST(AddingAVehicle, AddingAndRemovingAreUnsavedChangesThatReopeningUndoes)
{
    Ouvert o;
    o.w.choisir("ADMIRAL");
    ouvrirEdition(o.w);
    o.r.saisie("NEUF");
    o.w.f->Ajoutervehicule1->trigger();
    ASSERT_TRUE(o.w.f->mapCaisse.count("NEUF"));
    o.w.choisir("ZAGREB");
    ouvrirEdition(o.w);
    o.r.bouton("Supprimer");
    o.w.f->Supprimervehicule1->trigger();
    ASSERT_FALSE(o.w.f->mapCaisse.count("ZAGREB"));

    o.r.bouton("Annuler");
    o.w.f->close();
    EXPECT_TRUE(o.w.f->isVisible());
    EXPECT_EQ(o.r.messages.back(),
              "Les modifications de « h.cfg » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?");

    o.r.bouton("Ne pas enregistrer").fichier(o.f).ok();
    o.w.raccourci(Qt::Key_O);
    EXPECT_EQ(o.r.messages.back(), "Lecture de « h.cfg » :\n\n" + kAjoute);
    EXPECT_FALSE(o.w.f->mapCaisse.count("NEUF"));
    EXPECT_TRUE(o.w.f->mapCaisse.count("ZAGREB"));
    EXPECT_FALSE(liste(o.w).contains("NEUF"));
    EXPECT_TRUE(liste(o.w).contains("ZAGREB"));
    EXPECT_FALSE(o.w.f->modifie());
    EXPECT_EQ(o.r.sansReponse, 0);
}

// Texts the game reads as something else ("abc", "1700,5" with a French comma): the box is marked beside the red
// mark of a change, and a save lists them and asks first. Every question goes through the real message box.

#include "Fenetre.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace testui;
using testsupport::lireOctets;

namespace {

// ADMIRAL's whole line with a mass of its own.
std::string fichier()
{
    return complet("ADMIRAL 1.0\r\n");
}

// Replaces the box's text through real key presses. The separate Backspace matters when texte is
// empty, since keyClicks would then send nothing and the old value would stay.
void taper(TGTAEdit* e, const char* texte)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texte);
}

// Runs the event loop rather than just sleeping, so that anything the save leaves for later, such
// as a focus change, can happen before the checks.
void attendre()
{
    QTest::qWait(150);
}

struct Ouvert : FichierOuvert {
    Ouvert() : FichierOuvert(fichier()) {}
    TGTAEdit* boite(const char* nom) const { return w.controle<TGTAEdit>(nom); }
    void ctrlS()
    {
        w.raccourci(Qt::Key_S);
        attendre();
    }
};

// Base is the palette's background for text entry. The lists further down are checked through the
// Button role instead.
QColor fond(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

} // namespace

TEST(OutOfKindValues, TheBoxIsMarkedBesideTheRedMarkOfAChange)
{
    struct Cas {
        const char* boite;
        const char* faux;
        const char* juste;
        QString raison;
    };
    // 5.5 would do as a decimal number but not for a count of gears: the kind depends on the
    // field. The corrected values, 1700.5 and 6, still differ from the stock ones, so the red of a
    // change must outlast the mark.
    const Cas cas[] = {
        {"EditfMass", "abc", "1700.5",
         "« abc » n'est pas un nombre décimal. Attendu : un nombre décimal, avec un point et non une virgule (par "
         "exemple 1700.5)."},
        {"EditfMass", "1700,5", "1700.5",
         "« 1700,5 » n'est pas un nombre décimal. Attendu : un nombre décimal, avec un point et non une virgule "
         "(par exemple 1700.5)."},
        {"EditnNumberOfGears", "5.5", "6",
         "« 5.5 » n'est pas un nombre entier. Attendu : un nombre entier, sans point ni virgule (par exemple 5)."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.faux);
        Ouvert o;
        TGTAEdit* e = o.boite(c.boite);
        // Help text and background are taken before typing; they are what the box must return to
        // once the value is right.
        const QString aide = e->toolTip();
        const QColor normal = fond(e);
        ASSERT_TRUE(aide.contains("valeur d'origine")) << aide.toStdString();
        EXPECT_FALSE(e->HorsSorte());

        taper(e, c.faux);
        EXPECT_TRUE(e->HorsSorte());
        EXPECT_NE(fond(e), normal);
        // The reason goes in front of the usual help, after which an empty line follows, so the
        // user does not lose the original value shown there.
        EXPECT_EQ(e->toolTip(), c.raison + "\n\n" + aide);
        // The mark of a change from stock is the font's colour, as before.
        EXPECT_EQ(e->Font()->Color(), vcl::clRed);
        // The Font() colour is only what the control reports; the palette holds the colour Qt
        // paints with, so both are checked.
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(Qt::red));

        taper(e, c.juste);
        EXPECT_FALSE(e->HorsSorte());
        EXPECT_EQ(fond(e), normal);
        EXPECT_EQ(e->toolTip(), aide);
        EXPECT_EQ(e->Font()->Color(), vcl::clRed);
    }
}

TEST(OutOfKindValues, SavingListsThemAndAnnulerShowsTheFirstOne)
{
    struct Cas {
        const char* nom;
        int categorie;
        const char* vehicule;
        const char* feuille;
        const char* boite;
        const char* texte;
        QString ligne; // as the question lists it
        bool sous; // "Enregistrer sous ..." rather than Ctrl+S
    };
    const Cas cas[] = {
        {"car value, Ctrl+S", 0, "ADMIRAL", "TabSheetGeneral", "EditfMass", "1700,5",
         "ADMIRAL (voiture) — Masse du véhicule : « 1700,5 »", false},
        {"car value of a suspension, save as", 0, "ADMIRAL", "TabSheetSuspensions", "EditfSuspensionBias", "abc",
         "ADMIRAL (voiture) — Polarisation avant/arrière : « abc »", true},
        {"bike value, Ctrl+S", 1, "BF400", "TabSheetMoto", "EditMaxLean", "vingt",
         "BF400 (moto) — Inclinaison maximum : « vingt »", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o;
        o.w.categorie(c.categorie);
        o.w.choisir(c.vehicule);
        auto* feuille = o.w.controle<vcl::TTabSheet>(c.feuille);
        o.w.f->PageControl1->SetActivePage(feuille);
        TGTAEdit* e = o.boite(c.boite);
        taper(e, c.texte);
        // The user goes on elsewhere: another category, another vehicle.
        o.w.categorie(c.categorie == 0 ? 3 : 0);
        o.w.choisir(c.categorie == 0 ? "COASTGRD" : "BANSHEE");
        o.w.f->TreeView1->setFocus();

        const std::string autre = o.d / "autre.cfg";
        auto enregistrer = [&] {
            if (c.sous) {
                o.w.f->Enregistrersous1->trigger();
                attendre();
            } else {
                o.ctrlS();
            }
        };
        o.r.bouton("Annuler");
        enregistrer();
        ASSERT_EQ(o.r.messages.size(), 1u);
        const QString& question = o.r.messages[0];
        EXPECT_TRUE(question.startsWith("1 valeur n'est pas du genre que son champ attend : le jeu la lira"))
            << question.toStdString();
        EXPECT_TRUE(question.contains("\n" + c.ligne + "\n")) << question.toStdString();
        EXPECT_TRUE(question.endsWith("Enregistrer quand même ?")) << question.toStdString();
        ASSERT_EQ(o.r.boutons.size(), 1u);
        QStringList boutons = o.r.boutons[0];
        boutons.sort();
        EXPECT_EQ(boutons, (QStringList{"Annuler", "Enregistrer quand même"}));
        // Nothing written, no file dialog; the value's vehicle shown, the focus in its box.
        EXPECT_EQ(lireOctets(o.f), fichier());
        EXPECT_TRUE(o.r.proposes.empty());
        EXPECT_EQ(o.w.f->TreeView1->Selected(), o.w.f->TreeView1->Items()->Item(c.categorie));
        ASSERT_GE(o.w.f->ListBox1->ItemIndex(), 0);
        EXPECT_EQ(o.w.f->ListBox1->Items()->Strings(o.w.f->ListBox1->ItemIndex()), c.vehicule);
        EXPECT_EQ(o.w.f->PageControl1->ActivePage(), feuille);
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->Text(), c.texte);
        EXPECT_TRUE(e->HorsSorte());
        EXPECT_TRUE(o.w.f->modifie());

        o.r.bouton("Enregistrer quand même");
        if (c.sous)
            o.r.fichier(autre);
        enregistrer();
        EXPECT_EQ(o.r.messages.size(), 2u);
        const std::string ecrit = lireOctets(c.sous ? autre : o.f);
        EXPECT_NE(ecrit.find(std::string(" ") + c.texte + " "), std::string::npos) << ecrit;
        EXPECT_FALSE(o.w.f->modifie());
        EXPECT_EQ(o.r.sansReponse, 0);
    }
}

TEST(OutOfKindValues, AnEmptyValueIsRefusedByTheLabelTheUserSees)
{
    Ouvert o;
    TGTAEdit* e = o.boite("EditfTurnMass");
    taper(e, "");
    EXPECT_TRUE(e->HorsSorte());
    o.w.f->TreeView1->setFocus();
    o.r.ok();
    o.ctrlS();
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages[0],
              "Enregistrement refusé : la valeur « (vide) » du véhicule ADMIRAL (voiture), champ "
              "« Masse en tournant » (fTurnMass), est vide ou contient un espace. Rien n'a été écrit.");
    EXPECT_EQ(lireOctets(o.f), fichier());
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->Text(), "");
    EXPECT_EQ(o.r.sansReponse, 0);
}

// A file's texts the lists and the ABS box cannot show ("r" for the drive type, "2" for ABS) are marked the same
// way, the ABS box with a ring that shows on its black; choosing a value in the control takes the mark away.
TEST(OutOfKindValues, ListsAndTheAbsBoxAreMarkedToo)
{
    Ouvert o;
    auto& admiral = o.w.caisse("ADMIRAL");
    admiral.nDriveType.valeur = "r";
    admiral.bABS.valeur = "2";
    o.w.choisir("BANSHEE");
    o.w.choisir("ADMIRAL");
    vcl::TComboBox* liste = o.w.f->ComboBoxnDriveType;
    vcl::TCheckBox* abs = o.w.f->CheckBoxbABS;
    const QColor normal = o.w.f->ComboBoxnEngineType->palette().color(QPalette::Button);
    EXPECT_TRUE(
        liste->toolTip().startsWith("« r » n'est pas « 4 », « F » ou « R ». Attendu : « 4 », « F » ou « R ».\n\n"))
        << liste->toolTip().toStdString();
    EXPECT_NE(liste->palette().color(QPalette::Button), normal);
    EXPECT_TRUE(abs->toolTip().startsWith("« 2 » n'est ni « 0 » ni « 1 ». Attendu : « 0 » ou « 1 ».\n\n"))
        << abs->toolTip().toStdString();
    EXPECT_TRUE(abs->RingColor().isValid());
    // The ring is drawn: some of its orange is in the box's picture, on the red of a changed value.
    const QImage image = abs->grab().toImage();
    bool anneau = false;
    for (int y = 0; y < image.height() && !anneau; ++y)
        for (int x = 0; x < image.width() && !anneau; ++x)
            anneau = QColor(image.pixel(x, y)) == abs->RingColor();
    EXPECT_TRUE(anneau);

    // The save lists them in the writer's order of columns.
    o.r.bouton("Annuler");
    o.ctrlS();
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_TRUE(o.r.messages[0].startsWith("2 valeurs ne sont pas du genre que leur champ attend : le jeu les lira"))
        << o.r.messages[0].toStdString();
    EXPECT_TRUE(o.r.messages[0].contains("\nADMIRAL (voiture) — Type de conduite : « r »\nADMIRAL (voiture) — "
                                         "Assistant de freinage (ABS) : « 2 »\n"))
        << o.r.messages[0].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), liste);

    QTest::mouseClick(abs, Qt::LeftButton, {}, abs->rect().center());
    EXPECT_TRUE(admiral.bABS.valeur == "0" || admiral.bABS.valeur == "1") << admiral.bABS.valeur;
    EXPECT_FALSE(abs->RingColor().isValid());
    EXPECT_FALSE(abs->toolTip().startsWith("«"));
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Up);
    EXPECT_NE(admiral.nDriveType.valeur, "r");
    EXPECT_EQ(liste->palette().color(QPalette::Button), normal);
    EXPECT_FALSE(liste->toolTip().startsWith("«"));
}

// The question lists every value, each with its own « Aller à », which shows that value: its vehicle, its sheet and
// its box, with the focus in it; nothing is written. Many values scroll inside the box.
TEST(OutOfKindValues, EachListedValueHasAGoToButtonThatShowsIt)
{
    Ouvert o;
    // Values of three vehicles, on three sheets of two categories.
    o.w.caisse("ADMIRAL").fMass.valeur = "lourd";
    o.w.caisse("BANSHEE").fSuspensionBias.valeur = "abc";
    o.w.f->mapMoto.at("BF400")->MaxLean.valeur = "vingt";
    o.w.choisir("ADMIRAL");
    o.w.f->TreeView1->setFocus();
    struct Cas {
        int bouton; // the row's « Aller à »
        int categorie;
        const char* vehicule;
        const char* feuille;
        const char* boite;
    } cas[] = {
        {2, 1, "BF400", "TabSheetMoto", "EditMaxLean"},
        {1, 0, "BANSHEE", "TabSheetSuspensions", "EditfSuspensionBias"},
        {0, 0, "ADMIRAL", "TabSheetGeneral", "EditfMass"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vehicule);
        QStringList lignes;
        int boutons = 0;
        o.r.puis([&](QWidget* boite) {
            const auto aller = boite->findChildren<QPushButton*>("EntryButton");
            boutons = static_cast<int>(aller.size());
            for (auto* b : aller) {
                EXPECT_EQ(b->text(), "Aller à");
                lignes << b->toolTip();
            }
            ASSERT_GT(aller.size(), c.bouton);
            QTest::mouseClick(aller[c.bouton], Qt::LeftButton);
        });
        o.ctrlS();
        EXPECT_EQ(boutons, 3);
        EXPECT_EQ(lignes, (QStringList{"ADMIRAL (voiture) — Masse du véhicule : « lourd »",
                                       "BANSHEE (voiture) — Polarisation avant/arrière : « abc »",
                                       "BF400 (moto) — Inclinaison maximum : « vingt »"}));
        EXPECT_EQ(lireOctets(o.f), fichier());
        EXPECT_EQ(o.w.f->TreeView1->Selected(), o.w.f->TreeView1->Items()->Item(c.categorie));
        ASSERT_GE(o.w.f->ListBox1->ItemIndex(), 0);
        EXPECT_EQ(o.w.f->ListBox1->Items()->Strings(o.w.f->ListBox1->ItemIndex()), c.vehicule);
        EXPECT_EQ(o.w.f->PageControl1->ActivePage(), o.w.controle<vcl::TTabSheet>(c.feuille));
        EXPECT_EQ(QApplication::focusWidget(), o.boite(c.boite));
        o.w.f->TreeView1->setFocus();
    }

    // Forty values: every one listed, the box within the screen.
    int n = 0;
    for (auto& [id, caisse] : o.w.f->mapCaisse)
        if (n++ < 40)
            caisse->fDragMult.valeur = "x";
    QRect cadre;
    int boutons = 0;
    o.r.puis([&](QWidget* boite) {
        boutons = static_cast<int>(boite->findChildren<QPushButton*>("EntryButton").size());
        cadre = boite->frameGeometry();
        QTest::keyClick(boite, Qt::Key_Escape);
    });
    o.ctrlS();
    EXPECT_EQ(boutons, 43);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(cadre)) << cadre.height();
    EXPECT_EQ(lireOctets(o.f), fichier());
    EXPECT_EQ(o.r.sansReponse, 0);
}

// AnimGroup has a box like the other whole numbers: a file's text that is not one is marked and can be mended
// there, its change shows in red, Ctrl+Z puts the stock text back, and its help names the column.
TEST(OutOfKindValues, TheAnimGroupBoxShowsEditsAndMendsTheFilesText)
{
    // ADMIRAL's line with a text in its last column that the game does not read as a whole number.
    std::string texte = fichier();
    const std::size_t fin = texte.find("\r\n");
    const std::size_t debut = texte.rfind(' ', fin) + 1;
    const std::string stock = texte.substr(debut, fin - debut);
    texte.replace(debut, fin - debut, "7;dis");
    Ouvert o;
    testsupport::ecrireOctets(o.f, texte);
    o.w.f->ouvrirChemin(o.f);
    QTest::qWait(20);
    o.w.choisir("ADMIRAL");
    auto& admiral = o.w.caisse("ADMIRAL");
    ASSERT_EQ(admiral.AnimGroup.origine, stock);
    TGTAEdit* e = o.boite("EditAnimGroup");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parentWidget()->parentWidget(),
              o.w.controle<QWidget>("EditnNumberOfGears")->parentWidget()->parentWidget())
        << "not on the sheet of the other whole numbers";
    EXPECT_EQ(e->Text(), "7;dis");
    EXPECT_EQ(e->Font()->Color(), vcl::clRed);
    EXPECT_TRUE(e->HorsSorte());
    EXPECT_TRUE(e->toolTip().contains("AnimGroup — valeur d'origine : " + QString::fromStdString(stock)))
        << e->toolTip().toStdString();

    // Ctrl+Z: the stock text, black, unmarked.
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(admiral.AnimGroup.valeur, stock);
    EXPECT_EQ(e->Font()->Color(), vcl::clBlack);
    EXPECT_FALSE(e->HorsSorte());

    // A whole number typed in is saved in the line's last column without a question.
    taper(e, "7");
    EXPECT_EQ(admiral.AnimGroup.valeur, "7");
    EXPECT_EQ(e->Font()->Color(), vcl::clRed);
    o.ctrlS();
    EXPECT_TRUE(o.r.messages.empty()) << o.r.messages.front().toStdString();
    const std::string ecrit = lireOctets(o.f);
    const std::size_t ligne = ecrit.find("ADMIRAL ");
    ASSERT_NE(ligne, std::string::npos);
    const std::size_t finLigne = ecrit.find('\n', ligne);
    EXPECT_TRUE(ecrit.substr(0, finLigne).ends_with(" 7\r") || ecrit.substr(0, finLigne).ends_with(" 7"))
        << ecrit.substr(ligne, finLigne - ligne);
}

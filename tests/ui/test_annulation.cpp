// « Annuler » and « Rétablir » of the Edition menu over every change the window makes, through the real widgets and
// dialogs; the save point; the state in view (status bar, unsaved vehicles in bold).

#include "Fenetre.h"
#include "data/Edition.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace testui;
using testsupport::texteStock;

namespace {

// Shared by redo (with Y) and by pasting a line (with V).
const auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The stock text with `id`'s car line also under `nouveau`: a vehicle the file adds.
std::string avecAjoute(const std::string& id, const std::string& nouveau)
{
    const std::string stock = texteStock();
    // The newline put in front lets the search match a vehicle on the very first line too. It also
    // shifts everything by one, so the position found for "\n" + id is that of the id itself in
    // `stock`, with no +1 needed.
    const auto debut = ("\n" + stock).find("\n" + id + " ");
    const auto fin = stock.find('\n', debut);
    // Vehicle lines come before the "^" lines.
    const auto anim = stock.find("\n^") + 1;
    // The copy goes just before the first "^" line: `nouveau`, then the source line from the space
    // after its id up to its newline. For ADMIRAL and NEUF that gives "NEUF " followed by
    // ADMIRAL's values, so both vehicles hold the same numbers.
    return stock.substr(0, anim) + nouveau + stock.substr(debut + id.size(), fin - debut - id.size()) + "\n" +
           stock.substr(anim);
}

// An open window with a clean message log. Tests queue the answers to dialogs in `r` before the
// action that opens them, and check at the end that `sansReponse` is still 0.
struct Ouvert : FichierOuvert {
    explicit Ouvert(const std::string& texte = texteStock()) : FichierOuvert(texte)
    {
        // A file that adds a vehicle says so once opened: that box closed is its answer.
        EXPECT_LE(r.messages.size(), 1u);
        // The count is reset only for this one expected message. With another text it keeps its
        // value, and the test's final check on `sansReponse` sees it.
        if (!r.messages.empty() && r.messages.front().contains("ajoute 1 véhicule"))
            r.sansReponse = 0;
        // Later checks on the number of messages or on the last one then see only what the test
        // itself caused.
        r.messages.clear();
    }
    TForm1& fenetre() const { return *w.f; }
    // Every value of every line the writer writes, flags as the number they are: a display pads the flags of the
    // vehicle it shows, which is no change.
    std::string valeurs() const
    {
        std::string s;
        // The record parameter is generic because each kind of vehicle has its own record type;
        // `champsDe` gives the fields that go with it.
        w.f->parcourirLignes([&](const std::string& id, vireclat::Genre g, const auto& record, const auto*) {
            s += id + " " + std::string(vireclat::nomGenre(g));
            for (const auto& champ : vireclat::Modele::champsDe(record)) {
                // A copy: padding the field in place would alter the very model being compared.
                std::string v = (record.*champ.membre).valeur;
                if (champ.sorte == vireclat::Sorte::Hexa)
                    vireclat::completerFlags(v);
                s += " " + v;
            }
            s += "\n";
        });
        return s;
    }
    // What the writer would write now.
    std::string ecrit() const
    {
        std::string s;
        w.f->Ecrire(s);
        w.f->ListBox1Click(nullptr); // the writer walks the selection cursors
        return s;
    }
    // Undo and redo by their shortcuts, sent to the control that has the focus, as a keyboard does.
    void annuler() { touche(Qt::Key_Backspace, Qt::AltModifier); }
    void retablir() { touche(Qt::Key_Y, kCtrlShift); }
    void touche(Qt::Key k, Qt::KeyboardModifiers mod)
    {
        // Qt reports a focus widget only while one of the application's windows is active. Without
        // one the key goes to the window itself.
        QApplication::setActiveWindow(w.f.get());
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : w.f.get();
        QTest::keyClick(cible, k, mod);
    }
    QString choisi() const
    {
        // Empty when nothing is selected, so a comparison with an expected name fails instead of
        // reading a null item.
        const auto* item = w.f->ListBox1->currentItem();
        return w.f->ListBox1->ItemIndex() >= 0 && item ? item->text() : QString();
    }
    QString etat(const char* nom) const { return w.controle<QLabel>(nom)->text(); }
    bool gras(const QString& id) const
    {
        // Also false when the list does not show `id`, so a check for "not bold" means something
        // only with the vehicle's category in view.
        const auto trouves = w.f->ListBox1->findItems(id, Qt::MatchExactly);
        return !trouves.isEmpty() && trouves.front()->font().bold();
    }
};

void cliquer(QWidget* w)
{
    // ASSERT leaves only this function; the calling test goes on without the click.
    ASSERT_NE(w, nullptr);
    // Near the left edge, where a check box has its square: a click in the middle of a wide box
    // can fall beyond its text and do nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

TEST(Undo, EveryChangeTheWindowMakesIsUndoneAndRedone)
{
    struct Cas {
        const char* nom;
        std::string fichier;
        const char* vehicule;
        std::function<void(Ouvert&)> preparer; // a step before the one undone
        std::function<void(Ouvert&)> faire;
        // What follows "Annuler : " and "Rétablir : " in the menu, with the elision: "de VOODOO"
        // but "d'INFERNUS".
        const char* libelle;
    };
    const Cas cas[] = {
        {"typing", texteStock(), "VOODOO", nullptr, [](Ouvert& o) { o.w.taper("EditfMass", "2500.0"); },
         "Masse du véhicule de VOODOO"},
        {"a list, by the keyboard", texteStock(), "INFERNUS", nullptr,
         [](Ouvert& o) {
             auto* l = o.w.controle<QComboBox>("ComboBoxnDriveType");
             l->setFocus();
             // Up picks the previous entry, so INFERNUS must not be on the first one: nothing
             // would change and the ASSERT in the loop would stop the test.
             QTest::keyClick(l, Qt::Key_Up);
         },
         "Type de conduite d'INFERNUS"},
        {"the ABS box", texteStock(), "ADMIRAL", nullptr,
         [](Ouvert& o) { cliquer(o.w.controle<QWidget>("CheckBoxbABS")); }, "Assistant de freinage (ABS) d'ADMIRAL"},
        {"a flag box", texteStock(), "ADMIRAL", nullptr,
         [](Ouvert& o) {
             // The sheet is shown first so that the click lands on a visible box.
             o.w.f->PageControl1->SetActivePage(o.w.f->TabSheet3);
             cliquer(o.w.f->grilleModelFlags[0][0]);
         },
         "Flags de véhicule d'ADMIRAL"},
        {"« Valeurs par défaut »", texteStock(), "ADMIRAL", [](Ouvert& o) { o.w.taper("EditfMass", "1.0"); },
         [](Ouvert& o) { o.w.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); },
         "Valeurs par défaut d'ADMIRAL"},
        {"« Tout réinitialiser »", complet("VOODOO 2500.0\nINFERNUS 1.0\n"), "VOODOO", nullptr,
         [](Ouvert& o) { o.w.f->Toutrinitialiser1->trigger(); }, "Tout réinitialiser"},
        {"adding a vehicle", texteStock(), "ADMIRAL", nullptr,
         [](Ouvert& o) {
             // The answer is queued first because the dialog runs inside `trigger()`, which
             // returns only once it is closed.
             o.r.saisie(QStringLiteral("NEUF"));
             // Sent by hand because `trigger()` runs the action without opening the menu.
             emit o.w.f->Edition1->menu()->aboutToShow();
             o.w.f->Ajoutervehicule1->trigger();
         },
         "Ajout de NEUF"},
        {"removing a vehicle", avecAjoute("ADMIRAL", "NEUF"), "NEUF", nullptr,
         [](Ouvert& o) {
             o.r.bouton(QStringLiteral("Supprimer"));
             emit o.w.f->Edition1->menu()->aboutToShow();
             o.w.f->Supprimervehicule1->trigger();
         },
         "Suppression de NEUF"},
        {"a pasted line", texteStock(), "ADMIRAL", nullptr,
         [](Ouvert& o) {
             std::string s = o.ecrit();
             const auto debut = s.find("\nINFERNUS ") + 1;
             std::string ligne = s.substr(debut, s.find('\n', debut) - debut);
             // Sixteen characters are the id (8), a space, a six-character mass and a space. The
             // replacement has the same length, so only the mass changes as long as the written
             // one also takes six characters.
             ligne.replace(0, 16, "INFERNUS 1500.0 ");
             QGuiApplication::clipboard()->setText(QString::fromLatin1(ligne.c_str()));
             // Two boxes, answered in this order. ADMIRAL is selected while the line names
             // INFERNUS, hence the first button.
             o.r.bouton(QStringLiteral("Appliquer à INFERNUS")).bouton(QStringLiteral("Appliquer"));
             o.w.raccourci(Qt::Key_V, kCtrlShift);
         },
         "Ligne collée sur INFERNUS"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o(c.fichier);
        TForm1& f = o.fenetre();
        o.w.choisir(c.vehicule);
        // Choosing a vehicle is not a step to undo.
        EXPECT_FALSE(f.AnnulerModification->isEnabled());
        if (c.preparer)
            c.preparer(o);
        // With a preparatory step this is that step's caption, otherwise the bare one; undo must
        // bring back exactly this text.
        const QString avantLibelle = f.AnnulerModification->Caption();
        const std::string avant = o.valeurs();
        c.faire(o);
        const std::string apres = o.valeurs();
        // Comparing inside ASSERT_TRUE keeps a failure from printing two whole files. It ends the
        // test, so the cases after this one do not run.
        ASSERT_TRUE(avant != apres) << "the change changed nothing";
        EXPECT_TRUE(f.modifie());
        EXPECT_EQ(f.AnnulerModification->Caption(), QStringLiteral("Annuler : ") + QString::fromUtf8(c.libelle));
        EXPECT_EQ(f.RetablirModification->Caption(), "Rétablir");
        EXPECT_FALSE(f.RetablirModification->isEnabled());

        // Through the menu, then by the shortcuts, wherever the focus is.
        f.AnnulerModification->trigger();
        EXPECT_TRUE(o.valeurs() == avant) << "undo";
        // Undoing returns to the opened state only if no preparatory step came before.
        EXPECT_EQ(f.modifie(), c.preparer != nullptr);
        EXPECT_EQ(f.AnnulerModification->Caption(), avantLibelle);
        EXPECT_EQ(f.RetablirModification->Caption(), QStringLiteral("Rétablir : ") + QString::fromUtf8(c.libelle));
        o.retablir();
        EXPECT_TRUE(o.valeurs() == apres) << "redo";
        o.annuler();
        EXPECT_TRUE(o.valeurs() == avant) << "undo by Alt+Backspace";
        o.retablir();
        EXPECT_TRUE(o.valeurs() == apres) << "redo by Ctrl+Shift+Y";
        EXPECT_EQ(o.r.sansReponse, 0);
    }
}

TEST(Undo, AModsValueComesBackAfterATypoAndCtrlZ)
{
    // VOODOO's 2500.0 in a mod, a typo, then Ctrl+Z in the box: the stock 1800.0. Undo gives the mod's value back.
    Ouvert o(complet("VOODOO 2500.0\n"));
    TForm1& f = o.fenetre();
    o.w.choisir("VOODOO");
    auto* masse = o.w.controle<TGTAEdit>("EditfMass");
    ASSERT_EQ(masse->Text(), "2500.0");
    o.w.taper("EditfMass", "25000.0");
    // The typo and the return to stock in the same box count as one step: a single undo goes
    // straight to 2500.0, never through 25000.0, and leaves nothing more to undo.
    QTest::keyClick(masse, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(masse->Text(), "1800.0");
    EXPECT_EQ(f.AnnulerModification->Caption(), "Annuler : Masse du véhicule de VOODOO");
    o.annuler();
    EXPECT_EQ(masse->Text(), "2500.0");
    // The model is checked as well as the box, since the display could be right while the value to
    // be written is not.
    EXPECT_EQ(o.w.caisse("VOODOO").fMass.valeur, "2500.0");
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(f.AnnulerModification->isEnabled());
}

TEST(Undo, GoesBackToTheVehicleAndSheetOfTheChange)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    o.w.categorie(1);
    o.w.choisir("BF400");
    f.PageControl1->SetActivePage(f.TabSheetMoto);
    o.w.taper("EditMaxLean", "9.9");
    // Typing in another box is a step of its own.
    o.w.taper("EditDesLean", "0.5");
    o.w.categorie(3);
    o.w.choisir("PREDATOR");
    f.PageControl1->SetActivePage(f.TabSheetSuspensions);

    // Takes back DesLean only, the latest step, so MaxLean still reads 9.9. The category, the
    // vehicle and the sheet all have to come back from PREDATOR's.
    o.annuler();
    EXPECT_EQ(f.categorie, 1);
    EXPECT_EQ(o.choisi(), "BF400");
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheetMoto);
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditMaxLean")->Text(), "9.9");
    o.annuler();
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditMaxLean")->Text(), f.mapMoto.at("BF400")->MaxLean.origine);
    // A filter that hides the vehicle is cleared to show it.
    o.retablir();
    o.w.categorie(0);
    o.w.controle<vcl::TEdit>("EditFiltre")->setText("ZZZ");
    o.retablir();
    EXPECT_EQ(f.categorie, 1);
    EXPECT_EQ(o.choisi(), "BF400");
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditDesLean")->Text(), "0.5");
}

TEST(Undo, ASaveKeepsTheHistoryAndUndoingPastItMakesTheFileUnsaved)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    o.w.choisir("INFERNUS");
    EXPECT_EQ(o.etat("LabelEtat"), "Non modifié");
    EXPECT_EQ(o.etat("LabelGenreVehicule"), "Véhicule d'origine");
    o.w.taper("EditfMass", "1500.0");
    EXPECT_EQ(o.etat("LabelEtat"), "Modifié");
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "1 valeur modifiée");
    EXPECT_TRUE(o.gras("INFERNUS"));
    EXPECT_FALSE(o.gras("ADMIRAL"));

    o.w.raccourci(Qt::Key_S);
    EXPECT_FALSE(f.modifie());
    EXPECT_TRUE(o.etat("LabelEtat").startsWith("Enregistré à ")) << o.etat("LabelEtat").toStdString();
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "");
    EXPECT_FALSE(o.gras("INFERNUS"));
    EXPECT_TRUE(f.AnnulerModification->isEnabled());

    // The file on disk now holds 1500.0 and the window the stock mass. The one changed value is
    // therefore counted against the last save, not against the stock.
    o.annuler();
    EXPECT_TRUE(f.modifie());
    EXPECT_EQ(o.etat("LabelEtat"), "Modifié");
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "1 valeur modifiée");
    EXPECT_TRUE(o.gras("INFERNUS"));
    // Quitting asks about it.
    o.r.bouton(QStringLiteral("Annuler"));
    f.close();
    EXPECT_EQ(o.r.messages.back(),
              "Les modifications de « h.cfg » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?");
    // Back at the saved state: the file counts as unmodified again although a step was just
    // replayed.
    o.retablir();
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(o.gras("INFERNUS"));

    // An open starts a new history.
    o.r.fichier(o.f);
    o.w.raccourci(Qt::Key_O);
    EXPECT_FALSE(f.AnnulerModification->isEnabled());
    EXPECT_FALSE(f.RetablirModification->isEnabled());
    EXPECT_EQ(o.etat("LabelEtat"), "Non modifié");
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(Undo, AVehicleAnotherOpenRemovedIsRefusedWithAReason)
{
    Ouvert o(avecAjoute("ADMIRAL", "NEUF"));
    TForm1& f = o.fenetre();
    o.w.choisir("NEUF");
    EXPECT_EQ(o.etat("LabelGenreVehicule"), "Véhicule ajouté");
    o.w.taper("EditfMass", "1.0");
    // The model reads another file under the history, without NEUF.
    o.w.ouvrirTexte(texteStock());
    // Taken after the second open, so the comparison below covers the refused undo alone.
    const std::string avant = o.ecrit();
    o.r.ok();
    f.AnnulerModification->trigger();
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages.back(), "Impossible d'annuler : le véhicule NEUF (voiture) n'est plus dans le fichier "
                                   "ouvert. Rien n'a été changé.");
    EXPECT_TRUE(o.ecrit() == avant);
    // `count` looks without inserting, unlike `[]`, and shows that the refused undo did not
    // recreate the vehicle.
    EXPECT_FALSE(f.mapCaisse.count("NEUF"));
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(StateInView, LookingAtPaddedFlagsChangesNothing)
{
    // Short flags, padded to eight digits by the display: not a change, not marked; a bit set and cleared again
    // leaves no unsaved value either.
    Ouvert o(texteStock() + "ADMIRAL 1650.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 F P 8.5 0.52 0 "
                            "30.0 1.0 0.15 0.0 0.27 -0.19 0.5 0.55 0.2 0.56 35000 0 400000 0 1 0\n");
    TForm1& f = o.fenetre();
    o.w.choisir("ADMIRAL");
    // Leaving ADMIRAL after its display must not record the padded flags as an edit.
    o.w.choisir("AIRTRAIN");
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(o.gras("ADMIRAL"));
    EXPECT_FALSE(f.AnnulerModification->isEnabled());
    o.w.choisir("ADMIRAL");
    EXPECT_EQ(o.w.caisse("ADMIRAL").ModelFlags.valeur, "00000000");
    f.PageControl1->SetActivePage(f.TabSheet3);
    cliquer(f.grilleModelFlags[0][0]);
    EXPECT_TRUE(o.gras("ADMIRAL"));
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "1 valeur modifiée");
    // The value is "00000000" again while the file had "0": the count must compare flags as
    // numbers, not as text.
    cliquer(f.grilleModelFlags[0][0]);
    EXPECT_FALSE(o.gras("ADMIRAL"));
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "");
    // The writer keeps the padded form.
    EXPECT_NE(("\n" + o.ecrit())
                  .find("\nADMIRAL 1650.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 F P 8.5 "
                        "0.52 0 30.0 1.0 0.15 0.0 0.27 -0.19 0.5 0.55 0.2 0.56 35000 00000000 00400000 0 1 0\n"),
              std::string::npos);
}

TEST(StateInView, TheStatusBarSpeaksTheWindowsLanguage)
{
    Ouvert o;
    o.w.choisir("INFERNUS");
    o.w.taper("EditfMass", "1500.0");
    o.w.taper("EditfTurnMass", "1500.0");
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "2 valeurs modifiées");
    o.w.f->Anglais1->trigger();
    // Lets the events queued by the change of language run before the texts are read.
    QApplication::processEvents();
    EXPECT_EQ(o.etat("LabelEtat"), "Modified");
    EXPECT_EQ(o.etat("LabelValeursModifiees"), "2 values changed");
    EXPECT_EQ(o.etat("LabelGenreVehicule"), "Stock vehicle");
    // The step was made in French: its caption has to be built from the current language, not kept
    // as finished text.
    EXPECT_EQ(o.w.f->AnnulerModification->Caption(), "Undo: Turning mass of INFERNUS");
    o.w.f->Francais1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(o.w.f->AnnulerModification->Caption(), "Annuler : Masse en tournant d'INFERNUS");
}

} // namespace

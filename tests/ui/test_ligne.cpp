// A vehicle's whole line through the real clipboard (Edition menu), and the filter above the vehicle list.

#include "Fenetre.h"
#include "data/Edition.h"
#include "ui/Traduction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

using namespace testui;
using testsupport::lireOctets;
using testsupport::texteStock;

namespace {

// Drives copy, paste and the list filter by real key presses, then reads back the list, the form,
// the records and the messages. Answers to message boxes are queued on the test's `r` before the
// shortcut that raises them. Messages add up over a test unless cleared, so their indexes run on
// from one paste to the next. To show that nothing else moved, the tests compare the whole written
// text before and after.
constexpr int kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The clipboard is one object owned by the application, so its content passes from one case or
// test to the next unless it is cleared or replaced.
QClipboard& pressePapiers()
{
    return *QGuiApplication::clipboard();
}

// Goes through focus, selection and keys, as a user would, so the first key typed replaces the
// whole old text.
void taper(QLineEdit* e, const char* texte)
{
    e->setFocus();
    e->selectAll();
    // An empty text would send no key at all and leave the old text selected but still there;
    // Backspace deletes the selection instead.
    if (*texte)
        QTest::keyClicks(e, texte);
    else
        QTest::keyClick(e, Qt::Key_Backspace);
}

// The window with the game's file open from disk, its hidden sheets and the filter built.
struct Ouvert : FichierOuvert {
    Ouvert() : FichierOuvert(texteStock()) {}
    TForm1& fenetre() const { return *w.f; }
    vcl::TEdit* filtre() const { return w.controle<vcl::TEdit>("EditFiltre"); }
    // What the writer would write now.
    std::string ecrit() const
    {
        std::string s;
        w.f->Ecrire(s);
        w.f->ListBox1Click(nullptr); // the writer walks the selection cursors
        return s;
    }
    void copier() { w.raccourci(Qt::Key_C, Qt::KeyboardModifiers(kCtrlShift)); }
    void coller() { w.raccourci(Qt::Key_V, Qt::KeyboardModifiers(kCtrlShift)); }
    // count() includes hidden rows, so the filter tests pass only if vehicles that do not match
    // are taken out of the list, not just hidden.
    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < w.f->ListBox1->count(); ++i)
            l << w.f->ListBox1->item(i)->text();
        return l;
    }
    // Empty when nothing is selected. Both the index and the current item are tested, so a current
    // row without a selection does not count as a choice.
    QString choisi() const
    {
        const auto* item = w.f->ListBox1->currentItem();
        return w.f->ListBox1->ItemIndex() >= 0 && item ? item->text() : QString();
    }
};

// The written line that starts with `debut`, line end excluded.
std::string ligneEcrite(const std::string& texte, const std::string& debut)
{
    // The leading newline ties the match to the start of a line, so a line that opens the text is
    // not found. Callers end `debut` with a space so that a longer identifier does not match.
    const auto pos = texte.find("\n" + debut);
    if (pos == std::string::npos)
        return {};
    // The length runs from after one newline to before the next: in "A\nPONY 1\n", pos is 1 and
    // the next newline is at 8, giving 8 - 1 - 1 = 6 characters. Without a last newline the count
    // is huge and substr stops at the end of the text.
    return texte.substr(pos + 1, texte.find('\n', pos + 1) - pos - 1);
}

TEST(VehicleLine, MenuCommandsKeepEveryOtherShortcut)
{
    Fenetre w;
    TForm1& f = *w.f;
    EXPECT_EQ(f.Copierligne1->Caption(), "Copier la ligne du véhicule");
    EXPECT_EQ(f.Collerligne1->Caption(), "Coller une ligne");
    EXPECT_EQ(f.Copierligne1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    EXPECT_EQ(f.Collerligne1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    EXPECT_EQ(f.Edition1->menu()->actions(),
              (QList<QAction*>{f.AnnulerModification, f.RetablirModification, f.Annuler1, f.Toutrinitialiser1,
                               f.Copierligne1, f.Collerligne1, f.Ajoutervehicule1, f.Supprimervehicule1}));
    // Every shortcut of the window names one command.
    QList<QKeySequence> vus;
    for (QAction* a : f.actions())
        if (!a->shortcut().isEmpty()) {
            EXPECT_FALSE(vus.contains(a->shortcut())) << a->shortcut().toString().toStdString();
            vus << a->shortcut();
        }
    EXPECT_EQ(f.Quitter1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

TEST(VehicleLine, CopyPutsTheWrittenLineOnTheClipboard)
{
    Ouvert o;
    // The category number goes with the mark that opens the written line: none for 0, then "!",
    // "$" and "%". SEAPLANE is there under both 2 and 3, so only the mark tells which of its two
    // records was copied.
    const struct {
        int categorie;
        const char* id;
        const char* debut;
    } cas[] = {{0, "INFERNUS", "INFERNUS "},
               {1, "BF400", "! BF400 "},
               {2, "SEAPLANE", "$ SEAPLANE "},
               {3, "SEAPLANE", "% SEAPLANE "}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.debut);
        o.w.categorie(c.categorie);
        o.w.choisir(c.id);
        // Cleared for each case, so that a copy that does nothing cannot pass on what the previous
        // one left.
        pressePapiers().clear();
        o.copier();
        const std::string ligne = ligneEcrite(o.ecrit(), c.debut);
        ASSERT_FALSE(ligne.empty());
        EXPECT_EQ(pressePapiers().text(), QString::fromLatin1(ligne.c_str()));
    }
    // A value typed in is copied as it stands.
    o.w.categorie(0);
    o.w.choisir("INFERNUS");
    taper(o.w.controle<TGTAEdit>("EditfMass"), "5123.5");
    o.copier();
    // The mass is the typed one and the next value, 2725.3, is still the file's: the copy takes
    // the record with its edits, without a save.
    EXPECT_TRUE(pressePapiers().text().startsWith("INFERNUS 5123.5 2725.3 ")) << pressePapiers().text().toStdString();
    EXPECT_TRUE(o.r.messages.empty());
}

TEST(VehicleLine, PastingInfernusOntoAnotherCarAsksShowsAndApplies)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    o.w.choisir("INFERNUS");
    o.copier();
    o.w.choisir("ADMIRAL");
    // A copy, not a reference: the later checks compare against INFERNUS as it was before any
    // paste.
    const auto infernus = o.w.caisse("INFERNUS");
    int differentes = 0;
    // The expected number of changes is computed from the file, column by column through the table
    // of member pointers. Values are compared as text, so 1650.0 against 1400.0 counts for one,
    // and so would two spellings of the same number.
    for (const auto& champ : vireclat::Modele::champsCaisse)
        differentes += (o.w.caisse("ADMIRAL").*champ.membre).valeur != (infernus.*champ.membre).valeur;
    const auto& flags = o.w.caisse("ADMIRAL").ModelFlags.valeur;
    // If both cars had the same flags, the list of changes would have no flags line to check
    // below.
    ASSERT_NE(flags, infernus.ModelFlags.valeur);

    // Cancelled at the list of changes: nothing changes.
    const std::string avant = o.ecrit();
    // Two answers for two boxes, in the order they appear: first which vehicle takes the line,
    // then whether to apply the listed changes.
    o.r.bouton("Appliquer à ADMIRAL").bouton("Annuler");
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 2u);
    EXPECT_EQ(o.r.messages[0], "La ligne collée est celle de INFERNUS. L'appliquer au véhicule sélectionné, ADMIRAL ?");
    // Sorted in a copy because the order of a message box's buttons depends on the platform.
    QStringList boutons = o.r.boutons[0];
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{"Annuler", "Appliquer à ADMIRAL", "Appliquer à INFERNUS"}));
    EXPECT_TRUE(o.r.messages[1].startsWith(
        QStringLiteral("Coller la ligne de voiture sur ADMIRAL change %1 valeurs :\n").arg(differentes)))
        << o.r.messages[1].toStdString();
    // One arrow per changed column: the list must be complete, not cut short after the first
    // entries.
    EXPECT_EQ(o.r.messages[1].count(QStringLiteral(" → ")), differentes);
    EXPECT_TRUE(o.r.messages[1].contains("\nMasse du véhicule (fMass) : 1650.0 → 1400.0\n"));
    // A column the form shows as a grid of boxes goes by its sheet's title.
    EXPECT_TRUE(o.r.messages[1].contains(
        QString::fromStdString("\nFlags de véhicule (ModelFlags) : " + flags + " → " + infernus.ModelFlags.valeur)))
        << o.r.messages[1].toStdString();
    EXPECT_EQ(o.ecrit(), avant);
    EXPECT_FALSE(f.modifie());

    o.r.bouton("Appliquer à ADMIRAL").bouton("Appliquer");
    o.coller();
    // Two messages from the cancelled paste and two from this one.
    ASSERT_EQ(o.r.messages.size(), 4u);
    const auto& admiral = o.w.caisse("ADMIRAL");
    // The line's first field says INFERNUS, but only the values are taken: the record keeps its
    // own identifier.
    EXPECT_EQ(admiral.ID, "ADMIRAL");
    for (const auto& champ : vireclat::Modele::champsCaisse)
        EXPECT_EQ((admiral.*champ.membre).valeur, (infernus.*champ.membre).valeur) << champ.nom;
    EXPECT_EQ(o.choisi(), "ADMIRAL");
    EXPECT_EQ(f.EditID->Text(), "ADMIRAL");
    auto* masse = o.w.controle<TGTAEdit>("EditfMass");
    EXPECT_EQ(masse->Text(), "1400.0");
    EXPECT_EQ(masse->Font()->Color(), vcl::clRed);
    // A column the two cars share stays black.
    ASSERT_EQ(admiral.CentreOfMassX.origine, infernus.CentreOfMassX.valeur);
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditCentreOfMassX")->Font()->Color(), vcl::clBlack);
    EXPECT_TRUE(f.modifie());

    // The unsaved changes are asked about on quitting (Ctrl+F).
    o.r.bouton("Annuler");
    o.w.raccourci(Qt::Key_F);
    ASSERT_EQ(o.r.messages.size(), 5u);
    EXPECT_TRUE(o.r.messages[4].startsWith("Les modifications de « h.cfg » ne sont pas enregistrées."));
    EXPECT_TRUE(f.isVisible());

    // The same line pasted again changes nothing and says so.
    o.r.bouton("Appliquer à ADMIRAL").ok();
    // The clipboard still holds the INFERNUS line copied at the start. The target is asked for
    // again, but with no change to list, a plain message takes the place of the second question.
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 7u);
    EXPECT_EQ(o.r.messages[6], "La ligne collée ne change aucune valeur de ADMIRAL.");
    EXPECT_EQ(o.r.sansReponse, 0);
}

// In English the list of changes follows English punctuation, as every other text.
TEST(VehicleLine, ThePasteQuestionInEnglishHasNoFrenchPunctuation)
{
    Ouvert o;
    o.w.choisir("INFERNUS");
    o.copier();
    o.w.choisir("ADMIRAL");
    ASSERT_TRUE(appliquerLangue(Langue::anglais));
    QApplication::processEvents();
    o.r.bouton("Apply to ADMIRAL").bouton("Cancel");
    o.coller();
    appliquerLangue(Langue::francais);
    QApplication::processEvents();
    ASSERT_EQ(o.r.messages.size(), 2u);
    const QString& question = o.r.messages[1];
    EXPECT_TRUE(question.contains("\nVehicle mass (fMass): 1650.0 → 1400.0\n")) << question.toStdString();
    EXPECT_FALSE(question.contains(QRegularExpression(QStringLiteral("[ \\x{a0}][:;?!]|«|»"))))
        << question.toStdString();
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(VehicleLine, ALineGoesToTheVehicleItNamesAndShowsIt)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    // A mod's read-me: "replace the INFERNUS line with this", while another car is selected.
    std::string infernus = ligneEcrite(o.ecrit(), "INFERNUS ");
    // "INFERNUS " is 9 characters and "1400.0 " is 7, so the first 16 are the identifier and the
    // mass. Only the mass changes, hence the single change expected below.
    infernus.replace(0, 16, "INFERNUS 1500.0 ");
    pressePapiers().setText(QString::fromLatin1(infernus.c_str()));
    o.w.choisir("ADMIRAL");
    o.r.bouton("Appliquer à INFERNUS").bouton("Appliquer");
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 2u);
    EXPECT_EQ(o.r.messages[1], "Coller la ligne de voiture sur INFERNUS change 1 valeur :\n"
                               "Masse du véhicule (fMass) : 1400.0 → 1500.0");
    EXPECT_EQ(o.choisi(), "INFERNUS");
    EXPECT_EQ(f.EditID->Text(), "INFERNUS");
    EXPECT_EQ(o.w.caisse("INFERNUS").fMass.valeur, "1500.0");
    // ADMIRAL was the selected car at the time of the paste and must be left alone.
    EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "1650.0");
    EXPECT_TRUE(f.modifie());

    // With nothing selected (the filter hides every car), a bike's line goes to that bike: its kind is shown and
    // the filter cleared.
    std::string bf400 = ligneEcrite(o.ecrit(), "! BF400 ");
    // Drops the last field and puts 9.5 in its place, so the line keeps its number of fields and
    // differs in one value.
    bf400 = bf400.substr(0, bf400.rfind(' ')) + " 9.5";
    pressePapiers().setText(QString::fromLatin1(bf400.c_str()));
    taper(o.filtre(), "zzz");
    ASSERT_EQ(o.choisi(), "");
    // One answer is enough: with no vehicle selected there is no choice of target, and the list of
    // changes comes first.
    o.r.bouton("Appliquer");
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 3u);
    EXPECT_TRUE(o.r.messages[2].startsWith("Coller la ligne de moto (« ! ») sur BF400 change 1 valeur :\n"))
        << o.r.messages[2].toStdString();
    EXPECT_EQ(f.categorie, 1);
    EXPECT_EQ(o.filtre()->text(), "");
    EXPECT_EQ(o.choisi(), "BF400");
    EXPECT_EQ(f.EditID->Text(), "BF400");
    // The written line must be the pasted text to the character, so the untouched fields keep
    // their spelling as well.
    EXPECT_EQ(ligneEcrite(o.ecrit(), "! BF400 "), bf400);
    EXPECT_EQ(o.r.sansReponse, 0);
}

// `ligne` (a written line) under another identifier, its first value set to `masse`.
std::string renommee(const std::string& ligne, const std::string& id, const std::string& masse)
{
    const std::size_t debut = ligne[0] == '!' || ligne[0] == '$' || ligne[0] == '%' ? 2 : 0;
    const std::size_t apresId = ligne.find(' ', debut);
    const std::size_t apresMasse = ligne.find(' ', apresId + 1);
    return ligne.substr(0, debut) + id + " " + masse + ligne.substr(apresMasse);
}

// A vehicle the file adds copies and takes whole lines like a stock one.
TEST(VehicleLine, AnAddedVehiclesLineIsCopiedAndPastedLikeAnyOther)
{
    std::string stock = texteStock();
    const std::string zagreb = renommee(ligneEcrite("\n" + stock, "ADMIRAL "), "ZAGREB", "1234.0");
    stock.insert(stock.find("\n^") + 1, zagreb + "\n");
    FichierOuvert o(stock);
    ASSERT_EQ(o.r.messages.size(), 1u); // the vehicle it adds
    o.r.messages.clear();
    o.r.sansReponse = 0;

    o.w.choisir("ZAGREB");
    pressePapiers().clear();
    o.w.raccourci(Qt::Key_C, Qt::KeyboardModifiers(kCtrlShift));
    // As the writer writes it, its flags with their eight digits once shown.
    EXPECT_EQ(pressePapiers().text(),
              QString::fromLatin1(vireclat::ligneDuVehicule(*o.w.f, vireclat::Genre::Voiture, "ZAGREB")->c_str()));
    EXPECT_EQ(pressePapiers().text().left(14), "ZAGREB 1234.0 ");

    // Onto a stock car.
    o.w.choisir("ADMIRAL");
    o.r.bouton("Appliquer à ADMIRAL").bouton("Appliquer");
    o.w.raccourci(Qt::Key_V, Qt::KeyboardModifiers(kCtrlShift));
    ASSERT_EQ(o.r.messages.size(), 2u);
    EXPECT_EQ(o.r.messages[0], "La ligne collée est celle de ZAGREB. L'appliquer au véhicule sélectionné, ADMIRAL ?");
    EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "1234.0");

    // Onto itself, changed: red against the file's value.
    pressePapiers().setText(QString::fromLatin1(renommee(zagreb, "ZAGREB", "999.0").c_str()));
    o.w.choisir("ZAGREB");
    o.r.bouton("Appliquer");
    o.w.raccourci(Qt::Key_V, Qt::KeyboardModifiers(kCtrlShift));
    ASSERT_EQ(o.r.messages.size(), 3u);
    EXPECT_EQ(o.r.messages[2], "Coller la ligne de voiture sur ZAGREB change 1 valeur :\n"
                               "Masse du véhicule (fMass) : 1234.0 → 999.0");
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditfMass")->Text(), "999.0");
    EXPECT_EQ(o.w.controle<TGTAEdit>("EditfMass")->Font()->Color(), vcl::clRed);
    EXPECT_EQ(o.r.sansReponse, 0);
}

// The car line of an identifier no vehicle has can become a vehicle of its own; a special line cannot.
TEST(VehicleLine, ALineOfAnIdentifierNoVehicleHasOffersToAddIt)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    const std::string nouvelle = renommee(ligneEcrite(o.ecrit(), "INFERNUS "), "NOUVELLE", "1500.0");
    const QString question =
        "La ligne collée est celle de NOUVELLE, qu'aucun véhicule n'a. L'ajouter comme nouveau véhicule ?";
    pressePapiers().setText(QString::fromLatin1(nouvelle.c_str()));
    o.w.choisir("ADMIRAL");
    const std::string avant = o.ecrit();

    o.r.bouton("Annuler");
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages[0], question + "\nOu l'appliquer au véhicule sélectionné, ADMIRAL ?");
    QStringList boutons = o.r.boutons[0];
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{"Ajouter", "Annuler", "Appliquer à ADMIRAL"}));
    EXPECT_EQ(o.ecrit(), avant);
    EXPECT_FALSE(f.modifie());

    // With no vehicle selected, adding it is the one choice.
    taper(o.filtre(), "zzz");
    o.r.bouton("Ajouter");
    o.coller();
    ASSERT_EQ(o.r.messages.size(), 2u);
    EXPECT_EQ(o.r.messages[1], question);
    boutons = o.r.boutons[1];
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{"Ajouter", "Annuler"}));
    EXPECT_EQ(o.filtre()->text(), "");
    EXPECT_EQ(o.choisi(), "NOUVELLE");
    EXPECT_TRUE(f.ListBox1->currentItem()->font().italic());
    EXPECT_EQ(f.EditID->Text(), "NOUVELLE");
    // Its values are the line's own: nothing red.
    auto* masse = o.w.controle<TGTAEdit>("EditfMass");
    EXPECT_EQ(masse->Text(), "1500.0");
    EXPECT_EQ(masse->Font()->Color(), vcl::clBlack);
    EXPECT_TRUE(f.modifie());
    std::string attendue = nouvelle;
    attendue.replace(attendue.find(" C04000 "), 8, " 00C04000 "); // flags get their eight digits
    EXPECT_EQ(ligneEcrite(o.ecrit(), "NOUVELLE "), attendue);
    EXPECT_EQ(ligneEcrite(o.ecrit(), "INFERNUS "), ligneEcrite(avant, "INFERNUS "));

    // Refused, nothing asked: a value that does not fit, a bike line of no vehicle.
    std::string mauvaise = renommee(nouvelle, "AUTRE", "1500.0");
    mauvaise.replace(mauvaise.find(" 4 P "), 5, " Z P ");
    const std::string bf400 = ligneEcrite(o.ecrit(), "! BF400 ");
    const struct {
        std::string ligne;
        QString refus;
    } cas[] = {
        {mauvaise, "Collage refusé : une valeur de la ligne ne convient pas à AUTRE. Rien n'a été changé.\n\n"
                   "nDriveType « Z » n'est pas « 4 », « F » ou « R »"},
        {"! MOTONEUVE" + bf400.substr(7),
         "Collage refusé : c'est une ligne de moto (« ! ») de MOTONEUVE, qu'aucun véhicule n'a ; seule une ligne de "
         "voiture peut ajouter un véhicule. Rien n'a été changé."},
    };
    for (const auto& c : cas) {
        const std::string ecrit = o.ecrit();
        pressePapiers().setText(QString::fromLatin1(c.ligne.c_str()));
        o.r.messages.clear();
        o.r.ok();
        o.coller();
        ASSERT_EQ(o.r.messages.size(), 1u);
        EXPECT_EQ(o.r.messages[0], c.refus);
        EXPECT_EQ(o.ecrit(), ecrit);
    }
    EXPECT_EQ(o.r.sansReponse, 0);
}

// A paste that cannot be taken says why in one message box and changes nothing.
TEST(VehicleLine, BadClipboardContentsAreRefusedWithTheirReason)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    const std::string infernus = ligneEcrite(o.ecrit(), "INFERNUS ");
    const std::string bf400 = ligneEcrite(o.ecrit(), "! BF400 ");
    std::string mauvaiseValeur = infernus;
    mauvaiseValeur.replace(mauvaiseValeur.find(" 4 P "), 5, " Z P "); // nDriveType
    mauvaiseValeur.replace(0, 8, "ADMIRAL"); // its own line: no question first
    int lignesStock = 0;
    std::istringstream stock(texteStock());
    for (std::string l; std::getline(stock, l);)
        lignesStock += l.find_first_not_of(" \t\r") != std::string::npos;
    std::string textesBinaires("INFERNUS \x01\x02\x03 1.0", 16);
    struct Cas {
        const char* nom;
        std::function<void()> remplir;
        std::string raison;
    };
    auto texte = [](std::string t) {
        return [t] { pressePapiers().setText(QString::fromLatin1(t.c_str(), t.size())); };
    };
    const Cas cas[] = {
        {"empty", [] { pressePapiers().clear(); }, "le presse-papiers est vide"},
        {"empty text", texte(""), "le presse-papiers est vide"},
        {"image",
         [] {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             pressePapiers().setImage(image);
         },
         "le presse-papiers contient une image, pas une ligne"},
        {"other data",
         [] {
             auto* d = new QMimeData;
             d->setData("application/octet-stream", QByteArray("\x00\x01\x02", 3));
             pressePapiers().setMimeData(d);
         },
         "le presse-papiers ne contient pas de texte"},
        {"a whole file", texte(texteStock()),
         "le texte contient " + std::to_string(lignesStock) + " lignes, une seule ligne de véhicule est attendue"},
        {"10 MB of text", texte(std::string(10 * 1024 * 1024, 'A')),
         "ligne de plus de 11999 caractères, plus qu'une ligne n'en compte"},
        {"binary bytes", texte(textesBinaires),
         "le texte contient un caractère de contrôle (octet 0x01) : ce n'est pas une ligne de handling"},
        {"beyond Latin-1", [] { pressePapiers().setText(QStringLiteral("INFERNUS 1400.0 €")); },
         "le texte contient « € » (U+20AC), un caractère qu'un fichier handling.cfg ne peut pas contenir"},
        // A Latin-1 letter is a byte of the file: the line is read, and refused for what it is.
        {"a Latin-1 letter", texte("! BF40\xC9" + bf400.substr(7)),
         "c'est une ligne de moto (« ! ») de BF40É, qu'aucun véhicule n'a ; seule une ligne de voiture peut "
         "ajouter un véhicule"},
        {"too few fields", texte(infernus.substr(0, infernus.rfind(' '))),
         "ligne de voiture « INFERNUS » : 34 valeurs au lieu de 35 (il en manque 1)"},
        {"too many fields", texte(infernus + " 1"),
         "ligne de voiture « INFERNUS » : 36 valeurs au lieu de 35 (1 de trop)"},
        {"a comment", texte("; " + infernus), "c'est un commentaire (« ; »), pas une ligne de véhicule"},
        {"a bike line onto a car", texte(bf400),
         "c'est la ligne de moto (« ! ») de BF400, et ADMIRAL n'a pas de ligne de moto"},
        {"a bike line with a car's identifier", texte("! ADMIRAL" + bf400.substr(7)),
         "c'est une ligne de moto (« ! »), et ADMIRAL n'a pas de ligne de moto"},
        {"a value that does not fit its column", texte(mauvaiseValeur),
         "une valeur de la ligne ne convient pas à ADMIRAL. Rien n'a été changé.\n\n"
         "nDriveType « Z » n'est pas « 4 », « F » ou « R »"},
    };
    o.w.choisir("ADMIRAL");
    const std::string avant = o.ecrit();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.remplir();
        o.r.messages.clear();
        o.r.ok();
        o.coller();
        ASSERT_EQ(o.r.messages.size(), 1u);
        // The reason ends the sentence; what it lists follows.
        const std::string attendu =
            c.raison.find('\n') == std::string::npos ? c.raison + ". Rien n'a été changé." : c.raison;
        EXPECT_EQ(o.r.messages[0], "Collage refusé : " + QString::fromStdString(attendu));
        EXPECT_EQ(o.ecrit(), avant);
        EXPECT_FALSE(f.modifie());
        EXPECT_EQ(o.choisi(), "ADMIRAL");
    }
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(VehicleFilter, ShowsTheVehiclesWhoseIdentifierHoldsTheText)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    ASSERT_NE(o.filtre(), nullptr);
    EXPECT_EQ(o.w.controle<vcl::TLabel>("LabelFiltre")->Caption(), "Filtrer : ");
    EXPECT_EQ(o.liste().size(), 162);

    o.w.choisir("INFERNUS");
    taper(o.filtre(), "inf");
    EXPECT_EQ(o.liste(), (QStringList{"INFERNUS"}));
    EXPECT_EQ(o.choisi(), "INFERNUS");
    EXPECT_EQ(f.EditID->Text(), "INFERNUS");
    EXPECT_TRUE(f.PageControl1->isEnabled());

    // Any case, any part, in the list's order.
    taper(o.filtre(), "Er");
    QStringList attendus;
    for (const auto& [id, r] : f.mapCaisse)
        if (QString::fromLatin1(id.c_str()).contains("ER"))
            attendus << QString::fromLatin1(id.c_str());
    EXPECT_EQ(o.liste(), attendus);
    EXPECT_GT(attendus.size(), 5);
    EXPECT_EQ(o.choisi(), "INFERNUS");

    // Hidden, the first vehicle listed is shown (here the only match, at once, without Tab); listed again, the
    // vehicle the user chose is back.
    taper(o.filtre(), "adm");
    EXPECT_EQ(o.liste(), (QStringList{"ADMIRAL"}));
    EXPECT_EQ(o.choisi(), "ADMIRAL");
    EXPECT_EQ(f.EditID->Text(), "ADMIRAL");
    EXPECT_TRUE(f.PageControl1->isEnabled());
    taper(o.filtre(), "ban");
    ASSERT_GT(o.liste().size(), 1);
    EXPECT_EQ(o.choisi(), o.liste().front());
    EXPECT_EQ(f.EditID->Text(), o.liste().front().toStdString());
    taper(o.filtre(), "n");
    EXPECT_EQ(o.choisi(), "INFERNUS");
    EXPECT_EQ(f.EditID->Text(), "INFERNUS");
    EXPECT_TRUE(f.PageControl1->isEnabled());
    taper(o.filtre(), "");
    EXPECT_EQ(o.liste().size(), 162);
    EXPECT_EQ(o.choisi(), "INFERNUS");

    // Nothing listed: nothing selected, nothing to copy.
    taper(o.filtre(), "zzz");
    EXPECT_TRUE(o.liste().isEmpty());
    EXPECT_EQ(o.choisi(), "");
    pressePapiers().setText("avant");
    o.r.ok();
    o.copier();
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages[0], "Aucun véhicule n'est sélectionné dans la liste : rien n'est copié.");
    EXPECT_EQ(pressePapiers().text(), "avant");
    EXPECT_FALSE(f.modifie());
}

TEST(VehicleFilter, TheTreeStillChoosesTheKindUnderTheFilter)
{
    Ouvert o;
    TForm1& f = o.fenetre();
    taper(o.filtre(), "e");
    const QStringList voitures = o.liste();
    o.w.categorie(1);
    EXPECT_EQ(o.filtre()->text(), "e");
    QStringList motos;
    for (const auto& [id, r] : f.mapMoto)
        if (QString::fromLatin1(id.c_str()).contains("E"))
            motos << QString::fromLatin1(id.c_str());
    EXPECT_EQ(o.liste(), motos);
    // Stops the test here if no bike matches, since front() below needs at least one entry.
    ASSERT_FALSE(motos.isEmpty());
    // The first vehicle listed is shown, with its kind's sheet.
    EXPECT_EQ(o.choisi(), motos.front());
    EXPECT_EQ(f.EditID->Text(), motos.front().toStdString());
    EXPECT_EQ(f.TabSheetMoto->PageControl(), f.PageControl1);
    o.w.categorie(0);
    EXPECT_EQ(o.liste(), voitures);

    // A kind with nothing listed leaves nothing to edit.
    taper(o.filtre(), "infernus");
    o.w.categorie(3);
    EXPECT_TRUE(o.liste().isEmpty());
    // The current record must be null, not the last one shown, or an edit could still reach a
    // vehicle that is no longer listed.
    EXPECT_EQ(f.caisseCourante, nullptr);
    EXPECT_FALSE(f.PageControl1->isEnabled());
}

TEST(VehicleFilter, EditingAFilteredVehicleEditsItsOwnRecord)
{
    Ouvert o;
    // The file as the window writes it once the filter showed PONY, its only match (its flags then have their eight
    // digits), then with one change typed into PONY: its first row, far from its place in the whole list.
    taper(o.filtre(), "pony");
    ASSERT_EQ(o.liste(), (QStringList{"PONY"}));
    o.w.raccourci(Qt::Key_S);
    const std::string avant = lireOctets(o.f);
    o.w.choisir("PONY");
    taper(o.w.controle<TGTAEdit>("EditfMass"), "1234.5");
    o.w.raccourci(Qt::Key_S);
    std::string attendu = avant;
    const auto pos = attendu.find("\nPONY ");
    ASSERT_NE(pos, std::string::npos);
    attendu.replace(pos, attendu.find(' ', pos + 6) - pos, "\nPONY 1234.5");
    EXPECT_EQ(lireOctets(o.f), attendu);
    EXPECT_TRUE(o.r.messages.empty());
}

} // namespace

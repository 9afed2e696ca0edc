// Drops on the window's controls, delivered as the platform delivers them: a file opens, plain text edits.

#include "Drag.h"
#include "Fenetre.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testui;
using testqt::DragAndDrop;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

namespace {

// What a file manager puts on a drag of one file: its URL, and the same URL as plain text.
std::unique_ptr<QMimeData> fichierGlisse(const std::string& chemin)
{
    auto donnees = std::make_unique<QMimeData>();
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(chemin));
    donnees->setUrls({url});
    donnees->setText(url.toString());
    return donnees;
}

// The values of the window's model that hold a URL, as "vehicle field".
std::vector<std::string> valeursAvecUrl(const vireclat::Modele& m)
{
    std::vector<std::string> trouvees;
    m.parcourirEnOrdre([&](const std::string& id, vireclat::Genre, const auto& record) {
        for (const auto& champ : vireclat::Modele::champsDe(record))
            if ((record.*champ.membre).valeur.find("file:") != std::string::npos)
                trouvees.push_back(id + ' ' + champ.nom);
    });
    return trouvees;
}

// Drops on `cible`, then lets the open that follows a drop run.
bool deposer(QWidget* cible, const QMimeData& donnees, QPoint ici)
{
    const bool accepte = DragAndDrop(cible, donnees, ici);
    QTest::qWait(50);
    return accepte;
}

QString legende(const std::string& nom)
{
    return QStringLiteral("Vireclat V1.0b - Ouverture de : ") + QString::fromStdString(nom);
}

struct Drops : ::testing::Test {
    DossierTemp d;
    Fenetre w;
    Repondeur r;
    TGTAEdit* masse() const { return w.controle<TGTAEdit>("EditfMass"); }
};

} // namespace

TEST_F(Drops, AFileDroppedOnAnyControlOpensAndNoValueTakesItsUrl)
{
    struct Cible {
        const char* nom;
        std::function<QWidget*(TForm1&)> controle; // shows the control's sheet first
    } cibles[] = {
        {"fMass edit box", [](TForm1& f) -> QWidget* { return f.findChild<TGTAEdit*>("EditfMass"); }},
        {"identifier box", [](TForm1& f) -> QWidget* { return f.EditID; }},
        {"ABS check box", [](TForm1& f) -> QWidget* { return f.CheckBoxbABS; }},
        {"drive type list", [](TForm1& f) -> QWidget* { return f.ComboBoxnDriveType; }},
        {"vehicle list", [](TForm1& f) -> QWidget* { return f.ListBox1->viewport(); }},
        {"category tree", [](TForm1& f) -> QWidget* { return f.TreeView1->viewport(); }},
        {"flag check box",
         [](TForm1& f) -> QWidget* {
             f.PageControl1->SetActivePage(f.TabSheet3);
             return f.grilleModelFlags[1][3];
         }},
    };
    int n = 0;
    for (const auto& c : cibles) {
        const std::string nom = "mod" + std::to_string(++n) + ".cfg";
        const std::string valeur = std::to_string(n) + ".5";
        ecrireOctets(d / nom, complet("ADMIRAL " + valeur + "\r\n"));
        w.f->PageControl1->SetActivePage(w.f->TabSheetGeneral);
        QWidget* cible = c.controle(*w.f);
        const QPoint ici = cible->rect().center();
        // The point is on the control itself, not on something above it.
        ASSERT_EQ(w.f->childAt(cible->mapTo(w.f.get(), ici)), cible) << c.nom;

        EXPECT_TRUE(deposer(cible, *fichierGlisse(d / nom), ici)) << c.nom;
        EXPECT_EQ(w.f->Caption(), legende(nom)) << c.nom;
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, valeur) << c.nom;
        EXPECT_EQ(masse()->Text(), valeur) << c.nom;
        EXPECT_EQ(valeursAvecUrl(*w.f), std::vector<std::string>{}) << c.nom;
        EXPECT_FALSE(w.f->modifie()) << c.nom;
    }

    // Saved, the file holds no URL either.
    w.raccourci(Qt::Key_S);
    const std::string dernier = d / ("mod" + std::to_string(n) + ".cfg");
    EXPECT_EQ(lireOctets(dernier).find("file:"), std::string::npos);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Drops, WithUnsavedChangesAFileDroppedOnAnEditBoxAsksFirst)
{
    ecrireOctets(d / "moda.cfg", complet("ADMIRAL 6.0\r\n"));
    ecrireOctets(d / "modb.cfg", complet("ADMIRAL 8.0\r\n"));
    ASSERT_TRUE(deposer(masse(), *fichierGlisse(d / "moda.cfg"), masse()->rect().center()));
    masse()->setFocus();
    masse()->selectAll();
    QTest::keyClicks(masse(), "7.5");
    ASSERT_TRUE(w.f->modifie());

    // "Annuler": nothing opens and the box keeps what was typed, without the URL.
    r.bouton("Annuler");
    deposer(masse(), *fichierGlisse(d / "modb.cfg"), masse()->rect().center());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].startsWith("Les modifications de « moda.cfg »")) << r.messages[0].toStdString();
    EXPECT_EQ(w.f->Caption(), legende("moda.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.5");
    EXPECT_EQ(masse()->Text(), "7.5");

    r.bouton("Ne pas enregistrer");
    deposer(masse(), *fichierGlisse(d / "modb.cfg"), masse()->rect().center());
    EXPECT_EQ(w.f->Caption(), legende("modb.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "8.0");
    EXPECT_EQ(lireOctets(d / "moda.cfg"), complet("ADMIRAL 6.0\r\n"));
    EXPECT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Drops, PlainTextDroppedOnAnEditBoxStillEditsIt)
{
    ecrireOctets(d / "moda.cfg", complet("ADMIRAL 6.0\r\n"));
    ASSERT_TRUE(deposer(masse(), *fichierGlisse(d / "moda.cfg"), masse()->rect().center()));

    QMimeData texte;
    texte.setText(QStringLiteral("5"));
    // Past the text's end: the text goes there.
    EXPECT_TRUE(deposer(masse(), texte, QPoint(masse()->width() - 3, masse()->height() / 2)));
    EXPECT_EQ(masse()->Text(), "6.05");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.05");
    EXPECT_TRUE(w.f->modifie());
    EXPECT_EQ(w.f->Caption(), legende("moda.cfg"));
    EXPECT_TRUE(r.messages.empty());
}

// File names with characters outside the system's 8-bit code page (Windows' ANSI code page cannot hold "Ł"):
// the dialogs, a drop and the model must hand the same name to the system.

#include "Drag.h"
#include "Fenetre.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using namespace testui;
using testsupport::lireOctets;

namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return {u.begin(), u.end()};
}

TEST(FileNames, OutsideTheCodePageOpenSaveAndDrop)
{
    testsupport::DossierTemp d;
    const fs::path dossier = d.chemin() / u8"Jeux \u0141\u00F3d\u017A \u00C9t\u00E9";
    fs::create_directory(dossier);
    const std::string chemin = utf8(dossier / "handling.cfg");
    const std::string autre = utf8(dossier / u8"d\u00E9j\u00E0 vu.cfg");
    testsupport::ecrireOctets(chemin, "ADMIRAL 6.0\r\n");
    testsupport::ecrireOctets(autre, "ADMIRAL 7.0\r\n");

    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front().toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "2.5");
    w.raccourci(Qt::Key_S);
    EXPECT_EQ(lireOctets(chemin).substr(0, 12), "ADMIRAL 2.5 ");
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), {}), 2);

    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(QString::fromUtf8(autre.c_str()))});
    ASSERT_TRUE(testqt::DragAndDrop(w.f.get(), donnees));
    QTest::qWait(50);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : d\u00E9j\u00E0 vu.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.0");
    EXPECT_EQ(r.sansReponse, 0);
}

} // namespace

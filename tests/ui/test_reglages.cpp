// What the window remembers between runs: recent files, the dialogs' folder, its place on screen. Each "run" is
// a new main window over the same settings; whatever the settings hold is checked before it is used.

#include "Fenetre.h"
#include "Fixtures.h"
#include "ui/Utf8.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace testui;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;

namespace {

// The dialogs give names with '/' on Windows too.
std::string barres(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

struct Reglages : ::testing::Test {
    DossierTemp d;
    // The game's own file, when this machine has one, is proposed before any remembered folder.
#ifdef _WIN32
    struct SansJeu {
        SansJeu() { testsupport::effacerClesJeu(); }
        ~SansJeu() { testsupport::effacerClesJeu(); }
    } sansJeu;
#else
    testsupport::Environnement env;
#endif
    Fenetre w;
    Repondeur r;

    void SetUp() override
    {
#ifndef _WIN32
        env.poser("WINEPREFIX", d / "sans-wine");
        env.poser("HOME", d.chemin().string());
#endif
    }

    std::string fichier(const std::string& nom, const std::string& masse = "1.0")
    {
        ecrireOctets(d / nom, complet("ADMIRAL " + masse + "\r\n"));
        return d / nom;
    }

    // The menu « Fichiers récents » as a user sees it once the Fichier menu opens.
    static QStringList recents(TForm1& f)
    {
        emit f.Fichier1->menu()->aboutToShow();
        QStringList titres;
        for (int i = 0; i < f.FichiersRecents1->Count(); ++i)
            titres << f.FichiersRecents1->Items(i)->Caption();
        return titres;
    }

    static QString titre(int n, const std::string& chemin)
    {
        return QStringLiteral("&%1 %2").arg(n).arg(ui::nomAffiche(chemin));
    }

    // A new run: a second main window over what the first one left.
    static std::unique_ptr<TForm1> relancer()
    {
        auto f = std::make_unique<TForm1>(nullptr);
        f->show();
        QApplication::setActiveWindow(f.get());
        [[maybe_unused]] const bool actif = QTest::qWaitForWindowActive(f.get());
        return f;
    }
};

} // namespace

TEST_F(Reglages, RecentFilesListTheLastEightOpenedOrSavedMostRecentFirstAndOpenAgain)
{
    EXPECT_EQ(recents(*w.f), QStringList{});
    EXPECT_FALSE(w.f->FichiersRecents1->isEnabled());

    std::vector<std::string> noms;
    for (int i = 0; i < 10; ++i) {
        noms.push_back(fichier("mod" + std::to_string(i) + ".cfg"));
        w.ouvrirFichier(noms.back(), r);
    }
    // Opened again, a file moves to the front instead of showing twice.
    w.ouvrirFichier(noms[5], r);
    // Saved under a new name, the new name comes first.
    r.fichier(d / "copie.cfg");
    w.f->Enregistrersous1->trigger();

    const QStringList attendus = {titre(1, d / "copie.cfg"), titre(2, noms[5]), titre(3, noms[9]), titre(4, noms[8]),
                                  titre(5, noms[7]),         titre(6, noms[6]), titre(7, noms[4]), titre(8, noms[3])};
    EXPECT_EQ(recents(*w.f), attendus);
    EXPECT_TRUE(w.f->FichiersRecents1->isEnabled());
    w.f->Close();

    // The next run lists them too, and one click opens the file.
    const auto f = relancer();
    EXPECT_EQ(recents(*f), attendus);
    f->FichiersRecents1->Items(2)->trigger();
    QTest::qWait(10);
    EXPECT_EQ(f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : mod9.cfg"));
    EXPECT_EQ(recents(*f).front(), titre(1, noms[9]));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Reglages, ARecentFileThatIsGoneLeavesTheListWithAWordAndNothingElseChanges)
{
    const std::string a = fichier("a.cfg", "2.0");
    const std::string b = fichier("b.cfg", "3.0");
    w.ouvrirFichier(a, r);
    w.ouvrirFichier(b, r);
    std::filesystem::remove(a);

    ASSERT_EQ(recents(*w.f), (QStringList{titre(1, b), titre(2, a)}));
    w.f->FichiersRecents1->Items(1)->trigger();
    QTest::qWait(10);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(
        r.messages[0],
        QStringLiteral("Le fichier « %1 » n'existe plus : il est retiré des fichiers récents.").arg(ui::nomAffiche(a)));
    EXPECT_EQ(w.f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : b.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "3.0");
    EXPECT_EQ(recents(*w.f), QStringList{titre(1, b)});
}

TEST_F(Reglages, WithUnsavedChangesARecentFileAsksFirst)
{
    const std::string a = fichier("a.cfg", "2.0");
    const std::string b = fichier("b.cfg", "3.0");
    w.ouvrirFichier(a, r);
    w.ouvrirFichier(b, r);
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "4.5");
    ASSERT_TRUE(w.f->modifie());

    r.bouton("Annuler");
    recents(*w.f);
    w.f->FichiersRecents1->Items(1)->trigger();
    QTest::qWait(10);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].startsWith("Les modifications de « b.cfg »")) << r.messages[0].toStdString();
    EXPECT_EQ(w.f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : b.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "4.5");
}

TEST_F(Reglages, TheDialogsStartInTheLastFolderUsedWhenNoGameFileIsProposed)
{
    std::filesystem::create_directory(d / "mods");
    const std::string a = fichier("mods/a.cfg");
    w.ouvrirFichier(a, r);
    w.f->Close();

    // Next run: the open dialog and, before any open, the save dialog start in that folder.
    const auto f = relancer();
    r.annuler();
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(barres(f->OpenDialog1->FileName()), barres(d / "mods/handling.cfg"));
    r.annuler();
    f->Enregistrersous1->trigger();
    EXPECT_EQ(barres(f->SaveDialog1->FileName()), barres(d / "mods/handling.cfg"));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Reglages, TheWindowComesBackWhereItWasAndAlwaysWholeOnAScreen)
{
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // Somewhere else than centred, within the room the screen leaves.
    const QSize reste = ecran.size() - w.f->frameGeometry().size();
    ASSERT_GT(reste.height(), 20);
    const QPoint ici = ecran.topLeft() + QPoint(std::min(3, reste.width()), 20);
    w.f->move(ici);
    w.f->Close();
    auto f = relancer();
    EXPECT_EQ(f->pos(), ici);
    f->Close();

    // A place off every screen, or half off one, is brought back whole onto a screen.
    for (const QPoint coin : {QPoint(-20000, -20000), QPoint(ecran.right() - 10, ecran.bottom() - 10)}) {
        QSettings().setValue("fenetre/position", coin);
        f = relancer();
        EXPECT_TRUE(ecran.contains(f->frameGeometry())) << coin.x() << "," << coin.y();
        f->Close();
    }
}

TEST_F(Reglages, SettingsHoldingNonsenseAreIgnored)
{
    const std::string bon = fichier("bon.cfg");
    std::filesystem::create_directory(d / "dossier.cfg");
    QVariantList liste = {QByteArray(),
                          42,
                          QStringLiteral("texte"),
                          QByteArray("avec\0nul", 8),
                          QByteArray::fromStdString(d / "dossier.cfg"),
                          QByteArray::fromStdString(bon),
                          QByteArray::fromStdString(bon)};
#ifndef _WIN32
    ASSERT_EQ(mkfifo((d / "tube.cfg").c_str(), 0644), 0);
    liste.append(QByteArray::fromStdString(d / "tube.cfg"));
#endif
    QSettings().setValue("fichiersRecents", liste);
    QSettings().setValue("dernierDossier", 12);
    QSettings().setValue("fenetre/position", QStringLiteral("partout"));

    const auto f = relancer();
    EXPECT_EQ(recents(*f), QStringList{titre(1, bon)});
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f->frameGeometry().center(), ecran.center());
    r.annuler();
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f->OpenDialog1->FileName(), "handling.cfg");

    // Not a list at all.
    QSettings().setValue("fichiersRecents", QStringLiteral("bon.cfg"));
    EXPECT_EQ(recents(*f), QStringList{});
}

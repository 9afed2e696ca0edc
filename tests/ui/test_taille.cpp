// The window's size against the screen: at most 1000 × 580 logical pixels with its menu bar when the screen has
// room, and never beyond the screen's available area, the form scrolling inside instead. The screen and the scale
// factor are fixed when the application starts, so each case runs this program again in a child process.

#include "Fenetre.h"

#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kLargeurMax = 1000;
constexpr int kHauteurMax = 580;

bool dans(const QRect& ecran, const QRect& r)
{
    return ecran.contains(r.topLeft()) && ecran.contains(r.bottomRight());
}

} // namespace

TEST(WindowSize, FitsTheScreenAtEachScaleFactor)
{
    struct Cas {
        const char* echelle;
        int largeur, hauteur; // the screen, in device pixels
        bool entier; // the form shows whole, without scroll bars
    } cas[] = {
        {"1", 1366, 768, true},    {"1.25", 1366, 768, true},  {"1.5", 1920, 1080, true}, {"1.5", 1280, 900, true},
        {"1.5", 1366, 768, false}, {"1.25", 1024, 600, false}, {"1", 800, 500, false},
    };
    testsupport::DossierTemp dossier;
    for (const auto& c : cas) {
        const std::string config = dossier / "ecran.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"ecran\", \"x\": 0, \"y\": 0, \"width\": " << c.largeur
                              << ", \"height\": " << c.hauteur << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}";
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Named from the child's folder: the platform's options are split at ':', a drive letter included.
        env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=ecran.json"));
        env.insert("QT_SCALE_FACTOR", c.echelle);
        env.insert("VIRECLAT_TAILLE_ENTIER", c.entier ? "1" : "0");
        enfant.setProcessEnvironment(env);
        enfant.setWorkingDirectory(QString::fromStdU16String(dossier.chemin().u16string()));
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=WindowSizeChild.*"});
        ASSERT_TRUE(enfant.waitForFinished(120000)) << "child did not end";
        const QString sortie = QString::fromLocal8Bit(enfant.readAll());
        // The measures, for whoever reads the test log.
        for (const QString& ligne : sortie.split('\n'))
            if (ligne.startsWith(QStringLiteral("écran")))
                std::printf("échelle %s, écran %d × %d : %s\n", c.echelle, c.largeur, c.hauteur, qPrintable(ligne));
        EXPECT_EQ(enfant.exitStatus(), QProcess::NormalExit) << sortie.toStdString();
        EXPECT_EQ(enfant.exitCode(), 0) << "scale " << c.echelle << ", screen " << c.largeur << "x" << c.hauteur
                                        << ":\n"
                                        << sortie.toStdString();
        EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test")) << sortie.toStdString();
    }
}

// Run only by the test above, with the screen and scale factor of one case.
TEST(WindowSizeChild, DISABLED_MeasuresTheShownWindow)
{
    const char* entier = std::getenv("VIRECLAT_TAILLE_ENTIER");
    ASSERT_NE(entier, nullptr) << "run by FenetreTaille.FitsTheScreenAtEachScaleFactor";
    TForm1 f(nullptr);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents(); // the sheets behind the first one are filled now
    QApplication::processEvents();

    const QRect ecran = f.screen()->availableGeometry();
    const QRect cadre = f.frameGeometry();
    const QRect menu(f.MainMenu1->mapToGlobal(QPoint(0, 0)), f.MainMenu1->size());
    auto* defilement = f.findChild<QScrollArea*>("Defilement");
    ASSERT_NE(defilement, nullptr);
    const QSize contenu = defilement->widget()->size();
    std::printf("écran disponible %d × %d, fenêtre %d × %d (cadre %d × %d), formulaire %d × %d\n", ecran.width(),
                ecran.height(), f.width(), f.height(), cadre.width(), cadre.height(), contenu.width(),
                contenu.height());

    EXPECT_TRUE(dans(ecran, cadre)) << "the window's frame leaves the screen";
    EXPECT_TRUE(dans(ecran, menu)) << "the menu bar leaves the screen";
    EXPECT_TRUE(f.MainMenu1->isVisible());
    // Logical pixels: the limit holds at every scale factor.
    EXPECT_LE(contenu.width(), kLargeurMax);
    EXPECT_LE(contenu.height() + f.MainMenu1->height(), kHauteurMax);

    QScrollBar* barres[] = {defilement->horizontalScrollBar(), defilement->verticalScrollBar()};
    if (std::string(entier) == "1") {
        EXPECT_LE(f.width(), kLargeurMax);
        EXPECT_LE(f.height(), kHauteurMax);
        EXPECT_EQ(defilement->viewport()->size(), contenu) << "the form is cut or has empty bands";
        for (auto* b : barres)
            EXPECT_FALSE(b->isVisible());
    } else {
        // The form scrolls: every part of it can be brought into view.
        bool defile = false;
        for (auto* b : barres)
            defile = defile || (b->isVisible() && b->maximum() > 0);
        EXPECT_TRUE(defile) << "the form is cut without a scroll bar";
        EXPECT_EQ(defilement->horizontalScrollBar()->maximum(),
                  std::max(0, contenu.width() - defilement->viewport()->width()));
        EXPECT_EQ(defilement->verticalScrollBar()->maximum(),
                  std::max(0, contenu.height() - defilement->viewport()->height()));
        // The category tree and the vehicle list stay in place, whole in the window, while the form scrolls.
        const QPoint arbre = f.TreeView1->mapTo(&f, QPoint());
        const QPoint liste = f.ListBox1->mapTo(&f, QPoint());
        for (auto* b : barres)
            b->setValue(b->maximum());
        QApplication::processEvents();
        EXPECT_EQ(f.TreeView1->mapTo(&f, QPoint()), arbre);
        EXPECT_EQ(f.ListBox1->mapTo(&f, QPoint()), liste);
        EXPECT_TRUE(f.rect().contains(QRect(liste, f.ListBox1->size()))) << "the list is cut";
        EXPECT_GE(f.ListBox1->height(), 4 * f.ListBox1->fontMetrics().height()) << "the list shows too few vehicles";
    }
}

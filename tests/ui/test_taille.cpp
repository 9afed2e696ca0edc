// The window's size against the screen: at most 1000 × 580 logical pixels with its menu bar when the screen has
// room, and never beyond the screen's available area, the form scrolling inside instead. The screen and the scale
// factor are fixed when the application starts, so each case runs this program again in a child process.

#include "Fenetre.h"

#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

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

// Runs the child test `filtre` of this program on an offscreen screen of that size (device pixels) and scale.
QString lancerEnfant(const testsupport::DossierTemp& dossier, const char* echelle, int largeur, int hauteur,
                     const char* filtre, const QProcessEnvironment& plus = {})
{
    const std::string config = dossier / "ecran.json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"ecran\", \"x\": 0, \"y\": 0, \"width\": " << largeur
                          << ", \"height\": " << hauteur << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}";
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=ecran.json"));
    env.insert("QT_SCALE_FACTOR", echelle);
    env.insert(plus);
    enfant.setProcessEnvironment(env);
    enfant.setWorkingDirectory(QString::fromStdU16String(dossier.chemin().u16string()));
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", QStringLiteral("--gtest_filter=%1").arg(filtre)});
    if (!enfant.waitForFinished(120000))
        return QStringLiteral("child did not end");
    const QString sortie = QString::fromLocal8Bit(enfant.readAll());
    if (enfant.exitStatus() != QProcess::NormalExit || enfant.exitCode() != 0)
        return QStringLiteral("child failed:\n") + sortie;
    return sortie;
}

} // namespace

TEST(WindowSize, ResizesAndMaximisesLikeAMainWindow)
{
    testsupport::DossierTemp dossier;
    for (const char* echelle : {"1", "1.25"}) {
        const QString sortie = lancerEnfant(dossier, echelle, 1366, 768, "WindowSizeChild.*ResizesWithTheWindow");
        EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test")) << "scale " << echelle << ":\n" << sortie.toStdString();
    }
}

// Run only by the test above.
TEST(WindowSizeChild, DISABLED_ResizesWithTheWindow)
{
    TForm1 f(nullptr);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents(); // the sheets behind the first one are filled now
    QApplication::processEvents();

    // A main window's buttons, on the dialog type that starts cheaply under Wine.
    EXPECT_EQ(f.windowType(), Qt::Dialog);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_NE(f.minimumSize(), f.maximumSize()) << "the window has a fixed size";

    // Before a file is open every sheet is attached: each tab shows whole, none behind scroll arrows.
    ASSERT_EQ(f.PageControl1->count(), 7);
    QTabBar* onglets = f.PageControl1->tabBar();
    for (int i = 0; i < onglets->count(); ++i)
        EXPECT_TRUE(onglets->rect().contains(onglets->tabRect(i))) << onglets->tabText(i).toStdString();
    for (auto* fleche : onglets->findChildren<QToolButton*>())
        EXPECT_FALSE(fleche->isVisible()) << "scroll arrows on the tabs";

    auto* defilement = f.findChild<QScrollArea*>("Defilement");
    ASSERT_NE(defilement, nullptr);
    QScrollBar* barres[] = {defilement->horizontalScrollBar(), defilement->verticalScrollBar()};
    const auto sansBarre = [&] { return !barres[0]->isVisible() && !barres[1]->isVisible(); };
    // At its own size the form shows whole, as before.
    const QSize depart = f.size();
    const QSize liste = f.ListBox1->size(), pages = f.PageControl1->size();
    EXPECT_TRUE(sansBarre());
    EXPECT_EQ(defilement->viewport()->size(), defilement->widget()->size());

    // Larger by the user, within the screen: the list grows taller, the sheets wider and taller, nothing scrolls.
    const QSize plus = (f.screen()->availableGeometry().size() - f.frameGeometry().size()).boundedTo(QSize(300, 150));
    ASSERT_GT(plus.width(), 50);
    ASSERT_GT(plus.height(), 30);
    f.resize(depart + plus);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), depart + plus);
    EXPECT_EQ(f.ListBox1->height(), liste.height() + plus.height());
    EXPECT_EQ(f.PageControl1->size(), pages + plus);
    EXPECT_TRUE(sansBarre());

    // Smaller: the sheets scroll, the list column stays whole.
    f.resize(depart - QSize(200, 100));
    QApplication::processEvents();
    EXPECT_EQ(f.size(), depart - QSize(200, 100));
    EXPECT_TRUE(barres[0]->isVisible() && barres[0]->maximum() > 0);
    EXPECT_TRUE(barres[1]->isVisible() && barres[1]->maximum() > 0);
    EXPECT_EQ(f.ListBox1->width(), liste.width());
    EXPECT_TRUE(f.rect().contains(QRect(f.ListBox1->mapTo(&f, QPoint()), f.ListBox1->size())));

    // A size the user chose stays when the window fits its texts again (another language).
    f.resize(depart + QSize(100, 50));
    QApplication::processEvents();
    f.LangueClick(f.Anglais1);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), depart + QSize(100, 50));
    f.LangueClick(f.Francais1);
    QApplication::processEvents();

    // Maximised: the whole work area, the list and sheets with it.
    f.showMaximized();
    QApplication::processEvents();
    // A fractional scale rounds the screen's logical size either way.
    const QSize ecran = f.screen()->availableGeometry().size();
    EXPECT_LE(std::abs((f.frameGeometry().size() - ecran).width()), 1);
    EXPECT_LE(std::abs((f.frameGeometry().size() - ecran).height()), 1);
    const QSize gain = f.size() - depart;
    ASSERT_GT(gain.width(), 100);
    ASSERT_GT(gain.height(), 50);
    EXPECT_EQ(f.ListBox1->height(), liste.height() + gain.height());
    EXPECT_EQ(f.PageControl1->size(), pages + gain);
    EXPECT_TRUE(sansBarre());
}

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
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=WindowSizeChild.*MeasuresTheShownWindow"});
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

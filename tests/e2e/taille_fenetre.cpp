// Shows the editor's main window as vireclat.exe does on Windows, with Qt's `windows` platform and the
// windowsvista style (the window tests measure it offscreen, in Fusion), and prints its measures. Exits 0 when,
// at scale factor 1, the form shows whole without a scroll bar and stays within 1000 × 580 logical pixels with
// its menu bar (so it fits a 1366 × 768 screen too), 1 when it does not, 2 when it could not measure.
// Run by e2e_windows.sh under Wine, in a prefix with Windows' dialog face.
//   taille_fenetre

#include "ui/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kLargeurMax = 1000;
constexpr int kHauteurMax = 580;

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Nothing the window remembers goes to the prefix's registry, where the editor would find it next.
    const QTemporaryDir reglages;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Vireclat"));
    QCoreApplication::setApplicationName(QStringLiteral("vireclat-taille-fenetre"));

    const QString style = QApplication::style()->name();
    if (style.compare(QStringLiteral("windowsvista"), Qt::CaseInsensitive) != 0) {
        std::printf("style « %s » au lieu de windowsvista\n", qPrintable(style));
        return 2;
    }

    TForm1 f(nullptr);
    f.show();
    // A loaded machine under Wine may take seconds to map a window.
    if (!QTest::qWaitForWindowExposed(&f, 120000)) {
        std::printf("la fenêtre n'est pas apparue\n");
        return 2;
    }
    QApplication::processEvents(); // the sheets behind the first one are filled now
    QApplication::processEvents();

    const qreal echelle = f.devicePixelRatioF();
    auto* defilement = f.findChild<QScrollArea*>(QStringLiteral("Defilement"));
    if (!defilement) {
        std::printf("pas de zone « Defilement » dans la fenêtre\n");
        return 2;
    }
    const QRect ecran = f.screen()->availableGeometry();
    const QSize contenu = defilement->widget()->size();
    const QSize vue = defilement->viewport()->size();
    const bool barreH = defilement->horizontalScrollBar()->isVisible();
    const bool barreV = defilement->verticalScrollBar()->isVisible();
    std::printf("style %s, échelle %g, écran disponible %d × %d, fenêtre %d × %d (cadre %d × %d), menu %d, "
                "formulaire %d × %d, vue %d × %d, barres : %s%s%s\n",
                qPrintable(style), echelle, ecran.width(), ecran.height(), f.width(), f.height(),
                f.frameGeometry().width(), f.frameGeometry().height(), f.MainMenu1->height(), contenu.width(),
                contenu.height(), vue.width(), vue.height(), barreH ? "horizontale " : "", barreV ? "verticale" : "",
                barreH || barreV ? "" : "aucune");
    if (echelle != 1) {
        std::printf("échelle %g au lieu de 1\n", echelle);
        return 2;
    }

    bool entier = true;
    const auto refuser = [&entier](const char* raison) {
        std::printf("%s\n", raison);
        entier = false;
    };
    if (barreH || barreV)
        refuser("le formulaire défile");
    if (vue != contenu)
        refuser("le formulaire est coupé ou entouré de bandes vides");
    if (contenu.width() > kLargeurMax || f.width() > kLargeurMax)
        refuser("plus large que 1000 pixels");
    if (contenu.height() + f.MainMenu1->height() > kHauteurMax || f.height() > kHauteurMax)
        refuser("plus haut que 580 pixels avec le menu");
    return entier ? 0 : 1;
}

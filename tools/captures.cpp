// Saves a picture of every sheet of the main window, with a vehicle of each kind shown, and of the about box, so
// that a person can review the window (scripts/captures.sh runs it at several scale factors).
//   vireclat-captures FOLDER

#include "data/Unit2.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <sstream>

namespace {

// The stock data with ADMIRAL's mass, drive type, ABS and handling flags changed, so the pictures show red values.
std::string donnees()
{
    std::ostringstream s;
    vireclat::EcrireStock(s);
    s << "\nADMIRAL 1700.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 R P 8.5 0.52 1 30.0 1.0 0.15 "
         "0.0 "
         "0.27 -0.19 0.5 0.55 0.2 0.56 35000 0 400001 0 1 0\n";
    return s.str();
}

void attendre()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool enregistrer(QWidget* w, const QString& fichier)
{
    if (w->grab().save(fichier))
        return true;
    std::fprintf(stderr, "vireclat-captures : impossible d'écrire %s\n", qPrintable(fichier));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : vireclat-captures DOSSIER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "vireclat-captures : impossible de créer %s\n", argv[1]);
        return 1;
    }

    TForm1 f(nullptr);
    f.show();
    attendre();
    std::istringstream texte(donnees());
    f.ListBox1->Items()->Clear();
    f.ouvrir(texte);

    struct Cas {
        int categorie;
        vcl::TTabSheet* TForm1::*feuille;
    } cas[] = {{0, &TForm1::TabSheetGeneral}, {0, &TForm1::TabSheetSuspensions}, {0, &TForm1::TabSheet3},
               {0, &TForm1::TabSheet4},       {1, &TForm1::TabSheetMoto},        {2, &TForm1::TabSheetAvion},
               {3, &TForm1::TabSheetBateau}};
    bool ok = true;
    for (const auto& c : cas) {
        vcl::TTreeNode* n = f.TreeView1->Items()->Item(c.categorie);
        f.TreeView1->SetSelected(n);
        f.TreeView1Change(nullptr, n);
        vcl::TTabSheet* feuille = f.*c.feuille;
        f.PageControl1->SetActivePage(feuille);
        attendre();
        ok = enregistrer(&f, dossier + "/" + feuille->objectName() + ".png") && ok;
    }

    const QRect ecran = f.screen()->availableGeometry();
    std::printf("écran disponible %d × %d, fenêtre %d × %d avec sa barre de menus (cadre %d × %d), échelle %g\n",
                ecran.width(), ecran.height(), f.width(), f.height(), f.frameGeometry().width(),
                f.frameGeometry().height(), f.devicePixelRatio());

    TForm3 apropos(nullptr);
    QTimer::singleShot(0, &apropos, [&] {
        attendre();
        ok = enregistrer(&apropos, dossier + "/Form3.png") && ok;
        apropos.Close();
    });
    apropos.ShowModal();
    return ok ? 0 : 1;
}

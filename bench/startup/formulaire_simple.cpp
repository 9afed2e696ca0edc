// A plain Qt Widgets form with the editor's first window content and nothing else: the menu bar, the category
// tree, the vehicle list, the seven tab sheets and, on the first one, the editor's own rows (group boxes, labels,
// edit boxes, lists, the check box) from its layout table. No data, no translation, no platform layer: the
// yardstick for the editor's start-up time (bench/startup/mesurer.sh; under Wine, mesurer_windows.sh). Its window
// is made as the editor's (vcl::TForm) is, a fixed-size dialog-type top-level window, so that both cost the same
// to create. A plain Qt::Window would not: on Windows, Qt places the first one on the screen its graphics card
// suits (GpuDescription::detect(), through Direct3D 9), which under Wine starts Mesa's software OpenGL.
#include "ui/Disposition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <string_view>

namespace {

// Fills the sheet in one pass over ui::lignesGeneral. Rows met before any group go to the form at
// the top; a new group name opens a box in the column the row gives, and that box takes the rows
// that follow.
void remplirFeuille(QWidget* feuille)
{
    auto* pile = new QVBoxLayout(feuille);
    auto* haut = new QFormLayout;
    auto* colonnes = new QHBoxLayout;
    QVBoxLayout* colonne[2] = {new QVBoxLayout, new QVBoxLayout};
    for (auto* c : colonne)
        colonnes->addLayout(c);
    // Adding a layout here hands it to the sheet's own layout, so nothing in this function is
    // deleted by hand.
    pile->addLayout(haut);
    pile->addLayout(colonnes, 1);

    const char* groupeCourant = nullptr;
    QFormLayout* formulaire = haut;
    QWidget* parent = feuille;
    for (const auto& l : ui::lignesGeneral) {
        // Names are compared as text, since equal literals may have different addresses. Only the
        // previous row's group is remembered, so the rows of a group must be adjacent in the
        // table: A, A, B, A gives three boxes, not two.
        if (l.groupe && (!groupeCourant || std::string_view(l.groupe) != groupeCourant)) {
            auto* boite = new QGroupBox(QString::fromUtf8(l.groupe), feuille);
            formulaire = new QFormLayout(boite);
            colonne[l.colonne]->addWidget(boite);
            parent = boite;
        }
        // Updated for a row without a group too. Such a row stays in the last box opened, as
        // formulaire is not reset, but the next row with a group then opens a new box even if the
        // name is the same.
        groupeCourant = l.groupe;
        auto* libelle = new QLabel(QString::fromUtf8(l.libelle), parent);
        QWidget* controle = nullptr;
        switch (l.type) {
        // A heading spans the row alone. The continue applies to the for loop, so the buddy and
        // the two-column addRow below are skipped while controle is still null.
        case ui::Controle::Entete: formulaire->addRow(libelle); continue;
        case ui::Controle::Edit:
        case ui::Controle::Id: controle = new QLineEdit(QStringLiteral("?"), parent); break;
        case ui::Controle::Liste: {
            auto* c = new QComboBox(parent);
            c->addItems(
                {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois"), QStringLiteral("Quatre")});
            controle = c;
            break;
        }
        case ui::Controle::Abs: controle = new QCheckBox(parent); break;
        }
        libelle->setBuddy(controle);
        formulaire->addRow(libelle, controle);
    }
    // Added after the boxes, so that the spare height goes under the last one and the boxes stay
    // packed at the top.
    for (auto* c : colonne)
        c->addStretch(1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // The editor's window flags and fixed size (vcl/Forms.cpp).
    QDialog fenetre(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fenetre.setWindowTitle(QStringLiteral("formulaire_simple"));
    auto* cadre = new QVBoxLayout(&fenetre);
    cadre->setSizeConstraint(QLayout::SetFixedSize);

    auto* menus = new QMenuBar(&fenetre);
    QMenu* fichier = menus->addMenu(QStringLiteral("&Fichier"));
    for (const char* t : {"&Ouvrir ...", "&Enregistrer", "Enregistrer sous ...", "&Fermer", "&Quitter"})
        fichier->addAction(QString::fromUtf8(t));
    QMenu* edition = menus->addMenu(QStringLiteral("Edition"));
    for (const char* t : {"Valeurs par défaut", "Tout réinitialiser"})
        edition->addAction(QString::fromUtf8(t));
    menus->addMenu(QStringLiteral("?"))->addAction(QStringLiteral("A propos ..."));
    cadre->setMenuBar(menus);

    auto* racine = new QHBoxLayout;
    cadre->addLayout(racine);
    auto* gauche = new QVBoxLayout;
    auto* arbre = new QTreeWidget(&fenetre);
    arbre->setHeaderHidden(true);
    for (const char* n : {"Voitures", "Motos", "Avions", "Bateaux"})
        arbre->addTopLevelItem(new QTreeWidgetItem({QString::fromUtf8(n)}));
    gauche->addWidget(arbre);
    gauche->addWidget(new QLabel(QStringLiteral("Liste des véhicules : "), &fenetre));
    gauche->addWidget(new QListWidget(&fenetre), 1);
    racine->addLayout(gauche);

    auto* feuilles = new QTabWidget(&fenetre);
    for (const char* t :
         {"General", "Suspensions", "Flags de véhicule", "Flags de type de conduite", "Avion", "Bateau", "Moto"})
        feuilles->addTab(new QWidget, QString::fromUtf8(t));
    remplirFeuille(feuilles->widget(0));
    racine->addWidget(feuilles, 1);

    fenetre.show();
    return app.exec();
}

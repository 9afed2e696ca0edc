/*
 * Turns the window's edit history into what the user sees of the open file: three labels in a
 * status bar and bold rows in the vehicle list. A full refresh reads the history for the state and
 * the count, then updates the vehicle's kind and the list. The bar must be built first: until then
 * the refresh does nothing and the height is 0.
 */
#include "EtatFichier.h"

#include "Unit1.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>

using vcl::ToLatin1;

namespace ui {

void EtatFichier::construire()
{
    barre_ = new QStatusBar(&f_);
    barre_->setObjectName(QStringLiteral("BarreEtat"));
    barre_->setSizeGripEnabled(false);
    etat_ = new QLabel(barre_);
    etat_->setObjectName(QStringLiteral("LabelEtat"));
    valeurs_ = new QLabel(barre_);
    valeurs_->setObjectName(QStringLiteral("LabelValeursModifiees"));
    genre_ = new QLabel(barre_);
    genre_->setObjectName(QStringLiteral("LabelGenreVehicule"));
    barre_->addWidget(etat_);
    barre_->addWidget(valeurs_);
    barre_->addPermanentWidget(genre_);
    // Only a box layout can take the bar at its end; with another layout it stays a plain child of
    // the form.
    if (auto* pile = qobject_cast<QBoxLayout*>(f_.layout()))
        pile->addWidget(barre_);
}

int EtatFichier::hauteur() const
{
    // The size hint is known before the bar is laid out, so the window can reserve this height
    // while sizing itself.
    return barre_ ? barre_->sizeHint().height() : 0;
}

void EtatFichier::mettreAJour()
{
    if (!barre_)
        return;
    const auto& h = f_.annulations_.historique();
    const bool ouvert = !f_.fichierOuvert_.empty();
    // Order matters: unsaved changes win over a save time, and show even with no file open.
    if (!ouvert && h.propre())
        etat_->clear();
    else if (!h.propre())
        etat_->setText(TForm1::tr("Modifié"));
    else if (enregistreA_.isValid())
        etat_->setText(TForm1::tr("Enregistré à %1").arg(enregistreA_.toString(QStringLiteral("HH:mm"))));
    else
        etat_->setText(TForm1::tr("Non modifié"));

    const std::size_t n = f_.modeCreation ? 0 : h.valeursNonEnregistrees(f_);
    if (n == 0)
        valeurs_->clear();
    else
        valeurs_->setText(n == 1 ? TForm1::tr("1 valeur modifiée")
                                 : TForm1::tr("%1 valeurs modifiées").arg(static_cast<qulonglong>(n)));

    afficherGenre();
    marquerListe();
}

void EtatFichier::afficherGenre()
{
    if (!barre_)
        return;
    // The kind of the vehicle shown: a stock vehicle, one the file (or the user) added, or a stock vehicle with a
    // line of this kind added.
    const std::string id = f_.modeCreation ? std::string() : f_.vehiculeChoisi();
    if (id.empty()) {
        genre_->clear();
    } else {
        const vireclat::Modele::CAISSE* caisse = f_.caisseDuVehicule(id);
        // The car record is tested first, so the middle text means a stock car record whose line
        // of the current kind was added.
        genre_->setText(caisse && caisse->ajoute  ? TForm1::tr("Véhicule ajouté")
                        : f_.vue().ajoute(f_, id) ? TForm1::tr("Véhicule d'origine, ligne ajoutée")
                                                  : TForm1::tr("Véhicule d'origine"));
    }
}

void EtatFichier::marquerListe()
{
    if (f_.modeCreation)
        return;
    const auto ids = f_.annulations_.historique().vehiculesNonEnregistres(f_);
    for (int i = 0; i < f_.ListBox1->count(); ++i) {
        QListWidgetItem* item = f_.ListBox1->item(i);
        const bool marque = !ids.empty() && ids.count(ToLatin1(item->text())) > 0;
        // Rows already right are skipped; a bold row no longer in the set goes back to normal
        // here.
        if (item->font().bold() == marque)
            continue;
        QFont police = item->font();
        police.setBold(marque);
        item->setFont(police);
    }
}

} // namespace ui

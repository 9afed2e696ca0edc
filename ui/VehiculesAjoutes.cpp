/*
 * Adds vehicles to the main window's list and removes them again. Each command reads the selection
 * afresh from f_ and treats creation mode as no selection. To add, demanderIdentifiant asks until
 * an identifier passes both checks or the user cancels, then f_ makes the copy and shows it. To
 * remove, supprimer confirms, notes a neighbour, deletes, and clears the window's cursors before
 * refilling the list.
 */
#include "VehiculesAjoutes.h"

#include "Raisons.h"
#include "Unit1.h"
#include "Utf8.h"
#include "data/Edition.h"

using vcl::ToLatin1;

namespace ui {

void VehiculesAjoutes::activerCommandes()
{
    const std::string id = f_.modeCreation ? std::string() : f_.vehiculeChoisi();
    // An empty id stands for no selection and disables both commands; the && below then keeps
    // ajoute from being asked about it.
    f_.Ajoutervehicule1->SetEnabled(!id.empty());
    // Stock vehicles stay: the game needs their lines.
    f_.Supprimervehicule1->SetEnabled(!id.empty() && f_.vue().ajoute(f_, id));
}

std::optional<std::string> VehiculesAjoutes::demanderIdentifiant(const std::string& depuis, const QString& propose)
{
    QString texte = propose;
    for (;;) {
        if (!vcl::InputQuery(&f_, TForm1::tr("Ajouter un véhicule"),
                             TForm1::tr("Identifiant du nouveau véhicule, copie de %1 :").arg(nomVehicule(depuis)),
                             texte, TForm1::tr("Ajouter"), TForm1::tr("Annuler"), QStringLiteral("SaisieIdentifiant")))
            return std::nullopt;
        QString raison;
        if (const auto c = vireclat::horsLatin1(ui::utf16(texte)))
            raison = TForm1::tr(
                         "l'identifiant contient « %1 », un caractère qu'un fichier handling.cfg ne peut pas contenir")
                         .arg(QString::fromUcs4(&*c, 1));
        // When raison is already set, this id comes from text Latin-1 cannot hold, so it is
        // neither checked further nor returned.
        const std::string id = ToLatin1(texte);
        if (raison.isEmpty())
            if (const auto refus = f_.refusNouvelIdentifiant(id, depuis))
                raison = ui::traduire(*refus);
        if (raison.isEmpty())
            return id;
        // Asked again with the text typed, to be corrected.
        f_.signaler(TForm1::tr("Ajout refusé : %1. Aucun véhicule n'a été ajouté.").arg(raison), true);
    }
}

void VehiculesAjoutes::ajouter()
{
    const std::string depuis = f_.modeCreation ? std::string() : f_.vehiculeChoisi();
    if (depuis.empty())
        return;
    // Read before the question and the copy, so montrer gets the kind that was shown when the
    // command began.
    const vireclat::Genre genre = f_.categorie.genre;
    const auto id = demanderIdentifiant(depuis);
    if (!id || !f_.ajouterVehicule(*id, depuis))
        return;
    f_.montrer(genre, *id);
}

void VehiculesAjoutes::supprimer()
{
    const std::string id = f_.modeCreation ? std::string() : f_.vehiculeChoisi();
    if (id.empty())
        return;
    const vireclat::Genre genre = f_.categorie.genre;
    // activerCommandes makes the same test for the menu; repeating it here means the removal does
    // not depend on the menu's state.
    if (!f_.vue().ajoute(f_, id)) {
        f_.signaler(
            TForm1::tr("%1 est un véhicule d'origine : il ne peut pas être supprimé, le jeu a besoin de ses lignes.")
                .arg(nomVehicule(id)),
            true);
        return;
    }
    // Only a caisse marked ajoute announces the loss of the whole vehicle; with none, or an
    // original one, the question names just the line of the kind shown.
    const vireclat::Modele::CAISSE* caisse = f_.caisseDuVehicule(id);
    const QString question =
        caisse && caisse->ajoute
            ? TForm1::tr("Supprimer le véhicule %1 et toutes ses lignes ? Il ne sera pas dans le fichier enregistré.")
                  .arg(nomVehicule(id))
            : TForm1::tr("Supprimer la %1 ajoutée à %2 ? Le véhicule garde ses lignes d'origine.")
                  .arg(ui::ligneDeGenre(genre), nomVehicule(id));
    // Enter keeps the vehicle.
    if (vcl::MessageDlg(&f_, vcl::mtConfirmation, TForm1::tr("Vireclat"), question,
                        {TForm1::tr("Supprimer"), TForm1::tr("Annuler")}, QStringLiteral("MessageSupprimer"), 1) != 0)
        return;
    // The vehicle listed after it is shown next, or the one before.
    const int ligne = f_.ListBox1->ItemIndex();
    // Read while the list still holds the removed row. With three rows, row 1 gives row 2, row 2
    // gives row 1; a single row gives an empty name.
    const std::string voisin = ligne + 1 < f_.ListBox1->count() ? f_.ListBox1->Items()->Strings(ligne + 1)
                               : ligne > 0                      ? f_.ListBox1->Items()->Strings(ligne - 1)
                                                                : std::string();
    if (!f_.supprimerVehicule(id, genre))
        return;
    // The cursors may still name the records just taken out of the maps.
    f_.caisseCourante = nullptr;
    for (const TForm1::Vue& v : f_.vues)
        v.oublier(f_);
    // Set before the refill, so remplirListe does not find the removed vehicle still chosen.
    f_.choisi_ = voisin;
    f_.remplirListe();
}

} // namespace ui

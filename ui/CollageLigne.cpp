/*
 * Copies the selected vehicle's line to the clipboard and pastes such a line onto a vehicle, or
 * adds it as a new one. A paste goes through lirePressePapiers, choisirCible, a check of every
 * value, then appliquer, which asks before it replaces anything. The steps in between return an
 * empty optional when the paste is over, whether it was refused with a message, cancelled by the
 * user or already completed by adding a vehicle. The model is therefore changed in two places
 * only: ajouterOuAppliquer and appliquer.
 */
#include "CollageLigne.h"

#include "Raisons.h"
#include "Unit1.h"
#include "Utf8.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

using vcl::FromLatin1;
using vcl::ToLatin1;

namespace ui {

// The reason is a fragment without a capital or a full stop, since it is set inside a sentence.
// The detail, if there is one, follows after a blank line.
void CollageLigne::refuser(const QString& raison, const QString& detail)
{
    QString texte = TForm1::tr("Collage refusé : %1. Rien n'a été changé.").arg(raison);
    if (!detail.isEmpty())
        texte += QStringLiteral("\n\n") + detail;
    f_.signaler(texte, true);
}

// Two refusals read « 2 valeurs de la ligne ne conviennent pas à … », followed by one reason per
// line.
void CollageLigne::refuserValeurs(const std::vector<vireclat::RefusAffectation>& refus, const std::string& vehicule)
{
    QStringList raisons;
    for (const auto& r : refus)
        raisons << traduire(r.phrase);
    refuser(TForm1::tr("%1 de la ligne ne %2 pas à %3")
                .arg(refus.size() == 1 ? TForm1::tr("une valeur") : TForm1::tr("%1 valeurs").arg(refus.size()),
                     refus.size() == 1 ? TForm1::tr("convient") : TForm1::tr("conviennent"), nomVehicule(vehicule)),
            raisons.join(QLatin1Char('\n')));
}

void CollageLigne::copier()
{
    const std::string id = f_.vehiculeChoisi();
    if (id.empty()) {
        f_.signaler(TForm1::tr("Aucun véhicule n'est sélectionné dans la liste : rien n'est copié."), false);
        return;
    }
    const auto ligne = vireclat::ligneDuVehicule(f_, f_.categorie.genre, id);
    if (!ligne)
        return;
    // A value left empty or holding a blank would not read back as this vehicle's line.
    const auto relue = vireclat::lireLigneVehicule(*ligne);
    // The line is read back with the reader a paste uses and compared with the model, so what
    // reaches the clipboard gives this vehicle's values again.
    if (!relue.ligne || vireclat::valeursChangees(f_, id, *relue.ligne).size() > 0) {
        f_.signaler(TForm1::tr("La ligne de %1 n'est pas copiée : une de ses valeurs est vide ou contient un "
                               "espace.")
                        .arg(nomVehicule(id)),
                    true);
        return;
    }
    QGuiApplication::clipboard()->setText(FromLatin1(*ligne));
}

// Each refusal shows its own message here, so the caller just stops on an empty result.
std::optional<vireclat::LigneVehicule> CollageLigne::lirePressePapiers()
{
    // What the clipboard holds, told apart before anything is read as a line.
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    if (!donnees || donnees->formats().isEmpty()) {
        refuser(TForm1::tr("le presse-papiers est vide"));
        return std::nullopt;
    }
    if (!donnees->hasText()) {
        refuser(donnees->hasImage() ? TForm1::tr("le presse-papiers contient une image, pas une ligne")
                                    : TForm1::tr("le presse-papiers ne contient pas de texte"));
        return std::nullopt;
    }
    const QString texte = donnees->text();
    // The clipboard can offer a text format whose text is empty, which the test on formats above
    // lets through.
    if (texte.isEmpty()) {
        refuser(TForm1::tr("le presse-papiers est vide"));
        return std::nullopt;
    }
    // The file's texts are single bytes: a character beyond Latin-1 has no place in it.
    if (const auto code = vireclat::horsLatin1(utf16(texte))) {
        // The code is padded to four digits: « œ » is 153 in hexadecimal and shows as U+0153.
        refuser(TForm1::tr("le texte contient « %1 » (U+%2), un caractère qu'un fichier handling.cfg "
                           "ne peut pas contenir")
                    .arg(QString::fromUcs4(&*code, 1),
                         QString::number(static_cast<uint>(*code), 16).toUpper().rightJustified(4, u'0')));
        return std::nullopt;
    }
    // Nothing is lost in this conversion, since characters beyond Latin-1 were refused just above.
    auto lue = vireclat::lireLigneVehicule(ToLatin1(texte));
    if (!lue.ligne) {
        refuser(traduire(lue.phrase));
        return std::nullopt;
    }
    // The flags' texts get their eight digits when a vehicle is shown: a shorter text is the same value.
    vireclat::completerFlags(*lue.ligne);
    // lue.ligne is a member, which a plain return would copy, hence the move.
    return std::move(lue.ligne);
}

void CollageLigne::coller()
{
    if (f_.modeCreation) {
        refuser(TForm1::tr("aucun fichier n'est ouvert"));
        return;
    }
    const auto ligne = lirePressePapiers();
    if (!ligne)
        return;
    // Every value checked as `set` checks it, before anything changes.
    const auto changements = vireclat::affectationsDeLigne(*ligne);
    // Empty also when the line has just been added as a new vehicle: nothing is left to apply.
    const auto cible = choisirCible(*ligne, changements);
    if (!cible)
        return;
    // Checked against the vehicle finally chosen. ajouterOuAppliquer checked the same values
    // against its model vehicle, which need not be this one.
    if (const auto refus = vireclat::verifierAffectations(f_, *cible, changements, false); !refus.empty()) {
        refuserValeurs(refus, *cible);
        return;
    }
    appliquer(*ligne, *cible, changements);
}

// Returns the selected vehicle if the user chose to apply the line to it. In the other cases, the
// vehicle added included, the result is empty and coller stops.
std::optional<std::string> CollageLigne::ajouterOuAppliquer(const vireclat::LigneVehicule& ligne,
                                                            const std::vector<vireclat::Affectation>& changements,
                                                            const std::string& choisi, bool choisiPrend)
{
    // A car line of its own: it can be a vehicle the file adds, with the line's values as they are.
    std::string modele;
    for (const auto& [id, c] : f_.mapCaisse)
        if (!c->ajoute) {
            // The first vehicle in the map's order that was not added serves as the model for the
            // new one. The name stays empty if there is none.
            modele = id;
            break;
        }
    if (const auto refus = f_.refusNouvelIdentifiant(ligne.id, modele)) {
        refuser(traduire(*refus));
        return std::nullopt;
    }
    // The new vehicle does not exist yet, so its values are checked against the model vehicle,
    // while the message names the pasted one.
    if (const auto refus = vireclat::verifierAffectations(f_, modele, changements, false); !refus.empty()) {
        refuserValeurs(refus, ligne.id);
        return std::nullopt;
    }
    QString question =
        TForm1::tr("La ligne collée est celle de %1, qu'aucun véhicule n'a. L'ajouter comme nouveau véhicule ?")
            .arg(nomVehicule(ligne.id));
    QStringList boutons{TForm1::tr("Ajouter")};
    if (choisiPrend) {
        question += TForm1::tr("\nOu l'appliquer au véhicule sélectionné, %1 ?").arg(nomVehicule(choisi));
        boutons << TForm1::tr("Appliquer à %1").arg(nomVehicule(choisi));
    }
    // Last in the list, so the default passed below, size() - 1, is this button: 2 when the
    // selected vehicle is offered too, 1 when it is not.
    boutons << TForm1::tr("Annuler");
    // Enter changes nothing.
    const int choix = vcl::MessageDlg(&f_, vcl::mtConfirmation, TForm1::tr("Vireclat"), question, boutons,
                                      QStringLiteral("MessageAjouterLigne"), static_cast<int>(boutons.size()) - 1);
    if (choix == 0) {
        // The order matters: the values are set only once the vehicle exists under its new name.
        if (!f_.ajouterVehicule(ligne.id, modele) || !vireclat::affecter(f_, ligne.id, changements, false).empty())
            return std::nullopt; // checked above
        // The line's values are the new vehicle's own, as a file's would be.
        vireclat::Modele::CAISSE& c = *f_.mapCaisse.at(ligne.id);
        for (const auto& champ : vireclat::Modele::champsCaisse)
            (c.*champ.membre).origine = (c.*champ.membre).valeur;
        f_.montrer(vireclat::Genre::Voiture, ligne.id);
        return std::nullopt;
    }
    // Button 1 is « Appliquer » only when the selected vehicle was offered. Otherwise 1 is «
    // Annuler », so the number alone cannot decide.
    if (!choisiPrend || choix != 1)
        return std::nullopt;
    return choisi;
}

// Finds the vehicle that receives the line, asking the user where the line and the selection
// disagree. It does not check the values against that vehicle, which coller does next.
std::optional<std::string> CollageLigne::choisirCible(const vireclat::LigneVehicule& ligne,
                                                      const std::vector<vireclat::Affectation>& changements)
{
    using Cas = vireclat::CibleCollage::Cas;
    const QString sorte = ui::ligneDeGenre(ligne.genre); // "ligne de moto (« ! »)"
    // The line goes to the vehicle it names when that one is selected; else the user says which.
    const std::string choisi = f_.vehiculeChoisi();
    const vireclat::CibleCollage c = vireclat::cibleCollage(f_, ligne, choisi);
    switch (c.cas) {
    case Cas::nouveau: return ajouterOuAppliquer(ligne, changements, choisi, c.choisiPrend);
    case Cas::choisi: return choisi;
    // Concerns the kind of line: the selected vehicle has none of that kind for the values to go
    // into.
    case Cas::sansLigneDeCeGenre:
        refuser(TForm1::tr("c'est une %1, et %2 n'a pas de %3")
                    .arg(sorte, nomVehicule(choisi), ui::ligneDeGenre(ligne.genre, false)));
        return std::nullopt;
    case Cas::demander: {
        const QString question =
            c.connu ? TForm1::tr("La ligne collée est celle de %1. L'appliquer au véhicule sélectionné, %2 ?")
                          .arg(nomVehicule(ligne.id), nomVehicule(choisi))
                    : TForm1::tr("La ligne collée est celle de %1, qui n'est pas dans le fichier. L'appliquer au "
                                 "véhicule sélectionné, %2 ?")
                          .arg(nomVehicule(ligne.id), nomVehicule(choisi));
        QStringList boutons{TForm1::tr("Appliquer à %1").arg(nomVehicule(choisi))};
        if (c.connu)
            boutons << TForm1::tr("Appliquer à %1").arg(nomVehicule(ligne.id));
        // The place of this button varies: 2 when the file knows the named vehicle, 1 when it does
        // not.
        boutons << TForm1::tr("Annuler");
        // Enter takes the vehicle the line names (the second button), or Annuler when the file has no such line:
        // never another vehicle's values. What the line replaces is asked about next.
        const int choix = vcl::MessageDlg(&f_, vcl::mtConfirmation, TForm1::tr("Vireclat"), question, boutons,
                                          QStringLiteral("MessageCibleLigne"), 1);
        if (choix == 0)
            return choisi;
        // Without connu, button 1 is « Annuler » and falls through to the empty result.
        if (c.connu && choix == 1)
            return ligne.id;
        return std::nullopt;
    }
    case Cas::sonVehicule: return ligne.id;
    // Goes on to the refusal below, worded by what is missing: a vehicle with that name, a
    // selection, or a line of this kind on the selected vehicle.
    case Cas::refusee: break;
    }
    // A special line needs its vehicle's car line: it adds no vehicle on its own.
    refuser(c.aucun ? TForm1::tr("c'est une %1 de %2, qu'aucun véhicule n'a ; seule une ligne de voiture peut "
                                 "ajouter un véhicule")
                          .arg(sorte, nomVehicule(ligne.id))
            : choisi.empty()
                ? TForm1::tr("la ligne est celle de %1, qui n'est pas dans le fichier, et aucun véhicule n'est "
                             "sélectionné")
                      .arg(nomVehicule(ligne.id))
                : TForm1::tr("c'est la %1 de %2, et %3 n'a pas de %4")
                      .arg(sorte, nomVehicule(ligne.id), nomVehicule(choisi), ui::ligneDeGenre(ligne.genre, false)));
    return std::nullopt;
}

// Expects changements already checked against cible, as coller does.
void CollageLigne::appliquer(const vireclat::LigneVehicule& ligne, const std::string& cible,
                             const std::vector<vireclat::Affectation>& changements)
{
    // The target is shown before the question, so the user sees the vehicle concerned. It stays
    // shown if the answer is no.
    if (cible != f_.vehiculeChoisi())
        f_.montrer(f_.genreListant(ligne.genre, cible), cible);
    const auto valeurs = vireclat::valeursChangees(f_, cible, ligne);
    // Pasting a vehicle's own line back ends here, with a notice instead of a question.
    if (valeurs.empty()) {
        f_.signaler(TForm1::tr("La ligne collée ne change aucune valeur de %1.").arg(nomVehicule(cible)), false);
        return;
    }
    QString detail;
    // Each entry begins with its own line break, which is why the question puts the list right
    // after the colon.
    for (const auto& v : valeurs) {
        const QString libelle = f_.libelleDe(ligne.genre, v.colonne);
        // The length is passed along with the data, so the name needs no terminating zero.
        const QString colonne = QString::fromLatin1(v.nom.data(), static_cast<qsizetype>(v.nom.size()));
        detail += TForm1::tr("\n%1 : %2 → %3")
                      .arg(libelle.isEmpty() ? colonne : QStringLiteral("%1 (%2)").arg(libelle, colonne),
                           FromLatin1(v.avant), FromLatin1(v.apres));
    }
    const QString question =
        TForm1::tr("Coller la %1 sur %2 change %3 :%4")
            .arg(ui::ligneDeGenre(ligne.genre), nomVehicule(cible),
                 valeurs.size() == 1 ? TForm1::tr("1 valeur") : TForm1::tr("%1 valeurs").arg(valeurs.size()), detail);
    // Enter replaces nothing.
    if (vcl::MessageDlg(&f_, vcl::mtConfirmation, TForm1::tr("Vireclat"), question,
                        {TForm1::tr("Appliquer"), TForm1::tr("Annuler")}, QStringLiteral("MessageCollerLigne"), 1) != 0)
        return;
    if (!vireclat::affecter(f_, cible, changements, false).empty())
        return; // checked above: the model is as it was
    // Runs the list's click handler as if the vehicle were chosen again, now that the model holds
    // the new values.
    f_.ListBox1Click(nullptr);
}

} // namespace ui

/*
 * Turns each change of the model into a step of the history by comparing a photograph taken before
 * it with one taken after. Changes made through a control start from montre_, the shown vehicle as
 * last photographed, while a command photographs the whole model around its run. enCommande_ keeps
 * the two apart, so that a display run by a command notes nothing itself. Undoing or redoing lets
 * the history change the model first, then brings the window to the place stored in the step and
 * refreshes the menu items.
 */
#include "Annulations.h"

#include "Raisons.h"
#include "Unit1.h"
#include "Utf8.h"

#include <utility>

namespace ui {

using vireclat::Historique;

namespace {

// The sheets a step remembers, by their place here.
constexpr vcl::TTabSheet* TForm1::*kFeuilles[] = {
    &TForm1::TabSheetGeneral, &TForm1::TabSheetSuspensions, &TForm1::TabSheet3,    &TForm1::TabSheet4,
    &TForm1::TabSheetAvion,   &TForm1::TabSheetBateau,      &TForm1::TabSheetMoto,
};

} // namespace

// The sheet is kept as its index in kFeuilles, for example 2 for TabSheet3. An active sheet that
// is not in the table leaves feuille at its default, which aller checks against the table's
// bounds.
Historique::Lieu Annulations::lieu() const
{
    Historique::Lieu l;
    l.categorie = f_.categorie.genre;
    l.vehicule = f_.vehiculeChoisi();
    const vcl::TTabSheet* active = f_.PageControl1->ActivePage();
    for (std::size_t i = 0; i < std::size(kFeuilles); ++i)
        if (f_.*kFeuilles[i] == active)
            l.feuille = static_cast<int>(i);
    return l;
}

void Annulations::vehiculeAffiche()
{
    // commande calls this itself once its step is noted, so displays during its run can skip the
    // photograph.
    if (enCommande_)
        return;
    montre_ = vireclat::photographier(f_, f_.choisi_);
    montreId_ = f_.choisi_;
}

void Annulations::controleChange(bool saisie)
{
    // The display sets controls with affichageFini clear (and pads the flags texts then); a command notes its own
    // step.
    if (!f_.affichageFini || enCommande_ || f_.modeCreation || f_.choisi_.empty())
        return;
    // The photograph is of another vehicle, and comparing the two would mix their values. It is
    // taken again and this change makes no step.
    if (montreId_ != f_.choisi_) {
        vehiculeAffiche();
        return;
    }
    vireclat::Photo apres = vireclat::photographier(f_, f_.choisi_);
    auto e = Historique::difference(montre_, apres, f_, saisie ? Historique::Sorte::saisie : Historique::Sorte::valeur);
    // Moved on before the test for an empty step, so the next change is compared with the present
    // state in either case.
    montre_ = std::move(apres);
    // A control changes values only, never which lines the vehicle has.
    e.lignes.clear();
    if (e.valeurs.empty())
        return;
    // A control changes neither the vehicle nor the sheet, so undo and redo return to the same
    // place.
    e.avant = e.apres = lieu();
    e.quand = std::chrono::steady_clock::now();
    h_.noter(std::move(e));
    mettreAJour();
}

void Annulations::commande(Historique::Sorte sorte, const std::function<void()>& faire)
{
    // A command run within another adds its changes to the outer one's step, whose photographs
    // enclose it.
    if (enCommande_) {
        faire();
        return;
    }
    const vireclat::Photo avant = vireclat::photographier(f_);
    const Historique::Lieu depart = lieu();
    enCommande_ = true;
    try {
        faire();
    } catch (...) {
        // Without this, one failed command would stop later changes from being noted. No step is
        // noted for the failed one.
        enCommande_ = false;
        throw;
    }
    enCommande_ = false;
    auto e = Historique::difference(avant, vireclat::photographier(f_), f_, sorte);
    e.sorte = sorte;
    e.avant = depart;
    e.apres = lieu();
    // A command names the vehicle it was given: the one shown before, or the one it added or pasted onto.
    if (sorte != Historique::Sorte::valeur && sorte != Historique::Sorte::saisie) {
        // With A shown, adding B gives A before and B after, so the step is named from the place
        // after. For a deletion, the vehicle meant is the one shown before.
        const bool versApres = sorte == Historique::Sorte::ajout || sorte == Historique::Sorte::collage;
        e.id = versApres ? e.apres.vehicule : e.avant.vehicule;
        e.genre = versApres ? e.apres.categorie : e.avant.categorie;
    }
    e.quand = std::chrono::steady_clock::now();
    h_.noter(std::move(e));
    // Must follow the clearing of enCommande_, or it would return at once and leave the old
    // photograph as the start of the next change.
    vehiculeAffiche();
    mettreAJour();
}

void Annulations::aller(const Historique::Lieu& l)
{
    if (l.vehicule.empty()) {
        // Shown again, as after a reset of everything: the cursors may name entries the step changed.
        f_.caisseCourante = nullptr;
        for (const TForm1::Vue& v : f_.vues)
            v.oublier(f_);
        f_.remplirListe();
    } else {
        f_.montrer(l.categorie, l.vehicule);
    }
    // A sheet without a page control is not among the tabs at present, so the active one is left
    // as it is.
    if (l.feuille >= 0 && static_cast<std::size_t>(l.feuille) < std::size(kFeuilles))
        if (vcl::TTabSheet* feuille = f_.*kFeuilles[l.feuille]; feuille && feuille->PageControl())
            f_.PageControl1->SetActivePage(feuille);
}

void Annulations::refuser(const Historique::Refus& r, bool annulation)
{
    const QString texte =
        annulation
            ? TForm1::tr("Impossible d'annuler : le véhicule %1 (%2) n'est plus dans le fichier ouvert. Rien n'a été "
                         "changé.")
            : TForm1::tr("Impossible de rétablir : le véhicule %1 (%2) n'est plus dans le fichier ouvert. Rien n'a "
                         "été changé.");
    f_.signaler(texte.arg(nomVehicule(r.vehicule), ui::nomGenre(r.genre)), true);
}

void Annulations::annuler()
{
    const Historique::Etape* e = h_.aAnnuler();
    if (!e)
        return;
    // Copied now, because the step belongs to the history that the next call changes. Undo goes to
    // the place before the step, redo to the one after.
    const Historique::Lieu l = e->avant;
    // On a refusal the model is unchanged, so the window stays where it is.
    if (const auto refus = h_.annuler(f_)) {
        refuser(*refus, true);
        return;
    }
    aller(l);
    mettreAJour();
}

void Annulations::retablir()
{
    const Historique::Etape* e = h_.aRetablir();
    if (!e)
        return;
    const Historique::Lieu l = e->apres;
    if (const auto refus = h_.retablir(f_)) {
        refuser(*refus, false);
        return;
    }
    aller(l);
    mettreAJour();
}

void Annulations::vider()
{
    h_.vider();
    // The photograph is taken again too, so that the next change is not compared with the model
    // from before the open.
    vehiculeAffiche();
    mettreAJour();
}

void Annulations::enregistre()
{
    h_.enregistre();
    mettreAJour();
}

QString Annulations::libelle(const Historique::Etape& e) const
{
    const QString vehicule = nomVehicule(e.id);
    // « de » elides before a vowel: « Masse du véhicule d'INFERNUS ».
    const QChar premiere = vehicule.isEmpty() ? QChar() : vehicule.front().toUpper();
    // An empty name gives a null character, which is not in the list, so « de » stays whole.
    const bool elision = QStringLiteral("AEIOUY").contains(premiere);
    const auto de = [&](const QString& quoi) {
        return (elision ? TForm1::tr("%1 d'%2") : TForm1::tr("%1 de %2")).arg(quoi, vehicule);
    };
    switch (e.sorte) {
    case Historique::Sorte::valeur:
    case Historique::Sorte::saisie:
        // One changed value is named by its own label. Several, or a change of lines, get the
        // general word.
        if (e.valeurs.size() == 1 && e.lignes.empty())
            return de(f_.libelleDe(e.genre, e.colonne));
        return de(TForm1::tr("Valeurs"));
    case Historique::Sorte::collage: return TForm1::tr("Ligne collée sur %1").arg(vehicule);
    case Historique::Sorte::defaut: return de(TForm1::tr("Valeurs par défaut"));
    case Historique::Sorte::tout: return TForm1::tr("Tout réinitialiser");
    case Historique::Sorte::ajout: return TForm1::tr("Ajout de %1").arg(vehicule);
    case Historique::Sorte::suppression: return TForm1::tr("Suppression de %1").arg(vehicule);
    }
    return QString();
}

void Annulations::mettreAJour()
{
    // The plain text carries "undo" as its tr context, so a catalogue can translate it apart from
    // a dialog's « Annuler » button.
    if (const Historique::Etape* e = h_.aAnnuler())
        f_.AnnulerModification->SetCaption(TForm1::tr("Annuler : %1").arg(libelle(*e)));
    else
        f_.AnnulerModification->SetCaption(TForm1::tr("Annuler", "undo"));
    f_.AnnulerModification->SetEnabled(h_.aAnnuler() != nullptr);
    if (const Historique::Etape* e = h_.aRetablir())
        f_.RetablirModification->SetCaption(TForm1::tr("Rétablir : %1").arg(libelle(*e)));
    else
        f_.RetablirModification->SetCaption(TForm1::tr("Rétablir"));
    f_.RetablirModification->SetEnabled(h_.aRetablir() != nullptr);
    f_.etat_.mettreAJour();
}

} // namespace ui

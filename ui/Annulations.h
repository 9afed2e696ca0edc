#pragma once

// « Annuler » and « Rétablir » of the main window, which owns one: every change the window makes to the model, noted
// as a step of the model's history (data/Historique.h), undone and redone there, and the window brought back to
// the vehicle and sheet of the change. What is unsaved is the history's word.

#include "data/Historique.h"

#include <QString>

#include <functional>
#include <string>

class TForm1;

namespace ui {

class Annulations {
public:
    explicit Annulations(TForm1& fenetre) : f_(fenetre) {}

    // A control of the shown vehicle changed (typing, a list, a check box): what it changed is a step, typing in
    // one box grouped until a pause.
    void controleChange(bool saisie);
    // Runs a command of the form as one step of sort `sorte`; changes made by the display it runs are its own.
    void commande(vireclat::Historique::Sorte sorte, const std::function<void()>& faire);
    // After each display: the shown vehicle as the next change starts from.
    void vehiculeAffiche();

    void annuler();
    void retablir();
    // An open: nothing to undo, nothing unsaved. A save: the model is the file's.
    void vider();
    void enregistre();
    bool modifie() const { return !h_.propre(); }
    const vireclat::Historique& historique() const { return h_; }

    // The menu items' texts and whether they apply, and the window's marks of what is unsaved.
    void mettreAJour();
    // What a step undoes, as the menu names it: « Masse du véhicule d'INFERNUS ».
    QString libelle(const vireclat::Historique::Etape& e) const;

private:
    vireclat::Historique::Lieu lieu() const;
    void aller(const vireclat::Historique::Lieu& l);
    void refuser(const vireclat::Historique::Refus& r, bool annulation);

    TForm1& f_;
    vireclat::Historique h_;
    // The vehicle shown, as the last display or change left it.
    vireclat::Photo montre_;
    std::string montreId_;
    // A command runs: the changes its displays make are its step's.
    bool enCommande_ = false;
};

} // namespace ui

#pragma once

// The state of the open file in view: a status bar under the form (« Modifié » or « Enregistré à 14:02 », how many
// values are unsaved, the kind of the vehicle shown) and the vehicles with unsaved changes in bold in the list. The
// main window owns one; the caption stays as it is.

#include <QTime>

class QLabel;
class QStatusBar;
class TForm1;

namespace ui {

class EtatFichier {
public:
    explicit EtatFichier(TForm1& fenetre) : f_(fenetre) {}

    // Puts the bar under the form.
    void construire();
    // After an open and after a save.
    void ouvert() { enregistreA_ = QTime(); }
    void enregistre() { enregistreA_ = QTime::currentTime(); }
    // The bar's texts and the list's marks, from the history and the vehicle shown.
    void mettreAJour();
    // The kind of the vehicle shown, after each display.
    void afficherGenre();
    // The room the bar takes under the form.
    int hauteur() const;
    // The list's rows in bold for the vehicles with unsaved changes.
    void marquerListe();

private:
    TForm1& f_;
    QStatusBar* barre_ = nullptr;
    QLabel *etat_ = nullptr, *valeurs_ = nullptr, *genre_ = nullptr;
    QTime enregistreA_;
};

} // namespace ui

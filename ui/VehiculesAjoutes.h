#pragma once

// The vehicles the user adds and removes: « Ajouter un véhicule » and « Supprimer le véhicule » of the main
// window, which owns one, and which of them the Edition menu enables.

#include <QString>

#include <optional>
#include <string>

class TForm1;

namespace ui {

class VehiculesAjoutes {
public:
    explicit VehiculesAjoutes(TForm1& fenetre) : f_(fenetre) {}

    // As the Edition menu opens: the commands that apply to the vehicle selected are enabled.
    void activerCommandes();
    // Copies the vehicle selected under an identifier the user gives, and shows it.
    void ajouter();
    // Removes the vehicle selected, or its line of the kind shown, once confirmed; stock vehicles stay.
    void supprimer();

private:
    // Asks for the identifier of a new vehicle copied from `depuis` until it is one the model takes (each refusal
    // told); nothing when the user cancels. `propose` is the text the question starts with.
    std::optional<std::string> demanderIdentifiant(const std::string& depuis, const QString& propose = QString());

    TForm1& f_;
};

} // namespace ui

#pragma once

// A vehicle's whole line through the clipboard: « Copier la ligne » and « Coller la ligne » of the main window,
// which owns one. What a paste reads and changes is the model's (data/Edition.h); the questions are here.

#include "data/Edition.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class TForm1;

namespace ui {

class CollageLigne {
public:
    explicit CollageLigne(TForm1& fenetre) : f_(fenetre) {}

    // Puts the selected vehicle's line of the kind shown on the clipboard, as the writer writes it.
    void copier();
    // Reads the clipboard as one vehicle line and, once the user confirms what it changes, applies it.
    void coller();

private:
    // The clipboard's text as one line, flags padded; nothing when it is refused (told).
    std::optional<vireclat::LigneVehicule> lirePressePapiers();
    // The vehicle the line goes to; nothing when refused (told), cancelled or done (a vehicle added).
    std::optional<std::string> choisirCible(const vireclat::LigneVehicule& ligne,
                                            const std::vector<vireclat::Affectation>& changements);
    // A car line of a vehicle no one has: added as a new vehicle, or applied to `choisi` when it can take it.
    std::optional<std::string> ajouterOuAppliquer(const vireclat::LigneVehicule& ligne,
                                                  const std::vector<vireclat::Affectation>& changements,
                                                  const std::string& choisi, bool choisiPrend);
    // Lists what the line changes on `cible` and applies it once confirmed.
    void appliquer(const vireclat::LigneVehicule& ligne, const std::string& cible,
                   const std::vector<vireclat::Affectation>& changements);
    // A paste refused: one message, nothing changed.
    void refuser(const QString& raison, const QString& detail = QString());
    void refuserValeurs(const std::vector<vireclat::RefusAffectation>& refus, const std::string& vehicule);

    TForm1& f_;
};

} // namespace ui

#pragma once

// The file commands of the main window, which owns one: « Ouvrir ... » (and a file named on the command line,
// dropped or recent), « Enregistrer », « Enregistrer sous ... » and the question about unsaved changes. The form's
// handlers call these.

#include "data/Fichier.h"

#include <optional>
#include <string>
#include <string_view>

class TForm1;

namespace ui {

class CommandesFichier {
public:
    explicit CommandesFichier(TForm1& fenetre) : f_(fenetre) {}

    // « Ouvrir ... »: the question about unsaved changes, the game's file proposed, the dialog, the open.
    void ouvrir();
    // Opens `chemin` as a confirmed dialog does, asking first about unsaved changes.
    void ouvrirChemin(const std::string& chemin);
    // The same, once the event loop runs.
    void ouvrirCheminPlusTard(std::string chemin);
    // Reads `chemin` into the model and shows it; false, the window as it was, when it cannot be read or the user
    // keeps the window as it is.
    bool charger(const std::string& chemin);
    // « Enregistrer » (`sous` false) over the open file, « Enregistrer sous ... » to a name the dialog asks for;
    // a file written under a new name becomes the open one. Whether the model was written.
    bool enregistrer(bool sous);
    // Whether to go on past unsaved changes: saved, dropped, or the command cancelled.
    bool confirmerAbandon();

private:
    // Whether a file's text (text mode applied) holds no vehicle line at all, as an open would read it.
    static bool sansLigneDeVehicule(std::string_view contenu);
    // After an open: what the model said of the file, in one message.
    void signalerLecture(const std::string& nom, const vireclat::ResultatOuverture& r);
    // The file a save writes: the open one, or the dialog's answer; nothing when the dialog is cancelled.
    std::optional<std::string> cible(bool sous);
    // Tells why a save wrote nothing, or wrote only part; shows the value that forbids it.
    void signalerEchec(const vireclat::ResultatEnregistrement& r, const std::string& cible);
    // A file written under another name than the open one's is the open one from now on.
    void devenirOuvert(const std::string& cible);

    TForm1& f_;
};

} // namespace ui

#pragma once

// The open file watched on disk for another program's changes: what the last open or save saw of it, the offer
// to reload it when the window comes back to the front, the question before a save writes over such a change.
// The main window owns one.

#include "data/Fichier.h"

#include <optional>
#include <string>

class TForm1;

namespace ui {

class SurveillanceDisque {
public:
    explicit SurveillanceDisque(TForm1& fenetre) : f_(fenetre) {}

    // What an open or a save of the open file just saw of it; nothing is told of it yet.
    void vu(const vireclat::Empreinte& empreinte)
    {
        lue_ = empreinte;
        signalee_.reset();
    }

    // Saves the model to `cible`. Over the open file (`surOuvert`), a change another program made since it was
    // read is asked about first, and so is one that comes in during the save; what the save leaves on disk is
    // noted, and so is a file written under a new name that becomes the open one (`devientOuvert`). Nothing when the
    // user keeps the other program's change. With `octetsLus`, in the layout of those bytes, the ones the model was
    // read from, whatever the file holds now.
    std::optional<vireclat::ResultatEnregistrement> enregistrer(const std::string& cible, bool surOuvert,
                                                                bool devientOuvert = false,
                                                                const std::string* octetsLus = nullptr);

    // Back in the window: offers to reload the open file when another program changed it.
    void verifier();

private:
    // Whether to write over the open file that another program changed (`etat`) since it was read or saved.
    bool ecraser(vireclat::EtatSurDisque etat);
    // Opens the open file again, showing the same vehicle.
    void recharger();

    TForm1& f_;
    // What the last open or save of that file saw of it: another program's change since then is caught.
    vireclat::Empreinte lue_;
    // The version of that file the window last told of when it became active, so as not to tell it twice.
    std::optional<vireclat::Empreinte> signalee_;
};

} // namespace ui

#pragma once

// What the main window remembers between runs (the recent files, the dialogs' folder, its place on screen), in
// a class of its own that the window owns; the settings themselves are kept by Reglages.h.

#include <string>

class TForm1;

namespace ui {

class FichiersRecents {
public:
    explicit FichiersRecents(TForm1& fenetre) : f_(fenetre) {}

    // Fills the menu « Fichiers récents » from what is remembered, as the Fichier menu opens.
    void remplirMenu();
    // Opens one of the files the menu lists; one that is gone leaves the list.
    void ouvrir(const std::string& chemin);
    // The open dialog starts in the last folder used, once in a run.
    void proposerDernierDossier();
    // Puts the window where it was when it last closed, whole on a screen.
    void placerCommeAvant();

private:
    TForm1& f_;
    bool dossierPropose_ = false;
};

} // namespace ui

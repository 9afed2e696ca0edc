#pragma once

// The main window's language switch: the menu « Langue », and every text of the window that is set again when
// the language changes. The main window owns one; Traduction.h loads the catalogues.

#include "Traduction.h"

#include <functional>
#include <vector>

class TForm1;

namespace ui {

class ChangementDeLangue {
public:
    explicit ChangementDeLangue(TForm1& fenetre) : f_(fenetre) {}

    // Sets a text (through tr) now, and again whenever the language changes.
    void suivre(std::function<void()> poser);
    // The menu's choice: remembered for the next runs, and put in place at once.
    void choisir(Langue langue);
    // Once the language changed: every text followed is set again and the menu checks the language now current.
    void retraduire();

private:
    TForm1& f_;
    std::vector<std::function<void()>> textes_;
};

} // namespace ui

/*
 * Keeps every text of the window as a function that sets it, so that a language change only has to
 * run them all again.
 */
#include "ChangementDeLangue.h"

#include "Unit1.h"

#include <utility>

namespace ui {

void ChangementDeLangue::suivre(std::function<void()> poser)
{
    poser();
    textes_.push_back(std::move(poser));
}

void ChangementDeLangue::choisir(Langue langue)
{
    // Saved even when it is already the current language.
    enregistrerLangue(langue);
    if (langue != langueCourante())
        appliquerLangue(langue);
}

void ChangementDeLangue::retraduire()
{
    for (const auto& poser : textes_)
        poser();
    (langueCourante() == Langue::anglais ? f_.Anglais1 : f_.Francais1)->setChecked(true);
}

} // namespace ui

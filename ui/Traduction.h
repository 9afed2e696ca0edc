#pragma once

// The window's language. French is the source language of every text; English comes from the translation
// catalogue built into the program, loaded only when it is chosen.

#include <QString>

#include <optional>

enum class Langue { francais, anglais };

// "fr" and "en"; nothing for any other code.
std::optional<Langue> langueDeCode(const QString& code);
QString codeDeLangue(Langue langue);

// The language the menu last chose (settings key "langue", see Reglages.h); French when none was chosen or the value is
// not a known code.
Langue langueEnregistree();
void enregistrerLangue(Langue langue);

// Puts every text of the program in that language: the window's own texts, and Qt's (standard dialogs and
// buttons: French from qtbase_fr, English built in). Every widget receives QEvent::LanguageChange. Returns whether
// the catalogues it needs were found.
bool appliquerLangue(Langue langue);
Langue langueCourante();

// Qt's own texts (standard dialog buttons, context menus, file dialogs) in French, like the rest of the window.
// Returns whether the translation was found and installed.
bool installerTraductionQt();

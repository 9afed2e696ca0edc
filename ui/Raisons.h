#pragma once

// The model's reasons in the window's language. The model gives what they are about as phrases (codes of its
// table of texts and parameters, data/Textes.h) and words them in French for the command line tool; the window
// words them here, each text of the table through the catalogue, whose sources are those French texts: the French
// window reads what the tool prints.

#include "data/Modele.h"
#include "data/Textes.h"
#include "data/Verification.h"

#include <QString>

#include <system_error>

namespace ui {

// A phrase of the model in the window's language.
QString traduire(const vireclat::Phrase& phrase);

// Why a file could not be read or written, as raisonFichier says it.
QString raisonFichier(const std::error_code& erreur);
// The reason a save of `chemin` failed, naming what it is about (see vireclat::raisonFichier).
QString raisonFichier(const std::error_code& erreur, const std::string& chemin);

// "voiture", "moto", "avion", "bateau" (phraseGenre in French).
QString nomGenre(vireclat::Genre genre);
// A kind's line as a sentence names it: "ligne de voiture", "ligne d'avion (« $ »)" (vireclat::phraseLigneDeGenre);
// without the special line's marker when `marqueur` is false.
QString ligneDeGenre(vireclat::Genre genre, bool marqueur = true);

// Why a value forbids saving, one sentence; `libelle` is what the form calls the field (none: the column alone).
QString phraseRefusEnregistrement(const vireclat::ValeurInvalide& v, const QString& libelle);

} // namespace ui

#pragma once

// What the window remembers between runs, in the platform's usual place (QSettings with the organisation and
// application names main() sets). Whatever is read back is checked, never trusted: another version, a hand edit
// or a broken file may have put anything there.

#include <QPoint>

#include <optional>
#include <string>
#include <vector>

namespace reglages {

constexpr int kRecentsMax = 8;

// The files opened or saved last, most recent first, as the model names them (bytes that need not be UTF-8).
std::vector<std::string> fichiersRecents();
// Puts `chemin` first, once, keeping at most kRecentsMax.
void ajouterRecent(const std::string& chemin);
void retirerRecent(const std::string& chemin);

// The folder of the file last chosen in an open or save dialog; empty when none is known.
std::string dernierDossier();
void noterDossier(const std::string& fichier);

// The window's top-left corner, frame included, when it last closed.
std::optional<QPoint> position();
void noterPosition(QPoint coin);

} // namespace reglages

#pragma once

// What the window remembers between runs, in the platform's usual place for the organisation and application
// names main() sets. Whatever is read back is checked, never trusted: another version, a hand edit or a broken
// file may have put anything there.
//
// On POSIX the settings are a small file (<config>/Vireclat/vireclat.conf, Qt's INI format) that is data, not a
// path to follow: it is read once, only if it is a regular file of at most kTailleMax bytes, and saved with the
// editor's own safe save under a lock waited on for a moment only. When any of that fails, the program says so once
// on standard error and saves no settings for the rest of the run. On Windows they stay in the registry (QSettings),
// except beside a portable program: when kMarqueurPortable is in the program's folder (the zip ships it), they are
// kFichierPortable there, in Qt's INI format, and the registry is never written. That file on a read-only medium
// leaves the run on its defaults, said once on standard error.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

#include <cstddef>

#include <optional>
#include <string>
#include <vector>

namespace reglages {

constexpr int kRecentsMax = 8;
// The portable program's marker and its settings file, beside vireclat.exe.
constexpr char kMarqueurPortable[] = "portable.txt";
constexpr char kFichierPortable[] = "vireclat.ini";
// Far above what the settings hold: anything larger is not ours.
constexpr std::size_t kTailleMax = std::size_t{1} << 20;

// The raw store under the functions below (also for tests): the value of `cle`, invalid when none.
QVariant valeur(const QString& cle);
void poser(const QString& cle, const QVariant& v);
void toutEffacer();
// Forgets what was read and whether saving was given up, so that the settings are read again at the next call:
// for tests, whose "runs" share one process.
void recharger();
// The settings file (on Windows, the portable program's .ini, else empty: the registry).
QString chemin();

// The files opened or saved last, most recent first, as the model names them (bytes that need not be UTF-8).
std::vector<std::string> fichiersRecents();
// Puts `chemin` first, once, keeping at most kRecentsMax.
void ajouterRecent(const std::string& chemin);
void retirerRecent(const std::string& chemin);
// Whether two names are one file for the recent list: on Windows whatever their separators and case, as the system
// compares names; elsewhere only the same bytes.
bool memeFichier(const std::string& a, const std::string& b);

// The folder of the file last chosen in an open or save dialog; empty when none is known.
std::string dernierDossier();
void noterDossier(const std::string& fichier);

// Whether saves keep the layout of the file that was opened (off unless the user turned it on).
bool garderMiseEnPage();
void noterGarderMiseEnPage(bool garder);

// The window's top-left corner, frame included, when it last closed (an older version's record).
std::optional<QPoint> position();
void noterPosition(QPoint coin);

// The window's place and size when it last closed: its client area's rectangle (the frame's size is the window
// manager's, and changes from one start to the next), as it was before being maximised, and whether it was.
struct Geometrie {
    QRect client;
    bool agrandie = false;
};
std::optional<Geometrie> geometrie();
void noterGeometrie(const Geometrie& g);

} // namespace reglages

#pragma once

// The tool's commands. Each returns the process exit code: 0 done, 1 check or merge found something, 2 failure.

#include "data/Fichier.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vireclat {
class Modele;
struct Ecart;
} // namespace vireclat

namespace vireclat::cli {

inline constexpr int kSucces = 0;
inline constexpr int kTrouve = 1;
inline constexpr int kEchec = 2;

int stock(const std::string& sortie);
// `sansGardees`: the lines the reader keeps as they are are left out on purpose, and counted.
int normaliser(const std::string& entree, const std::string& sortie, bool forcer, bool sansGardees);
int differences(const std::string& entree, bool json);
int verifier(const std::string& entree);

// What a command asks of the file it opens.
struct Exigences {
    // The command writes what it read: a file with no vehicle line at all (a program, a vehicles.ide, a log) is
    // refused, unless `forcer`.
    bool ecrire = false;
    bool forcer = false;
    // The kept lines are left out of the save: their warnings, which say they are saved, are not printed.
    bool sansGardees = false;
    // The save keeps the layout of the (first) file read: the warnings about what a save in the writer's layout
    // changes unasked are not printed, they do not hold.
    bool garderMiseEnPage = false;
};

// The editor's start-up and one open command on `entree`, what the open tells of its lines printed. False after a
// message.
// `octetsLus`, when given, gets the bytes the model was read from.
bool ouvrir(Modele& modele, const std::string& entree, Empreinte* empreinte = nullptr, const Exigences& exigences = {},
            std::string* octetsLus = nullptr);
// Saves as the editor does into `sortie` ("-": standard output). Returns the exit code. With `lue`, a file that
// is no longer what was read is refused. With `octetsLus`, in the layout of those bytes (see garderMiseEnPage),
// which become the bytes written.
int enregistrer(Modele& modele, const std::string& sortie, const Empreinte* lue = nullptr,
                std::string* octetsLus = nullptr);

// The read-modify-write of a command whose output is one of its inputs (the same file, however named): the file
// is locked from before the first read to after the save, so that another run of the tool (or the window's
// save) waits for this one, and the save refuses the file if a program that ignores the lock changed it since
// it was read.
class Reecriture {
public:
    explicit Reecriture(Exigences exigences = {.ecrire = true}) : exigences_(exigences) {}
    // Takes the lock when `sortie` is one of `entrees`. False after a message.
    bool preparer(const std::vector<std::string>& entrees, const std::string& sortie);
    // ouvrir, noting what was read of the output, and the bytes of the first file when its layout is kept.
    bool ouvrir(Modele& modele, const std::string& entree);
    // enregistrer, refusing an output that another program changed since it was read; in the layout of the first
    // file read when asked.
    int enregistrer(Modele& modele, const std::string& sortie);

private:
    Exigences exigences_;
    Verrou verrou_;
    std::vector<std::string> sortieLue_; // the inputs that name the output
    std::optional<Empreinte> lue_;
    std::optional<std::string> octetsLus_; // the first file's bytes, when its layout is kept
};
// The read-modify-write of one file into `sortie` (see Reecriture): `changer` edits what was read, and the model is
// saved when it says yes. Returns the exit code, kEchec after a message.
int reecrire(const std::string& entree, const std::string& sortie, Exigences exigences,
             const std::function<bool(Modele&)>& changer);
// Prints changed values as diff does, one tab-separated line each or a JSON array.
int afficherEcarts(const std::vector<Ecart>& liste, bool json);
// A JSON string; bytes of 0x80 and above are taken as Latin-1.
void json(std::ostream& out, std::string_view s);
// One JSON object of text members, in order.
using ObjetJson = std::vector<std::pair<std::string_view, std::string>>;
// A JSON array of such objects, one a line, as diff and merge print them; "[]" when there is none.
void tableauJson(std::ostream& out, const std::vector<ObjetJson>& objets);

} // namespace vireclat::cli

#pragma once

// The tool's commands on its command line: stock, normalize, diff, check, and the modders' get, set, add, remove,
// merge and locate. The one place where commands are registered and run.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vireclat::cli {

int lireValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& champs);
int changerValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& changements,
                   const std::string& sortie, bool forcer);
// A copy of vehicle `depuis` under the identifier `nouveau`, as a vehicle the file adds, then `changements` on it.
int ajouterVehicule(const std::string& entree, const std::string& nouveau, const std::string& depuis,
                    const std::vector<std::string>& changements, const std::string& sortie, bool forcer);
// Takes out a vehicle the file adds, or (`genre` a kind's tool name) the line of that kind a file adds to a stock
// vehicle.
int retirerVehicule(const std::string& entree, const std::string& vehicule, const std::string& genre,
                    const std::string& sortie, bool forcer);
int differencesEntre(const std::string& a, const std::string& b, bool json);
// `preference`: "", "a" or "b".
int fusionner(const std::string& a, const std::string& b, const std::string& sortie, const std::string& preference,
              bool json, bool forcer);
// Where the game's handling.cfg is: 0 and its path, or 1 and where it was looked for.
int localiser();
CLI::App* ajouterLocate(CLI::App& app);

// Adds every command to the tool and runs the one the command line chose.
class Outils {
public:
    void ajouter(CLI::App& app);
    // The exit code of the chosen command.
    int executer() const;

private:
    CLI::App* stock_ = nullptr;
    CLI::App* normalize_ = nullptr;
    CLI::App* diff_ = nullptr;
    CLI::App* check_ = nullptr;
    CLI::App* get_ = nullptr;
    CLI::App* set_ = nullptr;
    CLI::App* merge_ = nullptr;
    CLI::App* locate_ = nullptr;
    CLI::App* add_ = nullptr;
    CLI::App* remove_ = nullptr;
    std::string entree_;
    std::string autre_;
    std::string vehicule_;
    std::vector<std::string> arguments_;
    std::string sortie_ = "-"; // stock's default: standard output
    std::string preference_;
    std::string nouveau_; // add's NEW
    std::string depuis_; // add's --from
    std::string genre_; // remove's --kind
    bool forcer_ = false;
    bool json_ = false;
    bool sansGardees_ = false; // normalize --drop-kept
};

} // namespace vireclat::cli

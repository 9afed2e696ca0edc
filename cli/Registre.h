#pragma once

// The command line's registry: every command of the tool and its options, and the run of the one chosen.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vireclat::cli {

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
    bool garderMiseEnPage_ = false; // --keep-layout
};

} // namespace vireclat::cli

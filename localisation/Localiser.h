#pragma once

// The one lookup of the game's handling.cfg, shared by the window's open dialog and `vireclat-cli locate`.

#include "Registre.h"

#include <optional>
#include <string>
#include <vector>

namespace localisation {

struct Emplacement {
    std::string chemin;
    std::string comment; // how it was found, in French: "registre (vue 32 bits)", "bibliothèque Steam /path"…
    bool fichier = false; // it names a regular file (false only for a registry entry whose file is gone)
};

// The registry's proposal when it names an existing file, else the Steam copy, else the registry's proposal
// as it is. `endroitsVus` receives, in French, every place looked at, and `ecartes` every proposal passed over with
// the reason (a value not usable, a path too long, not a file, not readable).
std::optional<Emplacement> localiserJeu(std::vector<std::string>* endroitsVus = nullptr,
                                        std::vector<Ecarte>* ecartes = nullptr);

// The game's folder, that holds the "data" folder of its handling.cfg `fichierJeu`.
std::string dossierJeu(const std::string& fichierJeu);

// The handling.cfg files (any case) found under the game folder's "modloader" folder, the mods a mod loader merges
// with the game's file by vehicle, sorted; none when there is no such folder.
std::vector<std::string> fichiersModloader(const std::string& fichierJeu);

// The path of localiserJeu(): the registry's proposal, else the Steam copy.
std::optional<std::string> fichierJeuPropose();

} // namespace localisation

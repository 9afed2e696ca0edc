#pragma once

// The modders' commands: get, set, add, remove, merge and locate (Registre.h registers them with the others).

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vireclat {
struct Affectation;
class Modele;
} // namespace vireclat

namespace vireclat::cli {

int lireValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& champs);
// `garder`: the save keeps the file's own layout (see garderMiseEnPage), as for add, remove and merge (the first
// file's).
int changerValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& changements,
                   const std::string& sortie, bool forcer, bool garder = false);
// A copy of vehicle `depuis` under the identifier `nouveau`, as a vehicle the file adds, then `changements` on it.
int ajouterVehicule(const std::string& entree, const std::string& nouveau, const std::string& depuis,
                    const std::vector<std::string>& changements, const std::string& sortie, bool forcer,
                    bool garder = false);
// Takes out a vehicle the file adds, or (`genre` a kind's tool name) the line of that kind a file adds to a stock
// vehicle.
int retirerVehicule(const std::string& entree, const std::string& vehicule, const std::string& genre,
                    const std::string& sortie, bool forcer, bool garder = false);
int differencesEntre(const std::string& a, const std::string& b, bool json);
// `preference`: "", "a" or "b".
int fusionner(const std::string& a, const std::string& b, const std::string& sortie, const std::string& preference,
              bool json, bool forcer, bool garder = false);
// Where the game's handling.cfg is: 0 and its path, or 1 and where it was looked for.
int localiser();
CLI::App* ajouterLocate(CLI::App& app);

// What set and add share. CHAMP=TEXTE arguments as changes; false after a message.
bool lireChangements(const std::vector<std::string>& arguments, std::vector<Affectation>& changements);
// The changes on `vehicule`, all or nothing; false after the refusals.
bool appliquer(Modele& modele, const std::string& vehicule, const std::vector<Affectation>& changements, bool forcer);

} // namespace vireclat::cli

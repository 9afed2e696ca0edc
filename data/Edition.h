#pragma once

// A vehicle's values named the way the file names its columns, for scripted reading and editing.

#include "Modele.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// One value of a vehicle: its column name, the line it is written on and its slot in the model.
struct ChampNomme {
    std::string_view nom;
    Genre genre = Genre::Voiture; // kind of the line the value is written on
    std::size_t colonne = 0; // index in that kind's field table
    Modele::PROP* prop = nullptr;
};

// Every value of the vehicle `id`, in the writer's order: its car line (through the link of a bike, flying
// vehicle or boat, once even when two special lines share it), then its bike, flying and boat lines.
// Empty when no kind knows the vehicle.
std::vector<ChampNomme> champsDuVehicule(Modele& modele, const std::string& id);

// One requested change: a column name and its new text.
struct Affectation {
    std::string champ;
    std::string texte;
};

enum class Refus { vehiculeInconnu, champInconnu, champRepete, valeurVide, valeurAvecBlancs, horsSorte };

// Why one change, or the whole request, was refused, with a French sentence that says it.
struct RefusAffectation {
    Refus refus = Refus::vehiculeInconnu;
    std::string champ;
    std::string texte;
    std::string raison;
};

// The values of `vehicule` that `noms` name, in the writer's order (all of them when `noms` is empty), into
// `trouves`; or, with `trouves` empty, why not: the same lookup and the same refusals (vehiculeInconnu,
// champInconnu) as affecter.
std::vector<RefusAffectation> champsNommes(Modele& modele, const std::string& vehicule,
                                           const std::vector<std::string>& noms, std::vector<ChampNomme>& trouves);

// Sets several values of one vehicle, all or nothing: every change is checked first and the model is changed
// only when none is refused. A text that does not fit its column's kind is refused unless `forcer`; an empty
// text or one holding whitespace always is, since it would break its line.
std::vector<RefusAffectation> affecter(Modele& modele, const std::string& vehicule,
                                       const std::vector<Affectation>& changements, bool forcer);

} // namespace vireclat

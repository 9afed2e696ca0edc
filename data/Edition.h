#pragma once

// A vehicle's values named the way the file names its columns, for scripted reading and editing.

#include "Modele.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// The first character of a special line, the reverse of classer; a car line has none.
inline std::string_view marqueur(Genre genre)
{
    return infoGenre(genre).marqueur;
}

// One line as the writer writes it, line end excluded: a special line's marker and a blank, the identifier, then a
// blank before each value. Modele::Ecrire writes every line through it.
template <class R>
void ecrireLigne(std::string& sortie, Genre g, const std::string& id, const R& record)
{
    if (g != Genre::Voiture) {
        sortie += marqueur(g);
        sortie += ' ';
    }
    sortie += id;
    for (const auto& champ : Modele::champsDe(record)) {
        sortie += ' ';
        sortie += (record.*champ.membre).valeur;
    }
}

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

// Why one change, or the whole request, was refused: `phrase` says it, for each front end to word in its language.
struct RefusAffectation {
    Refus refus = Refus::vehiculeInconnu;
    std::string champ;
    std::string texte;
    Phrase phrase = {};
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
// The same checks, changing nothing: what affecter would refuse.
std::vector<RefusAffectation> verifierAffectations(Modele& modele, const std::string& vehicule,
                                                   const std::vector<Affectation>& changements, bool forcer);

// Whether vehicle `id` has a line of kind `genre` (every vehicle has a car line).
bool aUneLigne(const Modele& modele, const std::string& id, Genre genre);

// The line of kind `genre` of vehicle `id` exactly as the writer writes it, line end excluded; nothing when the
// vehicle has no such line.
std::optional<std::string> ligneDuVehicule(const Modele& modele, Genre genre, const std::string& id);

// A kind's line as a sentence names it: "ligne de voiture", "ligne d'avion (« $ »)"; without the special line's
// marker when `marqueur` is false.
Phrase phraseLigneDeGenre(Genre genre, bool marqueur = true);

// One vehicle line taken from elsewhere (a mod's read-me, a forum post), split as the reader splits it.
struct LigneVehicule {
    Genre genre = Genre::Voiture;
    std::string id;
    std::vector<std::string> valeurs; // as many as the kind has value columns
};

// A text read as one vehicle line, or why it is not one.
struct LectureLigne {
    std::optional<LigneVehicule> ligne;
    Phrase phrase = {}; // why not, when `ligne` is empty
};

// Reads `texte` as exactly one vehicle line, as the reader reads a file's line: its first character gives its
// kind, its tokens the identifier and the values. Blank lines around it are left out. Refused: no line, several,
// a comment or "^" line, a line without an identifier, too few or too many values, a NUL or another control
// character, a line longer than the reader takes.
LectureLigne lireLigneVehicule(std::string_view texte);

// The line's values as changes by column name, in column order, for affecter and verifierAffectations.
std::vector<Affectation> affectationsDeLigne(const LigneVehicule& ligne);

// One value that a line would change.
struct ValeurChangee {
    std::string_view nom; // column name
    std::size_t colonne = 0; // index in the kind's field table
    std::string avant;
    std::string apres;
};

// The values of vehicle `vehicule`'s line of the line's kind that differ from the line's, in column order. Empty
// when the vehicle has no such line.
std::vector<ValeurChangee> valeursChangees(Modele& modele, const std::string& vehicule, const LigneVehicule& ligne);

// The first character of a UTF-16 text that a handling file cannot hold (beyond Latin-1), if any: a pair of
// surrogates gives its one character, a lone surrogate itself.
std::optional<char32_t> horsLatin1(std::u16string_view texte);

// A flags text with its eight digits: a shorter text is the same value, zeros in front. Longer ones stay.
void completerFlags(std::string& texte);
// The same for the flag columns of a car line; other kinds have none.
void completerFlags(LigneVehicule& ligne);
// Whether two texts of one column hold the same value for the game: the same bytes, or for a flags column the
// same hexadecimal number (« 4088 » and « 00004088 », « c0 » and « C0 »).
bool memeValeur(Genre genre, std::size_t colonne, std::string_view a, std::string_view b);

// Where a pasted line goes, from the line and the vehicle selected (empty when none is).
struct CibleCollage {
    enum class Cas {
        nouveau, // no vehicle has the line's identifier: a car line can add it
        choisi, // the selected vehicle is the one the line names and has that kind of line
        sansLigneDeCeGenre, // the selected vehicle is the one the line names, without that kind of line
        demander, // the selected vehicle can take the line: which one is asked
        sonVehicule, // nothing selected, the file has the line's vehicle
        refusee, // none of these
    };
    Cas cas = Cas::refusee;
    bool choisiPrend = false; // the selected vehicle has a line of the line's kind
    bool connu = false; // the line's own vehicle has a line of its kind
    bool aucun = false; // no vehicle of any kind has the line's identifier
};
CibleCollage cibleCollage(const Modele& modele, const LigneVehicule& ligne, const std::string& choisi);

} // namespace vireclat

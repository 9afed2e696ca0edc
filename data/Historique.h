#pragma once

// The editor's undo history: each user command as the values and vehicle lines it changed, undone and redone on the
// model; and what is unsaved since the last open or save. Pure model code: the window words and shows it.

#include "Edition.h"
#include "Modele.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vireclat {

// The current texts and the listed lines of vehicles at one moment: what a command changed lies between two photos.
struct Photo {
    struct Ligne {
        Genre genre = Genre::Voiture;
        std::string id;
        // The record the kind's map lists under `id`; null for a car record reached only through a link.
        const void* listee = nullptr;
        const void* record = nullptr;
        std::vector<std::string> valeurs; // in column order
    };
    std::vector<Ligne> lignes; // by kind, then identifier
};
// Every record the model reaches.
Photo photographier(const Modele& m);
// The records of vehicle `id`, of every kind.
Photo photographier(const Modele& m, std::string_view id);

// One value a command changed.
struct Modification {
    Genre genre = Genre::Voiture;
    std::uint8_t colonne = 0;
    std::string id;
    Modele::PROP* prop = nullptr;
    std::string avant, apres;
};
// A kind's map entry of a vehicle that a command added, removed or replaced (null: no entry).
struct Presence {
    Genre genre = Genre::Voiture;
    std::string id;
    void* avant = nullptr;
    void* apres = nullptr;
};

class Historique {
public:
    // What a step undoes, for its name in the menu.
    enum class Sorte : std::uint8_t { valeur, saisie, collage, defaut, tout, ajout, suppression };
    // Where the user was: the kind listed, the vehicle shown and the sheet (-1: none).
    struct Lieu {
        Genre categorie = Genre::Voiture;
        std::string vehicule;
        int feuille = -1;
    };
    struct Etape {
        Sorte sorte = Sorte::valeur;
        // The vehicle and the value named (a single value's step); the vehicle alone otherwise.
        Genre genre = Genre::Voiture;
        std::string id;
        std::size_t colonne = 0;
        std::vector<Modification> valeurs;
        std::vector<Presence> lignes;
        Lieu avant, apres;
        std::chrono::steady_clock::time_point quand{};
    };
    // Why an undo or a redo was refused: the vehicle it would change is no longer in the model.
    struct Refus {
        Genre genre = Genre::Voiture;
        std::string vehicule;
    };
    // Typing in one box joins the step before it while no pause this long comes between.
    static constexpr std::chrono::milliseconds kPause{1500};

    // What the command that took `m` from `avant` to `apres` changed, as a step of sort `sorte`; a single value
    // changed names it.
    static Etape difference(const Photo& avant, const Photo& apres, Modele& m, Sorte sorte);

    // Notes a step done on the model; one that changes nothing is not kept. A typing step (Sorte::saisie) on the
    // value the last step typed, within kPause, joins it. The steps undone so far are dropped.
    void noter(Etape e);
    const Etape* aAnnuler() const { return position_ > 0 ? &etapes_[position_ - 1] : nullptr; }
    const Etape* aRetablir() const { return position_ < etapes_.size() ? &etapes_[position_] : nullptr; }
    // Puts the last step's values and lines back on `m` and returns it; a refusal changes nothing.
    std::optional<Refus> annuler(Modele& m);
    std::optional<Refus> retablir(Modele& m);
    // After an open: no step, nothing unsaved.
    void vider();
    // After a save: the model as it is now is the file's.
    void enregistre();
    // Whether the model is the one opened or saved last, as far as the steps tell: undoing past a save is not.
    bool propre() const { return enregistrement_ && *enregistrement_ == position_; }
    std::size_t taille() const { return etapes_.size(); }
    // Bytes the steps hold, roughly.
    std::size_t octets() const;

    // The values changed since the last open or save (the game reading them alike counts as unchanged), and the
    // vehicles that have such a value or a line added or removed since.
    std::size_t valeursNonEnregistrees(const Modele& m) const;
    std::set<std::string, OrdreOctets> vehiculesNonEnregistres(const Modele& m) const;

private:
    // Checks that every record the step changes is still the model's, then applies its `avant` or `apres` side.
    std::optional<Refus> appliquer(Modele& m, const Etape& e, bool defaire);
    // What the file holds (last open or save) of each value and map entry a step touched, the first time it does.
    void retenir(const Etape& e, bool defaire);

    std::deque<Etape> etapes_;
    std::size_t position_ = 0;
    std::optional<std::size_t> enregistrement_ = 0;
    struct Reference {
        Genre genre;
        std::uint8_t colonne;
        std::string id;
        std::string texte;
    };
    std::unordered_map<const Modele::PROP*, Reference> references_;
    struct CleLigne {
        Genre genre;
        std::string id;
        bool operator<(const CleLigne& o) const { return genre != o.genre ? genre < o.genre : OrdreOctets{}(id, o.id); }
    };
    std::map<CleLigne, void*> lignesReference_;
};

} // namespace vireclat

#pragma once

// The in-memory handling model: one record per vehicle and kind of line, every value held as its stock text and
// its current text. The main window derives from Modele, so these names are its own members.

#include "Lignes.h"
#include "Textes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vireclat {

// "car", "bike", "flying", "boat": the kind names the tools print.
std::string_view nomGenre(Genre g);
// "voiture", "moto", "avion", "bateau": the kind names of French messages.
std::string_view nomGenreFrancais(Genre g);
Texte texteGenre(Genre g);

// A line that updating mode could not use: its vehicle has no record of that kind. It will not be saved.
struct LigneIgnoree {
    std::size_t numero = 0; // physical line number, from 1
    Genre genre = Genre::Voiture;
    std::string texte; // the line as read (at most 11,999 characters, line end excluded)
};

// A current text that would not come back the same when its line is read back.
struct ValeurInvalide {
    enum class Defaut {
        blanc, // empty or holds whitespace: the line's later columns would shift
        ligneTropLongue, // the whole line is longer than a reader takes: its end would be cut off
    };
    std::string vehicule;
    Genre genre = Genre::Voiture;
    std::string champ; // for a line too long: its longest value
    std::string texte;
    Defaut defaut = Defaut::blanc;
    std::size_t longueur = 0; // the written line's length, for a line too long
    // The value's index in its kind's field table; none for the identifier.
    std::optional<std::size_t> colonne;
};

// Keys sort by unsigned byte comparison, a proper prefix first. Transparent, so a line's token finds its record
// without a copy.
struct OrdreOctets {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        const int c = n ? std::memcmp(a.data(), b.data(), n) : 0; // memcmp compares as unsigned char
        return c < 0 || (c == 0 && a.size() < b.size());
    }
};

class Modele {
public:
    struct PROP {
        std::string origine; // stock text, set only in creating mode
        std::string valeur; // current text
        bool modifie() const noexcept { return valeur != origine; }
        void reinitialiser() { valeur = origine; }
    };

    struct CAISSE {
        std::string ID;
        PROP fMass, fTurnMass, fDragMult, CentreOfMassX, CentreOfMassY, CentreOfMassZ, nPercentSubmerged,
            fTractionMultiplier, fTractionLoss, fTractionBias, nNumberOfGears, fMaxVelocity, fEngineAcceleration,
            fEngineInertia, nDriveType, nEngineType, fBrakeDeceleration, fBrakeBias, bABS, fSteeringLock,
            fSuspensionForceLevel, fSuspensionDampingLevel, fSuspensionHighSpdComDamp, fSuspensionUpperLimit,
            fSuspensionLowerLimit, fSuspensionBias, fSuspensionAntiDiveMultiplier, fSeatOffsetDistance,
            fCollisionDamageMultiplier, nMonetaryValue, ModelFlags, HandlingFlags, FrontLight, RearLight, AnimGroup;
    };

    struct MOTO {
        CAISSE* caisse = nullptr; // not owned
        PROP LeanFwdCOM, LeanFwdForce, LeanBackCOM, LeanBackForce, MaxLean, FullAnimLean, DesLean, SpeedSteer,
            SlipSteer, NoPlayerCOMz, WheelieAng, StoppieAng, WheelieSteer, WheelieStabMult, StoppiesStabMult;
    };

    struct AVION {
        CAISSE* caisse = nullptr; // not owned
        PROP Thrust, ThrustFallOff, Yaw, YawStab, SideSlip, Roll, RollStab, Pitch, PitchStab, FormLift, AttackLift,
            GearUpR, GearDownL, WindMult, MoveRes, AvTurnResX, AvTurnResY, AvTurnResZ, SpeedResX, SpeedResY, SpeedResZ;
    };

    struct BATEAU {
        CAISSE* caisse = nullptr; // not owned
        PROP ThrustY, ThrustZ, ThrustAppZ, AqPlaneForce, AqPlaneLimit, AqPlaneOffset, WaveAudioMult, MoveResX, MoveResY,
            MoveResZ, BaTurnResX, BaTurnResY, BaTurnResZ, Look_L_R_BehindCamHeight;
    };

    // One value column of a record: its name in the file's own naming and where it lives.
    template <class R>
    struct Champ {
        const char* nom;
        PROP R::*membre;
    };

    // Value columns in file order (car: columns 2 to 36; special lines: fields 1 to n).
    static const std::array<Champ<CAISSE>, 35> champsCaisse;
    static const std::array<Champ<MOTO>, 15> champsMoto;
    static const std::array<Champ<AVION>, 21> champsAvion;
    static const std::array<Champ<BATEAU>, 14> champsBateau;

    // Maps refer to records without owning them; the records are owned by Modele.
    using TableCaisses = std::map<std::string, CAISSE*, OrdreOctets>;
    using TableMotos = std::map<std::string, MOTO*, OrdreOctets>;
    using TableAvions = std::map<std::string, AVION*, OrdreOctets>;
    using TableBateaux = std::map<std::string, BATEAU*, OrdreOctets>;

    Modele();
    virtual ~Modele();
    Modele(const Modele&) = delete;
    Modele& operator=(const Modele&) = delete;

    TableCaisses mapCaisse;
    TableCaisses::iterator itCaisse;
    TableMotos mapMoto;
    TableMotos::iterator itMoto;
    TableAvions mapAvion;
    TableAvions::iterator itAvion;
    TableBateaux mapBateau;
    TableBateaux::iterator itBateau;
    std::vector<std::string> lignesAnim;
    // The stock data set's "^" lines, which a save writes while no user file has been read.
    std::vector<std::string> lignesAnimStock;

    // Set while the stock data set is read; cleared just before the first user file is read.
    bool modeCreation = true;

    // Reads handling lines. Creating mode builds every record; updating mode changes current texts only and
    // collects the "^" lines. Returns the lines updating mode had to skip because their vehicle is unknown.
    std::vector<LigneIgnoree> Lire(std::string_view texte);
    std::vector<LigneIgnoree> Lire(std::istream& input);

    // Writes every record's current texts: car lines grouped by kind, special lines, ";" then the "^" lines.
    // Leaves the four cursors at their maps' ends.
    void Ecrire(std::ostream& output);
    // The same text, appended to `sortie`.
    void Ecrire(std::string& sortie);

    // Puts the special vehicles' car records back into mapCaisse before a user file is read.
    void ReinsererCaisses();
    // Links every special record to its car record and takes those out of mapCaisse.
    void RattacherCaisses();

    // Start-up loading: the built-in stock data set, as read in creating mode. It is read once per process and
    // copied into each model; every model owns its records.
    void chargerStock();

    // The whole open sequence on a user file's content (text mode applied). The buffer form reads in place.
    std::vector<LigneIgnoree> ouvrir(std::string_view texte);
    std::vector<LigneIgnoree> ouvrir(std::istream& input);

    // Current texts that are empty or hold whitespace, in the writer's order; a save must refuse them.
    std::vector<ValeurInvalide> valeursInvalides() const;

    // Puts a record's stock texts back over its current texts; the ID and the link stay as they are.
    static void reinitialiser(CAISSE& r);
    static void reinitialiser(MOTO& r);
    static void reinitialiser(AVION& r);
    static void reinitialiser(BATEAU& r);
    // A bike, flying vehicle or boat: its car record first, then its own record.
    template <class R>
    static void reinitialiserVehicule(R& r)
    {
        if (r.caisse)
            reinitialiser(*r.caisse);
        reinitialiser(r);
    }
    // Puts every record back, walking the maps with their cursors (left at the maps' ends).
    void reinitialiserTout();

    // The field table of a record's kind.
    static const std::array<Champ<CAISSE>, 35>& champsDe(const CAISSE&) { return champsCaisse; }
    static const std::array<Champ<MOTO>, 15>& champsDe(const MOTO&) { return champsMoto; }
    static const std::array<Champ<AVION>, 21>& champsDe(const AVION&) { return champsAvion; }
    static const std::array<Champ<BATEAU>, 14>& champsDe(const BATEAU&) { return champsBateau; }

    // Whether an identifier has a bike, flying or boat line: its car line is written in that kind's group.
    bool estSpecial(const std::string& id) const;

    // Every line the writer writes, in its order, as f(identifier, kind, record, car record): the car lines grouped
    // by kind (SEAPLANE's twice), then the bike, flying and boat lines. A car line is its own car record; a special
    // line's car record is the one whose ID it is written with, null if it has none.
    template <class F>
    void parcourirLignes(F&& f) const
    {
        auto caisse = [&](const CAISSE* c) {
            if (c)
                f(c->ID, Genre::Voiture, *c, c);
        };
        for (const auto& [id, c] : mapCaisse)
            if (!estSpecial(id))
                caisse(c);
        for (const auto& [id, r] : mapMoto)
            caisse(caisseDe(id, r->caisse));
        for (const auto& [id, r] : mapAvion)
            caisse(caisseDe(id, r->caisse));
        for (const auto& [id, r] : mapBateau)
            caisse(caisseDe(id, r->caisse));
        for (const auto& [id, r] : mapMoto)
            f(id, Genre::Moto, *r, caisseDe(id, r->caisse));
        for (const auto& [id, r] : mapAvion)
            f(id, Genre::Avion, *r, caisseDe(id, r->caisse));
        for (const auto& [id, r] : mapBateau)
            f(id, Genre::Bateau, *r, caisseDe(id, r->caisse));
    }

    // Visits every record the writer writes, in its order, as f(identifier, kind, record): each record once (the
    // car record SEAPLANE's two lines share is reached once).
    template <class F>
    void parcourirEnOrdre(F&& f) const
    {
        std::set<const CAISSE*> vues;
        parcourirLignes([&](const std::string& id, Genre g, const auto& record, const CAISSE*) {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, CAISSE>)
                if (!vues.insert(&record).second)
                    return;
            f(id, g, record);
        });
    }

    // The car record that the writer uses for a special record: its link, or before any link its car line.
    CAISSE* caisseDe(const std::string& id, CAISSE* lien) const;

    // The stock data set read in creating mode, built once and shared read-only by every chargerStock of the
    // process and by the stock ranges (Plages.h).
    static const Modele& stockLu();

private:
    std::vector<std::unique_ptr<CAISSE>> caisses_;
    std::vector<std::unique_ptr<MOTO>> motos_;
    std::vector<std::unique_ptr<AVION>> avions_;
    std::vector<std::unique_ptr<BATEAU>> bateaux_;
};

} // namespace vireclat

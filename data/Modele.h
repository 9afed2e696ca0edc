#pragma once

// The in-memory handling model: one record per vehicle and kind of line, every value held as its stock text and
// its current text. The main window derives from Modele, so these names are its own members.

#include "Genres.h"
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
inline std::string_view nomGenre(Genre g)
{
    return infoGenre(g).nom;
}
// "voiture", "moto", "avion", "bateau": the kind names of French messages.
inline Phrase phraseGenre(Genre g)
{
    return phrase(infoGenre(g).texte);
}

// A data line that updating mode could use neither for a vehicle it knows nor as a vehicle the file adds. It is
// kept as the reader saw it and written back after the vehicle lines.
struct LigneGardee {
    enum class Pourquoi {
        vehiculeInconnu, // no vehicle of that identifier, and too few values to add one
        genreAbsent, // the vehicle exists but has no line of this kind, and this one has too few values
        sansVoiture, // a special line whose vehicle has no car line, neither in the stock data nor in the file
        marqueur, // its identifier starts with a character that marks another kind of line
        sansIdentifiant, // a special line of its marker alone (its `id` is empty)
        marqueurColle, // a special line whose marker is joined to the next token: no identifier where expected
    };
    std::size_t numero = 0; // physical line number, from 1
    Genre genre = Genre::Voiture;
    std::string texte; // the line as read (at most 11,999 characters, line end excluded)
    Pourquoi pourquoi = Pourquoi::vehiculeInconnu;
    std::string id;
    std::size_t valeurs = 0; // tokens after the identifier
};

// What updating mode made of a file beyond the values it set: the vehicles the file adds, the lines kept as they
// are, and what a save in the writer's layout changes without being asked.
struct RapportLecture {
    std::vector<LigneGardee> gardees; // in file order
    std::size_t vehiculesAjoutes = 0; // identifiers that got a record of their own
    std::size_t lignesAjoutees = 0; // lines that made or set an added record
    std::size_t lignesVehicule = 0; // lines that set a record, stock or added
    // A vehicle line that a later line of the same vehicle and kind replaces with other values.
    struct Remplacee {
        std::size_t premiere = 0, seconde = 0;
        Genre genre = Genre::Voiture;
        std::string id;
    };
    std::vector<Remplacee> remplacees;
    // A vehicle line with tokens after its last value (the writer drops them) or with fewer values than its kind
    // has (the missing fields keep the text they had).
    struct Compte {
        std::size_t numero = 0;
        Genre genre = Genre::Voiture;
        std::string id;
        std::size_t valeurs = 0;
    };
    std::vector<Compte> enTrop;
    std::vector<Compte> courtes;
    // Every car line in another game's layout: 32 values or fewer, and lines of that layout rather than a mod's
    // few values.
    bool autreJeu() const { return lignesVoiture > 0 && voituresAuPlus32 == lignesVoiture && plusLongueVoiture >= 24; }
    std::size_t lignesVoiture = 0; // car lines that set a record
    std::size_t voituresAuPlus32 = 0; // those of them with 32 values or fewer: another game's layout
    std::size_t plusLongueVoiture = 0; // the most values a car line had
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
    VIRECLAT_EN_LIGNE bool operator()(std::string_view a, std::string_view b) const noexcept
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
        bool ajoute = false; // a vehicle the open file (or the user) adds: its stock texts are the file's
        std::size_t ligne = 0; // the open file's line that last set this record (from 1), 0 for none
        std::size_t valeursLues = 0; // how many values that line gave
        PROP fMass, fTurnMass, fDragMult, CentreOfMassX, CentreOfMassY, CentreOfMassZ, nPercentSubmerged,
            fTractionMultiplier, fTractionLoss, fTractionBias, nNumberOfGears, fMaxVelocity, fEngineAcceleration,
            fEngineInertia, nDriveType, nEngineType, fBrakeDeceleration, fBrakeBias, bABS, fSteeringLock,
            fSuspensionForceLevel, fSuspensionDampingLevel, fSuspensionHighSpdComDamp, fSuspensionUpperLimit,
            fSuspensionLowerLimit, fSuspensionBias, fSuspensionAntiDiveMultiplier, fSeatOffsetDistance,
            fCollisionDamageMultiplier, nMonetaryValue, ModelFlags, HandlingFlags, FrontLight, RearLight, AnimGroup;
    };

    struct MOTO {
        CAISSE* caisse = nullptr; // not owned
        bool ajoute = false;
        std::size_t ligne = 0, valeursLues = 0;
        PROP LeanFwdCOM, LeanFwdForce, LeanBackCOM, LeanBackForce, MaxLean, FullAnimLean, DesLean, SpeedSteer,
            SlipSteer, NoPlayerCOMz, WheelieAng, StoppieAng, WheelieSteer, WheelieStabMult, StoppiesStabMult;
    };

    struct AVION {
        CAISSE* caisse = nullptr; // not owned
        bool ajoute = false;
        std::size_t ligne = 0, valeursLues = 0;
        PROP Thrust, ThrustFallOff, Yaw, YawStab, SideSlip, Roll, RollStab, Pitch, PitchStab, FormLift, AttackLift,
            GearUpR, GearDownL, WindMult, MoveRes, AvTurnResX, AvTurnResY, AvTurnResZ, SpeedResX, SpeedResY, SpeedResZ;
    };

    struct BATEAU {
        CAISSE* caisse = nullptr; // not owned
        bool ajoute = false;
        std::size_t ligne = 0, valeursLues = 0;
        PROP ThrustY, ThrustZ, ThrustAppZ, AqPlaneForce, AqPlaneLimit, AqPlaneOffset, WaveAudioMult, MoveResX, MoveResY,
            MoveResZ, BaTurnResX, BaTurnResY, BaTurnResZ, Look_L_R_BehindCamHeight;
    };

    // One value column of a record: its name in the file's own naming and where it lives.
    template <class R>
    struct Champ {
        const char* nom;
        PROP R::*membre;
        Sorte sorte = Sorte::Decimal;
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

    // The data lines of the last user file that are neither a known vehicle's nor an added one's, in file order.
    std::vector<LigneGardee> lignesGardees;

    // Reads handling lines. Creating mode builds every record; updating mode changes current texts, makes a record
    // for each vehicle the file adds, keeps the lines it can use for neither, and collects the "^" lines.
    RapportLecture Lire(std::string_view texte);
    RapportLecture Lire(std::istream& input);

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
    RapportLecture ouvrir(std::string_view texte);
    RapportLecture ouvrir(std::istream& input);

    // Why `id` cannot name a new vehicle copied from `depuis` (its lines would not read back as that vehicle's),
    // nothing when it can: empty, holding a blank or a control character, starting with a line marker (";", "^",
    // "!", "$", "%"), in use by a vehicle of any kind, or too long for the vehicle's lines.
    std::optional<Phrase> refusNouvelIdentifiant(const std::string& id, const std::string& depuis) const;
    // A copy of vehicle `depuis` (every line it has) under `id`, as a vehicle the file adds; the copied texts are
    // its stock texts. Only after a file is open. False, changing nothing, when refusNouvelIdentifiant refuses.
    bool ajouterVehicule(const std::string& id, const std::string& depuis);
    // Whether vehicle `id` has a line the open file (or the user) added.
    bool estAjoute(const std::string& id) const;
    // Removes the added line of kind `genre` of `id`, or every line of an added vehicle (its car line is added):
    // stock lines stay, the game needs them. False when there is nothing added to remove.
    bool supprimerVehicule(const std::string& id, Genre genre);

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
    static const decltype(champsCaisse)& champsDe(const CAISSE&) { return champsCaisse; }
    static const decltype(champsMoto)& champsDe(const MOTO&) { return champsMoto; }
    static const decltype(champsAvion)& champsDe(const AVION&) { return champsAvion; }
    static const decltype(champsBateau)& champsDe(const BATEAU&) { return champsBateau; }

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
    // Vehicle `id`'s car record, whichever kind of line it has: its car line, else a special line's link.
    CAISSE* caisseDuVehicule(std::string_view id) const;

    // Each kind's record type, map, cursor and field table, for code that works on every kind alike.
    template <Genre G>
    struct Table;
    // Calls f(Table<g>{}): the one place where a kind becomes its types.
    template <class F>
    static decltype(auto) selonGenre(Genre g, F&& f);

    // The stock data set read in creating mode, built once and shared read-only by every chargerStock of the
    // process and by the stock ranges (Plages.h).
    static const Modele& stockLu();

private:
    class Lecture;
    // Takes the previous file's added records and kept lines out, before the next file is read.
    void oublierAjouts();

    // A new added record of the kind of T (the last one its owner holds), and back to the free ones.
    template <class T>
    typename T::Record* nouveauRecord(T);
    template <class T>
    void rendreRecord(T);

    std::vector<std::unique_ptr<CAISSE>> caisses_;
    std::vector<std::unique_ptr<MOTO>> motos_;
    std::vector<std::unique_ptr<AVION>> avions_;
    std::vector<std::unique_ptr<BATEAU>> bateaux_;
    // Added records of an earlier file, reused by the next one.
    static constexpr std::size_t kRecordsLibres = 1024;
    std::vector<std::unique_ptr<CAISSE>> caissesLibres_;
    std::vector<std::unique_ptr<MOTO>> motosLibres_;
    std::vector<std::unique_ptr<AVION>> avionsLibres_;
    std::vector<std::unique_ptr<BATEAU>> bateauxLibres_;
};

template <>
struct Modele::Table<Genre::Voiture> {
    using Record = CAISSE;
    static constexpr Genre genre = Genre::Voiture;
    static constexpr auto map = &Modele::mapCaisse;
    static constexpr auto curseur = &Modele::itCaisse;
    static constexpr auto proprietaire = &Modele::caisses_;
    static constexpr auto libres = &Modele::caissesLibres_;
    static const auto& champs() { return champsCaisse; }
};
template <>
struct Modele::Table<Genre::Moto> {
    using Record = MOTO;
    static constexpr Genre genre = Genre::Moto;
    static constexpr auto map = &Modele::mapMoto;
    static constexpr auto curseur = &Modele::itMoto;
    static constexpr auto proprietaire = &Modele::motos_;
    static constexpr auto libres = &Modele::motosLibres_;
    static const auto& champs() { return champsMoto; }
};
template <>
struct Modele::Table<Genre::Avion> {
    using Record = AVION;
    static constexpr Genre genre = Genre::Avion;
    static constexpr auto map = &Modele::mapAvion;
    static constexpr auto curseur = &Modele::itAvion;
    static constexpr auto proprietaire = &Modele::avions_;
    static constexpr auto libres = &Modele::avionsLibres_;
    static const auto& champs() { return champsAvion; }
};
template <>
struct Modele::Table<Genre::Bateau> {
    using Record = BATEAU;
    static constexpr Genre genre = Genre::Bateau;
    static constexpr auto map = &Modele::mapBateau;
    static constexpr auto curseur = &Modele::itBateau;
    static constexpr auto proprietaire = &Modele::bateaux_;
    static constexpr auto libres = &Modele::bateauxLibres_;
    static const auto& champs() { return champsBateau; }
};

template <class F>
decltype(auto) Modele::selonGenre(Genre g, F&& f)
{
    switch (g) {
    case Genre::Moto: return f(Table<Genre::Moto>{});
    case Genre::Avion: return f(Table<Genre::Avion>{});
    case Genre::Bateau: return f(Table<Genre::Bateau>{});
    case Genre::Voiture: break;
    }
    return f(Table<Genre::Voiture>{});
}

} // namespace vireclat

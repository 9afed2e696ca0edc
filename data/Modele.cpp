#include "Modele.h"

#include "Edition.h"
#include "Lignes.h"
#include "Unit2.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <tuple>
#include <type_traits>

namespace vireclat {

const std::array<InfoGenre, 4> kGenres = {{
    {Genre::Voiture, "", "car", Texte::genreVoiture, Texte::ligneVoiture, "aucune voiture", "une ligne de voiture",
     std::tuple_size_v<decltype(Modele::champsCaisse)>},
    {Genre::Moto, "!", "bike", Texte::genreMoto, Texte::ligneMoto, "aucune moto", "une ligne de moto",
     std::tuple_size_v<decltype(Modele::champsMoto)>},
    {Genre::Avion, "$", "flying", Texte::genreAvion, Texte::ligneAvion, "aucun avion", "une ligne d'avion",
     std::tuple_size_v<decltype(Modele::champsAvion)>},
    {Genre::Bateau, "%", "boat", Texte::genreBateau, Texte::ligneBateau, "aucun bateau", "une ligne de bateau",
     std::tuple_size_v<decltype(Modele::champsBateau)>},
}};

using C = Modele::CAISSE;
using M = Modele::MOTO;
using A = Modele::AVION;
using B = Modele::BATEAU;

const decltype(Modele::champsCaisse) Modele::champsCaisse = {{
    {"fMass", &C::fMass},
    {"fTurnMass", &C::fTurnMass},
    {"fDragMult", &C::fDragMult},
    {"CentreOfMassX", &C::CentreOfMassX},
    {"CentreOfMassY", &C::CentreOfMassY},
    {"CentreOfMassZ", &C::CentreOfMassZ},
    {"nPercentSubmerged", &C::nPercentSubmerged, Sorte::Entier},
    {"fTractionMultiplier", &C::fTractionMultiplier},
    {"fTractionLoss", &C::fTractionLoss},
    {"fTractionBias", &C::fTractionBias},
    {"nNumberOfGears", &C::nNumberOfGears, Sorte::Entier},
    {"fMaxVelocity", &C::fMaxVelocity},
    {"fEngineAcceleration", &C::fEngineAcceleration},
    {"fEngineInertia", &C::fEngineInertia},
    {"nDriveType", &C::nDriveType, Sorte::Propulsion},
    {"nEngineType", &C::nEngineType, Sorte::Moteur},
    {"fBrakeDeceleration", &C::fBrakeDeceleration},
    {"fBrakeBias", &C::fBrakeBias},
    {"bABS", &C::bABS, Sorte::Abs},
    {"fSteeringLock", &C::fSteeringLock},
    {"fSuspensionForceLevel", &C::fSuspensionForceLevel},
    {"fSuspensionDampingLevel", &C::fSuspensionDampingLevel},
    {"fSuspensionHighSpdComDamp", &C::fSuspensionHighSpdComDamp},
    {"fSuspensionUpperLimit", &C::fSuspensionUpperLimit},
    {"fSuspensionLowerLimit", &C::fSuspensionLowerLimit},
    {"fSuspensionBias", &C::fSuspensionBias},
    {"fSuspensionAntiDiveMultiplier", &C::fSuspensionAntiDiveMultiplier},
    {"fSeatOffsetDistance", &C::fSeatOffsetDistance},
    {"fCollisionDamageMultiplier", &C::fCollisionDamageMultiplier},
    {"nMonetaryValue", &C::nMonetaryValue, Sorte::Entier},
    {"ModelFlags", &C::ModelFlags, Sorte::Hexa},
    {"HandlingFlags", &C::HandlingFlags, Sorte::Hexa},
    {"FrontLight", &C::FrontLight, Sorte::Feu},
    {"RearLight", &C::RearLight, Sorte::Feu},
    {"AnimGroup", &C::AnimGroup, Sorte::Entier},
}};

const decltype(Modele::champsMoto) Modele::champsMoto = {{
    {"LeanFwdCOM", &M::LeanFwdCOM},
    {"LeanFwdForce", &M::LeanFwdForce},
    {"LeanBackCOM", &M::LeanBackCOM},
    {"LeanBackForce", &M::LeanBackForce},
    {"MaxLean", &M::MaxLean},
    {"FullAnimLean", &M::FullAnimLean},
    {"DesLean", &M::DesLean},
    {"SpeedSteer", &M::SpeedSteer},
    {"SlipSteer", &M::SlipSteer},
    {"NoPlayerCOMz", &M::NoPlayerCOMz},
    {"WheelieAng", &M::WheelieAng},
    {"StoppieAng", &M::StoppieAng},
    {"WheelieSteer", &M::WheelieSteer},
    {"WheelieStabMult", &M::WheelieStabMult},
    {"StoppiesStabMult", &M::StoppiesStabMult},
}};

const decltype(Modele::champsAvion) Modele::champsAvion = {{
    {"Thrust", &A::Thrust},
    {"ThrustFallOff", &A::ThrustFallOff},
    {"Yaw", &A::Yaw},
    {"YawStab", &A::YawStab},
    {"SideSlip", &A::SideSlip},
    {"Roll", &A::Roll},
    {"RollStab", &A::RollStab},
    {"Pitch", &A::Pitch},
    {"PitchStab", &A::PitchStab},
    {"FormLift", &A::FormLift},
    {"AttackLift", &A::AttackLift},
    {"GearUpR", &A::GearUpR},
    {"GearDownL", &A::GearDownL},
    {"WindMult", &A::WindMult},
    {"MoveRes", &A::MoveRes},
    {"AvTurnResX", &A::AvTurnResX},
    {"AvTurnResY", &A::AvTurnResY},
    {"AvTurnResZ", &A::AvTurnResZ},
    {"SpeedResX", &A::SpeedResX},
    {"SpeedResY", &A::SpeedResY},
    {"SpeedResZ", &A::SpeedResZ},
}};

const decltype(Modele::champsBateau) Modele::champsBateau = {{
    {"ThrustY", &B::ThrustY},
    {"ThrustZ", &B::ThrustZ},
    {"ThrustAppZ", &B::ThrustAppZ},
    {"AqPlaneForce", &B::AqPlaneForce},
    {"AqPlaneLimit", &B::AqPlaneLimit},
    {"AqPlaneOffset", &B::AqPlaneOffset},
    {"WaveAudioMult", &B::WaveAudioMult},
    {"MoveResX", &B::MoveResX},
    {"MoveResY", &B::MoveResY},
    {"MoveResZ", &B::MoveResZ},
    {"BaTurnResX", &B::BaTurnResX},
    {"BaTurnResY", &B::BaTurnResY},
    {"BaTurnResZ", &B::BaTurnResZ},
    {"Look_L_R_BehindCamHeight", &B::Look_L_R_BehindCamHeight},
}};

// An end iterator stands for "no current record". The maps must be declared before the iterators
// in the class, since members are built in declaration order.
Modele::Modele() : itCaisse(mapCaisse.end()), itMoto(mapMoto.end()), itAvion(mapAvion.end()), itBateau(mapBateau.end())
{}

Modele::~Modele()
{
    // Clearing the maps drops pointers and frees no record; the owning vectors do that when they
    // are destroyed.
    lignesAnim.clear();
    mapBateau.clear();
    mapAvion.clear();
    mapMoto.clear();
    mapCaisse.clear();
}

namespace {

// A token into a value without going through the general string replace: most values keep their length.
VIRECLAT_EN_LIGNE void affecter(std::string& s, std::string_view v)
{
    if (v.size() == s.size())
        std::memcpy(s.data(), v.data(), v.size());
    else
        s.assign(v);
}

// Values are a few bytes long: a loop beats a call to memcmp.
VIRECLAT_EN_LIGNE bool egaux(const std::string& a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const char* p = a.data();
    for (std::size_t i = 0; i < b.size(); ++i)
        if (p[i] != b[i])
            return false;
    return true;
}

struct Lues {
    std::size_t valeurs = 0; // tokens the line had for the record's fields
    bool differe = false; // one of its first `comparees` tokens differs from the text it replaced
};

// Reads the line's values into the record. `Stock`: the tokens are the record's stock texts too (creating mode, or
// a vehicle the file adds). `Comparer`: tells whether one of the first `comparees` tokens differs from the text it
// replaces. Each case is its own loop: this is the reader's inner loop.
template <bool Creation, bool Stock, bool Comparer, class R, std::size_t N>
Lues lireChamps(R& record, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons, std::size_t comparees = 0)
{
    std::string_view jeton;
    Lues lues;
    for (const auto& champ : champs) {
        Modele::PROP& p = record.*champ.membre;
        // A missing value keeps its text; in creating mode it is then empty.
        if (jetons.lire(jeton)) {
            // An equal text needs no copy.
            if constexpr (Comparer) {
                if (lues.valeurs >= comparees)
                    affecter(p.valeur, jeton);
                else if (!egaux(p.valeur, jeton)) {
                    lues.differe = true;
                    affecter(p.valeur, jeton);
                }
            } else
                affecter(p.valeur, jeton);
            ++lues.valeurs;
            if constexpr (Stock && !Creation)
                affecter(p.origine, jeton);
        } else if constexpr (!Creation)
            break;
        if constexpr (Creation)
            p.origine = p.valeur;
    }
    return lues;
}

template <class R, std::size_t N>
Lues lireChamps(R& record, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons, bool stock,
                std::size_t comparees)
{
    if (stock)
        return comparees ? lireChamps<false, true, true>(record, champs, jetons, comparees)
                         : lireChamps<false, true, false>(record, champs, jetons);
    return comparees ? lireChamps<false, false, true>(record, champs, jetons, comparees)
                     : lireChamps<false, false, false>(record, champs, jetons);
}

std::size_t compterJetons(Jetons jetons)
{
    std::size_t n = 0;
    for (std::string_view t; jetons.lire(t);)
        ++n;
    return n;
}

} // namespace

// One pass of updating mode over a file, its state held for the lines that come later.
class Modele::Lecture {
public:
    Lecture(Modele& m, RapportLecture& r) : m_(m), r_(r) {}

    void ligne(const Ligne& ligne, Genre g)
    {
        Jetons jetons(ligne.texte);
        const EnTete e = lireEnTete(g, jetons);
        // A line of blanks only holds nothing to keep; a marker alone is kept, naming no vehicle.
        if (e.sansIdentifiant) {
            if (g != Genre::Voiture)
                r_.gardees.push_back(
                    {ligne.numero, g, std::string(ligne.texte), LigneGardee::Pourquoi::sansIdentifiant, {}, 0});
            return;
        }
        if (!differees_.empty() && differees_.count({g, std::string(e.id)})) {
            differer(ligne, g);
            return;
        }
        selonGenre(g, [&](auto table) { lireDonnees(table, ligne, e, jetons, true); });
    }

    // The special lines that waited for a car line later in the file.
    void finir()
    {
        const std::size_t avant = r_.gardees.size();
        for (const Differee& d : lignesDifferees_) {
            Ligne l;
            l.numero = d.numero;
            l.texte = d.texte;
            Jetons jetons(l.texte);
            const EnTete e = lireEnTete(d.genre, jetons);
            selonGenre(d.genre, [&](auto table) { lireDonnees(table, l, e, jetons, false); });
        }
        if (r_.gardees.size() > avant)
            std::stable_sort(r_.gardees.begin(), r_.gardees.end(),
                             [](const LigneGardee& a, const LigneGardee& b) { return a.numero < b.numero; });
        // A line kept before a later line of the file added its vehicle is that vehicle's line after all, replaced
        // by the later one: kept, it would set the added record's values when the saved file is read back.
        std::erase_if(r_.gardees, [this](const LigneGardee& l) {
            const std::size_t ligne = selonGenre(l.genre, [&](auto table) -> std::size_t {
                const auto& map = m_.*decltype(table)::map;
                const auto it = map.find(l.id);
                return it == map.end() ? 0 : it->second->ligne;
            });
            if (!ligne ||
                (l.pourquoi != LigneGardee::Pourquoi::vehiculeInconnu &&
                 l.pourquoi != LigneGardee::Pourquoi::genreAbsent && l.pourquoi != LigneGardee::Pourquoi::sansVoiture))
                return false;
            r_.remplacees.push_back({l.numero, ligne, l.genre, l.id});
            return true;
        });
        // An added vehicle has an added car record, or is a stock car the file gives a special line of its own.
        std::set<std::string_view, OrdreOctets> stock;
        for (const std::string_view id : speciauxDeStock_)
            if (const CAISSE* c = m_.caisseDuVehicule(id); c && !c->ajoute)
                stock.insert(id);
        r_.vehiculesAjoutes = voituresAjoutees_ + stock.size();
    }

private:
    template <class T>
    void lireDonnees(T, const Ligne& ligne, const EnTete& e, Jetons& jetons, bool peutDifferer)
    {
        using R = typename T::Record;
        constexpr Genre g = T::genre;
        auto& map = m_.*T::map;
        const std::size_t n = T::champs().size();
        R* r = nullptr;
        bool nouveau = false;
        if (auto it = map.find(e.id); it != map.end())
            r = it->second;
        else {
            const bool voiture = g == Genre::Voiture || m_.mapCaisse.count(e.id);
            if (commenceParUnMarqueur(e.id) || !voiture) {
                const std::size_t valeurs = compterJetons(jetons);
                // Its car line may come later in the file.
                if (valeurs >= n && !commenceParUnMarqueur(e.id) && peutDifferer)
                    differer(ligne, g);
                else
                    garder(ligne, g, e, valeurs);
                return;
            }
            r = m_.nouveauRecord(T{});
            nouveau = true;
        }
        // A later line of the same vehicle and kind replaces the values the earlier one gave.
        const std::size_t precedente = r->ligne;
        const Lues l = lireChamps(*r, T::champs(), jetons, r->ajoute, precedente ? r->valeursLues : 0);
        const std::size_t lues = l.valeurs;
        if (nouveau) {
            // Too few values to make a vehicle of: the line is kept as it is.
            if (lues < n) {
                m_.rendreRecord(T{});
                garder(ligne, g, e, lues);
                return;
            }
            if constexpr (g == Genre::Voiture)
                r->ID = e.id;
            map.emplace(std::string(e.id), r);
            if constexpr (g == Genre::Voiture)
                ++voituresAjoutees_;
            else
                speciauxDeStock_.push_back(e.id);
        }
        if (precedente && l.differe)
            r_.remplacees.push_back({precedente, ligne.numero, g, std::string(e.id)});
        r->ligne = ligne.numero;
        r->valeursLues = lues;
        ++r_.lignesVehicule;
        if (r->ajoute)
            ++r_.lignesAjoutees;
        if constexpr (g == Genre::Voiture) {
            ++r_.lignesVoiture;
            if (lues <= 32)
                ++r_.voituresAuPlus32;
            r_.plusLongueVoiture = std::max(r_.plusLongueVoiture, lues);
        }
        if (lues < n)
            r_.courtes.push_back({ligne.numero, g, std::string(e.id), lues});
        else if (const std::size_t reste = compterJetons(jetons))
            r_.enTrop.push_back({ligne.numero, g, std::string(e.id), n + reste});
    }

    void garder(const Ligne& ligne, Genre g, const EnTete& e, std::size_t valeurs)
    {
        using P = LigneGardee::Pourquoi;
        const std::string_view id = e.id;
        P pourquoi = P::vehiculeInconnu;
        if (g != Genre::Voiture && e.sansIdentifiant)
            pourquoi = P::sansIdentifiant;
        else if (g != Genre::Voiture && e.marqueur.size() > 1)
            pourquoi = P::marqueurColle;
        else if (commenceParUnMarqueur(id))
            pourquoi = P::marqueur;
        else if (g != Genre::Voiture && !m_.mapCaisse.count(id))
            pourquoi = P::sansVoiture;
        else if (g != Genre::Voiture)
            pourquoi = P::genreAbsent;
        r_.gardees.push_back({ligne.numero, g, std::string(ligne.texte), pourquoi, std::string(id), valeurs});
    }

    void differer(const Ligne& ligne, Genre g)
    {
        Jetons jetons(ligne.texte);
        const EnTete e = lireEnTete(g, jetons);
        differees_.insert({g, std::string(e.id)});
        lignesDifferees_.push_back({ligne.numero, g, ligne.texte});
    }

    struct Differee {
        std::size_t numero;
        Genre genre;
        std::string_view texte; // into the text being read
    };

    Modele& m_;
    RapportLecture& r_;
    std::set<std::pair<Genre, std::string>> differees_;
    std::vector<Differee> lignesDifferees_;
    std::size_t voituresAjoutees_ = 0;
    std::vector<std::string_view> speciauxDeStock_; // added special lines' identifiers, into the text being read
};

RapportLecture Modele::Lire(std::string_view texte)
{
    RapportLecture rapport;
    if (modeCreation) {
        pourChaqueLigne(texte, [&](const Ligne& ligne) {
            const Classement c = classer(ligne.texte);
            if (c.sorte == SorteLigne::Ignoree)
                return;
            if (c.sorte == SorteLigne::Anim) {
                // The stock's own "^" lines are kept apart: a save before any user file needs them.
                lignesAnimStock.emplace_back(ligne.texte);
                return;
            }
            Jetons jetons(ligne.texte);
            const std::string_view id = lireEnTete(c.genre, jetons).id;
            selonGenre(c.genre, [&](auto table) {
                using T = decltype(table);
                auto& proprietaire = this->*T::proprietaire;
                proprietaire.push_back(std::make_unique<typename T::Record>());
                auto* r = proprietaire.back().get();
                if constexpr (T::genre == Genre::Voiture)
                    r->ID = id;
                (this->*T::map)[std::string(id)] = r;
                (void)lireChamps<true, true, false>(*r, T::champs(), jetons);
            });
        });
        return rapport;
    }
    Lecture lecture(*this, rapport);
    pourChaqueLigne(texte, [&](const Ligne& ligne) {
        const Classement c = classer(ligne.texte);
        if (c.sorte == SorteLigne::Ignoree)
            return;
        if (c.sorte == SorteLigne::Anim) {
            lignesAnim.emplace_back(ligne.texte);
            return;
        }
        lecture.ligne(ligne, c.genre);
    });
    lecture.finir();
    for (const LigneGardee& l : rapport.gardees)
        lignesGardees.push_back(l);
    return rapport;
}

namespace {

// The rest of a stream in one string: sized up front when the stream can tell its length, so a large input
// costs one copy and not the doublings of a growing buffer.
std::string toutLire(std::istream& input)
{
    std::string tout;
    std::streambuf* sb = input.rdbuf();
    if (!sb || !input.good())
        return tout;
    // Finding the end moves the read position, hence the pubseekpos back to debut before anything
    // is read. An unseekable stream answers -1 and goes straight to the loop below.
    const auto debut = sb->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto fin = debut == -1 ? debut : sb->pubseekoff(0, std::ios::end, std::ios::in);
    if (fin != -1 && sb->pubseekpos(debut, std::ios::in) == debut) {
        tout.resize(static_cast<std::size_t>(fin - debut));
        // A text-mode stream can deliver fewer characters than its length says, for instance when
        // CR LF becomes LF, so the string is cut to the count sgetn returns.
        tout.resize(static_cast<std::size_t>(sb->sgetn(tout.data(), static_cast<std::streamsize>(tout.size()))));
    }
    // Whatever the length did not cover (or all of an unseekable stream).
    for (int c; (c = sb->sbumpc()) != std::char_traits<char>::eof();)
        tout.push_back(static_cast<char>(c));
    // Reading straight from the buffer does not touch the stream's own state, so the end of input
    // is flagged by hand.
    input.setstate(std::ios::eofbit);
    return tout;
}

} // namespace

RapportLecture Modele::Lire(std::istream& input)
{
    return Lire(std::string_view(toutLire(input)));
}

Modele::CAISSE* Modele::caisseDe(const std::string& id, CAISSE* lien) const
{
    // The link is set once a file has been opened; before that the car record is still in
    // mapCaisse under the same identifier. The result is null when neither place has it.
    if (lien)
        return lien;
    auto it = mapCaisse.find(id);
    return it == mapCaisse.end() ? nullptr : it->second;
}

Modele::CAISSE* Modele::caisseDuVehicule(std::string_view id) const
{
    if (auto it = mapCaisse.find(id); it != mapCaisse.end())
        return it->second;
    if (auto it = mapMoto.find(id); it != mapMoto.end() && it->second->caisse)
        return it->second->caisse;
    if (auto it = mapAvion.find(id); it != mapAvion.end() && it->second->caisse)
        return it->second->caisse;
    if (auto it = mapBateau.find(id); it != mapBateau.end() && it->second->caisse)
        return it->second->caisse;
    return nullptr;
}

bool Modele::estSpecial(const std::string& id) const
{
    return mapMoto.count(id) || mapAvion.count(id) || mapBateau.count(id);
}

void Modele::Ecrire(std::string& sortie)
{
    sortie.reserve(sortie.size() + 64 * 1024); // the game's file is about 60 KB
    // Before the first user file no link is set and mapCaisse still holds the special vehicles' car records:
    // they are then written in the groups of their kind, as after an open, so the file is always complete.
    // A special record always has a car record in the stock data; one without has no identifier to write.
    parcourirLignes([&sortie](const std::string&, Genre g, const auto& record, const CAISSE* caisse) {
        if (!caisse)
            return;
        ecrireLigne(sortie, g, caisse->ID, record);
        sortie += '\n';
    });
    // The lines the model could not take in, as the file had them: nothing a save writes is lost.
    for (const LigneGardee& l : lignesGardees) {
        sortie += l.texte;
        sortie += '\n';
    }
    sortie += ';';
    // Before any user file the only "^" lines are the stock's, and the game's file needs them.
    for (const std::string& l : modeCreation ? lignesAnimStock : lignesAnim) {
        sortie += '\n';
        sortie += l;
    }
    itCaisse = mapCaisse.end();
    itMoto = mapMoto.end();
    itAvion = mapAvion.end();
    itBateau = mapBateau.end();
}

void Modele::Ecrire(std::ostream& output)
{
    std::string sortie;
    Ecrire(sortie);
    output.write(sortie.data(), static_cast<std::streamsize>(sortie.size()));
}

void Modele::ReinsererCaisses()
{
    for (itMoto = mapMoto.begin(); itMoto != mapMoto.end(); ++itMoto)
        mapCaisse[itMoto->first] = itMoto->second->caisse;
    for (itBateau = mapBateau.begin(); itBateau != mapBateau.end(); ++itBateau)
        mapCaisse[itBateau->first] = itBateau->second->caisse;
    for (itAvion = mapAvion.begin(); itAvion != mapAvion.end(); ++itAvion)
        mapCaisse[itAvion->first] = itAvion->second->caisse;
    // The next file starts from the stock vehicles alone.
    oublierAjouts();
}

template <class T>
typename T::Record* Modele::nouveauRecord(T)
{
    auto& proprietaire = this->*T::proprietaire;
    auto& libres = this->*T::libres;
    if (libres.empty())
        proprietaire.push_back(std::make_unique<typename T::Record>());
    else {
        proprietaire.push_back(std::move(libres.back()));
        libres.pop_back();
    }
    auto* r = proprietaire.back().get();
    // Every text is set by the line that makes it a vehicle (it has all its values).
    r->ajoute = true;
    r->ligne = r->valeursLues = 0;
    if constexpr (T::genre != Genre::Voiture)
        r->caisse = nullptr;
    return r;
}

template <class T>
void Modele::rendreRecord(T)
{
    auto& proprietaire = this->*T::proprietaire;
    (this->*T::libres).push_back(std::move(proprietaire.back()));
    proprietaire.pop_back();
}

void Modele::oublierAjouts()
{
    lignesGardees.clear();
    for (Genre g : kTousLesGenres)
        selonGenre(g, [this](auto table) {
            using T = decltype(table);
            auto& map = this->*T::map;
            std::erase_if(map, [](const auto& e) { return e.second == nullptr || e.second->ajoute; });
            (this->*T::curseur) = map.end();
            // Kept for the next file's added vehicles, up to a point: a reload costs no allocation.
            auto& proprietaire = this->*T::proprietaire;
            auto& libres = this->*T::libres;
            for (auto& r : proprietaire)
                if (r->ajoute) {
                    if (libres.size() < kRecordsLibres)
                        libres.push_back(std::move(r));
                    else
                        r.reset();
                }
            std::erase_if(proprietaire, [](const auto& r) { return r == nullptr; });
        });
}

// Moves each special vehicle's car record from mapCaisse to its link, and must run after the file
// is read. The order of the loops matters: the first kind to claim a record erases it from
// mapCaisse, and later kinds copy the link from an earlier one. For an identifier that is both
// bike and plane, the bike loop takes the record and the plane loop finds it through mapMoto.
void Modele::RattacherCaisses()
{
    for (itMoto = mapMoto.begin(); itMoto != mapMoto.end(); ++itMoto) {
        itCaisse = mapCaisse.find(itMoto->first);
        if (itCaisse != mapCaisse.end()) {
            itMoto->second->caisse = itCaisse->second;
            mapCaisse.erase(itCaisse);
        }
    }
    for (itBateau = mapBateau.begin(); itBateau != mapBateau.end(); ++itBateau) {
        itCaisse = mapCaisse.find(itBateau->first);
        if (itCaisse != mapCaisse.end()) {
            itBateau->second->caisse = itCaisse->second;
            mapCaisse.erase(itCaisse);
        } else if (auto m = mapMoto.find(itBateau->first); m != mapMoto.end()) {
            itBateau->second->caisse = m->second->caisse;
        }
    }
    for (itAvion = mapAvion.begin(); itAvion != mapAvion.end(); ++itAvion) {
        itCaisse = mapCaisse.find(itAvion->first);
        if (itCaisse != mapCaisse.end()) {
            itAvion->second->caisse = itCaisse->second;
            mapCaisse.erase(itCaisse);
        } else if (auto m = mapMoto.find(itAvion->first); m != mapMoto.end()) {
            itAvion->second->caisse = m->second->caisse;
        } else if (auto b = mapBateau.find(itAvion->first); b != mapBateau.end()) {
            itAvion->second->caisse = b->second->caisse;
        }
    }
    // erase leaves itCaisse invalid, so it must not be kept as it is after the last loop.
    itCaisse = mapCaisse.end();
}

const Modele& Modele::stockLu()
{
    // Built on first use (the initialisation of a local static is thread-safe), then only read.
    static const std::unique_ptr<const Modele> stock = [] {
        auto m = std::make_unique<Modele>();
        std::ostringstream flux;
        EcrireStock(flux);
        // view() shows the stream's own buffer without a copy, so flux must stay alive and
        // unchanged until Lire returns.
        m->Lire(std::string_view(flux.view()));
        return m;
    }();
    return *stock;
}

void Modele::chargerStock()
{
    const Modele& stock = stockLu();
    modeCreation = true;
    lignesAnimStock = stock.lignesAnimStock;
    // What reading the stock's lines in creating mode does to a model: a new record per line, stored under its
    // identifier. Special records are not linked yet.
    for (Genre g : kTousLesGenres)
        selonGenre(g, [&](auto table) {
            using T = decltype(table);
            auto& map = this->*T::map;
            auto& proprietaire = this->*T::proprietaire;
            for (const auto& [id, r] : stock.*T::map) {
                proprietaire.push_back(std::make_unique<typename T::Record>(*r));
                if constexpr (T::genre != Genre::Voiture)
                    proprietaire.back()->caisse = nullptr;
                map.insert_or_assign(map.end(), id, proprietaire.back().get());
            }
        });
}

RapportLecture Modele::ouvrir(std::string_view texte)
{
    if (!modeCreation)
        ReinsererCaisses();
    modeCreation = false;
    lignesAnim.clear();
    lignesGardees.clear();
    // Which line set a record is the file's own.
    for (Genre g : kTousLesGenres)
        selonGenre(g, [this](auto table) {
            for (auto& r : this->*decltype(table)::proprietaire)
                r->ligne = r->valeursLues = 0;
        });
    auto rapport = Lire(texte);
    RattacherCaisses();
    return rapport;
}

RapportLecture Modele::ouvrir(std::istream& input)
{
    return ouvrir(std::string_view(toutLire(input)));
}

bool Modele::estAjoute(const std::string& id) const
{
    if (const CAISSE* c = caisseDuVehicule(id); c && c->ajoute)
        return true;
    bool ajoute = false;
    for (Genre g : kGenresSpeciaux)
        selonGenre(g, [&](auto table) {
            const auto& map = this->*decltype(table)::map;
            if (const auto it = map.find(id); it != map.end() && it->second->ajoute)
                ajoute = true;
        });
    return ajoute;
}

std::optional<Phrase> Modele::refusNouvelIdentifiant(const std::string& id, const std::string& depuis) const
{
    if (id.empty())
        return phrase(Texte::identifiantVide);
    const Phrase cite = phrase(Texte::citation, {tel(id, true)});
    if (std::any_of(id.begin(), id.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return estBlanc(c) || u < 0x20 || u == 0x7F;
        }))
        return phrase(Texte::identifiantAvecBlancs, {cite});
    if (commenceParUnMarqueur(id))
        return phrase(Texte::identifiantMarqueur, {cite, tel(id.substr(0, 1))});
    if (mapCaisse.count(id) || estSpecial(id))
        return phrase(Texte::identifiantPris, {cite});
    // Each of the vehicle's lines, written with the new identifier, must fit what a reader takes.
    std::size_t plusLongue = 0;
    parcourirLignes([&](const std::string& cle, Genre g, const auto& record, const CAISSE* caisse) {
        if (cle != depuis || !caisse)
            return;
        std::string ligne;
        ecrireLigne(ligne, g, id, record);
        plusLongue = std::max(plusLongue, ligne.size());
    });
    if (plusLongue > kLigneMax)
        return phrase(Texte::identifiantTropLong, {cite, nombre(plusLongue), nombre(kLigneMax)});
    return std::nullopt;
}

bool Modele::ajouterVehicule(const std::string& id, const std::string& depuis)
{
    if (modeCreation || refusNouvelIdentifiant(id, depuis))
        return false;
    const CAISSE* source = caisseDuVehicule(depuis);
    const bool special = estSpecial(depuis);
    if (!source)
        return false;
    // The copy's texts as they are now are its stock texts: a reset puts them back.
    auto commeOrigine = [](auto& record) {
        for (const auto& champ : champsDe(record))
            (record.*champ.membre).origine = (record.*champ.membre).valeur;
        record.ajoute = true;
    };
    caisses_.push_back(std::make_unique<CAISSE>(*source));
    CAISSE* caisse = caisses_.back().get();
    caisse->ID = id;
    commeOrigine(*caisse);
    if (!special)
        mapCaisse.emplace(id, caisse);
    for (Genre g : kGenresSpeciaux)
        selonGenre(g, [&](auto table) {
            using T = decltype(table);
            if constexpr (T::genre != Genre::Voiture) {
                auto& map = this->*T::map;
                const auto it = map.find(depuis);
                if (it == map.end())
                    return;
                auto& proprietaire = this->*T::proprietaire;
                proprietaire.push_back(std::make_unique<typename T::Record>(*it->second));
                auto* r = proprietaire.back().get();
                r->caisse = caisse;
                commeOrigine(*r);
                map.emplace(id, r);
            }
        });
    return true;
}

bool Modele::supprimerVehicule(const std::string& id, Genre genre)
{
    const CAISSE* caisse = caisseDuVehicule(id);
    // A vehicle the file adds goes whole; a stock vehicle loses only a line the file added to it. The records
    // stay alive until the next open: the window may still hold them.
    if (caisse && caisse->ajoute) {
        mapCaisse.erase(id);
        mapMoto.erase(id);
        mapAvion.erase(id);
        mapBateau.erase(id);
        return true;
    }
    bool retire = false;
    selonGenre(genre, [&](auto table) {
        using T = decltype(table);
        if constexpr (T::genre != Genre::Voiture) {
            auto& map = this->*T::map;
            if (const auto it = map.find(id); it != map.end() && it->second->ajoute) {
                CAISSE* c = it->second->caisse;
                map.erase(it);
                // A car that has no special line left is a plain car again.
                if (c && !estSpecial(id))
                    mapCaisse.emplace(id, c);
                retire = true;
            }
        }
    });
    return retire;
}

namespace {

// Resets just the columns named in the table; a car's ID and a special record's link are not among
// them.
template <class R, std::size_t N>
void remettre(R& r, const std::array<Modele::Champ<R>, N>& champs)
{
    for (const auto& champ : champs)
        (r.*champ.membre).reinitialiser();
}

} // namespace

void Modele::reinitialiser(CAISSE& r)
{
    remettre(r, champsCaisse);
}
void Modele::reinitialiser(MOTO& r)
{
    remettre(r, champsMoto);
}
void Modele::reinitialiser(AVION& r)
{
    remettre(r, champsAvion);
}
void Modele::reinitialiser(BATEAU& r)
{
    remettre(r, champsBateau);
}

void Modele::reinitialiserTout()
{
    // A special vehicle's car record is put back through its link (it may be out of mapCaisse).
    for (itCaisse = mapCaisse.begin(); itCaisse != mapCaisse.end(); ++itCaisse)
        reinitialiser(*itCaisse->second);
    for (itMoto = mapMoto.begin(); itMoto != mapMoto.end(); ++itMoto)
        reinitialiserVehicule(*itMoto->second);
    for (itAvion = mapAvion.begin(); itAvion != mapAvion.end(); ++itAvion)
        reinitialiserVehicule(*itAvion->second);
    for (itBateau = mapBateau.begin(); itBateau != mapBateau.end(); ++itBateau)
        reinitialiserVehicule(*itBateau->second);
}

namespace {

// Such a value would shift the columns when the line is read back. An empty one leaves two blanks
// in a row, which count as one separator, so the next value takes its place; "1 2" would come back
// as two values.
bool casseLaLigne(const std::string& v)
{
    if (v.empty())
        return true;
    for (char c : v)
        if (estBlanc(c))
            return true;
    return false;
}

} // namespace

std::vector<ValeurInvalide> Modele::valeursInvalides() const
{
    std::vector<ValeurInvalide> out;
    parcourirEnOrdre([this, &out](const std::string& id, Genre g, const auto& record) {
        // The line's length as the writer lays it out: marker, identifier, then a blank before each value.
        std::size_t longueur = 0;
        if constexpr (std::is_same_v<std::decay_t<decltype(record)>, CAISSE>) {
            if (casseLaLigne(record.ID))
                out.push_back({record.ID, g, "ID", record.ID, ValeurInvalide::Defaut::blanc, 0, std::nullopt});
            longueur = record.ID.size();
        } else {
            const CAISSE* c = caisseDe(id, record.caisse);
            // The 2 is the marker and the blank after it. A bike with a five-character identifier
            // starts at 7, and fifteen values of four characters add 5 each, giving 82.
            longueur = 2 + (c ? c->ID.size() : id.size());
        }
        const auto& champs = champsDe(record);
        std::optional<std::size_t> plusLong; // none: the identifier
        const std::string* textePlusLong = &id;
        for (std::size_t i = 0; i < champs.size(); ++i) {
            const std::string& v = (record.*champs[i].membre).valeur;
            if (casseLaLigne(v))
                out.push_back({id, g, champs[i].nom, v, ValeurInvalide::Defaut::blanc, 0, i});
            longueur += 1 + v.size();
            // The comparison is strict, so among equally long texts the earliest is reported, the
            // identifier coming first.
            if (v.size() > textePlusLong->size()) {
                plusLong = i;
                textePlusLong = &v;
            }
        }
        // A line of exactly kLigneMax characters is still read whole; from one more on,
        // pourChaqueLigne cuts it. The longest text is named as the one to shorten, and a line
        // gets at most one such entry.
        if (longueur > kLigneMax)
            out.push_back({id, g, plusLong ? champs[*plusLong].nom : "ID", *textePlusLong,
                           ValeurInvalide::Defaut::ligneTropLongue, longueur, plusLong});
    });
    return out;
}

} // namespace vireclat

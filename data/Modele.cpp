#include "Modele.h"

#include "Edition.h"
#include "Lignes.h"
#include "Unit2.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace vireclat {

std::string_view nomGenre(Genre g)
{
    switch (g) {
    case Genre::Voiture: return "car";
    case Genre::Moto: return "bike";
    case Genre::Avion: return "flying";
    case Genre::Bateau: return "boat";
    }
    return "car";
}

Texte texteGenre(Genre g)
{
    switch (g) {
    case Genre::Voiture: return Texte::genreVoiture;
    case Genre::Moto: return Texte::genreMoto;
    case Genre::Avion: return Texte::genreAvion;
    case Genre::Bateau: return Texte::genreBateau;
    }
    return Texte::genreVoiture;
}

std::string_view nomGenreFrancais(Genre g)
{
    return francais(texteGenre(g));
}

using C = Modele::CAISSE;
using M = Modele::MOTO;
using A = Modele::AVION;
using B = Modele::BATEAU;

const std::array<Modele::Champ<C>, 35> Modele::champsCaisse = {{
    {"fMass", &C::fMass},
    {"fTurnMass", &C::fTurnMass},
    {"fDragMult", &C::fDragMult},
    {"CentreOfMassX", &C::CentreOfMassX},
    {"CentreOfMassY", &C::CentreOfMassY},
    {"CentreOfMassZ", &C::CentreOfMassZ},
    {"nPercentSubmerged", &C::nPercentSubmerged},
    {"fTractionMultiplier", &C::fTractionMultiplier},
    {"fTractionLoss", &C::fTractionLoss},
    {"fTractionBias", &C::fTractionBias},
    {"nNumberOfGears", &C::nNumberOfGears},
    {"fMaxVelocity", &C::fMaxVelocity},
    {"fEngineAcceleration", &C::fEngineAcceleration},
    {"fEngineInertia", &C::fEngineInertia},
    {"nDriveType", &C::nDriveType},
    {"nEngineType", &C::nEngineType},
    {"fBrakeDeceleration", &C::fBrakeDeceleration},
    {"fBrakeBias", &C::fBrakeBias},
    {"bABS", &C::bABS},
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
    {"nMonetaryValue", &C::nMonetaryValue},
    {"ModelFlags", &C::ModelFlags},
    {"HandlingFlags", &C::HandlingFlags},
    {"FrontLight", &C::FrontLight},
    {"RearLight", &C::RearLight},
    {"AnimGroup", &C::AnimGroup},
}};

const std::array<Modele::Champ<M>, 15> Modele::champsMoto = {{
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

const std::array<Modele::Champ<A>, 21> Modele::champsAvion = {{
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

const std::array<Modele::Champ<B>, 14> Modele::champsBateau = {{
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

Modele::Modele() : itCaisse(mapCaisse.end()), itMoto(mapMoto.end()), itAvion(mapAvion.end()), itBateau(mapBateau.end())
{}

Modele::~Modele()
{
    lignesAnim.clear();
    mapBateau.clear();
    mapAvion.clear();
    mapMoto.clear();
    mapCaisse.clear();
}

namespace {

// A token into a value without going through the general string replace: most values keep their length.
inline void affecter(std::string& s, std::string_view v)
{
    if (v.size() == s.size())
        std::memcpy(s.data(), v.data(), v.size());
    else
        s.assign(v);
}

template <class R, std::size_t N>
void lireChamps(R& record, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons, bool creation)
{
    std::string_view jeton;
    for (const auto& champ : champs) {
        Modele::PROP& p = record.*champ.membre;
        // A missing value keeps its text; in creating mode it is then empty.
        if (jetons.lire(jeton))
            affecter(p.valeur, jeton);
        else if (!creation)
            break;
        if (creation)
            p.origine = p.valeur;
    }
}

// One data line into its record: a new one (creating mode) or the one stored under the identifier.
// False when updating mode has no record for it.
template <class R, class Map, std::size_t N>
bool lireRecord(Map& map, std::string_view id, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons,
                bool creation, std::vector<std::unique_ptr<R>>& proprietaire)
{
    R* r = nullptr;
    if (creation) {
        proprietaire.push_back(std::make_unique<R>());
        r = proprietaire.back().get();
        if constexpr (std::is_same_v<R, Modele::CAISSE>)
            r->ID = id;
        map[std::string(id)] = r;
    } else {
        auto it = map.find(id);
        if (it == map.end())
            return false;
        r = it->second;
    }
    lireChamps(*r, champs, jetons, creation);
    return true;
}

} // namespace

std::vector<LigneIgnoree> Modele::Lire(std::string_view texte)
{
    std::vector<LigneIgnoree> ignorees;
    pourChaqueLigne(texte, [&](const Ligne& ligne) {
        const Classement c = classer(ligne.texte);
        if (c.sorte == SorteLigne::Ignoree)
            return;
        if (c.sorte == SorteLigne::Anim) {
            // The stock's own "^" lines are kept apart: a save before any user file needs them.
            (modeCreation ? lignesAnimStock : lignesAnim).emplace_back(ligne.texte);
            return;
        }
        Jetons jetons(ligne.texte);
        const std::string_view id = lireEnTete(c.genre, jetons).id;
        bool lue = false;
        switch (c.genre) {
        case Genre::Voiture: lue = lireRecord(mapCaisse, id, champsCaisse, jetons, modeCreation, caisses_); break;
        case Genre::Moto: lue = lireRecord(mapMoto, id, champsMoto, jetons, modeCreation, motos_); break;
        case Genre::Avion: lue = lireRecord(mapAvion, id, champsAvion, jetons, modeCreation, avions_); break;
        case Genre::Bateau: lue = lireRecord(mapBateau, id, champsBateau, jetons, modeCreation, bateaux_); break;
        }
        if (!lue)
            ignorees.push_back({ligne.numero, c.genre, std::string(ligne.texte)});
    });
    return ignorees;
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
    const auto debut = sb->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto fin = debut == -1 ? debut : sb->pubseekoff(0, std::ios::end, std::ios::in);
    if (fin != -1 && sb->pubseekpos(debut, std::ios::in) == debut) {
        tout.resize(static_cast<std::size_t>(fin - debut));
        tout.resize(static_cast<std::size_t>(sb->sgetn(tout.data(), static_cast<std::streamsize>(tout.size()))));
    }
    // Whatever the length did not cover (or all of an unseekable stream).
    for (int c; (c = sb->sbumpc()) != std::char_traits<char>::eof();)
        tout.push_back(static_cast<char>(c));
    input.setstate(std::ios::eofbit);
    return tout;
}

} // namespace

std::vector<LigneIgnoree> Modele::Lire(std::istream& input)
{
    return Lire(std::string_view(toutLire(input)));
}

Modele::CAISSE* Modele::caisseDe(const std::string& id, CAISSE* lien) const
{
    if (lien)
        return lien;
    auto it = mapCaisse.find(id);
    return it == mapCaisse.end() ? nullptr : it->second;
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
}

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
    itCaisse = mapCaisse.end();
}

const Modele& Modele::stockLu()
{
    // Built on first use (the initialisation of a local static is thread-safe), then only read.
    static const std::unique_ptr<const Modele> stock = [] {
        auto m = std::make_unique<Modele>();
        std::ostringstream flux;
        EcrireStock(flux);
        m->Lire(std::string_view(flux.view()));
        return m;
    }();
    return *stock;
}

namespace {

// What reading the stock's lines in creating mode does to a model: a new record per line, stored under its
// identifier. Special records are not linked yet.
template <class R, class Map>
void copierRecords(const Map& source, Map& map, std::vector<std::unique_ptr<R>>& proprietaire)
{
    for (const auto& [id, r] : source) {
        proprietaire.push_back(std::make_unique<R>(*r));
        if constexpr (!std::is_same_v<R, Modele::CAISSE>)
            proprietaire.back()->caisse = nullptr;
        map.insert_or_assign(map.end(), id, proprietaire.back().get());
    }
}

} // namespace

void Modele::chargerStock()
{
    const Modele& stock = stockLu();
    modeCreation = true;
    lignesAnimStock = stock.lignesAnimStock;
    copierRecords(stock.mapCaisse, mapCaisse, caisses_);
    copierRecords(stock.mapMoto, mapMoto, motos_);
    copierRecords(stock.mapAvion, mapAvion, avions_);
    copierRecords(stock.mapBateau, mapBateau, bateaux_);
}

std::vector<LigneIgnoree> Modele::ouvrir(std::string_view texte)
{
    if (!modeCreation)
        ReinsererCaisses();
    modeCreation = false;
    lignesAnim.clear();
    auto ignorees = Lire(texte);
    RattacherCaisses();
    return ignorees;
}

std::vector<LigneIgnoree> Modele::ouvrir(std::istream& input)
{
    return ouvrir(std::string_view(toutLire(input)));
}

namespace {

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
            if (v.size() > textePlusLong->size()) {
                plusLong = i;
                textePlusLong = &v;
            }
        }
        if (longueur > kLigneMax)
            out.push_back({id, g, plusLong ? champs[*plusLong].nom : "ID", *textePlusLong,
                           ValeurInvalide::Defaut::ligneTropLongue, longueur, plusLong});
    });
    return out;
}

} // namespace vireclat

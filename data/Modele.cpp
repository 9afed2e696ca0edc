#include "Modele.h"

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

std::string_view nomGenreFrancais(Genre g)
{
    switch (g) {
    case Genre::Voiture: return "voiture";
    case Genre::Moto: return "moto";
    case Genre::Avion: return "avion";
    case Genre::Bateau: return "bateau";
    }
    return "voiture";
}

bool OrdreOctets::operator()(const std::string& a, const std::string& b) const noexcept
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0; // memcmp compares as unsigned char
    return c < 0 || (c == 0 && a.size() < b.size());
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

// Token reader over one line. Once a read fails, later reads on the line fail too.
class Jetons {
public:
    explicit Jetons(std::string_view ligne) : ligne_(ligne) {}

    // Puts the next token into `sortie`; on failure `sortie` is left as it was.
    bool lire(std::string& sortie)
    {
        if (echec_)
            return false;
        while (pos_ < ligne_.size() && estBlanc(ligne_[pos_]))
            ++pos_;
        if (pos_ == ligne_.size()) {
            echec_ = true;
            return false;
        }
        const std::size_t debut = pos_;
        while (pos_ < ligne_.size() && !estBlanc(ligne_[pos_]))
            ++pos_;
        sortie.assign(ligne_.data() + debut, pos_ - debut);
        return true;
    }

private:
    std::string_view ligne_;
    std::size_t pos_ = 0;
    bool echec_ = false;
};

template <class R, std::size_t N>
void lireChamps(R& record, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons, bool creation)
{
    for (const auto& champ : champs) {
        Modele::PROP& p = record.*champ.membre;
        jetons.lire(p.valeur);
        if (creation)
            p.origine = p.valeur;
    }
}

// Finds the record to update (updating mode) or creates one (creating mode). Null: the line is skipped.
template <class R, class Map>
R* recordPour(Map& map, const std::string& id, bool creation, std::vector<std::unique_ptr<R>>& proprietaire)
{
    if (creation) {
        proprietaire.push_back(std::make_unique<R>());
        return proprietaire.back().get();
    }
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// One data line into its record: the one created (creating mode) or the one stored under the identifier.
// False when updating mode has no record for it.
template <class R, class Map, std::size_t N>
bool lireRecord(Map& map, const std::string& id, const std::array<Modele::Champ<R>, N>& champs, Jetons& jetons,
                bool creation, std::vector<std::unique_ptr<R>>& proprietaire)
{
    R* r = recordPour(map, id, creation, proprietaire);
    if (!r)
        return false;
    if constexpr (std::is_same_v<R, Modele::CAISSE>)
        r->ID = id;
    lireChamps(*r, champs, jetons, creation);
    map[id] = r;
    return true;
}

template <class R, std::size_t N>
void ecrireChamps(std::ostream& out, const R& record, const std::array<Modele::Champ<R>, N>& champs)
{
    for (const auto& champ : champs) {
        out.put(' ');
        const std::string& v = (record.*champ.membre).valeur;
        out.write(v.data(), static_cast<std::streamsize>(v.size()));
    }
    out.put('\n');
}

void ecrireTexte(std::ostream& out, const std::string& s)
{
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

} // namespace

std::vector<LigneIgnoree> Modele::Lire(std::istream& input)
{
    std::vector<LigneIgnoree> ignorees;
    std::string ligne;
    std::string id;
    std::size_t numero = 0;
    while (lireLigne(input, ligne)) {
        ++numero;
        const auto nul = ligne.find('\0');
        if (nul != std::string::npos)
            ligne.resize(nul);
        if (ligne.empty())
            continue;

        const char premier = ligne[0];
        if (premier == ';')
            continue;
        if (premier == '^') {
            (modeCreation ? lignesAnimStock : lignesAnim).push_back(ligne);
            continue;
        }

        Genre genre = Genre::Voiture;
        if (premier == '!')
            genre = Genre::Moto;
        else if (premier == '$')
            genre = Genre::Avion;
        else if (premier == '%')
            genre = Genre::Bateau;

        Jetons jetons(ligne);
        id.clear();
        if (genre != Genre::Voiture)
            jetons.lire(id); // the marker, with anything joined to it; stays the identifier if nothing follows
        jetons.lire(id);

        bool lue = false;
        switch (genre) {
        case Genre::Voiture: lue = lireRecord(mapCaisse, id, champsCaisse, jetons, modeCreation, caisses_); break;
        case Genre::Moto: lue = lireRecord(mapMoto, id, champsMoto, jetons, modeCreation, motos_); break;
        case Genre::Avion: lue = lireRecord(mapAvion, id, champsAvion, jetons, modeCreation, avions_); break;
        case Genre::Bateau: lue = lireRecord(mapBateau, id, champsBateau, jetons, modeCreation, bateaux_); break;
        }
        if (!lue)
            ignorees.push_back({numero, genre, ligne});
    }
    return ignorees;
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

void Modele::Ecrire(std::ostream& output)
{
    // Before the first user file no link is set and mapCaisse still holds the special vehicles' car records:
    // they are then written in the groups of their kind, as after an open, so the file is always complete.
    auto ecrireCaisse = [&output](const CAISSE* c) {
        if (!c)
            return;
        ecrireTexte(output, c->ID);
        ecrireChamps(output, *c, champsCaisse);
    };

    for (itCaisse = mapCaisse.begin(); itCaisse != mapCaisse.end(); ++itCaisse)
        if (!estSpecial(itCaisse->first))
            ecrireCaisse(itCaisse->second);
    for (itMoto = mapMoto.begin(); itMoto != mapMoto.end(); ++itMoto)
        ecrireCaisse(caisseDe(itMoto->first, itMoto->second->caisse));
    for (itAvion = mapAvion.begin(); itAvion != mapAvion.end(); ++itAvion)
        ecrireCaisse(caisseDe(itAvion->first, itAvion->second->caisse));
    for (itBateau = mapBateau.begin(); itBateau != mapBateau.end(); ++itBateau)
        ecrireCaisse(caisseDe(itBateau->first, itBateau->second->caisse));

    // A special record always has a car record in the stock data; one without would have no identifier to write.
    for (itMoto = mapMoto.begin(); itMoto != mapMoto.end(); ++itMoto)
        if (const CAISSE* c = caisseDe(itMoto->first, itMoto->second->caisse)) {
            output << "! ";
            ecrireTexte(output, c->ID);
            ecrireChamps(output, *itMoto->second, champsMoto);
        }
    for (itAvion = mapAvion.begin(); itAvion != mapAvion.end(); ++itAvion)
        if (const CAISSE* c = caisseDe(itAvion->first, itAvion->second->caisse)) {
            output << "$ ";
            ecrireTexte(output, c->ID);
            ecrireChamps(output, *itAvion->second, champsAvion);
        }
    for (itBateau = mapBateau.begin(); itBateau != mapBateau.end(); ++itBateau)
        if (const CAISSE* c = caisseDe(itBateau->first, itBateau->second->caisse)) {
            output << "% ";
            ecrireTexte(output, c->ID);
            ecrireChamps(output, *itBateau->second, champsBateau);
        }

    output.put(';');
    // Before any user file the only "^" lines are the stock's, and the game's file needs them.
    for (const std::string& l : modeCreation ? lignesAnimStock : lignesAnim) {
        output.put('\n');
        ecrireTexte(output, l);
    }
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

void Modele::chargerStock()
{
    std::stringstream flux;
    EcrireStock(flux);
    modeCreation = true;
    lignesAnimStock.clear();
    Lire(flux);
}

std::vector<LigneIgnoree> Modele::ouvrir(std::istream& input)
{
    if (!modeCreation)
        ReinsererCaisses();
    modeCreation = false;
    lignesAnim.clear();
    auto ignorees = Lire(input);
    RattacherCaisses();
    return ignorees;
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
    parcourirEnOrdre([&out](const std::string& id, Genre g, const auto& record) {
        if constexpr (std::is_same_v<std::decay_t<decltype(record)>, CAISSE>)
            if (casseLaLigne(record.ID))
                out.push_back({record.ID, g, "ID", record.ID});
        for (const auto& champ : champsDe(record)) {
            const std::string& v = (record.*champ.membre).valeur;
            if (casseLaLigne(v))
                out.push_back({id, g, champ.nom, v});
        }
    });
    return out;
}

} // namespace vireclat

// What each tab sheet holds: one row per labelled control, in the order the sheet shows them.
// Captions are the window's own French texts, trailing spaces included.

#include "Disposition.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

const std::vector<LigneFeuille> lignesGeneral = {
    {nullptr, 0, "Identifiant véhicule : ", "EditID", Controle::Id, nullptr, false},
    {"Masses (en Kg) : ", 0, "Masse du véhicule : ", "EditfMass", Controle::Edit, "fMass", false},
    {"Masses (en Kg) : ", 0, "Masse en tournant : ", "EditfTurnMass", Controle::Edit, "fTurnMass", false},
    {"Moteur : ", 0, "Nombre de vitesses : ", "EditnNumberOfGears", Controle::Edit, "nNumberOfGears", false},
    {"Moteur : ", 0, "Vitesse maximum (Km/h) : ", "EditfMaxVelocity", Controle::Edit, "fMaxVelocity", false},
    {"Moteur : ", 0, "Acceleration (m.s-²) : ", "EditfEngineAcceleration", Controle::Edit, "fEngineAcceleration",
     false},
    {"Moteur : ", 0, "Inertie : ", "EditfEngineInertia", Controle::Edit, "fEngineInertia", false},
    {"Moteur : ", 0, "Coefficient de traction : ", "EditfTractionMultiplier", Controle::Edit, "fTractionMultiplier",
     false},
    {"Moteur : ", 0, "Perte de traction : ", "EditfTractionLoss", Controle::Edit, "fTractionLoss", false},
    {"Moteur : ", 0, "Polarisation de traction : ", "EditfTractionBias", Controle::Edit, "fTractionBias", false},
    {"Moteur : ", 0, "Résistance de direction : ", "EditfSteeringLock", Controle::Edit, "fSteeringLock", false},
    {"Moteur : ", 0, "Type de conduite : ", "ComboBoxnDriveType", Controle::Liste, "nDriveType", false},
    {"Moteur : ", 0, "Type de moteur : ", "ComboBoxnEngineType", Controle::Liste, "nEngineType", false},
    {"Equilibrage : ", 1, "Centre de gravité : ", nullptr, Controle::Entete, nullptr, false},
    {"Equilibrage : ", 1, "X : ", "EditCentreOfMassX", Controle::Edit, "CentreOfMassX", false},
    {"Equilibrage : ", 1, "Y : ", "EditCentreOfMassY", Controle::Edit, "CentreOfMassY", false},
    {"Equilibrage : ", 1, "Z : ", "EditCentreOfMassZ", Controle::Edit, "CentreOfMassZ", false},
    {"Divers : ", 1, "Coefficient de dérapage : ", "EditfDragMult", Controle::Edit, "fDragMult", false},
    {"Divers : ", 1, "Coefficient de dégats : ", "EditfCollisionDamageMultiplier", Controle::Edit,
     "fCollisionDamageMultiplier", false},
    {"Divers : ", 1, "Position conducteur : ", "EditfSeatOffsetDistance", Controle::Edit, "fSeatOffsetDistance", false},
    {"Divers : ", 1, "Valeur monétaire : ", "EditnMonetaryValue", Controle::Edit, "nMonetaryValue", false},
    {"Divers : ", 1, "Assistant de freinage (ABS) : ", "CheckBoxbABS", Controle::Abs, "bABS", false},
    {"Divers : ", 1, "Immersion dans l'eau (en %) : ", "EditnPercentSubmerged", Controle::Edit, "nPercentSubmerged",
     false},
    {"Freinage : ", 1, "Décélération (m.s-²) : ", "EditfBrakeDeceleration", Controle::Edit, "fBrakeDeceleration",
     false},
    {"Freinage : ", 1, "Polarisation du frein : ", "EditfBrakeBias", Controle::Edit, "fBrakeBias", false},
    {"Eclairage : ", 1, "Avant : ", "ComboBoxFrontLight", Controle::Liste, "FrontLight", false},
    {"Eclairage : ", 1, "Arrière : ", "ComboBoxRearLight", Controle::Liste, "RearLight", false},
};

const std::vector<LigneFeuille> lignesSuspensions = {
    {"Puissance : ", 0, "Coefficent de duretée : ", "EditfSuspensionForceLevel", Controle::Edit,
     "fSuspensionForceLevel", false},
    {"Puissance : ", 0, "Coefficient d'atténuation : ", "EditfSuspensionDampingLevel", Controle::Edit,
     "fSuspensionDampingLevel", false},
    {"Puissance : ", 0, "Atténuation à grande vitesse : ", "EditfSuspensionHighSpdComDamp", Controle::Edit,
     "fSuspensionHighSpdComDamp", false},
    {"Dimensions (m) : ", 0, "Hauteur limite en extension : ", "EditfSuspensionUpperLimit", Controle::Edit,
     "fSuspensionUpperLimit", false},
    {"Dimensions (m) : ", 0, "Hauteur minimum en contraction : ", "EditfSuspensionLowerLimit", Controle::Edit,
     "fSuspensionLowerLimit", false},
    {"Equilibrage : ", 1, "Polarisation avant/arrière : ", "EditfSuspensionBias", Controle::Edit, "fSuspensionBias",
     false},
    {"Equilibrage : ", 1, "Coefficient anti-basculement : ", "EditfSuspensionAntiDiveMultiplier", Controle::Edit,
     "fSuspensionAntiDiveMultiplier", false},
};

const std::vector<LigneFeuille> lignesMoto = {
    {"Freinage : ", 0, "Coefficient de stabilité au freinage : ", "EditStoppiesStabMult", Controle::Edit,
     "StoppiesStabMult", false},
    {"Freinage : ", 0, "Angle d'inclinaison en freinage : ", "EditStoppieAng", Controle::Edit, "StoppieAng", false},
    {"Wheeling : ", 0, "Angle de wheeling : ", "EditWheelieAng", Controle::Edit, "WheelieAng", false},
    {"Wheeling : ", 0, "Adhérence de wheeling : ", "EditWheelieSteer", Controle::Edit, "WheelieSteer", false},
    {"Wheeling : ", 0, "Coefficient de stabilité en wheeling : ", "EditWheelieStabMult", Controle::Edit,
     "WheelieStabMult", false},
    {"Inclinaison : ", 1, "Inclinaison vers l'avant : ", "EditLeanFwdCOM", Controle::Edit, "LeanFwdCOM", false},
    {"Inclinaison : ", 1, "Force d'inclinaison vers l'avant : ", "EditLeanFwdForce", Controle::Edit, "LeanFwdForce",
     false},
    {"Inclinaison : ", 1, "Inclinaison arrière : ", "EditLeanBackCOM", Controle::Edit, "LeanBackCOM", false},
    {"Inclinaison : ", 1, "Force d'inclinaison vers l'avant : ", "EditLeanBackForce", Controle::Edit, "LeanBackForce",
     false},
    {"Inclinaison : ", 1, "Inclinaison maximum : ", "EditMaxLean", Controle::Edit, "MaxLean", false},
    {"Inclinaison : ", 1, "DesLean : ", "EditDesLean", Controle::Edit, "DesLean", true},
    {"Inclinaison : ", 1, "FullAnimLean : ", "EditFullAnimLean", Controle::Edit, "FullAnimLean", true},
    {"Divers : ", 0, "SpeedSteer : ", "EditSpeedSteer", Controle::Edit, "SpeedSteer", true},
    {"Divers : ", 0, "SlipSteer : ", "EditSlipSteer", Controle::Edit, "SlipSteer", true},
    {"Divers : ", 0, "NoPlayerCOMz : ", "EditNoPlayerCOMz", Controle::Edit, "NoPlayerCOMz", true},
};

const std::vector<LigneFeuille> lignesAvion = {
    {"Puissance : ", 0, "Poussée : ", "EditThrust", Controle::Edit, "Thrust", false},
    {"Puissance : ", 0, "Retombée de poussée : ", "EditThrustFallOff", Controle::Edit, "ThrustFallOff", false},
    {"Direction : ", 0, "Rotation(?) : ", "EditYaw", Controle::Edit, "Yaw", false},
    {"Direction : ", 0, "Stabilité de rotation(?) : ", "EditYawStab", Controle::Edit, "YawStab", false},
    {"Direction : ", 0, "Glissade latérale : ", "EditSideSlip", Controle::Edit, "SideSlip", false},
    {"Roll : ", 0, "Roll : ", "EditRoll", Controle::Edit, "Roll", true},
    {"Roll : ", 0, "Roll Stab : ", "EditRollStab", Controle::Edit, "RollStab", true},
    {"Décollage : ", 0, "Vitesse de décollage(?) : ", "EditPitch", Controle::Edit, "Pitch", false},
    {"Décollage : ", 0, "Stabilité du décollage : ", "EditPitchStab", Controle::Edit, "PitchStab", false},
    {"Divers : ", 1, "Ascension : ", "EditFormLift", Controle::Edit, "FormLift", false},
    {"Divers : ", 1, "Angle d'attaque d'ascension : ", "EditAttackLift", Controle::Edit, "AttackLift", false},
    {"Divers : ", 1, "Vitesse avant-droite(?) : ", "EditGearUpR", Controle::Edit, "GearUpR", false},
    {"Divers : ", 1, "Vitesse arrière-gauche(?) : ", "EditGearDownL", Controle::Edit, "GearDownL", false},
    {"Divers : ", 1, "Portance du vent(?) : ", "EditWindMult", Controle::Edit, "WindMult", false},
    {"Résistance au vent : ", 1, "Move Res : ", "EditMoveRes", Controle::Edit, "MoveRes", true},
    {"Résistance au vent : ", 1, "Turn Res X : ", "EditAvTurnResX", Controle::Edit, "AvTurnResX", true},
    {"Résistance au vent : ", 1, "Turn Res Y :", "EditAvTurnResY", Controle::Edit, "AvTurnResY", true},
    {"Résistance au vent : ", 1, "Turn Res Z : ", "EditAvTurnResZ", Controle::Edit, "AvTurnResZ", true},
    {"Résistance au vent : ", 1, "Speed Res X : ", "EditSpeedResX", Controle::Edit, "SpeedResX", true},
    {"Résistance au vent : ", 1, "Speed Res Y :", "EditSpeedResY", Controle::Edit, "SpeedResY", true},
    {"Résistance au vent : ", 1, "Speed Res Z : ", "EditSpeedResZ", Controle::Edit, "SpeedResZ", true},
};

const std::vector<LigneFeuille> lignesBateau = {
    {"Poussée : ", 0, "Poussée en Y : ", "EditThrustY", Controle::Edit, "ThrustY", false},
    {"Poussée : ", 0, "Poussée en Z : ", "EditThrustZ", Controle::Edit, "ThrustZ", false},
    {"Poussée : ", 0, "Poussée \"App\" Z : ", "EditThrustAppZ", Controle::Edit, "ThrustAppZ", false},
    {"Portance : ", 0, "Coefficiant de flottaison : ", "EditAqPlaneForce", Controle::Edit, "AqPlaneForce", false},
    {"Portance : ", 0, "Enfoncement limite :  ", "EditAqPlaneLimit", Controle::Edit, "AqPlaneLimit", false},
    {"Portance : ", 0, "Position par/ à l'eau : ", "EditAqPlaneOffset", Controle::Edit, "AqPlaneOffset", false},
    {"Résistance : ", 1, "Move Res X : ", "EditMoveResX", Controle::Edit, "MoveResX", true},
    {"Résistance : ", 1, "Move Res Y : ", "EditMoveResY", Controle::Edit, "MoveResY", true},
    {"Résistance : ", 1, "Move Res Z : ", "EditMoveResZ", Controle::Edit, "MoveResZ", true},
    {"Résistance : ", 1, "Turn Res X : ", "EditBaTurnResX", Controle::Edit, "BaTurnResX", true},
    {"Résistance : ", 1, "Turn Res Y :", "EditBaTurnResY", Controle::Edit, "BaTurnResY", true},
    {"Résistance : ", 1, "Turn Res Z : ", "EditBaTurnResZ", Controle::Edit, "BaTurnResZ", true},
    {"Divers : ", 0, "Fréquence de la variation des sons : ", "EditWaveAudioMult", Controle::Edit, "WaveAudioMult",
     false},
    {"Divers : ", 0, "Look_L_R_BehindCamHeight :  ", "EditLook_L_R_BehindCamHeight", Controle::Edit,
     "Look_L_R_BehindCamHeight", true},
};

const char* const libellesModelFlags[8][4] = {
    {"IS_VAN", "IS_BUS", "IS_LOW", "IS_BIG"},
    {"REVERSE_BONNET", "HANGING_BOOT", "TAILGATE_BOOT", "NOSWING_BOOT"},
    {"NO_DOORS", "TANDEM_SEATS", "SIT_IN_BOAT", "CONVERTIBLE"},
    {"NO_EXHAUST", "DOUBLE_EXHAUST", "NO1FPS_LOOK_BEHIND", "FORCE_DOOR_CHECK"},
    {"AXLE_F_NOTILT", "AXLE_F_SOLID", "AXLE_F_MCPHERSON", "AXLE_F_REVERSE"},
    {"AXLE_R_NOTILT", "AXLE_R_SOLID", "AXLE_R_MCPHERSON", "AXLE_R_REVERSE"},
    {"IS_BIKE", "IS_HELI", "IS_PLANE", "IS_BOAT"},
    {"BOUNCE_PANELS", "DOUBLE_RWHEELS", "FORCE_GROUD_CLEARANCE", "IS_HATCHBACK"},
};

const char* const libellesHandlingFlags[8][4] = {
    {"1G_BOOST", "2G_BOOST", "NPC_ANTI_ROLL", "NPC_NEUTRAL_HANDL"},
    {"NO_HANDBRAKE", "STEER_REARWHEELS", "HB_REARWHEEL_STEER", "ALT_STEER_OPT"},
    {"WHEEL_F_NARROW2", "WHEEL_F_NARROW", "WHEEL_F_WIDE", "WHEEL_F_WIDE2"},
    {"WHEEL_R_NARROW2", "WHEEL_R_NARROW", "WHEEL_R_WIDE", "WHEEL_R_WIDE2"},
    {"HYDRAULIC_GEOM", "HYDRAULIC_INST", "HYDRAULIC_NONE", "NOS_INST"},
    {"OFFROAD_ABILITY", "OFFROAD_ABILITY2", "HALOGEN_LIGHTS", "PROC_REARWHEEL_1ST"},
    {"USE_MAXSP_LIMIT", "LOW_RIDER", "STREET_RACER", nullptr},
    {"SWINGING CHASSIS", nullptr, nullptr, nullptr},
};

const std::vector<GroupeFlags> groupesModelFlags = {
    {"Type : ", 0, {{7, 1}, {7, 2}, {7, 4}, {7, 8}}},
    {"Taille : ", 0, {{1, 1}, {1, 2}, {1, 4}, {1, 8}, {8, 8}}},
    {"Siège : ", 0, {{3, 1}, {3, 2}, {3, 4}, {3, 8}}},
    {"Axe avant : ", 1, {{5, 1}, {5, 2}, {5, 4}, {5, 8}}},
    {"Axe arrière : ", 1, {{6, 1}, {6, 2}, {6, 4}, {6, 8}}},
    {"Autres :  ", 2, {{2, 1}, {2, 2}, {2, 4}, {2, 8}, {4, 1}, {4, 2}, {4, 4}, {4, 8}, {8, 1}, {8, 2}, {8, 4}}},
};

const std::vector<GroupeFlags> groupesHandlingFlags = {
    {"Roues avant : ", 0, {{3, 1}, {3, 2}, {3, 4}, {3, 8}}},
    {"Roues arrières : ", 0, {{4, 1}, {4, 2}, {4, 4}, {4, 8}}},
    {nullptr, 0, {{5, 1}, {5, 2}, {5, 4}, {5, 8}}},
    {"Améliorations : ", 1, {{1, 1}, {1, 2}, {1, 4}, {1, 8}, {7, 1}, {8, 1}}},
    {"Tenue de route : ", 1, {{6, 1}, {6, 2}, {2, 1}}},
    {"Type : ", 2, {{7, 2}, {7, 4}}},
    {"Divers : ", 2, {{2, 2}, {2, 4}, {2, 8}, {6, 4}, {6, 8}}},
};

std::vector<int> indicesDesChamps(const std::vector<LigneFeuille>& lignes,
                                  const std::vector<std::string_view>& colonnes)
{
    std::vector<int> indices;
    indices.reserve(lignes.size());
    for (const LigneFeuille& l : lignes) {
        if (!l.champ) {
            indices.push_back(-1);
            continue;
        }
        const auto it = std::find(colonnes.begin(), colonnes.end(), std::string_view(l.champ));
        if (it == colonnes.end())
            throw std::invalid_argument(std::string("no column named ") + l.champ + " for " + (l.nom ? l.nom : "?"));
        indices.push_back(static_cast<int>(it - colonnes.begin()));
    }
    return indices;
}

} // namespace ui

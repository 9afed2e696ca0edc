// What each tab sheet holds: one row per labelled control, in the order the sheet shows them.
// Captions are the window's own French texts, trailing spaces included.

#include "Disposition.h"

namespace ui {

const std::vector<LigneFeuille> lignesGeneral = {
    {nullptr, 0, "Identifiant véhicule : ", "EditID", Controle::Id, -1, false},
    {"Masses (en Kg) : ", 0, "Masse du véhicule : ", "EditfMass", Controle::Edit, 0, false},
    {"Masses (en Kg) : ", 0, "Masse en tournant : ", "EditfTurnMass", Controle::Edit, 1, false},
    {"Moteur : ", 0, "Nombre de vitesses : ", "EditnNumberOfGears", Controle::Edit, 10, false},
    {"Moteur : ", 0, "Vitesse maximum (Km/h) : ", "EditfMaxVelocity", Controle::Edit, 11, false},
    {"Moteur : ", 0, "Acceleration (m.s-²) : ", "EditfEngineAcceleration", Controle::Edit, 12, false},
    {"Moteur : ", 0, "Inertie : ", "EditfEngineInertia", Controle::Edit, 13, false},
    {"Moteur : ", 0, "Coefficient de traction : ", "EditfTractionMultiplier", Controle::Edit, 7, false},
    {"Moteur : ", 0, "Perte de traction : ", "EditfTractionLoss", Controle::Edit, 8, false},
    {"Moteur : ", 0, "Polarisation de traction : ", "EditfTractionBias", Controle::Edit, 9, false},
    {"Moteur : ", 0, "Résistance de direction : ", "EditfSteeringLock", Controle::Edit, 19, false},
    {"Moteur : ", 0, "Type de conduite : ", "ComboBoxnDriveType", Controle::Liste, 14, false},
    {"Moteur : ", 0, "Type de moteur : ", "ComboBoxnEngineType", Controle::Liste, 15, false},
    {"Equilibrage : ", 1, "Centre de gravité : ", nullptr, Controle::Entete, -1, false},
    {"Equilibrage : ", 1, "X : ", "EditCentreOfMassX", Controle::Edit, 3, false},
    {"Equilibrage : ", 1, "Y : ", "EditCentreOfMassY", Controle::Edit, 4, false},
    {"Equilibrage : ", 1, "Z : ", "EditCentreOfMassZ", Controle::Edit, 5, false},
    {"Divers : ", 1, "Coefficient de dérapage : ", "EditfDragMult", Controle::Edit, 2, false},
    {"Divers : ", 1, "Coefficient de dégats : ", "EditfCollisionDamageMultiplier", Controle::Edit, 28, false},
    {"Divers : ", 1, "Position conducteur : ", "EditfSeatOffsetDistance", Controle::Edit, 27, false},
    {"Divers : ", 1, "Valeur monétaire : ", "EditnMonetaryValue", Controle::Edit, 29, false},
    {"Divers : ", 1, "Assistant de freinage (ABS) : ", "CheckBoxbABS", Controle::Abs, 18, false},
    {"Divers : ", 1, "Immersion dans l'eau (en %) : ", "EditnPercentSubmerged", Controle::Edit, 6, false},
    {"Freinage : ", 1, "Décélération (m.s-²) : ", "EditfBrakeDeceleration", Controle::Edit, 16, false},
    {"Freinage : ", 1, "Polarisation du frein : ", "EditfBrakeBias", Controle::Edit, 17, false},
    {"Eclairage : ", 1, "Avant : ", "ComboBoxFrontLight", Controle::Liste, 32, false},
    {"Eclairage : ", 1, "Arrière : ", "ComboBoxRearLight", Controle::Liste, 33, false},
};

const std::vector<LigneFeuille> lignesSuspensions = {
    {"Puissance : ", 0, "Coefficent de duretée : ", "EditfSuspensionForceLevel", Controle::Edit, 20, false},
    {"Puissance : ", 0, "Coefficient d'atténuation : ", "EditfSuspensionDampingLevel", Controle::Edit, 21, false},
    {"Puissance : ", 0, "Atténuation à grande vitesse : ", "EditfSuspensionHighSpdComDamp", Controle::Edit, 22, false},
    {"Dimensions (m) : ", 0, "Hauteur limite en extension : ", "EditfSuspensionUpperLimit", Controle::Edit, 23, false},
    {"Dimensions (m) : ", 0, "Hauteur minimum en contraction : ", "EditfSuspensionLowerLimit", Controle::Edit, 24,
     false},
    {"Equilibrage : ", 1, "Polarisation avant/arrière : ", "EditfSuspensionBias", Controle::Edit, 25, false},
    {"Equilibrage : ", 1, "Coefficient anti-basculement : ", "EditfSuspensionAntiDiveMultiplier", Controle::Edit, 26,
     false},
};

const std::vector<LigneFeuille> lignesMoto = {
    {"Freinage : ", 0, "Coefficient de stabilité au freinage : ", "EditStoppiesStabMult", Controle::Edit, 14, false},
    {"Freinage : ", 0, "Angle d'inclinaison en freinage : ", "EditStoppieAng", Controle::Edit, 11, false},
    {"Wheeling : ", 0, "Angle de wheeling : ", "EditWheelieAng", Controle::Edit, 10, false},
    {"Wheeling : ", 0, "Adhérence de wheeling : ", "EditWheelieSteer", Controle::Edit, 12, false},
    {"Wheeling : ", 0, "Coefficient de stabilité en wheeling : ", "EditWheelieStabMult", Controle::Edit, 13, false},
    {"Inclinaison : ", 1, "Inclinaison vers l'avant : ", "EditLeanFwdCOM", Controle::Edit, 0, false},
    {"Inclinaison : ", 1, "Force d'inclinaison vers l'avant : ", "EditLeanFwdForce", Controle::Edit, 1, false},
    {"Inclinaison : ", 1, "Inclinaison arrière : ", "EditLeanBackCOM", Controle::Edit, 2, false},
    {"Inclinaison : ", 1, "Force d'inclinaison vers l'avant : ", "EditLeanBackForce", Controle::Edit, 3, false},
    {"Inclinaison : ", 1, "Inclinaison maximum : ", "EditMaxLean", Controle::Edit, 4, false},
    {"Inclinaison : ", 1, "DesLean : ", "EditDesLean", Controle::Edit, 6, true},
    {"Inclinaison : ", 1, "FullAnimLean : ", "EditFullAnimLean", Controle::Edit, 5, true},
    {"Divers : ", 0, "SpeedSteer : ", "EditSpeedSteer", Controle::Edit, 7, true},
    {"Divers : ", 0, "SlipSteer : ", "EditSlipSteer", Controle::Edit, 8, true},
    {"Divers : ", 0, "NoPlayerCOMz : ", "EditNoPlayerCOMz", Controle::Edit, 9, true},
};

const std::vector<LigneFeuille> lignesAvion = {
    {"Puissance : ", 0, "Poussée : ", "EditThrust", Controle::Edit, 0, false},
    {"Puissance : ", 0, "Retombée de poussée : ", "EditThrustFallOff", Controle::Edit, 1, false},
    {"Direction : ", 0, "Rotation(?) : ", "EditYaw", Controle::Edit, 2, false},
    {"Direction : ", 0, "Stabilité de rotation(?) : ", "EditYawStab", Controle::Edit, 3, false},
    {"Direction : ", 0, "Glissade latérale : ", "EditSideSlip", Controle::Edit, 4, false},
    {"Roll : ", 0, "Roll : ", "EditRoll", Controle::Edit, 5, true},
    {"Roll : ", 0, "Roll Stab : ", "EditRollStab", Controle::Edit, 6, true},
    {"Décollage : ", 0, "Vitesse de décollage(?) : ", "EditPitch", Controle::Edit, 7, false},
    {"Décollage : ", 0, "Stabilité du décollage : ", "EditPitchStab", Controle::Edit, 8, false},
    {"Divers : ", 1, "Ascension : ", "EditFormLift", Controle::Edit, 9, false},
    {"Divers : ", 1, "Angle d'attaque d'ascension : ", "EditAttackLift", Controle::Edit, 10, false},
    {"Divers : ", 1, "Vitesse avant-droite(?) : ", "EditGearUpR", Controle::Edit, 11, false},
    {"Divers : ", 1, "Vitesse arrière-gauche(?) : ", "EditGearDownL", Controle::Edit, 12, false},
    {"Divers : ", 1, "Portance du vent(?) : ", "EditWindMult", Controle::Edit, 13, false},
    {"Résistance au vent : ", 1, "Move Res : ", "EditMoveRes", Controle::Edit, 14, true},
    {"Résistance au vent : ", 1, "Turn Res X : ", "EditAvTurnResX", Controle::Edit, 15, true},
    {"Résistance au vent : ", 1, "Turn Res Y :", "EditAvTurnResY", Controle::Edit, 16, true},
    {"Résistance au vent : ", 1, "Turn Res Z : ", "EditAvTurnResZ", Controle::Edit, 17, true},
    {"Résistance au vent : ", 1, "Speed Res X : ", "EditSpeedResX", Controle::Edit, 18, true},
    {"Résistance au vent : ", 1, "Speed Res Y :", "EditSpeedResY", Controle::Edit, 19, true},
    {"Résistance au vent : ", 1, "Speed Res Z : ", "EditSpeedResZ", Controle::Edit, 20, true},
};

const std::vector<LigneFeuille> lignesBateau = {
    {"Poussée : ", 0, "Poussée en Y : ", "EditThrustY", Controle::Edit, 0, false},
    {"Poussée : ", 0, "Poussée en Z : ", "EditThrustZ", Controle::Edit, 1, false},
    {"Poussée : ", 0, "Poussée \"App\" Z : ", "EditThrustAppZ", Controle::Edit, 2, false},
    {"Portance : ", 0, "Coefficiant de flottaison : ", "EditAqPlaneForce", Controle::Edit, 3, false},
    {"Portance : ", 0, "Enfoncement limite :  ", "EditAqPlaneLimit", Controle::Edit, 4, false},
    {"Portance : ", 0, "Position par/ à l'eau : ", "EditAqPlaneOffset", Controle::Edit, 5, false},
    {"Résistance : ", 1, "Move Res X : ", "EditMoveResX", Controle::Edit, 7, true},
    {"Résistance : ", 1, "Move Res Y : ", "EditMoveResY", Controle::Edit, 8, true},
    {"Résistance : ", 1, "Move Res Z : ", "EditMoveResZ", Controle::Edit, 9, true},
    {"Résistance : ", 1, "Turn Res X : ", "EditBaTurnResX", Controle::Edit, 10, true},
    {"Résistance : ", 1, "Turn Res Y :", "EditBaTurnResY", Controle::Edit, 11, true},
    {"Résistance : ", 1, "Turn Res Z : ", "EditBaTurnResZ", Controle::Edit, 12, true},
    {"Divers : ", 0, "Fréquence de la variation des sons : ", "EditWaveAudioMult", Controle::Edit, 6, false},
    {"Divers : ", 0, "Look_L_R_BehindCamHeight :  ", "EditLook_L_R_BehindCamHeight", Controle::Edit, 13, true},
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

} // namespace ui

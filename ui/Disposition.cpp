// What each tab sheet holds: one row per labelled control, in the order the sheet shows them.
// Captions are the window's own French texts, trailing spaces included; they are the sources of the translations
// (QT_TRANSLATE_NOOP: the window translates them when it sets them).

#include "Disposition.h"

#include <QtGlobal>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

// A row is tied to its data by the column name in its sixth member, which indicesDesChamps looks
// up, so rows can be moved without regard to column order. Two rows here have none: the identifier
// field, and the Entete row, which has no control name either and only carries a caption above X,
// Y and Z. Elsewhere the control name is the column name behind Edit, ComboBox or CheckBox, so
// renaming a column touches both texts. A group's title and number are repeated on each of its
// rows, which stay adjacent; a new row copies both exactly.
const std::vector<LigneFeuille> lignesGeneral = {
    {nullptr, 0, QT_TRANSLATE_NOOP("TForm1", "Identifiant véhicule : "), "EditID", Controle::Id, nullptr, false},
    {QT_TRANSLATE_NOOP("TForm1", "Masses (en Kg) : "), 0, QT_TRANSLATE_NOOP("TForm1", "Masse du véhicule : "),
     "EditfMass", Controle::Edit, "fMass", false},
    {QT_TRANSLATE_NOOP("TForm1", "Masses (en Kg) : "), 0, QT_TRANSLATE_NOOP("TForm1", "Masse en tournant : "),
     "EditfTurnMass", Controle::Edit, "fTurnMass", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Nombre de vitesses : "),
     "EditnNumberOfGears", Controle::Edit, "nNumberOfGears", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Vitesse maximum (Km/h) : "),
     "EditfMaxVelocity", Controle::Edit, "fMaxVelocity", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Acceleration (m.s-²) : "),
     "EditfEngineAcceleration", Controle::Edit, "fEngineAcceleration", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Inertie : "), "EditfEngineInertia",
     Controle::Edit, "fEngineInertia", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Coefficient de traction : "),
     "EditfTractionMultiplier", Controle::Edit, "fTractionMultiplier", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Perte de traction : "),
     "EditfTractionLoss", Controle::Edit, "fTractionLoss", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Polarisation de traction : "),
     "EditfTractionBias", Controle::Edit, "fTractionBias", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Résistance de direction : "),
     "EditfSteeringLock", Controle::Edit, "fSteeringLock", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Type de conduite : "),
     "ComboBoxnDriveType", Controle::Liste, "nDriveType", false},
    {QT_TRANSLATE_NOOP("TForm1", "Moteur : "), 0, QT_TRANSLATE_NOOP("TForm1", "Type de moteur : "),
     "ComboBoxnEngineType", Controle::Liste, "nEngineType", false},
    {QT_TRANSLATE_NOOP("TForm1", "Animations : "), 0, QT_TRANSLATE_NOOP("TForm1", "Groupe d'animations : "),
     "EditAnimGroup", Controle::Edit, "AnimGroup", false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Centre de gravité : "), nullptr,
     Controle::Entete, nullptr, false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "X : "), "EditCentreOfMassX",
     Controle::Edit, "CentreOfMassX", false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Y : "), "EditCentreOfMassY",
     Controle::Edit, "CentreOfMassY", false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Z : "), "EditCentreOfMassZ",
     Controle::Edit, "CentreOfMassZ", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Coefficient de dérapage : "),
     "EditfDragMult", Controle::Edit, "fDragMult", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Coefficient de dégats : "),
     "EditfCollisionDamageMultiplier", Controle::Edit, "fCollisionDamageMultiplier", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Position conducteur : "),
     "EditfSeatOffsetDistance", Controle::Edit, "fSeatOffsetDistance", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Valeur monétaire : "),
     "EditnMonetaryValue", Controle::Edit, "nMonetaryValue", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Assistant de freinage (ABS) : "),
     "CheckBoxbABS", Controle::Abs, "bABS", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Immersion dans l'eau (en %) : "),
     "EditnPercentSubmerged", Controle::Edit, "nPercentSubmerged", false},
    {QT_TRANSLATE_NOOP("TForm1", "Freinage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Décélération (m.s-²) : "),
     "EditfBrakeDeceleration", Controle::Edit, "fBrakeDeceleration", false},
    {QT_TRANSLATE_NOOP("TForm1", "Freinage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Polarisation du frein : "),
     "EditfBrakeBias", Controle::Edit, "fBrakeBias", false},
    {QT_TRANSLATE_NOOP("TForm1", "Eclairage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Avant : "), "ComboBoxFrontLight",
     Controle::Liste, "FrontLight", false},
    {QT_TRANSLATE_NOOP("TForm1", "Eclairage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Arrière : "), "ComboBoxRearLight",
     Controle::Liste, "RearLight", false},
};

// Each row here names a column, so indicesDesChamps gives no -1 for this sheet. "Equilibrage : "
// is also a group title of the general sheet: Qt finds a translation by context and source text,
// so both titles share a single entry and cannot be translated differently. Editing a caption,
// even one of its spaces, makes it a new source text, shown untranslated until the translation
// files have it too.
const std::vector<LigneFeuille> lignesSuspensions = {
    {QT_TRANSLATE_NOOP("TForm1", "Puissance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Coefficent de duretée : "),
     "EditfSuspensionForceLevel", Controle::Edit, "fSuspensionForceLevel", false},
    {QT_TRANSLATE_NOOP("TForm1", "Puissance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Coefficient d'atténuation : "),
     "EditfSuspensionDampingLevel", Controle::Edit, "fSuspensionDampingLevel", false},
    {QT_TRANSLATE_NOOP("TForm1", "Puissance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Atténuation à grande vitesse : "),
     "EditfSuspensionHighSpdComDamp", Controle::Edit, "fSuspensionHighSpdComDamp", false},
    {QT_TRANSLATE_NOOP("TForm1", "Dimensions (m) : "), 0, QT_TRANSLATE_NOOP("TForm1", "Hauteur limite en extension : "),
     "EditfSuspensionUpperLimit", Controle::Edit, "fSuspensionUpperLimit", false},
    {QT_TRANSLATE_NOOP("TForm1", "Dimensions (m) : "), 0,
     QT_TRANSLATE_NOOP("TForm1", "Hauteur minimum en contraction : "), "EditfSuspensionLowerLimit", Controle::Edit,
     "fSuspensionLowerLimit", false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Polarisation avant/arrière : "),
     "EditfSuspensionBias", Controle::Edit, "fSuspensionBias", false},
    {QT_TRANSLATE_NOOP("TForm1", "Equilibrage : "), 1, QT_TRANSLATE_NOOP("TForm1", "Coefficient anti-basculement : "),
     "EditfSuspensionAntiDiveMultiplier", Controle::Edit, "fSuspensionAntiDiveMultiplier", false},
};

// The group numbers are not sorted: "Divers : " returns to 0 after the "Inclinaison : " rows at 1,
// so code walking this table must take the number from the row itself and not assume that it only
// grows. The last member is true just on the rows whose caption is the column's own name, such as
// DesLean or SpeedSteer, and false on those with a French description; a new row follows the same
// split.
const std::vector<LigneFeuille> lignesMoto = {
    {QT_TRANSLATE_NOOP("TForm1", "Freinage : "), 0,
     QT_TRANSLATE_NOOP("TForm1", "Coefficient de stabilité au freinage : "), "EditStoppiesStabMult", Controle::Edit,
     "StoppiesStabMult", false},
    {QT_TRANSLATE_NOOP("TForm1", "Freinage : "), 0, QT_TRANSLATE_NOOP("TForm1", "Angle d'inclinaison en freinage : "),
     "EditStoppieAng", Controle::Edit, "StoppieAng", false},
    {QT_TRANSLATE_NOOP("TForm1", "Wheeling : "), 0, QT_TRANSLATE_NOOP("TForm1", "Angle de wheeling : "),
     "EditWheelieAng", Controle::Edit, "WheelieAng", false},
    {QT_TRANSLATE_NOOP("TForm1", "Wheeling : "), 0, QT_TRANSLATE_NOOP("TForm1", "Adhérence de wheeling : "),
     "EditWheelieSteer", Controle::Edit, "WheelieSteer", false},
    {QT_TRANSLATE_NOOP("TForm1", "Wheeling : "), 0,
     QT_TRANSLATE_NOOP("TForm1", "Coefficient de stabilité en wheeling : "), "EditWheelieStabMult", Controle::Edit,
     "WheelieStabMult", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1, QT_TRANSLATE_NOOP("TForm1", "Inclinaison vers l'avant : "),
     "EditLeanFwdCOM", Controle::Edit, "LeanFwdCOM", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1,
     QT_TRANSLATE_NOOP("TForm1", "Force d'inclinaison vers l'avant : "), "EditLeanFwdForce", Controle::Edit,
     "LeanFwdForce", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1, QT_TRANSLATE_NOOP("TForm1", "Inclinaison arrière : "),
     "EditLeanBackCOM", Controle::Edit, "LeanBackCOM", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1,
     QT_TRANSLATE_NOOP("TForm1", "Force d'inclinaison vers l'arrière : "), "EditLeanBackForce", Controle::Edit,
     "LeanBackForce", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1, QT_TRANSLATE_NOOP("TForm1", "Inclinaison maximum : "),
     "EditMaxLean", Controle::Edit, "MaxLean", false},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1, QT_TRANSLATE_NOOP("TForm1", "DesLean : "), "EditDesLean",
     Controle::Edit, "DesLean", true},
    {QT_TRANSLATE_NOOP("TForm1", "Inclinaison : "), 1, QT_TRANSLATE_NOOP("TForm1", "FullAnimLean : "),
     "EditFullAnimLean", Controle::Edit, "FullAnimLean", true},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 0, QT_TRANSLATE_NOOP("TForm1", "SpeedSteer : "), "EditSpeedSteer",
     Controle::Edit, "SpeedSteer", true},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 0, QT_TRANSLATE_NOOP("TForm1", "SlipSteer : "), "EditSlipSteer",
     Controle::Edit, "SlipSteer", true},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 0, QT_TRANSLATE_NOOP("TForm1", "NoPlayerCOMz : "), "EditNoPlayerCOMz",
     Controle::Edit, "NoPlayerCOMz", true},
};

// "Roll : " serves here both as a group title and as the caption of a row in that group; with the
// same context and text, the two share one translation. The turn resistance columns carry an Av
// prefix because the boat sheet shows the same three captions for columns of its own: AvTurnResX
// here, BaTurnResX there. The prefix is what keeps both the column names and the control names
// distinct, so neither a caption nor a shortened name can be used to find a field.
const std::vector<LigneFeuille> lignesAvion = {
    {QT_TRANSLATE_NOOP("TForm1", "Puissance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Poussée : "), "EditThrust",
     Controle::Edit, "Thrust", false},
    {QT_TRANSLATE_NOOP("TForm1", "Puissance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Retombée de poussée : "),
     "EditThrustFallOff", Controle::Edit, "ThrustFallOff", false},
    {QT_TRANSLATE_NOOP("TForm1", "Direction : "), 0, QT_TRANSLATE_NOOP("TForm1", "Rotation(?) : "), "EditYaw",
     Controle::Edit, "Yaw", false},
    {QT_TRANSLATE_NOOP("TForm1", "Direction : "), 0, QT_TRANSLATE_NOOP("TForm1", "Stabilité de rotation(?) : "),
     "EditYawStab", Controle::Edit, "YawStab", false},
    {QT_TRANSLATE_NOOP("TForm1", "Direction : "), 0, QT_TRANSLATE_NOOP("TForm1", "Glissade latérale : "),
     "EditSideSlip", Controle::Edit, "SideSlip", false},
    {QT_TRANSLATE_NOOP("TForm1", "Roll : "), 0, QT_TRANSLATE_NOOP("TForm1", "Roll : "), "EditRoll", Controle::Edit,
     "Roll", true},
    {QT_TRANSLATE_NOOP("TForm1", "Roll : "), 0, QT_TRANSLATE_NOOP("TForm1", "Roll Stab : "), "EditRollStab",
     Controle::Edit, "RollStab", true},
    {QT_TRANSLATE_NOOP("TForm1", "Décollage : "), 0, QT_TRANSLATE_NOOP("TForm1", "Vitesse de décollage(?) : "),
     "EditPitch", Controle::Edit, "Pitch", false},
    {QT_TRANSLATE_NOOP("TForm1", "Décollage : "), 0, QT_TRANSLATE_NOOP("TForm1", "Stabilité du décollage : "),
     "EditPitchStab", Controle::Edit, "PitchStab", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Ascension : "), "EditFormLift",
     Controle::Edit, "FormLift", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Angle d'attaque d'ascension : "),
     "EditAttackLift", Controle::Edit, "AttackLift", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Vitesse avant-droite(?) : "),
     "EditGearUpR", Controle::Edit, "GearUpR", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Vitesse arrière-gauche(?) : "),
     "EditGearDownL", Controle::Edit, "GearDownL", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 1, QT_TRANSLATE_NOOP("TForm1", "Portance du vent(?) : "), "EditWindMult",
     Controle::Edit, "WindMult", false},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Move Res : "), "EditMoveRes",
     Controle::Edit, "MoveRes", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res X : "),
     "EditAvTurnResX", Controle::Edit, "AvTurnResX", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res Y :"),
     "EditAvTurnResY", Controle::Edit, "AvTurnResY", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res Z : "),
     "EditAvTurnResZ", Controle::Edit, "AvTurnResZ", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Speed Res X : "),
     "EditSpeedResX", Controle::Edit, "SpeedResX", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Speed Res Y :"),
     "EditSpeedResY", Controle::Edit, "SpeedResY", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance au vent : "), 1, QT_TRANSLATE_NOOP("TForm1", "Speed Res Z : "),
     "EditSpeedResZ", Controle::Edit, "SpeedResZ", true},
};

// As on the motorbike sheet, "Divers : " comes back to group number 0 after rows at 1. MoveResX,
// MoveResY and MoveResZ are three columns here, where the plane sheet has a single MoveRes: the
// lookup compares whole names, so one is never taken for the other. The escaped quotes around App
// belong to the source text, and a translation is found only if its source has them as well.
const std::vector<LigneFeuille> lignesBateau = {
    {QT_TRANSLATE_NOOP("TForm1", "Poussée : "), 0, QT_TRANSLATE_NOOP("TForm1", "Poussée en Y : "), "EditThrustY",
     Controle::Edit, "ThrustY", false},
    {QT_TRANSLATE_NOOP("TForm1", "Poussée : "), 0, QT_TRANSLATE_NOOP("TForm1", "Poussée en Z : "), "EditThrustZ",
     Controle::Edit, "ThrustZ", false},
    {QT_TRANSLATE_NOOP("TForm1", "Poussée : "), 0, QT_TRANSLATE_NOOP("TForm1", "Poussée \"App\" Z : "),
     "EditThrustAppZ", Controle::Edit, "ThrustAppZ", false},
    {QT_TRANSLATE_NOOP("TForm1", "Portance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Coefficiant de flottaison : "),
     "EditAqPlaneForce", Controle::Edit, "AqPlaneForce", false},
    {QT_TRANSLATE_NOOP("TForm1", "Portance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Enfoncement limite :  "),
     "EditAqPlaneLimit", Controle::Edit, "AqPlaneLimit", false},
    {QT_TRANSLATE_NOOP("TForm1", "Portance : "), 0, QT_TRANSLATE_NOOP("TForm1", "Position par/ à l'eau : "),
     "EditAqPlaneOffset", Controle::Edit, "AqPlaneOffset", false},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Move Res X : "), "EditMoveResX",
     Controle::Edit, "MoveResX", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Move Res Y : "), "EditMoveResY",
     Controle::Edit, "MoveResY", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Move Res Z : "), "EditMoveResZ",
     Controle::Edit, "MoveResZ", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res X : "), "EditBaTurnResX",
     Controle::Edit, "BaTurnResX", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res Y :"), "EditBaTurnResY",
     Controle::Edit, "BaTurnResY", true},
    {QT_TRANSLATE_NOOP("TForm1", "Résistance : "), 1, QT_TRANSLATE_NOOP("TForm1", "Turn Res Z : "), "EditBaTurnResZ",
     Controle::Edit, "BaTurnResZ", true},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 0, QT_TRANSLATE_NOOP("TForm1", "Fréquence de la variation des sons : "),
     "EditWaveAudioMult", Controle::Edit, "WaveAudioMult", false},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 0, QT_TRANSLATE_NOOP("TForm1", "Look_L_R_BehindCamHeight :  "),
     "EditLook_L_R_BehindCamHeight", Controle::Edit, "Look_L_R_BehindCamHeight", true},
};

// Labels of 32 flags, eight rows of four. The pairs of groupesModelFlags address them from 1: the
// first number is the row plus one, the second a power of two giving the column, 1, 2, 4 and 8 for
// columns 0 to 3. So {7, 4} is row 6, column 2, IS_PLANE, and {8, 8} is row 7, column 3,
// IS_HATCHBACK. Moving a label therefore gives its name to another flag. The labels are not marked
// for translation, being the flags' technical names.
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

// Laid out as the model flags' labels, for the pairs of groupesHandlingFlags: {6, 4} is row 5,
// column 2, HALOGEN_LIGHTS. A null marks a place with no label: the fourth of row 6 and the last
// three of row 7, that is the pairs {7, 8}, {8, 2}, {8, 4} and {8, 8}. No group lists these four,
// and code that walks the whole array instead of the groups must test for null before making a
// string of an entry.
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

// Groups follow meaning, not position in the flags: "Taille : " takes the four flags of row 1 and
// also {8, 8}, IS_HATCHBACK, while the other three of row 8 are under "Autres :  ". Taken together
// the groups hold each of the 32 pairs exactly once (4 + 5 + 4 + 4 + 4 + 11). Keep it so when
// moving a flag: a pair left out belongs to no group, and a pair listed twice has two places for
// one bit.
const std::vector<GroupeFlags> groupesModelFlags = {
    {QT_TRANSLATE_NOOP("TForm1", "Type : "), 0, {{7, 1}, {7, 2}, {7, 4}, {7, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Taille : "), 0, {{1, 1}, {1, 2}, {1, 4}, {1, 8}, {8, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Siège : "), 0, {{3, 1}, {3, 2}, {3, 4}, {3, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Axe avant : "), 1, {{5, 1}, {5, 2}, {5, 4}, {5, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Axe arrière : "), 1, {{6, 1}, {6, 2}, {6, 4}, {6, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Autres :  "),
     2,
     {{2, 1}, {2, 2}, {2, 4}, {2, 8}, {4, 1}, {4, 2}, {4, 4}, {4, 8}, {8, 1}, {8, 2}, {8, 4}}},
};

// The groups hold 28 pairs, each once: the 32 places less the four with a null label. Naming one
// of those four here calls for a label in libellesHandlingFlags first. The third group, {5, 1} to
// {5, 8}, has a null title, so a title must be tested before it is translated or measured. Row 7
// is split by meaning: {7, 1}, USE_MAXSP_LIMIT, goes with the improvements, {7, 2} and {7, 4} with
// the types.
const std::vector<GroupeFlags> groupesHandlingFlags = {
    {QT_TRANSLATE_NOOP("TForm1", "Roues avant : "), 0, {{3, 1}, {3, 2}, {3, 4}, {3, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Roues arrières : "), 0, {{4, 1}, {4, 2}, {4, 4}, {4, 8}}},
    {nullptr, 0, {{5, 1}, {5, 2}, {5, 4}, {5, 8}}},
    {QT_TRANSLATE_NOOP("TForm1", "Améliorations : "), 1, {{1, 1}, {1, 2}, {1, 4}, {1, 8}, {7, 1}, {8, 1}}},
    {QT_TRANSLATE_NOOP("TForm1", "Tenue de route : "), 1, {{6, 1}, {6, 2}, {2, 1}}},
    {QT_TRANSLATE_NOOP("TForm1", "Type : "), 2, {{7, 2}, {7, 4}}},
    {QT_TRANSLATE_NOOP("TForm1", "Divers : "), 2, {{2, 2}, {2, 4}, {2, 8}, {6, 4}, {6, 8}}},
};

// Matches the rows of a sheet with positions in `colonnes`, by name. The result is parallel to
// `lignes`: entry i belongs to row i, with -1 where the row has no column. For the first three
// rows of lignesGeneral and the columns {"fTurnMass", "fMass"}, it is {-1, 1, 0}. Callers must
// test for -1 before indexing with an entry. Columns that no row names are ignored, and an empty
// `lignes` gives an empty result. Only numbers are returned, so the texts behind the views need to
// live no longer than the call.
std::vector<int> indicesDesChamps(const std::vector<LigneFeuille>& lignes,
                                  const std::vector<std::string_view>& colonnes)
{
    std::vector<int> indices;
    // Each pass below adds exactly one entry or throws, so this size is the final one and the
    // vector does not grow again.
    indices.reserve(lignes.size());
    for (const LigneFeuille& l : lignes) {
        // Tested before the search, since building a string_view from a null pointer is undefined
        // behaviour.
        if (!l.champ) {
            // The row still takes its place: skipping it would shift the index of each later row
            // onto the wrong control.
            indices.push_back(-1);
            continue;
        }
        // Compared as string_view, so by content and not by pointer; case counts and the whole
        // name must match. If a name stood twice in `colonnes`, the first would win. The search is
        // linear for each row, which is little work for tables of this size.
        const auto it = std::find(colonnes.begin(), colonnes.end(), std::string_view(l.champ));
        // A misspelt or renamed column stops here rather than passing for a row without one, which
        // -1 would make it look like. The exception leaves the caller with no partial result. The
        // message names both column and control, with "?" for a missing control name because
        // adding a null pointer to a std::string is undefined.
        if (it == colonnes.end())
            throw std::invalid_argument(std::string("no column named ") + l.champ + " for " + (l.nom ? l.nom : "?"));
        // The distance from the start is the column's position, zero or more, so it cannot be
        // confused with the -1 above.
        indices.push_back(static_cast<int>(it - colonnes.begin()));
    }
    return indices;
}

} // namespace ui

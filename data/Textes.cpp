/*
 * Turns a Phrase, a tree of text codes and parameters, into one French sentence. The table kTextes
 * is indexed by the numeric value of Texte, an order the build checks, so francais finds a text
 * without a search. enFrancais works through the tree from its leaves up: raw bytes come back as
 * they are, and any other phrase has its worded parameters put into the table's text by remplir.
 * The table is constant, so the functions share no changing state and need no order of calls.
 */
#include "Textes.h"

#include <iterator>

namespace vireclat {

namespace {

// One row of kTextes. Its place in the table is what finds it, so a new text goes in at the same
// place as its enumerator in Texte. The window's catalogue translates marked texts by their French
// wording, so a reworded one needs its entry renewed. Placeholder numbers are a contract with the
// code that builds the phrase: in ligneRemplacee, %3 is the earlier line's number because
// avertissementsDeLecture gives it third.
struct Entree {
    // Not needed to find a row, since the index already gives the code; it is written out so that
    // enOrdre can compare the two and catch a row out of place.
    Texte code;
    // Points to a string literal, which lasts as long as the program, so nobody frees it.
    // VIRECLAT_TEXTE leaves only its second argument here, and literals written side by side join
    // into one: when a long sentence is split over several source lines, the space at each seam
    // must be inside one of the pieces.
    const char* francais;
};

// Marked texts are the window's too: its catalogue holds their English. The tool's own wording of a refused save
// is not marked: the window words that refusal its own way.
constexpr Entree kTextes[] = {
    {Texte::tel, ""},
    {Texte::citation, VIRECLAT_TEXTE("Raisons", "« %1 »")},
    {Texte::genreVoiture, VIRECLAT_TEXTE("Raisons", "voiture")},
    {Texte::genreMoto, VIRECLAT_TEXTE("Raisons", "moto")},
    {Texte::genreAvion, VIRECLAT_TEXTE("Raisons", "avion")},
    {Texte::genreBateau, VIRECLAT_TEXTE("Raisons", "bateau")},
    {Texte::ligneVoiture, VIRECLAT_TEXTE("Raisons", "ligne de voiture")},
    {Texte::ligneMoto, VIRECLAT_TEXTE("Raisons", "ligne de moto")},
    {Texte::ligneAvion, VIRECLAT_TEXTE("Raisons", "ligne d'avion")},
    {Texte::ligneBateau, VIRECLAT_TEXTE("Raisons", "ligne de bateau")},
    {Texte::ligneMarquee, VIRECLAT_TEXTE("Raisons", "%1 (« %2 »)")},

    {Texte::lectureSeule, VIRECLAT_TEXTE("Raisons", "fichier en lecture seule")},
    {Texte::pasUnFichier, VIRECLAT_TEXTE("Raisons", "ce n'est pas un fichier ordinaire")},
    {Texte::tropGrand,
     VIRECLAT_TEXTE("Raisons", "fichier trop gros (plus de 256 Mio), ce n'est pas un fichier handling")},
    {Texte::dossierDuLienAbsent, VIRECLAT_TEXTE("Raisons", "le lien mène à un dossier qui n'existe pas")},
    {Texte::valeurInvalide,
     VIRECLAT_TEXTE("Raisons", "une valeur est vide, contient un blanc ou rend sa ligne trop longue")},
    {Texte::ecritureInterrompue,
     VIRECLAT_TEXTE("Raisons", "écriture interrompue, l'ancien contenu n'a pas pu être remis : le fichier est "
                               "peut-être incomplet, une copie de l'ancien contenu est gardée et sera signalée à "
                               "son ouverture")},
    {Texte::texteUtf16,
     VIRECLAT_TEXTE("Raisons", "c'est du texte UTF-16, que le jeu ne sait pas lire ; rien n'a été changé")},
    {Texte::modifieAilleurs,
     VIRECLAT_TEXTE("Raisons", "fichier modifié par un autre programme depuis sa lecture, rien n'est écrit")},
    {Texte::copieImpossible,
     VIRECLAT_TEXTE("Raisons", "dossier non modifiable et aucune copie de l'ancien contenu ne peut être gardée "
                               "ailleurs (~/.local/state ou %LOCALAPPDATA%), rien n'est écrit")},
    {Texte::copieEnAttente,
     VIRECLAT_TEXTE("Raisons", "la copie de son ancien contenu qu'un enregistrement interrompu a laissée est encore "
                               "là : remettez-la à sa place ou supprimez-la d'abord, rien n'est écrit")},
    {Texte::copieEnAttenteDans,
     VIRECLAT_TEXTE("Raisons", "la copie de son ancien contenu qu'un enregistrement interrompu a laissée est encore "
                               "là, « %1 » : remettez-la à sa place ou supprimez-la d'abord, rien n'est écrit")},
    {Texte::erreurInconnue, VIRECLAT_TEXTE("Raisons", "erreur inconnue")},

    {Texte::introuvable, VIRECLAT_TEXTE("Raisons", "fichier ou dossier introuvable")},
    {Texte::pasUnDossier, VIRECLAT_TEXTE("Raisons", "un élément du chemin n'est pas un dossier")},
    {Texte::estUnDossier, VIRECLAT_TEXTE("Raisons", "c'est un dossier, pas un fichier")},
    {Texte::accesRefuse, VIRECLAT_TEXTE("Raisons", "accès refusé")},
    {Texte::supportEnLectureSeule, VIRECLAT_TEXTE("Raisons", "support en lecture seule")},
    {Texte::disquePlein, VIRECLAT_TEXTE("Raisons", "plus de place sur le disque")},
    {Texte::limiteDeTaille,
     VIRECLAT_TEXTE("Raisons", "fichier trop grand pour le système (limite de taille atteinte)")},
    {Texte::fichierOccupe, VIRECLAT_TEXTE("Raisons", "fichier utilisé par un autre programme")},
    {Texte::nomTropLong, VIRECLAT_TEXTE("Raisons", "nom de fichier trop long")},
    {Texte::tropDeLiens, VIRECLAT_TEXTE("Raisons", "trop de liens symboliques à suivre")},
    {Texte::entreeSortie, VIRECLAT_TEXTE("Raisons", "erreur d'entrée-sortie")},
    {Texte::sortieFermee, VIRECLAT_TEXTE("Raisons", "la sortie a été fermée")},
    {Texte::sortieInvalide, VIRECLAT_TEXTE("Raisons", "sortie fermée ou invalide")},
    {Texte::argumentInvalide, VIRECLAT_TEXTE("Raisons", "argument invalide")},
    {Texte::memoireInsuffisante, VIRECLAT_TEXTE("Raisons", "mémoire insuffisante")},
    {Texte::tropDeFichiers, VIRECLAT_TEXTE("Raisons", "trop de fichiers ouverts")},
    {Texte::erreurSysteme, VIRECLAT_TEXTE("Raisons", "erreur système %1")},

    {Texte::pasDecimal, VIRECLAT_TEXTE("Raisons", "n'est pas un nombre décimal")},
    {Texte::pasEntier, VIRECLAT_TEXTE("Raisons", "n'est pas un nombre entier")},
    {Texte::pasPropulsion, VIRECLAT_TEXTE("Raisons", "n'est pas « 4 », « F » ou « R »")},
    {Texte::pasMoteur, VIRECLAT_TEXTE("Raisons", "n'est pas « D », « E » ou « P »")},
    {Texte::pasAbs, VIRECLAT_TEXTE("Raisons", "n'est ni « 0 » ni « 1 »")},
    {Texte::pasHexa, VIRECLAT_TEXTE("Raisons", "n'est pas un nombre hexadécimal")},
    {Texte::pasFeu, VIRECLAT_TEXTE("Raisons", "n'est pas un chiffre de 0 à 3")},
    {Texte::attenduDecimal,
     VIRECLAT_TEXTE("Raisons", "un nombre décimal, avec un point et non une virgule (par exemple 1700.5)")},
    {Texte::attenduEntier, VIRECLAT_TEXTE("Raisons", "un nombre entier, sans point ni virgule (par exemple 5)")},
    {Texte::attenduPropulsion, VIRECLAT_TEXTE("Raisons", "« 4 », « F » ou « R »")},
    {Texte::attenduMoteur, VIRECLAT_TEXTE("Raisons", "« D », « E » ou « P »")},
    {Texte::attenduAbs, VIRECLAT_TEXTE("Raisons", "« 0 » ou « 1 »")},
    {Texte::attenduHexa, VIRECLAT_TEXTE("Raisons", "des chiffres hexadécimaux sans « 0x » (par exemple 40000001)")},
    {Texte::attenduFeu, VIRECLAT_TEXTE("Raisons", "un chiffre de 0 à 3")},

    {Texte::refusValeurOutil, "%1 (%2) %3 %4 : valeur vide ou avec des blancs, enregistrement refusé"},
    {Texte::refusLigneOutil,
     "%1 (%2) : ligne de %3 caractères, plus que %4 (champ le plus long : %5), enregistrement refusé"},
    {Texte::refusValeurFenetre,
     VIRECLAT_TEXTE("Raisons", "Enregistrement refusé : la valeur « %1 » du véhicule %2 (%3), champ %4, est vide "
                               "ou contient un espace. Rien n'a été écrit.")},
    {Texte::refusLigneFenetre,
     VIRECLAT_TEXTE("Raisons", "Enregistrement refusé : la ligne du véhicule %1 (%2) ferait %3 caractères, plus "
                               "que les %4 qu'une ligne peut compter (champ le plus long : %5). Rien n'a été "
                               "écrit.")},
    {Texte::vide, VIRECLAT_TEXTE("Raisons", "(vide)")},
    {Texte::champEtLibelle, VIRECLAT_TEXTE("Raisons", "« %1 » (%2)")},

    {Texte::copieLaissee,
     VIRECLAT_TEXTE("Raisons", "un enregistrement de ce fichier a été interrompu : il est peut-être incomplet, et "
                               "son ancien contenu est gardé dans « %1 » (à remettre à sa place si besoin, sinon à "
                               "supprimer)")},

    {Texte::ligneCoupee, VIRECLAT_TEXTE("Raisons", "ligne de plus de 11 999 caractères : la suite est ignorée")},
    {Texte::caractereNul, VIRECLAT_TEXTE("Raisons", "caractère NUL : la suite de la ligne est ignorée")},
    {Texte::ctrlZ, VIRECLAT_TEXTE("Raisons", "caractère Ctrl-Z (0x1A) avant la fin du fichier : le texte s'arrête "
                                             "là, comme dans le jeu ; %1")},
    {Texte::ctrlZFinDuFichier, VIRECLAT_TEXTE("Raisons", "la fin du fichier est ignorée")},
    {Texte::ctrlZLignesSuivantes, VIRECLAT_TEXTE("Raisons", "les %1 ligne(s) suivante(s) sont ignorées")},
    {Texte::ctrlZFinDeLigneEt, VIRECLAT_TEXTE("Raisons", "la fin de la ligne et %1")},
    {Texte::autresAnomalies, VIRECLAT_TEXTE("Raisons", "… et %1 autre(s) anomalie(s) du même genre que celle de la "
                                                       "ligne %2, non listée(s)")},

    {Texte::caractereDeControle, VIRECLAT_TEXTE("Raisons", "le texte contient un caractère de contrôle (octet 0x%1) "
                                                           ": ce n'est pas une ligne de handling")},
    {Texte::aucuneLigne, VIRECLAT_TEXTE("Raisons", "le texte ne contient aucune ligne de véhicule")},
    {Texte::plusieursLignes,
     VIRECLAT_TEXTE("Raisons", "le texte contient %1 lignes, une seule ligne de véhicule est attendue")},
    {Texte::ligneTropLongue,
     VIRECLAT_TEXTE("Raisons", "ligne de plus de %1 caractères, plus qu'une ligne n'en compte")},
    {Texte::commentaire, VIRECLAT_TEXTE("Raisons", "c'est un commentaire (« ; »), pas une ligne de véhicule")},
    {Texte::ligneAnimation,
     VIRECLAT_TEXTE("Raisons", "c'est une ligne d'animation (« ^ »), pas une ligne de véhicule")},
    {Texte::sansIdentifiant, VIRECLAT_TEXTE("Raisons", "%1 sans identifiant")},
    {Texte::valeursManquantes, VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 valeurs au lieu de %4 (il en manque %5)")},
    {Texte::valeursEnTrop, VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 valeurs au lieu de %4 (%5 de trop)")},

    {Texte::vehiculeInconnu, VIRECLAT_TEXTE("Raisons", "aucun véhicule %1 dans les données")},
    {Texte::champInconnu, VIRECLAT_TEXTE("Raisons", "pas de colonne %1 pour %2")},
    {Texte::champRepete, VIRECLAT_TEXTE("Raisons", "%1 donné plus d'une fois")},
    {Texte::valeurVide, VIRECLAT_TEXTE("Raisons", "%1 : valeur vide")},
    {Texte::valeurAvecBlancs, VIRECLAT_TEXTE("Raisons", "%1 %2 : valeur avec des blancs")},
    {Texte::horsSorte, VIRECLAT_TEXTE("Raisons", "%1 %2 %3")},

    {Texte::identifiantVide, VIRECLAT_TEXTE("Raisons", "l'identifiant est vide")},
    {Texte::identifiantAvecBlancs,
     VIRECLAT_TEXTE("Raisons", "l'identifiant %1 contient un blanc ou un caractère de contrôle")},
    {Texte::identifiantMarqueur,
     VIRECLAT_TEXTE("Raisons", "l'identifiant %1 commence par « %2 », qui marque une autre sorte de ligne")},
    {Texte::identifiantPris, VIRECLAT_TEXTE("Raisons", "l'identifiant %1 est déjà celui d'un véhicule")},
    {Texte::identifiantTropLong,
     VIRECLAT_TEXTE("Raisons", "avec l'identifiant %1, une ligne du véhicule ferait %2 caractères, plus que les %3 "
                               "qu'une ligne peut compter")},

    {Texte::vehiculesAjoutes,
     VIRECLAT_TEXTE("Raisons", "ce fichier ajoute %1 véhicules que les données d'origine n'ont pas : ils sont "
                               "gardés et enregistrés avec les autres")},
    {Texte::gardeeInconnue,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : aucun véhicule de cet identifiant, et %3 valeurs au lieu de %4 pour en "
                               "ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::gardeeGenreAbsent,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : ce véhicule n'a pas de %1, et celle-ci a %3 valeurs au lieu de %4 pour "
                               "en ajouter une ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::gardeeSansVoiture,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : ce véhicule n'a de ligne de voiture ni dans les données d'origine ni dans "
                               "ce fichier ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::gardeeMarqueur,
     VIRECLAT_TEXTE("Raisons", "ligne dont le premier jeton %1 commence par un marqueur précédé de blancs, lue "
                               "comme une ligne de voiture ; gardée telle quelle, enregistrée après les lignes de "
                               "véhicules")},
    {Texte::ligneRemplacee,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : remplace la ligne %3, qui donnait d'autres valeurs ; la ligne %3 ne sera "
                               "pas enregistrée")},
    {Texte::jetonsEnTrop,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 jetons au lieu de %4 valeurs ; ceux d'après la dernière valeur sont "
                               "ignorés et ne seront pas enregistrés")},
    {Texte::valeursAbsentes,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 valeurs au lieu de %4 ; %5 (celui d'origine si rien ne l'a changé)")},
    {Texte::unChamp, VIRECLAT_TEXTE("Raisons", "le champ %1 n'est pas dans le fichier et garde son texte")},
    {Texte::desChamps,
     VIRECLAT_TEXTE("Raisons", "les champs %1 à %2 ne sont pas dans le fichier et gardent leur texte")},
    {Texte::autreJeu,
     VIRECLAT_TEXTE("Raisons", "aucune ligne de voiture n'a plus de 32 valeurs : ce fichier ressemble au fichier "
                               "handling d'un autre jeu (GTA III, Vice City), dont les valeurs ne vont pas dans les "
                               "mêmes colonnes")},
    {Texte::aucuneLigneVehicule,
     VIRECLAT_TEXTE("Raisons", "ce fichier ne contient aucune ligne de véhicule : ce n'est sans doute pas un "
                               "fichier handling")},
    {Texte::casseSeule,
     VIRECLAT_TEXTE("Raisons", "véhicule %1 ajouté, dont l'identifiant ne diffère de %2 des données d'origine que "
                               "par la casse")},
    {Texte::gardeeSansIdentifiant,
     VIRECLAT_TEXTE("Raisons", "%1 sans identifiant ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::gardeeMarqueurColle,
     VIRECLAT_TEXTE("Raisons", "%1 dont le marqueur est collé au jeton suivant, %2 : aucun identifiant à sa place ; "
                               "gardée telle quelle, enregistrée après les lignes de véhicules")},

    {Texte::finsDeLigneCr,
     VIRECLAT_TEXTE("Raisons", "fins de ligne CR seules (Mac classique) : le jeu le lit comme une seule ligne ; rien "
                               "n'a été changé")},
    {Texte::marqueUtf8,
     VIRECLAT_TEXTE("Raisons", "le fichier commence par une marque d'ordre des octets UTF-8 (EF BB BF), que le jeu "
                               "lit comme du texte : sa première ligne commence pour lui par %1, non par %2")},
    {Texte::verrouImpossible,
     VIRECLAT_TEXTE("Raisons", "le système de fichiers refuse les verrous et aucun fichier de verrou ne peut être "
                               "créé à côté : un autre programme pourrait l'écrire en même temps, rien n'est écrit")},
    {Texte::nonPrisEnCharge, VIRECLAT_TEXTE("Raisons", "opération que ce système de fichiers ne permet pas")},
    {Texte::aucunVerrou, VIRECLAT_TEXTE("Raisons", "ce système de fichiers ne fournit pas de verrou")},
    {Texte::quotaDepasse, VIRECLAT_TEXTE("Raisons", "quota de disque dépassé")},
    {Texte::fichierDistantPerime, VIRECLAT_TEXTE("Raisons", "fichier distant périmé : le serveur ne le connaît plus")},
    {Texte::supportSansReponse,
     VIRECLAT_TEXTE("Raisons", "le support ne répond plus (partage réseau ou montage déconnecté)")},
    {Texte::autreSupport, VIRECLAT_TEXTE("Raisons", "le fichier est sur un autre support")},
    {Texte::existeDeja, VIRECLAT_TEXTE("Raisons", "un fichier de ce nom existe déjà")},
    {Texte::dossierNonVide, VIRECLAT_TEXTE("Raisons", "le dossier n'est pas vide")},
    {Texte::indisponiblePourLInstant, VIRECLAT_TEXTE("Raisons", "ressource momentanément indisponible")},
    {Texte::interrompu, VIRECLAT_TEXTE("Raisons", "opération interrompue")},
    {Texte::peripheriqueAbsent, VIRECLAT_TEXTE("Raisons", "périphérique absent ou indisponible")},
    {Texte::tropDeLiensDurs, VIRECLAT_TEXTE("Raisons", "trop de liens vers ce fichier")},
    {Texte::valeurTropGrande, VIRECLAT_TEXTE("Raisons", "taille ou valeur trop grande pour le système")},
    {Texte::interblocage, VIRECLAT_TEXTE("Raisons", "verrou refusé : des programmes s'attendraient l'un l'autre")},
    {Texte::nomInvalide, VIRECLAT_TEXTE("Raisons", "nom de fichier que ce système de fichiers n'accepte pas")},
    {Texte::systemeEndommage, VIRECLAT_TEXTE("Raisons", "le système de fichiers est endommagé et doit être vérifié")},
    {Texte::aucunSupport, VIRECLAT_TEXTE("Raisons", "aucun support dans le lecteur")},

    {Texte::animForme, VIRECLAT_TEXTE("Raisons", "ligne « ^ » qui n'a pas la forme d'un groupe d'animation : %1")},
    {Texte::animPremierJeton, VIRECLAT_TEXTE("Raisons", "premier jeton %1 au lieu de « ^ » seul")},
    {Texte::animJetons, VIRECLAT_TEXTE("Raisons", "%1 jetons au lieu de %2")},
    {Texte::animPasNumero, VIRECLAT_TEXTE("Raisons", "jeton %1 %2 n'est pas un numéro de groupe")},
    {Texte::animPasNombre, VIRECLAT_TEXTE("Raisons", "jeton %1 %2 n'est pas un nombre")},
    {Texte::marqueurColle,
     VIRECLAT_TEXTE("Raisons", "marqueur collé au jeton suivant %1 : le jeton d'après est pris pour l'identifiant")},
    {Texte::voitureSansIdentifiant,
     VIRECLAT_TEXTE("Raisons", "ligne faite seulement de blancs : lue comme une ligne de voiture sans identifiant, "
                               "ignorée")},
    {Texte::manquantes, VIRECLAT_TEXTE("Raisons", "%1 valeurs sur les %2 d'une %3 : %4")},
    {Texte::manquanteUne, VIRECLAT_TEXTE("Raisons", "%1 garde son texte")},
    {Texte::manquantesPlusieurs, VIRECLAT_TEXTE("Raisons", "les champs %1 à %2 gardent leur texte")},
    {Texte::enTrop, VIRECLAT_TEXTE("Raisons", "%1 jeton(s) en trop après les %2 valeurs, ignoré(s) : %3")},
    {Texte::enTropEtPlus, VIRECLAT_TEXTE("Raisons", "%1 jeton(s) en trop après les %2 valeurs, ignoré(s) : %3…")},
    {Texte::doublon,
     VIRECLAT_TEXTE("Raisons", "%1 déjà donné ligne %2 avec d'autres valeurs : cette ligne-ci l'emporte")},

    // The tool's alone, not marked: the window words its own refusals of a removal, and does not merge.
    {Texte::ajoutImpossible, "impossible d'ajouter %1"},
    {Texte::retraitVehiculeDOrigine,
     "%1 est un véhicule des données d'origine : ses lignes restent, le jeu en a besoin"},
    {Texte::retraitVehiculeAjoute, "%1 est un véhicule que ce fichier ajoute : il se retire en entier"},
    {Texte::retraitSansLigne, "%1 n'a pas de %2"},
    {Texte::retraitLigneDOrigine, "la %1 de %2 est celle des données d'origine : elle reste, le jeu en a besoin"},
    {Texte::gardeeEcartee,
     "ligne gardée %1 non écrite : un véhicule que l'autre fichier ajoute la lirait comme sa propre ligne"},
    // One value: the count agrees in number.
    {Texte::valeurAbsente,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 valeur au lieu de %4 ; %5 (celui d'origine si rien ne l'a changé)")},
    {Texte::valeurManquante, VIRECLAT_TEXTE("Raisons", "%1 %2 : %3 valeur au lieu de %4 (il en manque %5)")},
    {Texte::uneValeurSur, VIRECLAT_TEXTE("Raisons", "%1 valeur sur les %2 d'une %3 : %4")},
    {Texte::gardeeInconnueUne,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : aucun véhicule de cet identifiant, et %3 valeur au lieu de %4 pour en "
                               "ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::gardeeGenreAbsentUne,
     VIRECLAT_TEXTE("Raisons", "%1 %2 : ce véhicule n'a pas de %1, et celle-ci a %3 valeur au lieu de %4 pour "
                               "en ajouter une ; gardée telle quelle, enregistrée après les lignes de véhicules")},
    {Texte::vehiculeAjoute,
     VIRECLAT_TEXTE("Raisons", "ce fichier ajoute %1 véhicule que les données d'origine n'ont pas : il est gardé "
                               "et enregistré avec les autres")},
};

// Tells whether the row at index i is the one for the enumerator of value i, with no gap and no
// duplicate. Texte gives its enumerators no explicit values, so they count up from 0 for tel. This
// rule is what lets francais index the table directly.
constexpr bool enOrdre()
{
    // Finds a row that was swapped, given twice or left out before the end. With genreVoiture (2)
    // and genreMoto (3) exchanged, the row at i = 2 holds code 3 and the answer is false. Without
    // the row of citation (1), index 1 would hold genreVoiture (2), false again.
    for (std::size_t i = 0; i < std::size(kTextes); ++i)
        if (static_cast<std::size_t>(kTextes[i].code) != i)
            return false;
    // The loop sees only rows that exist, so a table that stops too early would pass it; this
    // compares the row count with the last enumerator's value plus one. vehiculeAjoute must
    // therefore stay the last name in Texte: a text added after it has to take its place here,
    // while one inserted before it needs only its row.
    return static_cast<std::size_t>(Texte::vehiculeAjoute) + 1 == std::size(kTextes);
}
// Stops the build rather than let one message be worded with another's text. The compiler
// evaluates enOrdre here, so the check costs nothing at run time and francais does not repeat it.
static_assert(enOrdre(), "one entry per Texte, in its order");

} // namespace

// Looks the text up by position, in constant time. For an enumerator of Texte the pointer is not
// null and stays valid for the whole run. The text still holds its %1, %2… marks, which remplir
// fills in.
const char* francais(Texte code)
{
    // The value is used with no range test, so `code` must be one of the enumerators, not an
    // arbitrary integer cast to the type. Texte::tel, value 0, picks the first row, which is there
    // to keep the indices in step; the content of such a phrase is in Phrase::brut, which this
    // function does not see.
    return kTextes[static_cast<std::size_t>(code)].francais;
}

// Copies `modele` byte by byte and swaps in the parameters on the way. Bytes are enough for UTF-8
// text, because those of a multi-byte character are 0x80 or above and cannot be taken for '%' or a
// digit. A mark may occur more than once, as %1 does in gardeeGenreAbsent, and marks may come in
// any order. There is no escape: '%' and a digit from 1 to 9 is a mark whenever that parameter is
// given.
std::string remplir(std::string_view modele, const std::vector<std::string>& parametres)
{
    std::string out;
    // Only a first guess at the size: the string grows by itself when the parameters are longer
    // than their marks.
    out.reserve(modele.size());
    for (std::size_t i = 0; i < modele.size(); ++i) {
        const char c = modele[i];
        // The length test comes first, so a '%' at the very end is copied and nothing past the
        // view is read. A '%' before anything but 1 to 9 is plain text: copieImpossible keeps its
        // %LOCALAPPDATA% whole, as the two signs are followed by 'L' and ')'. Only one digit is
        // read, so "%10" means %1 and then a 0.
        if (c == '%' && i + 1 < modele.size() && modele[i + 1] >= '1' && modele[i + 1] <= '9') {
            // Marks count from 1 and the vector from 0: '1' gives 0 and '9' gives 8. The test
            // above has ruled out '0', which would wrap round to a huge index.
            const auto n = static_cast<std::size_t>(modele[i + 1] - '1');
            // A mark with no parameter stays visible in the result instead of being an error. With
            // two parameters, "%3" gives n = 2, which is not below 2, so the '%' is copied further
            // down and the '3' on the next turn.
            if (n < parametres.size()) {
                // Goes to the output, not back into the text being read: a file name "a%2" given
                // as %1 comes out as "a%2", even when there is a second parameter.
                out += parametres[n];
                // Steps from the '%' to its digit, and the loop's own ++i then steps past it.
                // Without this the digit would be copied after the parameter: "voiture1" for "%1".
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Words a phrase from the inside out, one call for each phrase of the tree. A phrase holds its
// parameters by value, so the tree has no loops and the recursion ends. Example from raisonCtrlZ,
// with 5 lines after the Ctrl-Z and the end of its own line lost: nombre(5) gives "5",
// ctrlZLignesSuivantes gives "les 5 ligne(s) suivante(s) sont ignorées", ctrlZFinDeLigneEt puts
// "la fin de la ligne et" before it, and ctrlZ takes the whole as its %1.
std::string enFrancais(const Phrase& p)
{
    // Must come before the table lookup, since the content of such a phrase is in `brut`. The
    // bytes are returned unchanged, whatever `latin1` says, and `parametres` is not looked at.
    if (p.texte == Texte::tel)
        return p.brut;
    // Keeps the order of the phrase's own parameters, because remplir takes %1 from index 0, %2
    // from index 1 and so on; skipping one would shift those after it to the wrong marks.
    std::vector<std::string> parametres;
    parametres.reserve(p.parametres.size());
    for (const Phrase& q : p.parametres)
        parametres.push_back(enFrancais(q));
    // The number of parameters is not compared with the marks: one too many is ignored, one too
    // few leaves its mark in the sentence.
    return remplir(francais(p.texte), parametres);
}

} // namespace vireclat

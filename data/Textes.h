#pragma once

// The model's French texts that the window also shows, each written once, here. The model words its sentences
// from them for the command line tool; it also gives them as a Phrase (text codes and parameters), which the
// window words in its own language: the window's catalogue translates these same French texts.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Marks a French text for the window's translation catalogue and leaves it as it is: lupdate reads it as
// QT_TRANSLATE_NOOP (-tr-function-alias QT_TRANSLATE_NOOP+=VIRECLAT_TEXTE), the model needs no Qt for it.
#define VIRECLAT_TEXTE(contexte, texte) texte

namespace vireclat {

// The catalogue context of every text of the table.
inline constexpr const char* kContexteTextes = "Raisons";

// One text of the table; %1, %2… stand for its parameters.
enum class Texte {
    tel, // no text of the table: the phrase's own bytes (see Phrase::brut)
    citation,
    // kinds of line
    genreVoiture,
    genreMoto,
    genreAvion,
    genreBateau,
    ligneVoiture,
    ligneMoto,
    ligneAvion,
    ligneBateau,
    ligneMarquee,
    // file errors of our own (ErreurFichier)
    lectureSeule,
    pasUnFichier,
    tropGrand,
    dossierDuLienAbsent,
    valeurInvalide,
    ecritureInterrompue,
    texteUtf16,
    modifieAilleurs,
    copieImpossible,
    copieEnAttente,
    copieEnAttenteDans,
    erreurInconnue,
    // the system's
    introuvable,
    pasUnDossier,
    estUnDossier,
    accesRefuse,
    supportEnLectureSeule,
    disquePlein,
    limiteDeTaille,
    fichierOccupe,
    nomTropLong,
    tropDeLiens,
    entreeSortie,
    sortieFermee,
    sortieInvalide,
    argumentInvalide,
    memoireInsuffisante,
    tropDeFichiers,
    erreurSysteme,
    // out-of-kind texts (Sorte): why not, then what fits
    pasDecimal,
    pasEntier,
    pasPropulsion,
    pasMoteur,
    pasAbs,
    pasHexa,
    pasFeu,
    attenduDecimal,
    attenduEntier,
    attenduPropulsion,
    attenduMoteur,
    attenduAbs,
    attenduHexa,
    attenduFeu,
    // a value that forbids saving, as the tool and as the window say it
    refusValeurOutil,
    refusLigneOutil,
    refusValeurFenetre,
    refusLigneFenetre,
    vide,
    champEtLibelle,
    // what a file's open warns of
    copieLaissee,
    // what the reader drops
    ligneCoupee,
    caractereNul,
    ctrlZ,
    ctrlZFinDuFichier,
    ctrlZLignesSuivantes,
    ctrlZFinDeLigneEt,
    autresAnomalies,
    // a text refused as a vehicle line
    caractereDeControle,
    aucuneLigne,
    plusieursLignes,
    ligneTropLongue,
    commentaire,
    ligneAnimation,
    sansIdentifiant,
    valeursManquantes,
    valeursEnTrop,
    // a change refused
    vehiculeInconnu,
    champInconnu,
    champRepete,
    valeurVide,
    valeurAvecBlancs,
    horsSorte,
    // a new vehicle's identifier refused
    identifiantVide,
    identifiantAvecBlancs,
    identifiantMarqueur,
    identifiantPris,
    identifiantTropLong,
    // what an open tells of the lines beyond the stock vehicles
    vehiculesAjoutes,
    gardeeInconnue,
    gardeeGenreAbsent,
    gardeeSansVoiture,
    gardeeMarqueur,
    ligneRemplacee,
    jetonsEnTrop,
    valeursAbsentes,
    unChamp,
    desChamps,
    autreJeu,
    aucuneLigneVehicule,
    casseSeule,
    gardeeSansIdentifiant,
    gardeeMarqueurColle,
    // files the game reads otherwise than they look: lines ended by CR alone, a UTF-8 byte order mark
    finsDeLigneCr,
    marqueUtf8,
    // locks a file system refuses, and more of the system's reasons
    verrouImpossible,
    nonPrisEnCharge,
    aucunVerrou,
    quotaDepasse,
    fichierDistantPerime,
    supportSansReponse,
    autreSupport,
    existeDeja,
    dossierNonVide,
    indisponiblePourLInstant,
    interrompu,
    peripheriqueAbsent,
    tropDeLiensDurs,
    valeurTropGrande,
    interblocage,
    nomInvalide,
    systemeEndommage,
    aucunSupport,
    // check's own findings about a line
    animForme,
    animPremierJeton,
    animJetons,
    animPasNumero,
    animPasNombre,
    marqueurColle,
    voitureSansIdentifiant,
    manquantes,
    manquanteUne,
    manquantesPlusieurs,
    enTrop,
    enTropEtPlus,
    doublon,
    // the command line tool's refusals of an add or a remove, and a kept line a merge leaves out
    ajoutImpossible,
    retraitVehiculeDOrigine,
    retraitVehiculeAjoute,
    retraitSansLigne,
    retraitLigneDOrigine,
    gardeeEcartee,
    // the same sentences for one value: the count agrees in number
    valeurAbsente,
    valeurManquante,
    uneValeurSur,
    gardeeInconnueUne,
    gardeeGenreAbsentUne,
    vehiculeAjoute,
};

// The French text of `code`, as the catalogue knows it; empty for Texte::tel.
const char* francais(Texte code);

// What a sentence says without its words: a text of the table and its parameters, each a phrase in its turn; or,
// for Texte::tel, bytes shown as they are (a number, a name, a path, a quoted extract).
struct Phrase {
    Texte texte = Texte::tel;
    std::vector<Phrase> parametres; // %1, %2… of the text
    std::string brut; // Texte::tel only
    bool latin1 = false; // `brut` holds the file's bytes (Latin-1), not UTF-8 text
};

inline Phrase phrase(Texte texte, std::vector<Phrase> parametres = {})
{
    return {texte, std::move(parametres), {}, false};
}
inline Phrase tel(std::string texte, bool latin1 = false)
{
    return {Texte::tel, {}, std::move(texte), latin1};
}
inline Phrase nombre(std::size_t n)
{
    return tel(std::to_string(n));
}

// `modele` with each %1…%9 replaced by that parameter, all in one pass (a parameter's own "%1" stays).
std::string remplir(std::string_view modele, const std::vector<std::string>& parametres);

// The phrase in French, as the command line tool prints it.
std::string enFrancais(const Phrase& p);

} // namespace vireclat

// The wording of every reason a file operation or a save gives: the error category of our own failures, the
// phrases of the system's codes, and why a value forbids saving.

#include "Fichier.h"

#include "Systeme.h"
#include "Verification.h"

#include <cerrno>
#include <string>

namespace vireclat {

namespace {

// Turns an error code, or a value that forbids saving, into the Phrase shown for it. An
// ErreurFichier travels as a std::error_code carrying its own number and the category object
// defined here. raisonFichier looks at the category first, then sends the number to the table for
// our failures or to the one for errno values. The category's message() goes back through
// raisonFichier, so both routes give the same wording.
class Categorie : public std::error_category {
public:
    const char* name() const noexcept override { return "vireclat"; }
    std::string message(int valeur) const override { return enFrancais(raisonFichier({valeur, *this})); }
};

} // namespace

// Categories compare by address, so every code must refer to this one object: with a second
// instance, raisonFichier would no longer recognise our codes and would show a bare number. The
// local static is built on first use, so static initialisation order does not matter.
const std::error_category& categorieFichier()
{
    static const Categorie categorie;
    return categorie;
}

// The enumerator's integer is stored unchanged and raisonFichier casts it back. A std::error_code
// of value 0 tests as success, so no failure may have that value.
std::error_code make_error_code(ErreurFichier e)
{
    return {static_cast<int>(e), categorieFichier()};
}

Phrase refusEnregistrement(const ValeurInvalide& v, Auditoire auditoire, const std::string& libelle)
{
    // The file's bytes are Latin-1.
    const Phrase vehicule = tel(v.vehicule, true);
    const Phrase genre = phraseGenre(v.genre);
    const Phrase champ = tel(v.champ, true);
    const bool fenetre = auditoire == Auditoire::fenetre;
    // Decided before the audience, since both have a wording for it. `libelle` plays no part here,
    // and `champ` names the line's longest value.
    if (v.defaut == ValeurInvalide::Defaut::ligneTropLongue)
        return phrase(fenetre ? Texte::refusLigneFenetre : Texte::refusLigneOutil,
                      {vehicule, genre, nombre(v.longueur), nombre(kLigneMax), champ});
    if (!fenetre)
        return phrase(Texte::refusValeurOutil, {vehicule, genre, champ, citation(v.texte)});
    // An empty text would leave a hole in the sentence, so a phrase takes its place.
    const Phrase texte = estVide(v.texte) ? phrase(Texte::vide) : tel(v.texte, true);
    const Phrase nom = libelle.empty() ? champ : phrase(Texte::champEtLibelle, {tel(libelle), champ});
    return phrase(Texte::refusValeurFenetre, {texte, vehicule, genre, nom});
}

namespace {

Texte texteErreurFichier(ErreurFichier e)
{
    // There is no default, so a compiler can warn when an enumerator has no case. The return after
    // the switch serves numbers outside the enumeration, which message(int) can receive.
    switch (e) {
    case ErreurFichier::lectureSeule: return Texte::lectureSeule;
    case ErreurFichier::pasUnFichier: return Texte::pasUnFichier;
    case ErreurFichier::tropGrand: return Texte::tropGrand;
    case ErreurFichier::dossierDuLienAbsent: return Texte::dossierDuLienAbsent;
    case ErreurFichier::valeurInvalide: return Texte::valeurInvalide;
    case ErreurFichier::ecritureInterrompue: return Texte::ecritureInterrompue;
    case ErreurFichier::texteUtf16: return Texte::texteUtf16;
    case ErreurFichier::modifieAilleurs: return Texte::modifieAilleurs;
    case ErreurFichier::copieImpossible: return Texte::copieImpossible;
    case ErreurFichier::copieEnAttente: return Texte::copieEnAttente;
    case ErreurFichier::finsDeLigneCr: return Texte::finsDeLigneCr;
    case ErreurFichier::verrouImpossible: return Texte::verrouImpossible;
    }
    return Texte::erreurInconnue;
}

// Texte::tel for a code it has no text for.
Texte texteErreurSysteme(int valeur)
{
    using E = std::errc;
    // std::errc enumerators have the values of the errno macros, so a raw errno can be switched on
    // directly: ENOENT arrives as no_such_file_or_directory and gives introuvable.
    switch (static_cast<E>(valeur)) {
    case E::no_such_file_or_directory: return Texte::introuvable;
    case E::not_a_directory: return Texte::pasUnDossier;
    case E::is_a_directory: return Texte::estUnDossier;
    case E::permission_denied:
    case E::operation_not_permitted: return Texte::accesRefuse;
    case E::read_only_file_system: return Texte::supportEnLectureSeule;
    case E::no_space_on_device: return Texte::disquePlein;
    case E::file_too_large: return Texte::limiteDeTaille;
    case E::device_or_resource_busy:
    case E::text_file_busy: return Texte::fichierOccupe;
    case E::filename_too_long: return Texte::nomTropLong;
    case E::too_many_symbolic_link_levels: return Texte::tropDeLiens;
    case E::io_error: return Texte::entreeSortie;
    case E::broken_pipe: return Texte::sortieFermee;
    case E::bad_file_descriptor: return Texte::sortieInvalide;
    case E::not_supported:
#if ENOTSUP != EOPNOTSUPP
    // On Linux both names are the same number, and a duplicate case label would not compile.
    case E::operation_not_supported:
#endif
    case E::function_not_supported: return Texte::nonPrisEnCharge;
    case E::no_lock_available: return Texte::aucunVerrou;
    case E::not_connected:
    case E::timed_out:
    case E::host_unreachable:
    case E::network_down:
    case E::network_unreachable:
    case E::connection_reset:
    case E::connection_aborted:
    case E::connection_refused: return Texte::supportSansReponse;
    case E::cross_device_link: return Texte::autreSupport;
    case E::file_exists: return Texte::existeDeja;
    case E::directory_not_empty: return Texte::dossierNonVide;
    // EWOULDBLOCK usually shares this number, so operation_would_block has no label of its own.
    case E::resource_unavailable_try_again: return Texte::indisponiblePourLInstant;
    case E::interrupted: return Texte::interrompu;
    case E::no_such_device_or_address:
    case E::no_such_device: return Texte::peripheriqueAbsent;
    case E::too_many_links: return Texte::tropDeLiensDurs;
    case E::value_too_large: return Texte::valeurTropGrande;
    case E::resource_deadlock_would_occur: return Texte::interblocage;
    case E::illegal_byte_sequence: return Texte::nomInvalide;
    case E::invalid_argument: return Texte::argumentInvalide;
    case E::not_enough_memory: return Texte::memoireInsuffisante;
    case E::too_many_files_open:
    case E::too_many_files_open_in_system: return Texte::tropDeFichiers;
    default: break;
    }
    // Beyond std::errc: Linux and BSD values.
#ifdef EDQUOT
    if (valeur == EDQUOT)
        return Texte::quotaDepasse;
#endif
#ifdef ESTALE
    if (valeur == ESTALE)
        return Texte::fichierDistantPerime;
#endif
#ifdef EUCLEAN
    if (valeur == EUCLEAN)
        return Texte::systemeEndommage;
#endif
#ifdef ENOMEDIUM
    // Not every platform defines these macros, hence a guard around each test.
    if (valeur == ENOMEDIUM)
        return Texte::aucunSupport;
#endif
    return Texte::tel;
}

} // namespace

Phrase raisonFichier(const std::error_code& erreur)
{
    if (erreur.category() == categorieFichier())
        return phrase(texteErreurFichier(static_cast<ErreurFichier>(erreur.value())));
    // Both categories carry errno values on POSIX: std::filesystem reports through the system one,
    // std::make_error_code(std::errc) through the generic one.
    if (erreur.category() == std::generic_category() || erreur.category() == std::system_category())
        if (const Texte t = texteErreurSysteme(erreur.value()); t != Texte::tel)
            return phrase(t);
    // Reached by a foreign category or a number without a text: 9999 is shown as "9999". A code of
    // 0 would end here too, so test for failure before asking for a reason.
    return phrase(Texte::erreurSysteme, {tel(std::to_string(erreur.value()))});
}

Phrase raisonFichier(const std::error_code& erreur, const std::string& chemin)
{
    // The path matters only for this failure, to name the copy. When copieLaissee returns an empty
    // string, the wording without a path is used.
    if (erreur == ErreurFichier::copieEnAttente)
        if (const std::string copie = systeme::copieLaissee(chemin); !copie.empty())
            return phrase(Texte::copieEnAttenteDans, {tel(copie)});
    return raisonFichier(erreur);
}

} // namespace vireclat

#include "Fichier.h"

#include "Systeme.h"
#include "TexteFichier.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace vireclat {

namespace {

class Categorie : public std::error_category {
public:
    const char* name() const noexcept override { return "vireclat"; }
    std::string message(int valeur) const override { return raisonEnFrancais({valeur, *this}); }
};

} // namespace

const std::error_category& categorieFichier()
{
    static const Categorie categorie;
    return categorie;
}

std::error_code make_error_code(ErreurFichier e)
{
    return {static_cast<int>(e), categorieFichier()};
}

std::uint64_t systeme::fnv1a64(std::string_view octets)
{
    std::uint64_t h = 0xcbf29ce484222325;
    for (const char c : octets) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3;
    }
    return h;
}

std::error_code systeme::reecrireEnPlace(FichierEnPlace& fichier, std::string_view octets, const Controle& controle)
{
    std::string ancien;
    if (auto e = fichier.lire(ancien))
        return e;
    if (controle)
        if (auto e = controle())
            return e;
    if (auto e = fichier.garderCopie(ancien))
        return e;
    fichier.nettoyerRestes();

    if (octets.size() > ancien.size()) {
        if (auto e = fichier.reserver(octets.size())) {
            // The file may have grown before the space ran out.
            if (!fichier.couper(ancien.size()))
                fichier.retirerCopie();
            return e;
        }
    }
    std::error_code e = fichier.ecrire(octets);
    if (!e)
        e = fichier.couper(octets.size());
    fichier.etape();
    if (!e)
        e = fichier.synchroniser();
    fichier.etape();
    if (!e) {
        if (auto f = fichier.fermer())
            return f;
        fichier.retirerCopie();
        return {};
    }

    const bool remis = !fichier.ecrire(ancien) && !fichier.couper(ancien.size()) && !fichier.synchroniser();
    if (!remis)
        return ErreurFichier::ecritureInterrompue;
    fichier.retirerCopie();
    return e;
}

namespace {

std::error_code lireOctetsEtEmpreinte(const std::string& chemin, bool fichiersOrdinaires, std::string& octets,
                                      Empreinte* empreinte)
{
    if (empreinte)
        *empreinte = {};
    const auto e = systeme::lireOctets(chemin, fichiersOrdinaires, tailleMaximale, octets, empreinte);
    if (!e && empreinte && empreinte->connue)
        empreinte->hachage = systeme::fnv1a64(octets);
    return e;
}

} // namespace

std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu)
{
    std::optional<ArretCtrlZ> arret;
    return lireTexte(chemin, sources, contenu, arret);
}

std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu,
                          std::optional<ArretCtrlZ>& arret, Empreinte* empreinte)
{
    std::string octets;
    const auto e = lireOctetsEtEmpreinte(chemin, sources == Sources::fichiersOrdinaires, octets, empreinte);
    if (e)
        return e;
    if (estUtf16(octets))
        return ErreurFichier::texteUtf16;
    arret = arretCtrlZ(octets);
    appliquerModeTexte(octets);
    contenu = std::move(octets);
    return {};
}

bool estUtf16(std::string_view octets)
{
    if (octets.starts_with("\xFF\xFE") || octets.starts_with("\xFE\xFF"))
        return true;
    // Two characters at least, so that a short 8-bit file with a NUL is not taken for one.
    const std::size_t n = std::min<std::size_t>(octets.size(), 64) & ~std::size_t{1};
    if (n < 4)
        return false;
    // Little-endian: the NUL is the second byte of each pair; big-endian: the first.
    for (const std::size_t nul : {std::size_t{1}, std::size_t{0}}) {
        bool motif = true;
        for (std::size_t i = 0; i < n && motif; i += 2)
            motif = octets[i + nul] == '\0' && octets[i + 1 - nul] != '\0';
        if (motif)
            return true;
    }
    return false;
}

std::error_code lireFichierOrdinaire(const std::string& chemin, std::size_t limite, std::string& octets)
{
    return systeme::lireOctets(chemin, true, limite, octets);
}

bool lisibleSansAttente(const std::string& chemin)
{
    return !systeme::ouvrable(chemin);
}

std::error_code ouvrableSansAttente(const std::string& chemin)
{
    return systeme::ouvrable(chemin);
}

ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources, Empreinte* empreinte)
{
    ResultatOuverture r;
    std::string contenu;
    std::optional<ArretCtrlZ> arret;
    if ((r.erreur = lireTexte(chemin, sources, contenu, arret, empreinte))) {
        r.chemin = chemin;
        return r;
    }
    r.pertes = pertesALaLecture(contenu, arret);
    // The reader works on the buffer itself: no second copy of the file.
    r.ignorees = modele.ouvrir(std::string_view(contenu));
    if (chemin != "-")
        r.copieLaissee = systeme::copieLaissee(chemin);
    if (!r.copieLaissee.empty())
        r.avertissements.push_back(
            "un enregistrement de ce fichier a été interrompu : il est peut-être incomplet, et son ancien contenu "
            "est gardé dans « " +
            r.copieLaissee + " » (à remettre à sa place si besoin, sinon à supprimer)");
    return r;
}

ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets)
{
    ResultatEnregistrement r;
    r.invalides = modele.valeursInvalides();
    if (!r.invalides.empty()) {
        r.erreur = ErreurFichier::valeurInvalide;
        return r;
    }
    std::string texte;
    modele.Ecrire(texte);
    octets = versModeTexte(texte);
    return r;
}

namespace {

// The check before a write over a file that was read: the file must still be the one `lue` describes. As late as
// can be, once the new bytes are on disk: the file is read again rather than only looked at, as a program may put
// the old time back or write within one step of the clock.
systeme::Controle controleLue(const std::string& chemin, const Empreinte& lue)
{
    return [&chemin, &lue]() -> std::error_code {
        std::string actuels;
        Empreinte maintenant;
        const auto e = lireOctetsEtEmpreinte(chemin, true, actuels, &maintenant);
        using E = std::errc;
        if (e == E::no_such_file_or_directory || e == E::is_a_directory || e == ErreurFichier::pasUnFichier ||
            e == ErreurFichier::tropGrand)
            return ErreurFichier::modifieAilleurs;
        if (e)
            return e;
        if (!lue.connue || maintenant != lue)
            return ErreurFichier::modifieAilleurs;
        return {};
    };
}

// Writes under the file's lock: two saves in place at once would mix their bytes. Only a holder that does not let
// go stops the save: a new file, a link to nowhere or a file system without locks is saved as before, and the save
// reports anything else wrong with the target itself. What the save left is noted while the lock is still held, its
// hash from the bytes written: a program that changes the file right after is then seen as a change.
std::error_code ecrireSousVerrou(const std::string& chemin, std::string_view octets, std::chrono::milliseconds attente,
                                 const Empreinte* lue = nullptr, Empreinte* ecrite = nullptr)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    Verrou verrou;
    if (const auto e = verrouiller(chemin, verrou, attente); e == std::errc::device_or_resource_busy)
        return e;
    const auto e = systeme::ecrireSur(chemin, octets, lue ? controleLue(chemin, *lue) : nullptr);
    // `ecrite` may be `lue` itself: set once the write is over.
    if (!e && ecrite) {
        Empreinte laissee;
        if (!systeme::etat(chemin, laissee))
            laissee.hachage = systeme::fnv1a64(octets);
        else
            laissee = {};
        *ecrite = laissee;
    }
    return e;
}

} // namespace

ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, std::chrono::milliseconds attente)
{
    return enregistrerFichier(modele, chemin, nullptr, nullptr, attente);
}

ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, const Empreinte* lue,
                                          Empreinte* ecrite, std::chrono::milliseconds attente)
{
    std::string octets;
    ResultatEnregistrement r = octetsAEnregistrer(modele, octets);
    if (r.erreur) {
        if (ecrite)
            *ecrite = {};
        return r;
    }
    if ((r.erreur = ecrireSousVerrou(chemin, octets, attente, lue, ecrite))) {
        r.chemin = chemin;
        if (ecrite)
            *ecrite = {};
    }
    return r;
}

std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets)
{
    return ecrireSousVerrou(chemin, octets, std::chrono::milliseconds::max());
}

std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets, const Empreinte& lue)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return systeme::ecrireSur(chemin, octets, controleLue(chemin, lue));
}

EtatSurDisque etatSurDisque(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant)
{
    if (maintenant)
        *maintenant = {};
    if (!vu.connue)
        return EtatSurDisque::inchange;
    Empreinte actuelle;
    std::error_code e = systeme::etat(chemin, actuelle);
    const bool memesMetadonnees = !e && actuelle.peripherique == vu.peripherique && actuelle.inoeud == vu.inoeud &&
                                  actuelle.taille == vu.taille && actuelle.secondes == vu.secondes &&
                                  actuelle.nanosecondes == vu.nanosecondes;
    // Read when the bytes decide, or when the caller wants the hash of what is there now.
    if (!e && (memesMetadonnees || maintenant)) {
        std::string octets;
        e = lireOctetsEtEmpreinte(chemin, true, octets, &actuelle);
    }
    if (maintenant && !e)
        *maintenant = actuelle;
    using E = std::errc;
    if (e == E::no_such_file_or_directory || e == E::not_a_directory)
        return EtatSurDisque::disparu;
    if (e == E::is_a_directory || e == ErreurFichier::pasUnFichier || e == ErreurFichier::tropGrand)
        return EtatSurDisque::modifie;
    if (e)
        return EtatSurDisque::inchange;
    return actuelle == vu ? EtatSurDisque::inchange : EtatSurDisque::modifie;
}

bool memeFichier(const std::string& a, const std::string& b)
{
    std::uint64_t peripheriqueA = 0, inoeudA = 0, peripheriqueB = 0, inoeudB = 0;
    return !systeme::identite(a, peripheriqueA, inoeudA) && !systeme::identite(b, peripheriqueB, inoeudB) &&
           peripheriqueA == peripheriqueB && inoeudA == inoeudB;
}

Verrou::Verrou(Verrou&& autre) noexcept : poignee_(std::exchange(autre.poignee_, kAucune)) {}

Verrou& Verrou::operator=(Verrou&& autre) noexcept
{
    if (this != &autre) {
        liberer();
        poignee_ = std::exchange(autre.poignee_, kAucune);
    }
    return *this;
}

std::string phraseRefusEnregistrement(const ValeurInvalide& v)
{
    const std::string qui = v.vehicule + " (" + std::string(nomGenreFrancais(v.genre)) + ") ";
    if (v.defaut == ValeurInvalide::Defaut::ligneTropLongue)
        return qui + ": ligne de " + std::to_string(v.longueur) + " caractères, plus que " + std::to_string(kLigneMax) +
               " (champ le plus long : " + v.champ + "), enregistrement refusé";
    return qui + v.champ + " " + citer(v.texte) + " : valeur vide ou avec des blancs, enregistrement refusé";
}

std::string raisonEnFrancais(const std::error_code& erreur)
{
    if (erreur.category() == categorieFichier()) {
        switch (static_cast<ErreurFichier>(erreur.value())) {
        case ErreurFichier::lectureSeule: return "fichier en lecture seule";
        case ErreurFichier::pasUnFichier: return "ce n'est pas un fichier ordinaire";
        case ErreurFichier::tropGrand: return "fichier trop gros (plus de 256 Mio), ce n'est pas un fichier handling";
        case ErreurFichier::dossierDuLienAbsent: return "le lien mène à un dossier qui n'existe pas";
        case ErreurFichier::valeurInvalide:
            return "une valeur est vide, contient un blanc ou rend sa ligne trop longue";
        case ErreurFichier::ecritureInterrompue:
            return "écriture interrompue, l'ancien contenu n'a pas pu être remis : le fichier est peut-être incomplet, "
                   "une copie de l'ancien contenu est gardée et sera signalée à son ouverture";
        case ErreurFichier::texteUtf16:
            return "c'est du texte UTF-16, que le jeu ne sait pas lire ; rien n'a été changé";
        case ErreurFichier::modifieAilleurs:
            return "fichier modifié par un autre programme depuis sa lecture, rien n'est écrit";
        case ErreurFichier::copieImpossible:
            return "dossier non modifiable et aucune copie de l'ancien contenu ne peut être gardée ailleurs "
                   "(~/.local/state ou %LOCALAPPDATA%), rien n'est écrit";
        }
        return "erreur inconnue";
    }
    if (erreur.category() == std::generic_category() || erreur.category() == std::system_category()) {
        using E = std::errc;
        switch (static_cast<E>(erreur.value())) {
        case E::no_such_file_or_directory: return "fichier ou dossier introuvable";
        case E::not_a_directory: return "un élément du chemin n'est pas un dossier";
        case E::is_a_directory: return "c'est un dossier, pas un fichier";
        case E::permission_denied:
        case E::operation_not_permitted: return "accès refusé";
        case E::read_only_file_system: return "support en lecture seule";
        case E::no_space_on_device: return "plus de place sur le disque";
        case E::file_too_large: return "fichier trop grand pour le système (limite de taille atteinte)";
        case E::device_or_resource_busy:
        case E::text_file_busy: return "fichier utilisé par un autre programme";
        case E::filename_too_long: return "nom de fichier trop long";
        case E::too_many_symbolic_link_levels: return "trop de liens symboliques à suivre";
        case E::io_error: return "erreur d'entrée-sortie";
        case E::broken_pipe: return "la sortie a été fermée";
        case E::bad_file_descriptor: return "sortie fermée ou invalide";
        case E::not_supported: return "ce n'est pas un fichier ordinaire";
        case E::invalid_argument: return "argument invalide";
        case E::not_enough_memory: return "mémoire insuffisante";
        case E::too_many_files_open:
        case E::too_many_files_open_in_system: return "trop de fichiers ouverts";
        default: break;
        }
    }
    return "erreur système " + std::to_string(erreur.value());
}

} // namespace vireclat

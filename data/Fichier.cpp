#include "Fichier.h"

#include "MiseEnPage.h"
#include "Systeme.h"
#include "TexteFichier.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

namespace vireclat {

std::uint64_t systeme::fnv1a64(std::string_view octets)
{
    return fnv1a64(octets, 0xcbf29ce484222325);
}

std::uint64_t systeme::fnv1a64(std::string_view octets, std::uint64_t h)
{
    for (const char c : octets) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3;
    }
    return h;
}

namespace {

std::error_code lireOctetsEtEmpreinte(const std::string& chemin, bool fichiersOrdinaires, std::string& octets,
                                      Empreinte* empreinte)
{
    // Cleared first so that a reused object cannot carry an earlier file's values. The hash is
    // added only to a known fingerprint, which leaves a stream's hash at 0.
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

namespace {

// lireTexte, the raw bytes kept in `bruts` when given (the text is then a copy).
std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu,
                          std::optional<ArretCtrlZ>& arret, Empreinte* empreinte, std::string* bruts)
{
    std::string octets;
    const auto e = lireOctetsEtEmpreinte(chemin, sources == Sources::fichiersOrdinaires, octets, empreinte);
    if (e)
        return e;
    if (estUtf16(octets))
        return ErreurFichier::texteUtf16;
    if (finsDeLigneCrSeules(octets))
        return ErreurFichier::finsDeLigneCr;
    arret = arretCtrlZ(octets);
    if (bruts) {
        contenu = octets;
        *bruts = std::move(octets);
        appliquerModeTexte(contenu);
        return {};
    }
    appliquerModeTexte(octets);
    contenu = std::move(octets);
    return {};
}

} // namespace

std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu,
                          std::optional<ArretCtrlZ>& arret, Empreinte* empreinte)
{
    return lireTexte(chemin, sources, contenu, arret, empreinte, nullptr);
}

bool estUtf16(std::string_view octets)
{
    if (octets.starts_with("\xFF\xFE") || octets.starts_with("\xFE\xFF"))
        return true;
    // Two characters at least, so that a short 8-bit file with a NUL is not taken for one.
    const std::size_t n = std::min<std::size_t>(octets.size(), 64) & ~std::size_t{1};
    // `n` is rounded down to whole pairs: 7 bytes give 6, and 3 give 2, which is too few. The
    // bytes 'A' 0 'B' 0 match with nul = 1. One pair that breaks the pattern rules out that byte
    // order.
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

bool finsDeLigneCrSeules(std::string_view octets)
{
    // One CR alone can end a last line: a file of one line reads the same either way.
    return octets.find('\n') == std::string_view::npos && std::count(octets.begin(), octets.end(), '\r') > 1;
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
    return ouvrirFichier(modele, chemin, sources, empreinte, nullptr);
}

ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources, Empreinte* empreinte,
                                const std::function<bool(std::string_view contenu)>& accepter)
{
    return ouvrirFichier(modele, chemin, sources, empreinte, accepter, nullptr);
}

namespace {

// A file's raw bytes, checked as lireTexte checks them, read into a buffer with room for what a save in its own
// layout adds: it then grows where it is instead of being copied.
std::error_code lireBruts(const std::string& chemin, Sources sources, std::string& bruts,
                          std::optional<ArretCtrlZ>& arret, Empreinte* empreinte)
{
    Empreinte taille;
    if (chemin != "-" && !systeme::etat(chemin, taille) && taille.taille <= tailleMaximale)
        bruts.reserve(static_cast<std::size_t>(taille.taille + taille.taille / 64 + 4096));
    const auto e = lireOctetsEtEmpreinte(chemin, sources == Sources::fichiersOrdinaires, bruts, empreinte);
    if (e)
        return e;
    if (estUtf16(bruts))
        return ErreurFichier::texteUtf16;
    if (finsDeLigneCrSeules(bruts))
        return ErreurFichier::finsDeLigneCr;
    arret = arretCtrlZ(bruts);
    return {};
}

} // namespace

ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources, Empreinte* empreinte,
                                const std::function<bool(std::string_view contenu)>& accepter, std::string* octetsLus)
{
    ResultatOuverture r;
    std::string contenu;
    std::optional<ArretCtrlZ> arret;
    std::string bruts;
    // The bytes asked for and no one to show the text to: the model is read from the bytes themselves, so that a
    // large file is in memory once.
    const bool depuisBruts = octetsLus && !accepter;
    r.erreur = depuisBruts ? lireBruts(chemin, sources, bruts, arret, empreinte)
                           : lireTexte(chemin, sources, contenu, arret, empreinte, octetsLus ? &bruts : nullptr);
    if (r.erreur) {
        r.chemin = chemin;
        return r;
    }
    if (accepter && !accepter(contenu)) {
        r.erreur = std::make_error_code(std::errc::operation_canceled);
        r.chemin = chemin;
        return r;
    }
    const std::string_view lu = depuisBruts ? std::string_view(bruts) : std::string_view(contenu);
    r.pertes = pertesALaLecture(lu, arret, depuisBruts);
    // The reader works on the buffer itself: no second copy of the file.
    r.lecture = depuisBruts ? ouvrirOctets(modele, lu) : modele.ouvrir(lu);
    if (chemin != "-")
        r.copieLaissee = systeme::copieLaissee(chemin);
    if (!r.copieLaissee.empty())
        r.phrasesAvertissements.push_back(phrase(Texte::copieLaissee, {tel(r.copieLaissee)}));
    if (auto marque = marqueUtf8(lu))
        r.phrasesAvertissements.push_back(std::move(*marque));
    if (octetsLus)
        *octetsLus = std::move(bruts);
    return r;
}

std::vector<Anomalie> ResultatOuverture::avertissementsDeLecture() const
{
    return vireclat::avertissementsDeLecture(lecture, pertes);
}

ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets)
{
    return octetsAEnregistrer(modele, octets, nullptr);
}

ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets, const std::string* octetsLus)
{
    ResultatEnregistrement r;
    r.invalides = modele.valeursInvalides();
    if (!r.invalides.empty()) {
        r.erreur = ErreurFichier::valeurInvalide;
        return r;
    }
    // Before any file was read there is no layout to keep.
    if (octetsLus && !modele.modeCreation) {
        octets = garderMiseEnPage(*octetsLus, modele);
        return r;
    }
    std::string texte;
    modele.Ecrire(texte);
    octets = versModeTexte(texte);
    return r;
}

ResultatEnregistrement octetsAEnregistrerEnPlace(Modele& modele, std::string& octets)
{
    ResultatEnregistrement r;
    r.invalides = modele.valeursInvalides();
    if (!r.invalides.empty())
        r.erreur = ErreurFichier::valeurInvalide;
    else if (modele.modeCreation)
        return octetsAEnregistrer(modele, octets);
    else
        garderMiseEnPageEnPlace(octets, modele);
    return r;
}

namespace {

// The check before a write over a file that was read: the file must still be the one `lue` describes. As late as
// can be, once the new bytes are on disk: the file is read again rather than only looked at, as a program may put
// the old time back or write within one step of the clock.
systeme::Controle controleLue(const std::string& chemin, const Empreinte& lue)
{
    return [&chemin, &lue]() -> std::error_code {
        Empreinte maintenant;
        const auto e = systeme::empreinteLue(chemin, tailleMaximale, maintenant);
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

// Writes under the file's lock: two saves in place at once would mix their bytes, and a save over a file another run
// is rewriting would drop that run's change. A holder that does not let go stops the save, and so does a file that
// no lock can be had on; a new file or a link to nowhere is saved as before, and the save reports anything else
// wrong with the target itself. What the save left is noted while the lock is still held, its hash from the bytes
// written: a program that changes the file right after is then seen as a change.
std::error_code ecrireSousVerrou(const std::string& chemin, std::string_view octets, std::chrono::milliseconds attente,
                                 const Empreinte* lue = nullptr, Empreinte* ecrite = nullptr)
{
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    Verrou verrou;
    if (const auto e = verrouiller(chemin, verrou, attente);
        e == std::errc::device_or_resource_busy || e == ErreurFichier::verrouImpossible)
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
    // With no fingerprint, whatever is now in the file is replaced without comparison.
    return enregistrerFichier(modele, chemin, nullptr, nullptr, attente);
}

ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, const Empreinte* lue,
                                          Empreinte* ecrite, std::chrono::milliseconds attente)
{
    return enregistrerFichier(modele, chemin, lue, ecrite, attente, nullptr);
}

ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, const Empreinte* lue,
                                          Empreinte* ecrite, std::chrono::milliseconds attente,
                                          const std::string* octetsLus)
{
    std::string octets;
    ResultatEnregistrement r = octetsAEnregistrer(modele, octets, octetsLus);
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

std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets, std::chrono::milliseconds attente)
{
    return ecrireSousVerrou(chemin, octets, attente);
}

std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets, const Empreinte& lue)
{
    // Repeated here because this overload calls ecrireSur directly and does not pass through
    // ecrireSousVerrou.
    if (chemin.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return systeme::ecrireSur(chemin, octets, controleLue(chemin, lue));
}

namespace {

bool memesMetadonnees(const Empreinte& a, const Empreinte& b)
{
    return a.connue == b.connue && a.peripherique == b.peripherique && a.inoeud == b.inoeud && a.taille == b.taille &&
           a.secondes == b.secondes && a.nanosecondes == b.nanosecondes;
}

// Whether a write since `vu` was taken could have kept its time: the time is within the clock's grain of that
// moment, or the moment is not known.
bool heureDouteuse(const Empreinte& vu)
{
    if (vu.priseA == 0)
        return true;
    constexpr std::int64_t grain = std::chrono::nanoseconds(grainHorloge).count();
    const std::int64_t heure = vu.secondes * 1'000'000'000 + vu.nanosecondes;
    return heure >= vu.priseA - grain;
}

EtatSurDisque comparer(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant, bool lireToujours)
{
    if (maintenant)
        *maintenant = {};
    if (!vu.connue)
        return EtatSurDisque::inchange;
    Empreinte actuelle;
    std::error_code e = systeme::etat(chemin, actuelle);
    const bool memes = !e && memesMetadonnees(actuelle, vu);
    if (memes && !heureDouteuse(vu)) {
        if (maintenant) {
            *maintenant = actuelle;
            maintenant->hachage = vu.hachage;
        }
        return EtatSurDisque::inchange;
    }
    // Read when the bytes decide, or when the caller wants the hash of what is there now.
    if (!e && (memes || (lireToujours && maintenant))) {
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
    if (!memes)
        return EtatSurDisque::modifie;
    return actuelle == vu ? EtatSurDisque::inchange : EtatSurDisque::modifie;
}

} // namespace

EtatSurDisque etatSurDisque(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant)
{
    return comparer(chemin, vu, maintenant, true);
}

EtatSurDisque etatSurDisqueSansLire(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant)
{
    return comparer(chemin, vu, maintenant, false);
}

bool memeVersion(const Empreinte& a, const Empreinte& b)
{
    return memesMetadonnees(a, b) && (a.hachage == b.hachage || a.hachage == 0 || b.hachage == 0);
}

bool memeFichier(const std::string& a, const std::string& b)
{
    std::uint64_t peripheriqueA = 0, inoeudA = 0, peripheriqueB = 0, inoeudB = 0;
    // A failed lookup on either side gives false, so two identical names of a missing file are not
    // the same file.
    return !systeme::identite(a, peripheriqueA, inoeudA) && !systeme::identite(b, peripheriqueB, inoeudB) &&
           peripheriqueA == peripheriqueB && inoeudA == inoeudB;
}

// The source is left with kAucune, so that its destructor does not release the lock that has just
// moved here.
Verrou::Verrou(Verrou&& autre) noexcept : poignee_(std::exchange(autre.poignee_, kAucune)) {}

Verrou& Verrou::operator=(Verrou&& autre) noexcept
{
    // Without this test, a self-move would release the lock it is meant to keep. The lock already
    // held is released before its handle is overwritten, as nothing else refers to it.
    if (this != &autre) {
        liberer();
        poignee_ = std::exchange(autre.poignee_, kAucune);
    }
    return *this;
}

} // namespace vireclat

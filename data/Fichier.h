#pragma once

// Opening and saving a handling file as a whole: the one place where both front ends read a file into the model
// and write the model back. Every failure comes back as a value; the model is untouched by a failed open and the
// file by a failed save.

#include "Modele.h"
#include "Verification.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vireclat {

// Failures of our own, beside the system's errno values. Their reasons come from raisonFichier.
enum class ErreurFichier {
    lectureSeule = 1, // the target exists and the user may not write it
    pasUnFichier, // a FIFO, a device, a socket: not a regular file
    tropGrand, // more than tailleMaximale bytes
    dossierDuLienAbsent, // a dangling link whose target folder does not exist
    valeurInvalide, // a value would break its line when read back (see ResultatEnregistrement::invalides)
    ecritureInterrompue, // an in-place write failed and the old bytes could not all be put back (a copy is kept)
    texteUtf16, // UTF-16 text (see estUtf16), which the game cannot read
    modifieAilleurs, // the file changed since it was read: saving over it would lose another program's work
    copieImpossible, // a save in place found no folder to keep a copy of the old bytes in
    copieEnAttente, // a save in place found the copy of the old bytes a stopped save left, which it would replace
    finsDeLigneCr, // lines ended by CR alone (see finsDeLigneCrSeules), which the game reads as one line
    verrouImpossible, // the file system refuses locks and no lock file can be made beside the file
};

const std::error_category& categorieFichier();
std::error_code make_error_code(ErreurFichier e);

// Far above any real handling file; a reader stops there instead of filling memory.
inline constexpr std::size_t tailleMaximale = std::size_t{256} << 20;

// What an open may read: the window opens regular files only, the command line tool also reads pipes, FIFOs
// and standard input ("-").
enum class Sources { fichiersOrdinaires, fluxAussi };

// What a read saw of a regular file, so that a save can tell whether anyone changed the file since.
struct Empreinte {
    bool connue = false; // false for standard input, a pipe, a FIFO or a device: nothing to compare
    std::uint64_t peripherique = 0; // the file's identity: device and inode (volume and file index on Windows)
    std::uint64_t inoeud = 0;
    std::uint64_t taille = 0;
    std::int64_t secondes = 0; // last modification
    std::int64_t nanosecondes = 0;
    std::uint64_t hachage = 0; // FNV-1a 64 of the bytes read, before text mode
    // When the time above was taken, on the file times' own clock (nanoseconds; 0: not known). Not compared: it
    // tells how far the time can be trusted, not what the file is.
    std::int64_t priseA = 0;
    bool operator==(const Empreinte& autre) const
    {
        return connue == autre.connue && peripherique == autre.peripherique && inoeud == autre.inoeud &&
               taille == autre.taille && secondes == autre.secondes && nanosecondes == autre.nanosecondes &&
               hachage == autre.hachage;
    }
};

// How coarse a file system's times can be (FAT counts in 2 s steps): a write within that much of a read can keep
// the time the read saw.
inline constexpr std::chrono::seconds grainHorloge{2};

// Reads a whole file in text mode (a CR before an LF dropped, Ctrl-Z ends the text). Never blocks on a FIFO
// in `fichiersOrdinaires` mode. UTF-16 text is refused (texteUtf16), and so is a text whose lines end with CR
// alone (finsDeLigneCr).
std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu);
// The same, telling in `arret` where a Ctrl-Z stopped the text before the end of the file, and in `empreinte`,
// when given, what was read.
std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu,
                          std::optional<ArretCtrlZ>& arret, Empreinte* empreinte = nullptr);

// Whether raw bytes are UTF-16 text: a UTF-16 byte order mark (either order), or a NUL in every other byte of
// their first 64 bytes, as ASCII text in UTF-16 has. Read as 8-bit text, each line would end at its first NUL.
bool estUtf16(std::string_view octets);

// Whether raw bytes are text whose lines end with CR alone (classic Mac OS): no LF at all, and more than one CR.
// The reader and the game split lines at LF only: the whole text would be one line, cut at 11,999 characters.
bool finsDeLigneCrSeules(std::string_view octets);

// Reads a regular file's raw bytes, at most `limite` of them (more fails with tropGrand); never blocks on a FIFO.
std::error_code lireFichierOrdinaire(const std::string& chemin, std::size_t limite, std::string& octets);

// Whether `chemin` leads to a regular file this user may open for reading, found without reading it and without
// ever waiting: a FIFO or a device is refused from its type before anything opens it.
bool lisibleSansAttente(const std::string& chemin);
// The same, with the reason when it cannot be: no_such_file_or_directory when nothing is there, pasUnFichier or
// is_a_directory for something that is not a regular file.
std::error_code ouvrableSansAttente(const std::string& chemin);

struct ResultatOuverture {
    std::error_code erreur;
    std::string chemin; // the offending path when `erreur` is set
    RapportLecture lecture; // the vehicles the file adds, the lines kept as they are, what a save changes
    std::vector<Anomalie> pertes; // what the reader dropped of the lines it read (see pertesALaLecture)
    // The copy of the old bytes that a save in place of this file left when it was stopped (see
    // enregistrerFichier): the file may then be incomplete. Empty when there is none.
    std::string copieLaissee;
    std::vector<Phrase> phrasesAvertissements; // for the user, such as the one about that copy
    // What the open tells of the file's lines (see avertissementsDeLecture), from `lecture` and `pertes`.
    std::vector<Anomalie> avertissementsDeLecture() const;
    explicit operator bool() const { return !erreur; }
};

// Reads `chemin`, then the model's whole open sequence. On error the model is exactly as it was.
ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources,
                                Empreinte* empreinte = nullptr);
// The same, once `accepter` has seen the text read (text mode applied) and said yes: on no, nothing is read into the
// model, which is exactly as it was, and the result fails with operation_canceled.
ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources, Empreinte* empreinte,
                                const std::function<bool(std::string_view contenu)>& accepter);
// The same, `octetsLus` getting the bytes the model was read from (before text mode), which a save that keeps the
// file's layout starts from (see garderMiseEnPage); left as it was when the open fails.
ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources, Empreinte* empreinte,
                                const std::function<bool(std::string_view contenu)>& accepter, std::string* octetsLus);

struct ResultatEnregistrement {
    std::error_code erreur;
    std::string chemin; // the offending path when `erreur` is a file error
    std::vector<ValeurInvalide> invalides; // set with ErreurFichier::valeurInvalide, in the writer's order
    explicit operator bool() const { return !erreur; }
};

// The bytes a save writes (writer's layout, CR LF), or the values that forbid saving. The writer moves the
// model's four cursors: the window shows its selection again afterwards.
ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets);
// The same in the layout of the file the model was read from, `octetsLus` (see garderMiseEnPage); the writer's
// layout when null.
ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets, const std::string* octetsLus);
// The same in the layout of `octets`, the bytes the model was read from, turned into the bytes to write where they
// are (a large file is not copied); left as they were when a value forbids saving.
ResultatEnregistrement octetsAEnregistrerEnPlace(Modele& modele, std::string& octets);

// How long a save waits for the lock of its file (see verrouiller) before it gives up: the window must not freeze
// behind a program that never lets go.
inline constexpr std::chrono::milliseconds attenteEnregistrement{5000};

// Saves the model into `chemin` safely: through symbolic links, keeping hard links, mode, owner and group, and on
// POSIX the extended attributes and ACLs; refusing read-only files; a failed save leaves the old content and
// reports why. An existing file is locked for the write, so that the command line tool rewriting it finishes
// first; a lock still held after `attente` fails with device_or_resource_busy.
//
// A save writes <dossier>/.<nom>.vireclat-<pid>-XXXXXX (<nom>.vireclat-<pid>-XXXXXX on Windows), gives it (on
// POSIX) the file's owner, group and mode, then its extended attributes, those the user may not set left out, and
// renames it over the file; it removes the ones a killed save of the same file left (their process is gone). On
// POSIX, a file with hard links, a writable one in a folder the user may not write, one whose owner or group the
// user cannot give to a new file (someone else's file the user may write through its group or an ACL), one
// whose ACL the new file cannot take, or one bound over another name (mount --bind), is rewritten in place instead,
// which keeps all of that with the file: a complete, synced copy of its old bytes, .<nom>.vireclat-sauvegarde beside it
// (in that folder case, <nom>-<hash of its full name>.vireclat-sauvegarde in $XDG_STATE_HOME/vireclat or
// ~/.local/state/vireclat, the save failing with copieImpossible when neither can be made), lasts as long as the file
// is being rewritten. A save killed meanwhile, or one whose old bytes could not be put back, leaves that copy: the next
// open tells of it (see ResultatOuverture::copieLaissee), and a save in place is refused while it is there
// (copieEnAttente), for it may hold the only whole version of the file: the user puts it back or removes it first. A
// copy that holds what the file holds tells nothing more: such a save removes it.
//
// On Windows the new file gets the old one's hidden, system and not-indexed attributes and its access rights (DACL),
// and ReplaceFileW puts it in the file's place, which also keeps alternate data streams; a file with hard links is
// rewritten in place with the same copy beside it, and so is a writable file in a folder where the user may create
// no file, its copy then <nom>-<hash of its full name>.vireclat-sauvegarde in %LOCALAPPDATA%\vireclat (copieImpossible
// when it cannot be made); a symbolic link leads to the file that is saved; a file another program holds open
// without sharing it (the game) fails with device_or_resource_busy, nothing changed.
ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin,
                                          std::chrono::milliseconds attente = attenteEnregistrement);

// Writes `octets` into `chemin` with the same guarantees as enregistrerFichier, waiting for the file's lock as
// long as it takes. The lock must not be held by the caller (see verrouiller).
std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets);

// The same, waiting at most `attente` for the lock (device_or_resource_busy after that, nothing written).
std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets, std::chrono::milliseconds attente);

// The same, unless `chemin` is no longer the file `lue` describes (another file, other size, time or bytes):
// then modifieAilleurs and nothing is written. Takes no lock: hold the file's from before the read, so that the
// only changes left are those of programs that do not take it.
std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets, const Empreinte& lue);

// How the file at a path compares with what a read or a save saw of it (see etatSurDisque).
enum class EtatSurDisque {
    inchange, // the same file with the same bytes, or nothing tells otherwise
    modifie, // other bytes, another time, or another file now bears the name (replaced, renamed over)
    disparu, // no file by that name any more: deleted, or renamed away
};

// Compares the file at `chemin` with `vu`: identity, size and time first, without reading; when those all match
// and the time is within grainHorloge of when `vu` was taken (or that is not known) the bytes are read and hashed,
// since a change within one tick of the clock keeps the time; an older time would have moved with any write.
// `maintenant`, when given, gets what the file is now, hash included (empty when it is gone). A file that can no longer
// be read for another reason (access refused...) counts as unchanged: nothing says another program changed it, and the
// save that follows tells why it fails. Nothing to compare (`vu` not known) is unchanged too.
EtatSurDisque etatSurDisque(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant = nullptr);

// The same at the cost of the file's identity, for a look that comes often (the window coming back to the front):
// nothing is read unless the bytes decide. `maintenant`'s hash is then known only when they were read (0 otherwise);
// compare such versions with memeVersion.
EtatSurDisque etatSurDisqueSansLire(const std::string& chemin, const Empreinte& vu, Empreinte* maintenant = nullptr);

// Whether two looks at a file saw the same version: the same identity, size and time, and the same hash when both
// know it.
bool memeVersion(const Empreinte& a, const Empreinte& b);

// enregistrerFichier for a file the caller read and keeps open: with `lue`, a file that is no longer what `lue`
// describes is refused with modifieAilleurs and nothing is written (checked under the lock, once the new bytes are
// on disk, as ecrireFichierSur does). `ecrite`, when given, gets what the save left on disk, to compare with later;
// it is not known when the save failed.
ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, const Empreinte* lue,
                                          Empreinte* ecrite, std::chrono::milliseconds attente = attenteEnregistrement);
// The same, in the layout of the bytes the model was read from when `octetsLus` is given (see octetsAEnregistrer).
ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin, const Empreinte* lue,
                                          Empreinte* ecrite, std::chrono::milliseconds attente,
                                          const std::string* octetsLus);

// Whether both names lead to the same existing regular file (links followed), however they are spelled.
bool memeFichier(const std::string& a, const std::string& b);

// An exclusive advisory lock on a file, held until liberer() or destruction. Not reentrant: a second
// verrouiller of the same file from the same process waits like any other.
class Verrou {
public:
    Verrou() = default;
    ~Verrou() { liberer(); }
    Verrou(Verrou&& autre) noexcept;
    Verrou& operator=(Verrou&& autre) noexcept;
    bool tenu() const { return poignee_ != kAucune; }
    void liberer();

private:
    friend std::error_code verrouiller(const std::string&, Verrou&, std::chrono::milliseconds);
    static constexpr std::intptr_t kAucune = -1;
    std::intptr_t poignee_ = kAucune; // a file descriptor on POSIX, a mutex handle on Windows
};

// Takes the lock of the regular file `chemin` leads to, waiting for whoever holds it, at most `attente`
// (device_or_resource_busy after that). POSIX: flock on the file itself, opened read-only; where the file system
// refuses flock (ENOLCK, EOPNOTSUPP: NFS without its lock service, some FUSE mounts), an open file description
// lock (fcntl F_OFD_SETLK, which like flock belongs to the descriptor, not to the process, so that the reads and
// closes of the same file while it is held do not drop it); where that is refused too, a lock file
// .vireclat-verrou-<inode> beside the file (links followed), created with O_EXCL and removed on release, holding
// the holder's process id and host name (one left by a process of this host that is gone is removed). When none
// can be had, verrouImpossible: a read-modify-write must not race another run. Windows: a mutex named after the
// file's identity, since a file open in any process cannot be replaced there. Saves replace the file by a
// rename, so once the lock is had the name is checked to still lead to that file; if not, the new file is locked
// in its turn.
std::error_code verrouiller(const std::string& chemin, Verrou& verrou,
                            std::chrono::milliseconds attente = std::chrono::milliseconds::max());

// Short wording of any file error, ours or the system's, from the table of texts: the window words it in its own
// language (ui/Raisons.cpp), the command line tool in French (enFrancais).
Phrase raisonFichier(const std::error_code& erreur);
// The same for a save of `chemin`, naming what the reason is about (the copy of copieEnAttente).
Phrase raisonFichier(const std::error_code& erreur, const std::string& chemin);

// Who hears why a value forbids saving (see ResultatEnregistrement::invalides). The command line tool's sentence
// leads with the vehicle, as its other messages do, and quotes the value escaped; the window's is a whole sentence
// that quotes the value as it is and names the field by `libelle` (UTF-8), what its form calls it (none: the
// column alone).
enum class Auditoire { outil, fenetre };
Phrase refusEnregistrement(const ValeurInvalide& v, Auditoire auditoire, const std::string& libelle = {});

} // namespace vireclat

template <>
struct std::is_error_code_enum<vireclat::ErreurFichier> : std::true_type {};

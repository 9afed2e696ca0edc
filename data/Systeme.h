#pragma once

// The few system calls behind opening and saving, one implementation per platform (SystemePosix.cpp,
// SystemeWindows.cpp). Internal to the data library: front ends use Fichier.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vireclat {
struct Empreinte;
}

namespace vireclat::systeme {

// Reads the raw bytes of `chemin` into `octets`, at most `limite` of them (more fails with tropGrand).
// `fichiersOrdinaires`: anything but a regular file is refused, and a FIFO is never waited on. Otherwise pipes,
// FIFOs and devices are read too, and "-" is standard input. `empreinte`, when given, gets the identity, size and
// time of a regular file as it was before the read (its hash is left to the caller).
std::error_code lireOctets(const std::string& chemin, bool fichiersOrdinaires, std::size_t limite, std::string& octets,
                           Empreinte* empreinte = nullptr);

// Opens the regular file `chemin` leads to for reading and closes it again: whether a read would be let in. A
// FIFO or a device is refused from its type before anything opens it, so this never waits.
std::error_code ouvrable(const std::string& chemin);

// The identity of the regular file `chemin` leads to (links followed): device and inode, volume and file index.
std::error_code identite(const std::string& chemin, std::uint64_t& peripherique, std::uint64_t& inoeud);

// Identity, size and time of the regular file `chemin` leads to, without reading it (the hash is left as it is).
std::error_code etat(const std::string& chemin, Empreinte& empreinte);

// Checked just before the old content is replaced, once the new one is safely on disk: an error stops the save
// with nothing changed.
using Controle = std::function<std::error_code()>;

// Writes `octets` into `chemin` without losing anything (see ecrireFichierSur in Fichier.h).
std::error_code ecrireSur(const std::string& chemin, std::string_view octets, const Controle& controle = nullptr);

// A file open for a save in place, which rewrites its own bytes (hard links, a folder closed to the user; on POSIX
// also a file the user may write but not own): the few calls that differ per platform. reecrireEnPlace (EnPlace.cpp)
// calls them in their one safe order.
class FichierEnPlace {
public:
    virtual ~FichierEnPlace() = default;
    // The file's bytes as they are, at most tailleMaximale.
    virtual std::error_code lire(std::string& ancien) = 0;
    // Writes a complete, synced copy of the old bytes under the copy's name (see copieLaissee).
    virtual std::error_code garderCopie(std::string_view ancien) = 0;
    // Removes the leftovers of saves of this file killed while they wrote their copy.
    virtual void nettoyerRestes() = 0;
    virtual void retirerCopie() = 0;
    // Takes the space for `taille` bytes at once, so that a full disk fails before anything is written.
    virtual std::error_code reserver(std::size_t taille) = 0;
    // Writes `octets` from the start of the file.
    virtual std::error_code ecrire(std::string_view octets) = 0;
    // Ends the file after `taille` bytes.
    virtual std::error_code couper(std::size_t taille) = 0;
    virtual std::error_code synchroniser() = 0;
    // A close that fails may have lost written data: it is reported.
    virtual std::error_code fermer() = 0;
    // Where a test may stop the save (see surChaqueEtape).
    virtual void etape() {}
};

// Rewrites the file's own bytes. A complete, synced copy of the old bytes is kept first and removed once the new
// ones are synced: a save killed in between leaves the file old, new or anything between, but then always with
// that copy, which the next open tells. The space is taken before writing, so a full disk fails before anything
// changes; if a write still fails, the old bytes, kept in memory, are put back (or ecritureInterrompue). Two saves
// in place at once would mix their bytes: the callers hold the file's lock (see verrouiller).
std::error_code reecrireEnPlace(FichierEnPlace& fichier, std::string_view octets, const Controle& controle);

// The copy of its old bytes that a save in place of `chemin` left when it was stopped (see ouvrirFichier), or
// nothing.
std::string copieLaissee(const std::string& chemin);

// Whether a copy that a stopped save of `chemin` left still waits for the user (ErreurFichier::copieEnAttente): it
// may hold the only whole version of the file, so no save in place may replace it. A copy holding exactly `actuels`,
// the file's bytes as they are, tells nothing the file does not: it is removed instead.
std::error_code copieEnAttente(const std::string& chemin, std::string_view actuels);

// Removes the file `chemin` names (not what a link leads to).
std::error_code retirer(const std::string& chemin);

// FNV-1a 64: cheap and good enough to tell two versions of one file, or two names, apart; not meant against
// someone forging a collision.
std::uint64_t fnv1a64(std::string_view octets);
// The same continued over more bytes: `h` is the hash of those before.
std::uint64_t fnv1a64(std::string_view octets, std::uint64_t h);

// What lireOctets(chemin, true, limite, …, &empreinte) tells of a regular file, with the hash of its bytes, read a
// block at a time: a large file is not held in memory beside the bytes a save is writing.
std::error_code empreinteLue(const std::string& chemin, std::size_t limite, Empreinte& empreinte);

// For tests only: called after each step of a save (on POSIX each block of 64 KiB written, each sync, rename, resize
// and removal; on Windows the copy kept, then the write and the flush of a save in place), so that a test can kill
// the process between any two of them. Null in the program.
using Etape = void (*)();
void surChaqueEtape(Etape etape);

#ifdef _WIN32
// For tests only: every file replaced goes through ReplaceFileW, as one with alternate data streams does, which
// Wine cannot make.
void toujoursReplaceFile(bool oui);
#endif

} // namespace vireclat::systeme

#pragma once

// Opening and saving a handling file as a whole: the one place where both front ends read a file into the model
// and write the model back. Every failure comes back as a value; the model is untouched by a failed open and the
// file by a failed save.

#include "Modele.h"
#include "Verification.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vireclat {

// Failures of our own, beside the system's errno values. Their French reasons come from raisonEnFrancais.
enum class ErreurFichier {
    lectureSeule = 1, // the target exists and the user may not write it
    pasUnFichier, // a FIFO, a device, a socket: not a regular file
    tropGrand, // more than tailleMaximale bytes
    dossierDuLienAbsent, // a dangling link whose target folder does not exist
    valeurInvalide, // a value would break its line when read back (see ResultatEnregistrement::invalides)
    ecritureInterrompue, // an in-place write failed and the old bytes could not all be put back
    texteUtf16, // UTF-16 text (see estUtf16), which the game cannot read
};

const std::error_category& categorieFichier();
std::error_code make_error_code(ErreurFichier e);

// Far above any real handling file; a reader stops there instead of filling memory.
inline constexpr std::size_t tailleMaximale = std::size_t{256} << 20;

// What an open may read: the window opens regular files only, the command line tool also reads pipes, FIFOs
// and standard input ("-").
enum class Sources { fichiersOrdinaires, fluxAussi };

// Reads a whole file in text mode (a CR before an LF dropped, Ctrl-Z ends the text). Never blocks on a FIFO
// in `fichiersOrdinaires` mode. UTF-16 text is refused (texteUtf16).
std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu);
// The same, telling in `arret` where a Ctrl-Z stopped the text before the end of the file.
std::error_code lireTexte(const std::string& chemin, Sources sources, std::string& contenu,
                          std::optional<ArretCtrlZ>& arret);

// Whether raw bytes are UTF-16 text: a UTF-16 byte order mark (either order), or a NUL in every other byte of
// their first 64 bytes, as ASCII text in UTF-16 has. Read as 8-bit text, each line would end at its first NUL.
bool estUtf16(std::string_view octets);

// Reads a regular file's raw bytes, at most `limite` of them (more fails with tropGrand); never blocks on a FIFO.
std::error_code lireFichierOrdinaire(const std::string& chemin, std::size_t limite, std::string& octets);

struct ResultatOuverture {
    std::error_code erreur;
    std::string chemin; // the offending path when `erreur` is set
    std::vector<LigneIgnoree> ignorees; // lines the reader skipped (lost on save)
    std::vector<Anomalie> pertes; // what the reader dropped of the lines it read (see pertesALaLecture)
    explicit operator bool() const { return !erreur; }
};

// Reads `chemin`, then the model's whole open sequence. On error the model is exactly as it was.
ResultatOuverture ouvrirFichier(Modele& modele, const std::string& chemin, Sources sources);

struct ResultatEnregistrement {
    std::error_code erreur;
    std::string chemin; // the offending path when `erreur` is a file error
    std::vector<ValeurInvalide> invalides; // set with ErreurFichier::valeurInvalide, in the writer's order
    explicit operator bool() const { return !erreur; }
};

// The bytes a save writes (writer's layout, CR LF), or the values that forbid saving. The writer moves the
// model's four cursors: the window shows its selection again afterwards.
ResultatEnregistrement octetsAEnregistrer(Modele& modele, std::string& octets);

// Saves the model into `chemin` safely: through symbolic links, keeping hard links, mode and owner; refusing
// read-only files; a failed save leaves the old content and reports why.
ResultatEnregistrement enregistrerFichier(Modele& modele, const std::string& chemin);

// Writes `octets` into `chemin` with the same guarantees as enregistrerFichier.
std::error_code ecrireFichierSur(const std::string& chemin, std::string_view octets);

// Short French wording of any file error, ours or the system's. The one table of reasons of the program.
std::string raisonEnFrancais(const std::error_code& erreur);

} // namespace vireclat

template <>
struct std::is_error_code_enum<vireclat::ErreurFichier> : std::true_type {};

#pragma once

// Files in the platform's text mode, the way the game's tools read and write handling.cfg on every OS:
// reading drops a CR that stands just before an LF and stops at Ctrl-Z; writing stores each LF as CR LF.

#include <string>
#include <string_view>
#include <system_error>

namespace vireclat {

// Applies text-mode reading to raw bytes.
std::string depuisModeTexte(std::string_view octets);
// Applies text-mode writing to text: every LF becomes CR LF.
std::string versModeTexte(std::string_view texte);

// Reads a whole file in text mode. A folder or anything that is not a readable file fails with its reason.
bool lireFichierTexte(const std::string& chemin, std::string& contenu, std::error_code& erreur);

// Replaces `chemin` with `octets` atomically: a temporary file beside it, flushed to disk, then renamed over.
// On failure the old file is left exactly as it was and the temporary file is removed. An existing target
// that is not a regular file (folder, device, pipe) is refused, never renamed over.
bool ecrireFichierAtomique(const std::string& chemin, std::string_view octets, std::error_code& erreur);

// Short French wording of a file error, for the window's messages.
std::string raisonEnFrancais(const std::error_code& erreur);

} // namespace vireclat

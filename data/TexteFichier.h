#pragma once

// Files in the platform's text mode, the way the game's tools read and write handling.cfg on every OS:
// reading drops a CR that stands just before an LF and stops at Ctrl-Z; writing stores each LF as CR LF.

#include "Fichier.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vireclat {

// Applies text-mode reading to raw bytes, in place: no second buffer for a large file.
void appliquerModeTexte(std::string& octets);
// Where text-mode reading of raw bytes stops at a Ctrl-Z that anything follows; nothing when it reads them all
// or only a final Ctrl-Z is left out.
std::optional<ArretCtrlZ> arretCtrlZ(std::string_view octets);
// Applies text-mode reading to raw bytes.
std::string depuisModeTexte(std::string_view octets);
// Applies text-mode writing to text: every LF becomes CR LF.
std::string versModeTexte(std::string_view texte);

// What `echapper` leaves as it is besides printable ASCII.
enum class Octets8Bits { echappes, gardes };

// A text safe to print on a terminal: control bytes and DEL as \xHH, and bytes of 0x80 and above too unless kept
// (a path in UTF-8 stays readable).
std::string echapper(std::string_view texte, Octets8Bits hauts = Octets8Bits::echappes);

} // namespace vireclat

/*
 * Converts whole buffers between raw file bytes and text-mode text, and makes strings printable.
 * Reading cuts at the first Ctrl-Z, then removes the CR of each CR LF; arretCtrlZ takes the raw
 * bytes, since after that cut nothing shows what was lost. Writing does the reverse for line ends
 * but adds no Ctrl-Z.
 */
#include "TexteFichier.h"

#include <algorithm>
#include <cstring>

namespace vireclat {

void appliquerModeTexte(std::string& octets)
{
    const auto fin = octets.find('\x1A');
    if (fin != std::string::npos)
        octets.resize(fin);
    // Compacts in place: only a CR that stands just before an LF is dropped.
    char* const debut = octets.data();
    // Measured after the cut, so a CR that stood just before Ctrl-Z is now last and stays.
    const std::size_t n = octets.size();
    std::size_t lu = 0;
    std::size_t ecrit = 0;
    while (lu < n) {
        const void* cr = std::memchr(debut + lu, '\r', n - lu);
        const std::size_t jusque = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - debut) : n;
        // Until a first CR is dropped both positions agree and nothing moves; afterwards source
        // and destination may overlap, hence memmove.
        if (ecrit != lu)
            std::memmove(debut + ecrit, debut + lu, jusque - lu);
        ecrit += jusque - lu;
        lu = jusque;
        if (lu == n)
            break;
        if (lu + 1 < n && debut[lu + 1] == '\n') {
            ++lu;
            // The LF is not copied here: it opens the next run. "a\r\r\nb" becomes "a\r\nb", as
            // the first CR precedes a CR.
            continue;
        }
        debut[ecrit++] = '\r';
        ++lu;
    }
    octets.resize(ecrit);
}

std::optional<ArretCtrlZ> arretCtrlZ(std::string_view octets)
{
    const auto ctrlZ = octets.find('\x1A');
    if (ctrlZ == std::string_view::npos || ctrlZ + 1 == octets.size())
        return std::nullopt;
    ArretCtrlZ a;
    // Line ends are LF bytes in raw bytes as in the text: text mode drops only the CR before one.
    a.ligne = static_cast<std::size_t>(
                  std::count(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(ctrlZ), '\n')) +
              1;
    const std::string_view reste = octets.substr(ctrlZ + 1);
    const auto lf = reste.find('\n');
    if (lf == std::string_view::npos) {
        a.finDeLigne = true;
        return a;
    }
    // True when the Ctrl-Z cuts off more than its own line end: "\r\n" gives lf 1 and false, "x\n"
    // gives true.
    a.finDeLigne = lf > 1 || (lf == 1 && reste[0] != '\r');
    // Counted as pourChaqueLigne counts: a last line without LF too, nothing after a final LF.
    const std::string_view apres = reste.substr(lf + 1);
    a.lignesApres = static_cast<std::size_t>(std::count(apres.begin(), apres.end(), '\n')) +
                    (!apres.empty() && apres.back() != '\n' ? 1 : 0);
    return a;
}

std::string depuisModeTexte(std::string_view octets)
{
    std::string out(octets);
    appliquerModeTexte(out);
    return out;
}

std::string versModeTexte(std::string_view texte)
{
    std::string out;
    out.reserve(texte.size() + static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n')));
    for (char c : texte) {
        // A CR already before the LF is kept, so CR LF becomes CR CR LF, which reading turns back
        // into CR LF.
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

std::string echapper(std::string_view texte, Octets8Bits hauts)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(texte.size());
    for (const char ch : texte) {
        // Where char is signed, 0xE9 would be negative and pass for a control byte.
        const auto c = static_cast<unsigned char>(ch);
        // LF and tab are escaped too, so the result stays on one line; a backslash is not doubled,
        // so it cannot be decoded back for certain.
        if (c < 0x20 || c == 0x7F || (c > 0x7F && hauts == Octets8Bits::echappes)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace vireclat

#pragma once

// The grammar of handling.cfg text: how it splits into lines and tokens and what a line's first character makes
// of it. The reader and the linter both use these, so they cannot drift.

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace vireclat {

// The four kinds of data line, in the order of the window's category tree.
enum class Genre { Voiture = 0, Moto = 1, Avion = 2, Bateau = 3 };

// Longest line the reader takes; the rest of a longer physical line is dropped.
inline constexpr std::size_t kLigneMax = 11999;

namespace detail {
inline constexpr std::array<bool, 256> kBlancs = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view(" \t\n\v\f\r"))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();
} // namespace detail

// The reader's inner loop is generic code over every kind of line: what it calls in it must be inlined.
#if defined(__GNUC__)
#define VIRECLAT_EN_LIGNE [[gnu::always_inline]] inline
#else
#define VIRECLAT_EN_LIGNE inline
#endif

// Token separators: space, tab, LF, vertical tab, form feed, CR.
inline bool estBlanc(char c)
{
    return detail::kBlancs[static_cast<unsigned char>(c)];
}

// One physical line as the reader takes it.
struct Ligne {
    std::size_t numero = 0; // from 1
    std::string_view texte; // LF excluded, cut at kLigneMax characters, then at the first NUL
    bool coupee = false; // longer than kLigneMax
    bool nul = false; // held a NUL within the kept part
};

// A Ctrl-Z before the end of a file's bytes: the text ends there, as the game reads it, and nothing after it is
// read.
struct ArretCtrlZ {
    std::size_t ligne = 0; // the Ctrl-Z's physical line, from 1
    std::size_t lignesApres = 0; // physical lines after that one
    bool finDeLigne = false; // something other than the line end follows the Ctrl-Z on its own line
};

// Calls f(const Ligne&) for each physical line of `texte` (text mode already applied). A last line without LF
// counts; nothing after a final LF does.
template <class F>
void pourChaqueLigne(std::string_view texte, F&& f)
{
    Ligne l;
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    while (p < fin) {
        const auto reste = static_cast<std::size_t>(fin - p);
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', reste));
        std::size_t n = nl ? static_cast<std::size_t>(nl - p) : reste;
        ++l.numero;
        l.coupee = n > kLigneMax;
        if (l.coupee)
            n = kLigneMax;
        const char* zero = static_cast<const char*>(std::memchr(p, '\0', n));
        l.nul = zero != nullptr;
        if (zero)
            n = static_cast<std::size_t>(zero - p);
        l.texte = std::string_view(p, n);
        f(static_cast<const Ligne&>(l));
        if (!nl)
            break;
        p = nl + 1;
    }
}

// Token reader over one line.
class Jetons {
public:
    explicit Jetons(std::string_view ligne) : p_(ligne.data()), fin_(ligne.data() + ligne.size()) {}

    // The next token; false at the end of the line, `jeton` then left as it was.
    VIRECLAT_EN_LIGNE bool lire(std::string_view& jeton)
    {
        while (p_ < fin_ && estBlanc(*p_))
            ++p_;
        if (p_ == fin_)
            return false;
        const char* debut = p_;
        while (p_ < fin_ && !estBlanc(*p_))
            ++p_;
        jeton = std::string_view(debut, static_cast<std::size_t>(p_ - debut));
        return true;
    }

private:
    const char* p_;
    const char* fin_;
};

// The line's tokens, in order, into `out` (cleared first).
void decouper(std::string_view ligne, std::vector<std::string_view>& out);

// What a line's first character makes of it.
enum class SorteLigne { Ignoree, Anim, Donnees }; // Ignoree: empty or a ";" comment

struct Classement {
    SorteLigne sorte = SorteLigne::Ignoree;
    Genre genre = Genre::Voiture; // for data lines: "!" bike, "$" flying, "%" boat, anything else car
};

Classement classer(std::string_view ligne);

// The start of a data line as the reader takes it. A special line's first token is its marker (with anything
// joined to it); when nothing follows, that token stays the identifier. A car line's first token is its
// identifier; a blank car line has an empty one.
struct EnTete {
    std::string_view marqueur; // special lines only
    std::string_view id;
    bool sansIdentifiant = false; // no token for the identifier
};

EnTete lireEnTete(Genre genre, Jetons& jetons);

// Whether an identifier starts with a character that marks another kind of line (";", "^", "!", "$", "%"): written
// first on its line, it would not read back as a vehicle's.
inline bool commenceParUnMarqueur(std::string_view id)
{
    return !id.empty() && std::string_view(";^!$%").find(id[0]) != std::string_view::npos;
}

} // namespace vireclat

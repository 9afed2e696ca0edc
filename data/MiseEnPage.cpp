#include "MiseEnPage.h"

#include "Edition.h"
#include "Lignes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace vireclat {

namespace {

// One physical line of the raw bytes, as the reader split it.
struct LigneBrute {
    std::size_t debut = 0, fin = 0; // its bytes, line end excluded
    bool lf = false; // ends with an LF (the last line may not)
    bool crlf = false; // that LF comes after a CR
    bool coupee = false; // longer than a reader takes
    std::string_view texte; // what the reader takes of it
};

// The raw bytes cut into the reader's lines: text mode drops only a CR before an LF and stops at a Ctrl-Z, so
// line numbers are the same in both.
class Octets {
public:
    explicit Octets(std::string_view o) : o_(o)
    {
        const auto z = o.find('\x1A');
        finTexte_ = z == std::string_view::npos ? o.size() : z;
        const char* p = o.data();
        std::size_t i = 0;
        while (i < finTexte_) {
            debuts_.push_back(i);
            const void* nl = std::memchr(p + i, '\n', finTexte_ - i);
            if (!nl)
                break;
            const auto n = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
            if (n > 0 && p[n - 1] == '\r')
                ++crlf_;
            else
                ++lf_;
            i = n + 1;
        }
        dernierLf_ = finTexte_ > 0 && o[finTexte_ - 1] == '\n';
    }

    std::size_t nombre() const { return debuts_.size(); }
    std::size_t finTexte() const { return finTexte_; }
    std::string_view octets() const { return o_; }
    // The line end new lines take: the file's most common one, CR LF when it has none or as many of each.
    std::string_view finDeLigne() const { return lf_ > crlf_ ? "\n" : "\r\n"; }

    // Line `numero`, from 1.
    LigneBrute ligne(std::size_t numero) const
    {
        LigneBrute l;
        l.debut = debuts_[numero - 1];
        if (numero < debuts_.size()) {
            l.fin = debuts_[numero] - 1;
            l.lf = true;
        } else {
            l.lf = dernierLf_;
            l.fin = dernierLf_ ? finTexte_ - 1 : finTexte_;
        }
        l.crlf = l.lf && l.fin > l.debut && o_[l.fin - 1] == '\r';
        std::size_t n = l.fin - l.debut - (l.crlf ? 1 : 0);
        l.coupee = n > kLigneMax;
        if (l.coupee)
            n = kLigneMax;
        if (const void* zero = std::memchr(o_.data() + l.debut, '\0', n))
            n = static_cast<std::size_t>(static_cast<const char*>(zero) - (o_.data() + l.debut));
        l.texte = o_.substr(l.debut, n);
        return l;
    }

private:
    std::string_view o_;
    std::size_t finTexte_ = 0;
    std::vector<std::size_t> debuts_;
    bool dernierLf_ = false;
    std::size_t lf_ = 0, crlf_ = 0;
};

// Whether a current text says what the file's token says: the same bytes, or, for a flags field, the token with
// the zeros in front of it that the display adds.
bool memeTexte(const std::string& valeur, std::string_view jeton, Sorte sorte)
{
    if (valeur == jeton)
        return true;
    if (sorte != Sorte::Hexa || jeton.size() >= 8 || valeur.size() != 8)
        return false;
    const std::size_t zeros = 8 - jeton.size();
    return valeur.find_first_not_of('0') >= zeros && std::string_view(valeur).substr(zeros) == jeton;
}

// A replaced token: its bytes in the file and the text written in their place.
struct Remplacement {
    std::size_t debut = 0, longueur = 0;
    const std::string* texte = nullptr;
};

// What becomes of a line of a record.
struct Changement {
    std::vector<Remplacement> remplacements; // in line order
    std::string reecrite; // the whole line in the writer's form, when not empty
};

struct Insertion {
    std::size_t apres = 0; // after this line; 0: before the first
    std::string texte;
};

class MiseEnPage {
public:
    MiseEnPage(std::string_view octets, const Modele& m) : o_(octets), m_(m), etats_(o_.nombre() + 1, kInconnue) {}

    std::string faire()
    {
        reperer();
        texteImpliqueDesLignesCourtes();
        m_.parcourirLignes([this](const std::string& id, Genre g, const auto& record, const Modele::CAISSE* caisse) {
            if (!caisse)
                return;
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Modele::CAISSE>)
                if (!vues_.insert(&record).second)
                    return;
            traiter(id, g, record, *caisse);
        });
        garderLesLignesGardees();
        return ecrire();
    }

private:
    static constexpr std::uint32_t kInconnue = 0, kSienne = 1; // then 2 + index into changements_

    // Where each kind's last line is, and where the ";" and "^" lines that end the file begin.
    void reperer()
    {
        std::size_t premierAnim = 0;
        for (std::size_t n = 1; n <= o_.nombre(); ++n) {
            const LigneBrute l = o_.ligne(n);
            const Classement c = classer(l.texte);
            if (c.sorte == SorteLigne::Donnees)
                derniere_[static_cast<std::size_t>(c.genre)] = n;
            else if (c.sorte == SorteLigne::Anim) {
                animFichier_.push_back(l.texte);
                if (!premierAnim)
                    premierAnim = n;
            }
        }
        std::size_t p = premierAnim ? premierAnim - 1 : o_.nombre();
        while (p > 0 && classer(o_.ligne(p).texte).sorte == SorteLigne::Ignoree)
            --p;
        finDonnees_ = p;
        animGardes_ = animFichier_.size() == m_.lignesAnim.size() &&
                      std::equal(animFichier_.begin(), animFichier_.end(), m_.lignesAnim.begin());
    }

    // Whether line `numero` is the line of vehicle `id` of kind `g`; its tokens after the identifier then follow
    // in `jetons`.
    bool estLaLigne(std::size_t numero, Genre g, const std::string& id, LigneBrute& l, Jetons& jetons) const
    {
        if (numero == 0 || numero > o_.nombre())
            return false;
        l = o_.ligne(numero);
        const Classement c = classer(l.texte);
        if (c.sorte != SorteLigne::Donnees || c.genre != g)
            return false;
        jetons = Jetons(l.texte);
        const EnTete e = lireEnTete(g, jetons);
        return !e.sansIdentifiant && e.id == id;
    }

    static const std::string& identifiant(const std::string&, const Modele::CAISSE& record) { return record.ID; }
    template <class R>
    static const std::string& identifiant(const std::string& id, const R&)
    {
        return id;
    }

    // A stock record whose line gives fewer values than it has: its other values are those of its earlier lines,
    // or its stock texts. Those lines are looked for once, for every such record together.
    void texteImpliqueDesLignesCourtes()
    {
        std::map<std::pair<Genre, std::string_view>, std::pair<std::size_t, std::vector<std::string_view>*>> courtes;
        m_.parcourirLignes([&](const std::string& id, Genre g, const auto& record, const Modele::CAISSE* caisse) {
            const std::size_t n = Modele::champsDe(record).size();
            if (!caisse || record.ajoute || record.ligne == 0 || record.valeursLues >= n)
                return;
            LigneBrute l;
            Jetons jetons{std::string_view()};
            const std::string& ident = identifiant(id, record);
            if (!estLaLigne(record.ligne, g, ident, l, jetons))
                return;
            auto& v = impliques_[&record];
            v.assign(n, std::string_view());
            courtes[{g, std::string_view(ident)}] = {record.ligne, &v};
        });
        if (courtes.empty())
            return;
        for (std::size_t n = 1; n <= o_.nombre(); ++n) {
            const LigneBrute l = o_.ligne(n);
            const Classement c = classer(l.texte);
            if (c.sorte != SorteLigne::Donnees)
                continue;
            Jetons jetons(l.texte);
            const EnTete e = lireEnTete(c.genre, jetons);
            const auto it = courtes.find({c.genre, e.id});
            if (e.sansIdentifiant || it == courtes.end() || n >= it->second.first)
                continue;
            auto& v = *it->second.second;
            std::string_view t;
            for (std::size_t i = 0; i < v.size() && jetons.lire(t); ++i)
                v[i] = t;
        }
    }

    template <class R>
    void traiter(const std::string& id, Genre g, const R& record, const Modele::CAISSE& caisse)
    {
        const auto& champs = Modele::champsDe(record);
        LigneBrute l;
        Jetons jetons{std::string_view()};
        if (!estLaLigne(record.ligne, g, identifiant(id, record), l, jetons)) {
            // No line in the file: one only when the texts differ from what the file implied.
            bool differe = record.ajoute;
            for (std::size_t i = 0; i < champs.size() && !differe; ++i) {
                const Modele::PROP& p = record.*champs[i].membre;
                differe = !memeTexte(p.valeur, p.origine, champs[i].sorte);
            }
            if (differe) {
                Insertion ins;
                const std::size_t derniere = derniere_[static_cast<std::size_t>(g)];
                ins.apres = derniere ? derniere : finDonnees_;
                ecrireLigne(ins.texte, g, caisse.ID, record);
                nouvelles_[static_cast<std::size_t>(g)].push_back(std::move(ins));
            }
            return;
        }
        Changement c;
        bool courte = false;
        std::size_t i = 0;
        std::size_t longueur = l.texte.size();
        for (std::string_view t; i < champs.size() && jetons.lire(t); ++i) {
            const std::string& v = (record.*champs[i].membre).valeur;
            if (!memeTexte(v, t, champs[i].sorte)) {
                c.remplacements.push_back({static_cast<std::size_t>(t.data() - o_.octets().data()), t.size(), &v});
                longueur = longueur - t.size() + v.size();
            }
        }
        if (i < champs.size()) {
            const auto it = impliques_.find(&record);
            for (; i < champs.size() && !courte; ++i) {
                const Modele::PROP& p = record.*champs[i].membre;
                const std::string_view avant =
                    it != impliques_.end() && !it->second[i].empty() ? it->second[i] : std::string_view(p.origine);
                courte = !memeTexte(p.valeur, record.ajoute ? std::string_view(p.origine) : avant, champs[i].sorte);
            }
        }
        // A line that would not read back the same in place is written whole.
        if (courte || (!c.remplacements.empty() && (l.coupee || longueur > kLigneMax))) {
            c.remplacements.clear();
            ecrireLigne(c.reecrite, g, caisse.ID, record);
        }
        if (c.remplacements.empty() && c.reecrite.empty()) {
            etats_[record.ligne] = kSienne;
            return;
        }
        etats_[record.ligne] = static_cast<std::uint32_t>(2 + changements_.size());
        changements_.push_back(std::move(c));
    }

    // The kept lines that are the file's stay where they are; those it does not have come with the new lines.
    void garderLesLignesGardees()
    {
        gardees_.assign(o_.nombre() + 1, false);
        for (const LigneGardee& g : m_.lignesGardees) {
            if (g.numero >= 1 && g.numero <= o_.nombre() && o_.ligne(g.numero).texte == g.texte)
                gardees_[g.numero] = true;
            else
                etrangeres_.push_back({finDonnees_, g.texte});
        }
    }

    // Whether a data line that is no record's own line stays: a repeated line of a vehicle still there, a kept
    // line still kept, or a line of blanks.
    bool reste(std::size_t numero, const LigneBrute& l, Genre g) const
    {
        if (gardees_[numero])
            return true;
        Jetons jetons(l.texte);
        const EnTete e = lireEnTete(g, jetons);
        if (e.sansIdentifiant)
            return g == Genre::Voiture;
        return Modele::selonGenre(g, [&](auto table) -> bool {
            using T = decltype(table);
            if constexpr (T::genre == Genre::Voiture)
                return m_.caisseDuVehicule(e.id) != nullptr;
            else
                return (m_.*T::map).count(e.id) > 0;
        });
    }

    // The line's bytes, its line end excluded.
    std::string_view contenu(const LigneBrute& l) const
    {
        return o_.octets().substr(l.debut, l.fin - l.debut - (l.crlf ? 1 : 0));
    }

    void finir(std::string& out, const LigneBrute& l) const
    {
        if (l.lf)
            out.append(o_.octets().substr(l.fin - (l.crlf ? 1 : 0), l.crlf ? 2 : 1));
    }

    std::string ecrire()
    {
        std::vector<Insertion> insertions;
        for (auto& liste : nouvelles_)
            for (Insertion& i : liste)
                insertions.push_back(std::move(i));
        for (Insertion& i : etrangeres_)
            insertions.push_back(std::move(i));
        std::stable_sort(insertions.begin(), insertions.end(),
                         [](const Insertion& a, const Insertion& b) { return a.apres < b.apres; });
        const std::string_view octets = o_.octets();
        std::size_t taille = octets.size();
        for (const Insertion& i : insertions)
            taille += i.texte.size() + 2;
        std::string out;
        out.reserve(taille + 64);
        const std::string_view fdl = o_.finDeLigne();
        auto ins = insertions.begin();
        // After a line that has no line end of its own (the text's last), each new line comes after one.
        auto inserer = [&](std::size_t apres, bool apresUneFin) {
            for (; ins != insertions.end() && ins->apres == apres; ++ins) {
                if (!apresUneFin)
                    out += fdl;
                out += ins->texte;
                if (apresUneFin)
                    out += fdl;
            }
        };
        inserer(0, true);
        bool animFait = animGardes_;
        bool finale = true; // the last line written has its line end
        for (std::size_t n = 1; n <= o_.nombre(); ++n) {
            const LigneBrute l = o_.ligne(n);
            const std::uint32_t etat = etats_[n];
            bool ecrite = true;
            if (etat >= 2) {
                const Changement& c = changements_[etat - 2];
                if (!c.reecrite.empty()) {
                    out += c.reecrite;
                } else {
                    std::size_t p = l.debut;
                    for (const Remplacement& r : c.remplacements) {
                        out.append(octets.substr(p, r.debut - p));
                        out += *r.texte;
                        p = r.debut + r.longueur;
                    }
                    out.append(octets.substr(p, l.fin - p - (l.crlf ? 1 : 0)));
                }
                finir(out, l);
            } else if (etat == kSienne) {
                out.append(contenu(l));
                finir(out, l);
            } else {
                const Classement c = classer(l.texte);
                if (c.sorte == SorteLigne::Anim && !animGardes_) {
                    ecrite = false;
                    if (!animFait) {
                        animFait = true;
                        for (std::size_t i = 0; i < m_.lignesAnim.size(); ++i) {
                            out += m_.lignesAnim[i];
                            if (i + 1 < m_.lignesAnim.size())
                                out += fdl;
                        }
                        if (!m_.lignesAnim.empty()) {
                            finir(out, l);
                            ecrite = true;
                        }
                    }
                } else if (c.sorte != SorteLigne::Donnees || reste(n, l, c.genre)) {
                    out.append(contenu(l));
                    finir(out, l);
                } else {
                    ecrite = false;
                }
            }
            if (ecrite)
                finale = l.lf;
            inserer(n, finale);
        }
        // "^" lines where the file had none.
        if (!animFait)
            for (const std::string& a : m_.lignesAnim) {
                if (!finale)
                    out += fdl;
                out += a;
                if (finale)
                    out += fdl;
            }
        out.append(octets.substr(o_.finTexte()));
        return out;
    }

    Octets o_;
    const Modele& m_;
    std::vector<std::uint32_t> etats_; // per line: kInconnue, kSienne or a change
    std::vector<Changement> changements_;
    std::array<std::size_t, 4> derniere_{}; // last line of each kind, 0 for none
    std::size_t finDonnees_ = 0;
    std::vector<std::string_view> animFichier_;
    bool animGardes_ = true;
    std::set<const void*> vues_;
    std::map<const void*, std::vector<std::string_view>> impliques_;
    std::array<std::vector<Insertion>, 4> nouvelles_;
    std::vector<Insertion> etrangeres_;
    std::vector<bool> gardees_;
};

} // namespace

std::string garderMiseEnPage(std::string_view octetsLus, const Modele& modele)
{
    return MiseEnPage(octetsLus, modele).faire();
}

bool seulementSansMiseEnPage(const Anomalie& a)
{
    switch (a.phrase.texte) {
    case Texte::gardeeInconnue:
    case Texte::gardeeGenreAbsent:
    case Texte::gardeeSansVoiture:
    case Texte::gardeeMarqueur:
    case Texte::gardeeSansIdentifiant:
    case Texte::gardeeMarqueurColle:
    case Texte::ligneRemplacee:
    case Texte::jetonsEnTrop: return true;
    default: return false;
    }
}

std::size_t commentairesAvecTexte(std::string_view texte)
{
    std::size_t n = 0;
    // A CR is a blank; nothing after a Ctrl-Z is read.
    pourChaqueLigne(texte.substr(0, texte.find('\x1A')), [&n](const Ligne& l) {
        if (!l.texte.empty() && l.texte[0] == ';' &&
            std::any_of(l.texte.begin() + 1, l.texte.end(), [](char c) { return !estBlanc(c); }))
            ++n;
    });
    return n;
}

} // namespace vireclat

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
// line numbers are the same in both. Lines are walked in order, nothing is kept of them: a large file costs no
// table of its lines.
class Octets {
public:
    explicit Octets(std::string_view o) : o_(o)
    {
        const auto z = o.find('\x1A');
        finTexte_ = z == std::string_view::npos ? o.size() : z;
        parcourir([this](std::size_t, const LigneBrute& l) {
            ++nombre_;
            if (l.lf)
                ++(l.crlf ? crlf_ : lf_);
        });
    }

    std::size_t nombre() const { return nombre_; }
    std::size_t finTexte() const { return finTexte_; }
    std::string_view octets() const { return o_; }
    // The line end new lines take: the file's most common one, CR LF when it has none or as many of each.
    std::string_view finDeLigne() const { return lf_ > crlf_ ? "\n" : "\r\n"; }

    // f(number from 1, line) for each line.
    template <class F>
    void parcourir(F&& f) const
    {
        const char* p = o_.data();
        std::size_t i = 0;
        for (std::size_t n = 1; i < finTexte_; ++n) {
            LigneBrute l;
            l.debut = i;
            const void* nl = std::memchr(p + i, '\n', finTexte_ - i);
            l.lf = nl != nullptr;
            l.fin = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) : finTexte_;
            l.crlf = l.lf && l.fin > l.debut && p[l.fin - 1] == '\r';
            std::size_t longueur = l.fin - l.debut - (l.crlf ? 1 : 0);
            l.coupee = longueur > kLigneMax;
            if (l.coupee)
                longueur = kLigneMax;
            if (const void* zero = std::memchr(p + l.debut, '\0', longueur))
                longueur = static_cast<std::size_t>(static_cast<const char*>(zero) - (p + l.debut));
            l.texte = o_.substr(l.debut, longueur);
            f(n, static_cast<const LigneBrute&>(l));
            i = l.fin + 1;
        }
    }

private:
    std::string_view o_;
    std::size_t finTexte_ = 0;
    std::size_t nombre_ = 0;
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

// The bytes to write as pieces: runs of the bytes read, and texts of their own between them.
class Morceaux {
public:
    struct Morceau {
        std::size_t debut = 0, longueur = 0; // in the bytes read, for a run of them
        std::string texte; // otherwise
        bool lu = true;
    };

    void copier(std::size_t debut, std::size_t longueur)
    {
        if (longueur == 0)
            return;
        taille_ += longueur;
        if (!m_.empty() && m_.back().lu && m_.back().debut + m_.back().longueur == debut)
            m_.back().longueur += longueur;
        else
            m_.push_back({debut, longueur, {}, true});
    }
    void ajouter(std::string_view texte)
    {
        if (texte.empty())
            return;
        taille_ += texte.size();
        if (m_.empty() || m_.back().lu)
            m_.push_back({0, 0, {}, false});
        m_.back().texte += texte;
    }

    std::size_t taille() const { return taille_; }
    const std::vector<Morceau>& morceaux() const { return m_; }

private:
    std::vector<Morceau> m_;
    std::size_t taille_ = 0;
};

class MiseEnPage {
public:
    MiseEnPage(std::string_view octets, const Modele& m) : o_(octets), m_(m) {}

    Morceaux faire()
    {
        reperer();
        analyser();
        return ecrire();
    }

private:
    static constexpr std::uint32_t kSienne = 0; // then 1 + index into changements_

    // Where each kind's last line is, and where the ";" and "^" lines that end the file begin: after the last line
    // before the first "^" line that is not a comment or empty, or the last such line of the file.
    void reperer()
    {
        std::size_t premierAnim = 0;
        o_.parcourir([&](std::size_t n, const LigneBrute& l) {
            const Classement c = classer(l.texte);
            if (c.sorte == SorteLigne::Donnees)
                derniere_[static_cast<std::size_t>(c.genre)] = n;
            else if (c.sorte == SorteLigne::Anim) {
                animFichier_.push_back(l.texte);
                if (!premierAnim)
                    premierAnim = n;
            }
            if (!premierAnim && c.sorte != SorteLigne::Ignoree)
                finDonnees_ = n;
        });
        animGardes_ = animFichier_.size() == m_.lignesAnim.size() &&
                      std::equal(animFichier_.begin(), animFichier_.end(), m_.lignesAnim.begin());
    }

    static const std::string& identifiant(const std::string&, const Modele::CAISSE& record) { return record.ID; }
    template <class R>
    static const std::string& identifiant(const std::string& id, const R&)
    {
        return id;
    }

    // A record the writer writes, to be matched with its line.
    struct Tache {
        std::size_t ligne = 0;
        Genre genre = Genre::Voiture;
        const void* record = nullptr;
        const std::string* id = nullptr;
        const Modele::CAISSE* caisse = nullptr;
    };

    // One walk of the lines: each record's line compared with the record, the earlier lines of a record whose line
    // is short read for the values it does not give, the kept lines found.
    void analyser()
    {
        std::vector<Tache> taches;
        std::set<const void*> vues;
        // A stock record whose line gives fewer values than it has: its other values are those of its earlier lines,
        // or its stock texts.
        std::map<std::pair<Genre, std::string_view>, std::pair<std::size_t, std::vector<std::string_view>*>> courtes;
        m_.parcourirLignes([&](const std::string& id, Genre g, const auto& record, const Modele::CAISSE* caisse) {
            if (!caisse)
                return;
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Modele::CAISSE>)
                if (!vues.insert(&record).second)
                    return;
            if (record.ligne == 0 || record.ligne > o_.nombre()) {
                traiter(id, g, record, *caisse, nullptr);
                return;
            }
            taches.push_back({record.ligne, g, &record, &id, caisse});
            const std::size_t n = Modele::champsDe(record).size();
            if (!record.ajoute && record.valeursLues < n) {
                auto& v = impliques_[&record];
                v.assign(n, std::string_view());
                courtes[{g, std::string_view(identifiant(id, record))}] = {record.ligne, &v};
            }
        });
        std::stable_sort(taches.begin(), taches.end(),
                         [](const Tache& a, const Tache& b) { return a.ligne < b.ligne; });
        // The kept lines in line order: a merge puts the other file's after this one's.
        std::vector<const LigneGardee*> gardees;
        for (const LigneGardee& g : m_.lignesGardees)
            gardees.push_back(&g);
        std::stable_sort(gardees.begin(), gardees.end(),
                         [](const LigneGardee* a, const LigneGardee* b) { return a->numero < b->numero; });
        auto tache = taches.begin();
        auto gardee = gardees.begin();
        for (; gardee != gardees.end() && (*gardee)->numero == 0; ++gardee)
            etrangeres_.push_back({finDonnees_, (*gardee)->texte});
        o_.parcourir([&](std::size_t n, const LigneBrute& l) {
            if (!courtes.empty()) {
                const Classement c = classer(l.texte);
                if (c.sorte == SorteLigne::Donnees) {
                    Jetons jetons(l.texte);
                    const EnTete e = lireEnTete(c.genre, jetons);
                    if (const auto it = courtes.find({c.genre, e.id});
                        !e.sansIdentifiant && it != courtes.end() && n < it->second.first) {
                        auto& v = *it->second.second;
                        std::string_view t;
                        for (std::size_t i = 0; i < v.size() && jetons.lire(t); ++i)
                            v[i] = t;
                    }
                }
            }
            for (; tache != taches.end() && tache->ligne == n; ++tache)
                Modele::selonGenre(tache->genre, [&](auto table) {
                    using R = typename decltype(table)::Record;
                    traiter(*tache->id, tache->genre, *static_cast<const R*>(tache->record), *tache->caisse, &l);
                });
            for (; gardee != gardees.end() && (*gardee)->numero == n; ++gardee)
                if (l.texte == (*gardee)->texte)
                    gardeesDuFichier_.push_back(n);
                else
                    etrangeres_.push_back({finDonnees_, (*gardee)->texte});
        });
        for (; gardee != gardees.end(); ++gardee)
            etrangeres_.push_back({finDonnees_, (*gardee)->texte});
    }

    // Whether `l` is the line of vehicle `id` of kind `g`; its tokens after the identifier then follow in `jetons`.
    static bool estLaLigne(const LigneBrute* l, Genre g, const std::string& id, Jetons& jetons)
    {
        if (!l)
            return false;
        const Classement c = classer(l->texte);
        if (c.sorte != SorteLigne::Donnees || c.genre != g)
            return false;
        jetons = Jetons(l->texte);
        const EnTete e = lireEnTete(g, jetons);
        return !e.sansIdentifiant && e.id == id;
    }

    template <class R>
    void traiter(const std::string& id, Genre g, const R& record, const Modele::CAISSE& caisse, const LigneBrute* l)
    {
        const auto& champs = Modele::champsDe(record);
        Jetons jetons{std::string_view()};
        if (!estLaLigne(l, g, identifiant(id, record), jetons)) {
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
        std::size_t longueur = l->texte.size();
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
        if (courte || (!c.remplacements.empty() && (l->coupee || longueur > kLigneMax))) {
            c.remplacements.clear();
            ecrireLigne(c.reecrite, g, caisse.ID, record);
        }
        if (c.remplacements.empty() && c.reecrite.empty()) {
            etats_.push_back({record.ligne, kSienne});
            return;
        }
        etats_.push_back({record.ligne, static_cast<std::uint32_t>(1 + changements_.size())});
        changements_.push_back(std::move(c));
    }

    // Whether a data line that is no record's own line stays: a repeated line of a vehicle still there, a kept
    // line still kept, or a line of blanks.
    bool reste(std::size_t numero, const LigneBrute& l, Genre g)
    {
        while (gardeeSuivante_ < gardeesDuFichier_.size() && gardeesDuFichier_[gardeeSuivante_] < numero)
            ++gardeeSuivante_;
        if (gardeeSuivante_ < gardeesDuFichier_.size() && gardeesDuFichier_[gardeeSuivante_] == numero)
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

    // The line's bytes, its line end excluded, then its line end.
    void contenu(Morceaux& out, const LigneBrute& l) const { out.copier(l.debut, l.fin - l.debut - (l.crlf ? 1 : 0)); }
    void finir(Morceaux& out, const LigneBrute& l) const
    {
        if (l.lf)
            out.copier(l.fin - (l.crlf ? 1 : 0), l.crlf ? 2 : 1);
    }

    Morceaux ecrire()
    {
        std::vector<Insertion> insertions;
        for (auto& liste : nouvelles_)
            for (Insertion& i : liste)
                insertions.push_back(std::move(i));
        for (Insertion& i : etrangeres_)
            insertions.push_back(std::move(i));
        std::stable_sort(insertions.begin(), insertions.end(),
                         [](const Insertion& a, const Insertion& b) { return a.apres < b.apres; });
        Morceaux out;
        const std::string_view fdl = o_.finDeLigne();
        auto ins = insertions.begin();
        // After a line that has no line end of its own (the text's last), each new line comes after one.
        auto inserer = [&](std::size_t apres, bool apresUneFin) {
            for (; ins != insertions.end() && ins->apres == apres; ++ins) {
                if (!apresUneFin)
                    out.ajouter(fdl);
                out.ajouter(ins->texte);
                if (apresUneFin)
                    out.ajouter(fdl);
            }
        };
        inserer(0, true);
        bool animFait = animGardes_;
        bool finale = true; // the last line written has its line end
        // Several records may name one line (a copy keeps its source's number): the first is the line's.
        auto etat = etats_.begin();
        o_.parcourir([&](std::size_t n, const LigneBrute& l) {
            while (etat != etats_.end() && etat->first < n)
                ++etat;
            const bool sienne = etat != etats_.end() && etat->first == n;
            bool ecrite = true;
            if (sienne && etat->second != kSienne) {
                const Changement& c = changements_[etat->second - 1];
                if (!c.reecrite.empty()) {
                    out.ajouter(c.reecrite);
                } else {
                    std::size_t p = l.debut;
                    for (const Remplacement& r : c.remplacements) {
                        out.copier(p, r.debut - p);
                        out.ajouter(*r.texte);
                        p = r.debut + r.longueur;
                    }
                    out.copier(p, l.fin - p - (l.crlf ? 1 : 0));
                }
                finir(out, l);
            } else if (sienne) {
                contenu(out, l);
                finir(out, l);
            } else {
                const Classement c = classer(l.texte);
                if (c.sorte == SorteLigne::Anim && !animGardes_) {
                    ecrite = false;
                    if (!animFait) {
                        animFait = true;
                        for (std::size_t i = 0; i < m_.lignesAnim.size(); ++i) {
                            out.ajouter(m_.lignesAnim[i]);
                            if (i + 1 < m_.lignesAnim.size())
                                out.ajouter(fdl);
                        }
                        if (!m_.lignesAnim.empty()) {
                            finir(out, l);
                            ecrite = true;
                        }
                    }
                } else if (c.sorte != SorteLigne::Donnees || reste(n, l, c.genre)) {
                    contenu(out, l);
                    finir(out, l);
                } else {
                    ecrite = false;
                }
            }
            if (ecrite)
                finale = l.lf;
            inserer(n, finale);
        });
        // "^" lines where the file had none.
        if (!animFait)
            for (const std::string& a : m_.lignesAnim) {
                if (!finale)
                    out.ajouter(fdl);
                out.ajouter(a);
                if (finale)
                    out.ajouter(fdl);
            }
        out.copier(o_.finTexte(), o_.octets().size() - o_.finTexte());
        return out;
    }

    Octets o_;
    const Modele& m_;
    std::vector<std::pair<std::size_t, std::uint32_t>> etats_; // the records' lines in order, kSienne or a change
    std::vector<Changement> changements_;
    std::array<std::size_t, 4> derniere_{}; // last line of each kind, 0 for none
    std::size_t finDonnees_ = 0;
    std::vector<std::string_view> animFichier_;
    bool animGardes_ = true;
    std::map<const void*, std::vector<std::string_view>> impliques_;
    std::array<std::vector<Insertion>, 4> nouvelles_;
    std::vector<Insertion> etrangeres_;
    std::vector<std::size_t> gardeesDuFichier_; // the kept lines that are the file's, in order
    std::size_t gardeeSuivante_ = 0;
};

} // namespace

RapportLecture ouvrirOctets(Modele& modele, std::string_view octets)
{
    // Nothing after a Ctrl-Z is read. The CR of a CR LF line end is a blank to the reader, which then reads every
    // line as in text mode; only the lines it keeps word for word hold it, and lose it here: those it holds whole up
    // to that CR. A line cut short (by a NUL, or at the longest a reader takes) and a last line with no LF keep what
    // text mode gives them.
    const std::string_view texte = octets.substr(0, octets.find('\x1A'));
    auto rapport = modele.ouvrir(texte);
    const auto finitParCr = [](const std::string& t) { return !t.empty() && t.back() == '\r'; };
    const auto aUnCr = [&](const auto& lignes, auto texteDe) {
        return std::any_of(lignes.begin(), lignes.end(), [&](const auto& l) { return finitParCr(texteDe(l)); });
    };
    const auto texteGardee = [](const LigneGardee& l) -> const std::string& { return l.texte; };
    const auto texteAnim = [](const std::string& l) -> const std::string& { return l; };
    if (!aUnCr(modele.lignesGardees, texteGardee) && !aUnCr(rapport.gardees, texteGardee) &&
        !aUnCr(modele.lignesAnim, texteAnim))
        return rapport;
    // Both lists of kept lines are in line order, as the reader numbers them.
    std::size_t gardee = 0, gardeeRapport = 0, anim = 0;
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    for (std::size_t numero = 1; p < fin; ++numero) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
        const auto n = static_cast<std::size_t>((nl ? nl : fin) - p);
        const bool crlf = nl && n > 0 && p[n - 1] == '\r';
        const auto sansCr = [&](std::string& t) {
            if (crlf && t.size() == n && finitParCr(t))
                t.pop_back();
        };
        const auto suivre = [&](auto& lignes, std::size_t& i) {
            for (; i < lignes.size() && lignes[i].numero <= numero; ++i)
                if (lignes[i].numero == numero)
                    sansCr(lignes[i].texte);
        };
        suivre(modele.lignesGardees, gardee);
        suivre(rapport.gardees, gardeeRapport);
        if (n > 0 && p[0] == '^' && anim < modele.lignesAnim.size())
            sansCr(modele.lignesAnim[anim++]);
        if (!nl)
            break;
        p = nl + 1;
    }
    return rapport;
}

std::string garderMiseEnPage(std::string_view octetsLus, const Modele& modele)
{
    const Morceaux m = MiseEnPage(octetsLus, modele).faire();
    std::string out;
    out.reserve(m.taille());
    for (const auto& p : m.morceaux())
        if (p.lu)
            out.append(octetsLus.substr(p.debut, p.longueur));
        else
            out += p.texte;
    return out;
}

void garderMiseEnPageEnPlace(std::string& octets, const Modele& modele)
{
    const Morceaux m = MiseEnPage(octets, modele).faire();
    // Where each piece goes. Both its place in the bytes read and its place in the bytes written grow from piece to
    // piece: the runs that move towards the start are moved first, from the first, then those that move towards
    // the end, from the last; neither overwrites a run not moved yet. The texts come last.
    const auto& morceaux = m.morceaux();
    std::vector<std::size_t> places(morceaux.size());
    for (std::size_t i = 0, p = 0; i < morceaux.size(); ++i) {
        places[i] = p;
        p += morceaux[i].lu ? morceaux[i].longueur : morceaux[i].texte.size();
    }
    if (m.taille() > octets.size())
        octets.resize(m.taille());
    char* b = octets.data();
    for (std::size_t i = 0; i < morceaux.size(); ++i)
        if (morceaux[i].lu && places[i] < morceaux[i].debut)
            std::memmove(b + places[i], b + morceaux[i].debut, morceaux[i].longueur);
    for (std::size_t i = morceaux.size(); i-- > 0;)
        if (morceaux[i].lu && places[i] > morceaux[i].debut)
            std::memmove(b + places[i], b + morceaux[i].debut, morceaux[i].longueur);
    for (std::size_t i = 0; i < morceaux.size(); ++i)
        if (!morceaux[i].lu)
            std::memcpy(b + places[i], morceaux[i].texte.data(), morceaux[i].texte.size());
    octets.resize(m.taille());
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

/*
 * Builds, on the first query, a table from vehicle kind and column name to the range of stock
 * texts, then answers each query by lookup. The build walks the shared stock model, gathers each
 * column's stock texts under its kind, and only then settles each column as numeric or as a list
 * of distinct texts. One text that is not a number decides for the whole column.
 */
#include "Plages.h"

#include <charconv>
#include <map>
#include <set>
#include <utility>

namespace vireclat {
namespace {

using Cle = std::pair<Genre, std::string>;
using Table = std::map<Cle, Plage>;

// The text read as a whole decimal number.
bool nombre(const std::string& texte, double& v)
{
    const char* fin = texte.data() + texte.size();
    const auto r = std::from_chars(texte.data(), fin, v);
    // The end check refuses a partial read: "12abc" parses as 12 but stops at "a".
    return !texte.empty() && r.ec == std::errc() && r.ptr == fin;
}

// Collects one column's texts, in the order met, then settles its range.
class Colonne {
public:
    void ajouter(const std::string& texte) { textes_.push_back(texte); }

    Plage plage() const
    {
        Plage p;
        p.numerique = !textes_.empty();
        double min = 0, max = 0;
        for (const auto& t : textes_) {
            double v = 0;
            if (!nombre(t, v)) {
                p.numerique = false;
                break;
            }
            // An empty text means no value yet, since a text that parsed is never empty. Strict
            // comparisons keep the first spelling: "2.0", "10", "2.00" give min "2.0" and max
            // "10".
            if (p.min.empty() || v < min) {
                min = v;
                p.min = t;
            }
            if (p.max.empty() || v > max) {
                max = v;
                p.max = t;
            }
        }
        // Bounds found before the text that failed are dropped.
        if (!p.numerique) {
            p.min.clear();
            p.max.clear();
            const std::set<std::string> distincts(textes_.begin(), textes_.end());
            p.textes.assign(distincts.begin(), distincts.end());
        }
        return p;
    }

private:
    std::vector<std::string> textes_;
};

template <class R, std::size_t N>
void ajouter(std::map<Cle, Colonne>& colonnes, Genre genre, const R& record,
             const std::array<Modele::Champ<R>, N>& champs)
{
    for (const auto& champ : champs)
        colonnes[{genre, champ.nom}].ajouter((record.*champ.membre).origine);
}

Table calculer()
{
    // The process's one copy of the stock data, not a private model of its own.
    const Modele& m = Modele::stockLu();
    std::map<Cle, Colonne> colonnes;
    // Cars with a special line are left out here and counted under their special kind below.
    for (const auto& [id, c] : m.mapCaisse)
        if (!m.estSpecial(id))
            ajouter(colonnes, Genre::Voiture, *c, Modele::champsCaisse);
    auto speciaux = [&](Genre genre, const auto& map) {
        for (const auto& [id, r] : map) {
            if (const auto* c = m.caisseDe(id, r->caisse))
                ajouter(colonnes, genre, *c, Modele::champsCaisse);
            ajouter(colonnes, genre, *r, Modele::champsDe(*r));
        }
    };
    speciaux(Genre::Moto, m.mapMoto);
    speciaux(Genre::Avion, m.mapAvion);
    speciaux(Genre::Bateau, m.mapBateau);

    Table table;
    for (const auto& [cle, colonne] : colonnes)
        table.emplace(cle, colonne.plage());
    return table;
}

} // namespace

const Plage* plageStock(Genre genre, std::string_view colonne)
{
    // Never changed once built, so the returned pointers stay valid until static destruction at
    // exit.
    static const Table table = calculer();
    const auto it = table.find(std::pair<Genre, std::string>(genre, std::string(colonne)));
    return it == table.end() ? nullptr : &it->second;
}

} // namespace vireclat

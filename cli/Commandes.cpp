#include "Commandes.h"

#include "Fichiers.h"
#include "data/Fichier.h"
#include "data/Fusion.h"
#include "data/MiseEnPage.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Unit2.h"
#include "data/Verification.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace vireclat::cli {

namespace {

// A warning about a line the reader keeps as it is.
bool estGardee(const Anomalie& a)
{
    switch (a.phrase.texte) {
    case Texte::gardeeInconnue:
    case Texte::gardeeGenreAbsent:
    case Texte::gardeeSansVoiture:
    case Texte::gardeeMarqueur:
    case Texte::gardeeSansIdentifiant: return true;
    default: return false;
    }
}

} // namespace

// The editor's state after start-up and one open command on `entree`. What the open tells of the lines (the
// vehicles the file adds, the lines kept as they are, what a save changes unasked, what the reader dropped) is
// worth a warning even though the file opened; in line order, the counts of findings left out last.
bool ouvrir(Modele& modele, const std::string& entree, Empreinte* empreinte, const Exigences& exigences,
            std::string* octetsLus)
{
    modele.chargerStock();
    const ResultatOuverture r = ouvrirFichier(modele, entree, Sources::fluxAussi, empreinte, nullptr, octetsLus);
    if (!r) {
        erreurDeLecture(entree, r.erreur);
        return false;
    }
    // First what concerns the whole file: it may be incomplete.
    for (const Phrase& a : r.phrasesAvertissements)
        erreur(entree + ": avertissement : " + enFrancais(a));
    for (const Anomalie& a : r.avertissementsDeLecture())
        if ((!exigences.sansGardees || !estGardee(a)) && (!exigences.garderMiseEnPage || !seulementSansMiseEnPage(a)))
            erreur(entree + (a.ligne && !a.resume ? ":" + std::to_string(a.ligne) : std::string()) +
                   ": avertissement : " + enFrancais(a.phrase));
    // Writing handling data over what is not a handling file would destroy it.
    if (exigences.ecrire && !exigences.forcer && r.lecture.lignesVehicule == 0) {
        erreur("« " + entree +
               " » ne contient aucune ligne de véhicule : refusé, rien n'est écrit (--force pour l'utiliser quand "
               "même)");
        return false;
    }
    return true;
}

// JSON string; bytes of 0x80 and above are taken as Latin-1, the game's own 8-bit text.
void json(std::ostream& out, std::string_view s)
{
    static const char* const hex = "0123456789abcdef";
    out << '"';
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\')
            out << '\\' << ch;
        else if (c < 0x20 || c >= 0x7F)
            out << "\\u00" << hex[c >> 4] << hex[c & 15];
        else
            out << ch;
    }
    out << '"';
}

int stock(const std::string& sortie)
{
    std::ostringstream texte;
    EcrireStock(texte);
    return ecrireSortie(sortie, texte.str()) ? kSucces : kEchec;
}

bool Reecriture::preparer(const std::vector<std::string>& entrees, const std::string& sortie)
{
    if (sortie == "-")
        return true;
    for (const std::string& e : entrees)
        if (e != "-" && memeFichier(e, sortie))
            sortieLue_.push_back(e);
    if (sortieLue_.empty())
        return true;
    // Taken to read the file: a failure is told as a failed read, but for a file no lock can be had on, which
    // another run may be rewriting.
    if (const std::error_code e = verrouiller(sortie, verrou_)) {
        if (e == ErreurFichier::verrouImpossible)
            erreur("impossible de verrouiller « " + sortie + " » : " + enFrancais(raisonFichier(e)));
        else
            erreurDeLecture(sortieLue_.front(), e);
        return false;
    }
    return true;
}

bool Reecriture::ouvrir(Modele& modele, const std::string& entree)
{
    std::string octets;
    std::string* garder = exigences_.garderMiseEnPage && !octetsLus_ ? &octets : nullptr;
    const bool premier = garder != nullptr;
    bool ok = false;
    if (lue_ || std::find(sortieLue_.begin(), sortieLue_.end(), entree) == sortieLue_.end()) {
        ok = cli::ouvrir(modele, entree, nullptr, exigences_, garder);
    } else {
        Empreinte e;
        ok = cli::ouvrir(modele, entree, &e, exigences_, garder);
        if (ok)
            lue_ = e;
    }
    if (ok && premier)
        octetsLus_ = std::move(octets);
    return ok;
}

int Reecriture::enregistrer(Modele& modele, const std::string& sortie)
{
    return cli::enregistrer(modele, sortie, lue_ ? &*lue_ : nullptr, octetsLus_ ? &*octetsLus_ : nullptr);
}

int reecrire(const std::string& entree, const std::string& sortie, Exigences exigences,
             const std::function<bool(Modele&)>& changer)
{
    Reecriture reecriture(exigences);
    Modele modele;
    if (!reecriture.preparer({entree}, sortie) || !reecriture.ouvrir(modele, entree) || !changer(modele))
        return kEchec;
    return reecriture.enregistrer(modele, sortie);
}

namespace {

// --drop-kept: the lines kept as they are at the read left out of the save, and told, since they were asked for.
void laisserLesGardees(Modele& modele, const std::string& entree)
{
    if (modele.lignesGardees.empty())
        return;
    std::string numeros;
    for (std::size_t i = 0; i < modele.lignesGardees.size() && i < 10; ++i)
        numeros += (i ? ", " : "") + std::to_string(modele.lignesGardees[i].numero);
    erreur(entree + ": --drop-kept : " + std::to_string(modele.lignesGardees.size()) +
           " ligne(s) gardée(s) telle(s) quelle(s) à la lecture laissée(s) de côté, non enregistrée(s) (ligne(s) " +
           numeros + (modele.lignesGardees.size() > 10 ? "…" : "") + ")");
    modele.lignesGardees.clear();
}

} // namespace

int normaliser(const std::string& entree, const std::string& sortie, bool forcer, bool sansGardees)
{
    return reecrire(entree, sortie, {.ecrire = true, .forcer = forcer, .sansGardees = sansGardees},
                    [&](Modele& modele) {
                        if (sansGardees)
                            laisserLesGardees(modele, entree);
                        return true;
                    });
}

int enregistrer(Modele& modele, const std::string& sortie, const Empreinte* lue, std::string* octetsLus)
{
    // The editor's save refuses texts that would change the line structure; so does the tool.
    std::string octets;
    // In the file's own layout, the bytes read become the bytes written: a large file is in memory once.
    const ResultatEnregistrement r =
        octetsLus ? octetsAEnregistrerEnPlace(modele, *octetsLus) : octetsAEnregistrer(modele, octets);
    for (const ValeurInvalide& v : r.invalides)
        erreur(enFrancais(refusEnregistrement(v, Auditoire::outil)));
    if (r.erreur)
        return kEchec;
    return ecrireSortie(sortie, octetsLus ? *octetsLus : octets, lue) ? kSucces : kEchec;
}

int differences(const std::string& entree, bool enJson)
{
    Modele modele;
    if (!ouvrir(modele, entree))
        return kEchec;
    return afficherEcarts(ecartsEtAjouts(modele), enJson);
}

int afficherEcarts(const std::vector<Ecart>& liste, bool enJson)
{
    std::ostringstream out;
    if (enJson) {
        std::vector<ObjetJson> objets;
        for (const Ecart& e : liste)
            objets.push_back({{"id", e.vehicule},
                              {"kind", std::string(nomGenre(e.genre))},
                              {"field", e.champ},
                              {"stock", e.origine},
                              {"current", e.valeur}});
        tableauJson(out, objets);
    } else {
        // Texts from the file may hold any byte: none may reach a terminal raw.
        for (const Ecart& e : liste)
            out << echapper(e.vehicule) << '\t' << nomGenre(e.genre) << '\t' << e.champ << '\t' << echapper(e.origine)
                << '\t' << echapper(e.valeur) << '\n';
    }
    return ecrireSortie("-", out.str()) ? kSucces : kEchec;
}

void tableauJson(std::ostream& out, const std::vector<ObjetJson>& objets)
{
    // An empty array rather than nothing, so that a tool can always parse the output.
    out << '[';
    for (std::size_t i = 0; i < objets.size(); ++i) {
        out << (i ? ",\n " : "\n ") << '{';
        for (std::size_t j = 0; j < objets[i].size(); ++j) {
            out << (j ? ", " : "");
            json(out, objets[i][j].first);
            out << ": ";
            json(out, objets[i][j].second);
        }
        out << '}';
    }
    out << (objets.empty() ? "]\n" : "\n]\n");
}

int verifier(const std::string& entree)
{
    std::string contenu;
    std::optional<ArretCtrlZ> arret;
    if (!lireEntree(entree, contenu, arret))
        return kEchec;
    Modele stock;
    stock.chargerStock();
    const auto anomalies = vireclat::verifier(contenu, stock, arret);
    std::ostringstream out;
    // A finding about the whole file has no line.
    for (const Anomalie& a : anomalies)
        out << entree << (a.ligne ? ":" + std::to_string(a.ligne) : std::string()) << ": " << enFrancais(a.phrase)
            << '\n';
    if (!ecrireSortie("-", out.str()))
        return kEchec;
    return anomalies.empty() ? kSucces : kTrouve;
}

} // namespace vireclat::cli

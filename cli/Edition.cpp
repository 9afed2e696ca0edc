#include "data/Edition.h"
#include "Commandes.h"
#include "Fichiers.h"
#include "Outils.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace vireclat::cli {

int lireValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& noms)
{
    Modele modele;
    if (!ouvrir(modele, entree))
        return kEchec;
    // Unknown names are refused before anything is printed, so a script never reads half an answer.
    std::vector<ChampNomme> champs;
    const auto refus = champsNommes(modele, vehicule, noms, champs);
    for (const RefusAffectation& r : refus)
        erreur(r.raison);
    if (!refus.empty())
        return kEchec;
    std::ostringstream out;
    for (const ChampNomme& c : champs)
        out << c.nom << '=' << echapper(c.prop->valeur) << '\n';
    return ecrireSortie("-", out.str()) ? kSucces : kEchec;
}

int changerValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& arguments,
                   const std::string& sortie, bool forcer)
{
    std::vector<Affectation> changements;
    for (const std::string& a : arguments) {
        const auto egal = a.find('=');
        if (egal == std::string::npos) {
            erreur(citer(a) + " n'est pas de la forme CHAMP=TEXTE");
            return kEchec;
        }
        changements.push_back({a.substr(0, egal), a.substr(egal + 1)});
    }
    Reecriture reecriture;
    Modele modele;
    if (!reecriture.preparer({entree}, sortie) || !reecriture.ouvrir(modele, entree))
        return kEchec;
    const auto refus = affecter(modele, vehicule, changements, forcer);
    for (const RefusAffectation& r : refus)
        erreur(r.raison + (r.refus == Refus::horsSorte ? " (--force pour l'écrire quand même)" : ""));
    if (!refus.empty()) {
        erreur("rien n'est écrit");
        return kEchec;
    }
    return reecriture.enregistrer(modele, sortie);
}

void Outils::ajouter(CLI::App& app)
{
    get_ = app.add_subcommand(
        "get",
        "Affiche les textes actuels des valeurs de VEHICULE dans IN, une ligne "
        "CHAMP=TEXTE chacune, dans l'ordre des colonnes de l'enregistrement ; toutes "
        "ses valeurs quand aucun champ n'est nommé. Octets de contrôle et octets à partir de 0x80 écrits \\xNN.");
    get_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    get_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres (ADMIRAL, BF400…).")->required();
    get_->add_option("CHAMP", arguments_, "Noms de colonnes, ceux de diff (fMass, ModelFlags, MaxLean…).");

    set_ = app.add_subcommand("set", "Change des valeurs de VEHICULE et enregistre le résultat dans OUT comme "
                                     "normalize. Tout ou rien : au moindre refus, rien n'est écrit (sortie 2).");
    set_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    set_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres.")->required();
    set_->add_option("CHAMP=TEXTE", arguments_, "Colonne et nouveau texte, sans blanc.")->required();
    set_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    set_->add_flag("--force", forcer_,
                   "Écrit aussi un texte qui n'a pas la forme de sa colonne (celle que check attend).");

    merge_ = app.add_subcommand(
        "merge", "Fusionne deux mods A et B sur la base des données d'origine : pour chaque valeur, le texte commun, "
                 "ou celui du côté qui l'a changé. Les conflits (identifiant, genre, colonne, texte d'origine, de A, "
                 "de B) sont listés et rien n'est écrit (sortie 1), sauf avec --prefer. Les lignes « ^ » se "
                 "fusionnent en un seul bloc (ligne « ^ anim » d'un conflit : nombre de lignes de chaque côté).");
    merge_->add_option("A", entree_, "Premier fichier handling.cfg.")->required();
    merge_->add_option("B", autre_, "Second fichier handling.cfg.")->required();
    merge_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    merge_->add_option("--prefer", preference_, "Règle les conflits en prenant le texte de A ou de B.")
        ->check(CLI::IsMember({"a", "b"}));
    merge_->add_flag("--json", json_, "Conflits en tableau JSON d'objets {id, kind, field, stock, a, b}.");

    locate_ = ajouterLocate(app);
}

std::optional<int> Outils::executer() const
{
    if (get_ && *get_)
        return lireValeurs(entree_, vehicule_, arguments_);
    if (set_ && *set_)
        return changerValeurs(entree_, vehicule_, arguments_, sortie_, forcer_);
    if (merge_ && *merge_)
        return fusionner(entree_, autre_, sortie_, preference_, json_);
    if (locate_ && *locate_)
        return localiser();
    return std::nullopt;
}

} // namespace vireclat::cli

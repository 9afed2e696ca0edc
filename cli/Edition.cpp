/*
 * Declares the tool's command line and runs the command it names. Outils::ajouter creates the
 * subcommands and binds their options to members; once CLI11 has parsed the arguments into those
 * members, Outils::executer passes them to the function of the chosen command, so declaration and
 * parsing must come first. The functions that read and change a vehicle's values load the file
 * into a Modele, stop at a refusal before any result is written, and return the exit code.
 */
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
    // Every refusal is printed before leaving, so that one run shows all the wrong names.
    for (const RefusAffectation& r : refus)
        erreur(r.raison);
    if (!refus.empty())
        return kEchec;
    // The lines are gathered first and written in a single call, whose failure becomes the exit
    // code.
    std::ostringstream out;
    for (const ChampNomme& c : champs)
        out << c.nom << '=' << echapper(c.prop->valeur) << '\n';
    return ecrireSortie("-", out.str()) ? kSucces : kEchec;
}

// Works in a fixed order: split the arguments, lock and read the input, apply the changes, save. A
// malformed argument therefore ends the command before any file is touched.
int changerValeurs(const std::string& entree, const std::string& vehicule, const std::vector<std::string>& arguments,
                   const std::string& sortie, bool forcer)
{
    std::vector<Affectation> changements;
    for (const std::string& a : arguments) {
        // Splits at the first '=', so the text may hold others: "fMass=1500" gives "fMass" and
        // "1500", "a=b=c" gives "a" and "b=c". "fMass=" gives an empty text, which is left for
        // affecter to judge.
        const auto egal = a.find('=');
        if (egal == std::string::npos) {
            erreur(citer(a) + " n'est pas de la forme CHAMP=TEXTE");
            return kEchec;
        }
        changements.push_back({a.substr(0, egal), a.substr(egal + 1)});
    }
    // Has to live until the save, as it holds the lock and the fingerprint when the output is also
    // the input.
    Reecriture reecriture;
    Modele modele;
    // preparer goes first because ouvrir notes a fingerprint only for an input that preparer
    // recorded as being the output.
    if (!reecriture.preparer({entree}, sortie) || !reecriture.ouvrir(modele, entree))
        return kEchec;
    const auto refus = affecter(modele, vehicule, changements, forcer);
    // The hint is added to horsSorte refusals alone, the kind for which --force is offered.
    for (const RefusAffectation& r : refus)
        erreur(r.raison + (r.refus == Refus::horsSorte ? " (--force pour l'écrire quand même)" : ""));
    // Leaving before enregistrer keeps the output as it was; whatever affecter did to the local
    // model is dropped with it.
    if (!refus.empty()) {
        erreur("rien n'est écrit");
        return kEchec;
    }
    return reecriture.enregistrer(modele, sortie);
}

// Subcommands share members: entree_ is IN or A, autre_ is the B of diff and merge, arguments_
// holds the names of get or the assignments of set. This relies on one command running per call.
// An option that is not given leaves its member at its initial value, and executer passes that on.
void Outils::ajouter(CLI::App& app)
{
    stock_ = app.add_subcommand("stock", "Écrit les données d'origine intégrées (fins de ligne LF).");
    // Not required here, unlike the -o of normalize, set and merge, so stock can run without
    // naming an output.
    stock_->add_option("-o,--output", sortie_, "Fichier à écrire, « - » pour la sortie standard (par défaut).");

    normalize_ = app.add_subcommand(
        "normalize", "Ouvre IN et l'enregistre dans OUT comme l'éditeur : CR LF, lignes groupées par genre et "
                     "triées, un seul « ; », les lignes « ^ » gardées. OUT peut être IN.");
    normalize_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    normalize_
        ->add_option("-o,--output", sortie_,
                     "Fichier à écrire (remplacé d'un coup, à travers les liens), « - » pour la sortie standard.")
        ->required();

    diff_ = app.add_subcommand(
        "diff", "Liste les valeurs de IN qui diffèrent des données d'origine, dans l'ordre de l'enregistrement : "
                "identifiant, genre, colonne, texte d'origine, texte actuel (séparés par des tabulations). Les "
                "octets de contrôle et ceux de 0x80 et plus sont écrits \\xHH.");
    diff_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    // Left optional: executer tells the two forms of diff apart by whether autre_ is empty.
    diff_->add_option("B", autre_,
                      "Second fichier : liste alors les valeurs dont le texte diffère entre IN et B, texte de IN "
                      "à la place du texte d'origine, texte de B à la place du texte actuel.");
    diff_->add_flag("--json", json_,
                    "Tableau JSON d'objets {id, kind, field, stock, current}. Les textes sont lus comme du Latin-1 : "
                    "un octet de 0x80 et plus devient le caractère \\u0080 à \\u00ff de même valeur, un octet de "
                    "contrôle \\u00XX ; la sortie est toujours du JSON valide.");

    check_ = app.add_subcommand(
        "check", "Signale chaque ligne de IN que l'éditeur ignorerait ou lirait de travers, avec son numéro et "
                 "la raison. Sortie 1 s'il y en a, 0 sinon.");
    check_->add_option("IN", entree_, "Fichier handling.cfg à vérifier.")->required();

    get_ = app.add_subcommand(
        "get",
        "Affiche les textes actuels des valeurs de VEHICULE dans IN, une ligne "
        "CHAMP=TEXTE chacune, dans l'ordre des colonnes de l'enregistrement ; toutes "
        "ses valeurs quand aucun champ n'est nommé. Octets de contrôle et octets à partir de 0x80 écrits \\xNN.");
    get_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    get_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres (ADMIRAL, BF400…).")->required();
    // Optional and repeatable, since arguments_ is a vector; set requires at least one entry in
    // the same member.
    get_->add_option("CHAMP", arguments_, "Noms de colonnes, ceux de diff (fMass, ModelFlags, MaxLean…).");

    set_ = app.add_subcommand("set", "Change des valeurs de VEHICULE et enregistre le résultat dans OUT comme "
                                     "normalize. Tout ou rien : au moindre refus, rien n'est écrit (sortie 2).");
    set_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    set_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres.")->required();
    // Each argument is stored whole; changerValeurs does the splitting at '='.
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
    // Another value is rejected during parsing, so fusionner receives "a", "b" or the initial
    // value of preference_ when the option is absent.
    merge_->add_option("--prefer", preference_, "Règle les conflits en prenant le texte de A ou de B.")
        ->check(CLI::IsMember({"a", "b"}));
    merge_->add_flag("--json", json_, "Conflits en tableau JSON d'objets {id, kind, field, stock, a, b}.");

    locate_ = ajouterLocate(app);
}

// Each test checks that the subcommand was declared, then that it was given on the command line,
// which is what a CLI::App converted to bool tells. The first match runs and its exit code is
// returned.
int Outils::executer() const
{
    if (stock_ && *stock_)
        return stock(sortie_);
    if (normalize_ && *normalize_)
        return normaliser(entree_, sortie_);
    // "diff IN" compares with the stock data, "diff IN B" compares the two files.
    if (diff_ && *diff_)
        return autre_.empty() ? differences(entree_, json_) : differencesEntre(entree_, autre_, json_);
    if (get_ && *get_)
        return lireValeurs(entree_, vehicule_, arguments_);
    if (set_ && *set_)
        return changerValeurs(entree_, vehicule_, arguments_, sortie_, forcer_);
    if (merge_ && *merge_)
        return fusionner(entree_, autre_, sortie_, preference_, json_);
    if (locate_ && *locate_)
        return localiser();
    // What remains is check, which has no test of its own. A new subcommand needs its test above
    // this line, or it would run verifier instead.
    return verifier(entree_);
}

} // namespace vireclat::cli

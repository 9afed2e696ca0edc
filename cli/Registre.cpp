// The registration of every command with the command line parser, and the run of the one chosen.

#include "Registre.h"

#include "Commandes.h"
#include "Outils.h"

#include <CLI/CLI.hpp>

namespace vireclat::cli {

namespace {

// Shared by set, add and remove, which read one file. merge words its own text for the same flag,
// because it reads two files and only the layout of A is kept.
constexpr const char* kGarderMiseEnPage =
    "Garde la mise en page du fichier lu : seuls les jetons des valeurs changées changent ; commentaires, lignes "
    "vides, ordre, espacement, fins de ligne et lignes « ^ » restent tels quels. Une ligne d'un véhicule que le "
    "fichier n'a pas et dont les valeurs changent s'écrit comme normalize, après la dernière ligne de son genre.";

// Shared by normalize, remove and merge. set and add word their own text, since their --force also
// lets through a value that does not have the form of its column.
constexpr const char* kForcerFichier =
    "Utilise aussi un fichier sans aucune ligne de véhicule (un programme, un vehicles.ide…), refusé sinon.";

} // namespace

// Binds each option to a member by reference: parsing `app` fills this object, which therefore has
// to outlive the parse and stay at the same address. Several commands share a member (entree_ is
// IN for most and A for merge, arguments_ serves get, set and add), which works because one run
// carries out one command. CLI11 fills positionals in the order they are registered, so reordering
// these calls changes the command line. The subcommand pointers are kept for executer and belong
// to `app`.
void Outils::ajouter(CLI::App& app)
{
    stock_ = app.add_subcommand("stock", "Écrit les données d'origine intégrées (fins de ligne LF).");
    // Not required, unlike the -o of the commands that save a handling file: without it stock gets
    // the value sortie_ was initialised with.
    stock_->add_option("-o,--output", sortie_, "Fichier à écrire, « - » pour la sortie standard (par défaut).");

    normalize_ = app.add_subcommand(
        "normalize", "Ouvre IN et l'enregistre dans OUT comme l'éditeur : CR LF, lignes groupées par genre et "
                     "triées, un seul « ; », les lignes « ^ » gardées, les véhicules que le fichier ajoute avec "
                     "les autres, puis les lignes gardées telles quelles. OUT peut être IN.");
    normalize_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    normalize_
        ->add_option("-o,--output", sortie_,
                     "Fichier à écrire (remplacé d'un coup, à travers les liens), « - » pour la sortie standard.")
        ->required();
    // Reaches normaliser as `sansGardees`; normalize is the one command that offers it.
    normalize_->add_flag("--drop-kept", sansGardees_,
                         "Laisse de côté les lignes gardées telles quelles (ni d'un véhicule d'origine, ni d'un "
                         "véhicule que le fichier ajoute) au lieu de les écrire après les lignes de véhicules ; "
                         "leur nombre est dit.");
    normalize_->add_flag("--force", forcer_, kForcerFichier);

    diff_ = app.add_subcommand(
        "diff", "Liste les valeurs de IN qui diffèrent des données d'origine, dans l'ordre de l'enregistrement : "
                "identifiant, genre, colonne, texte d'origine, texte actuel (séparés par des tabulations). Les "
                "octets de contrôle et ceux de 0x80 et plus sont écrits \\xHH. Chaque ligne que IN ajoute (un "
                "véhicule, ou une ligne d'un véhicule d'origine) est une ligne de colonne « + », sans texte "
                "d'origine, la ligne entière en texte actuel. Les flags (ModelFlags, HandlingFlags) se comparent comme "
                "les nombres qu'ils sont : « 4088 » et « 00004088 » sont la même valeur.");
    diff_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    // Optional, and its presence picks the comparison: `diff x.cfg` compares with the stock data,
    // `diff x.cfg y.cfg` compares the two files.
    diff_->add_option("B", autre_,
                      "Second fichier : liste alors les valeurs dont le texte diffère entre IN et B, texte de IN "
                      "à la place du texte d'origine, texte de B à la place du texte actuel ; une ligne qu'un seul "
                      "des deux a est une ligne de colonne « + », la ligne entière du côté qui l'a.");
    diff_->add_flag("--json", json_,
                    "Tableau JSON d'objets {id, kind, field, stock, current}. Les textes sont lus comme du Latin-1 : "
                    "un octet de 0x80 et plus devient le caractère \\u0080 à \\u00ff de même valeur, un octet de "
                    "contrôle \\u00XX ; la sortie est toujours du JSON valide.");

    check_ = app.add_subcommand(
        "check", "Signale chaque ligne de IN que l'éditeur garderait telle quelle ou lirait de travers, avec son "
                 "numéro et la raison, et d'abord, sans numéro, un fichier sans ligne de véhicule ou qui a la "
                 "disposition du fichier d'un autre jeu. Une ligne qui ajoute un véhicule n'est pas une faute : ses "
                 "valeurs sont vérifiées selon leur colonne. Sortie 1 s'il y a une trouvaille, 0 sinon.");
    check_->add_option("IN", entree_, "Fichier handling.cfg à vérifier.")->required();

    // get registers no -o and no --force: it changes no file.
    get_ = app.add_subcommand(
        "get",
        "Affiche les textes actuels des valeurs de VEHICULE dans IN, une ligne "
        "CHAMP=TEXTE chacune, dans l'ordre des colonnes de l'enregistrement ; toutes "
        "ses valeurs quand aucun champ n'est nommé. Octets de contrôle et octets à partir de 0x80 écrits \\xNN.");
    get_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    get_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres (ADMIRAL, BF400…).")->required();
    // A vector positional takes all the words that remain, so it has to come after IN and
    // VEHICULE. Left empty, it asks for every value of the vehicle.
    get_->add_option("CHAMP", arguments_, "Noms de colonnes, ceux de diff (fMass, ModelFlags, MaxLean…).");

    set_ = app.add_subcommand("set", "Change des valeurs de VEHICULE et enregistre le résultat dans OUT comme "
                                     "normalize. Tout ou rien : au moindre refus, rien n'est écrit (sortie 2).");
    set_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    set_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres.")->required();
    // Same vector as the CHAMP of get, but required here: a set with nothing to change is refused
    // by the parser before a file is opened. The CHAMP=TEXTE form itself is checked later, by
    // lireChangements.
    set_->add_option("CHAMP=TEXTE", arguments_, "Colonne et nouveau texte, sans blanc.")->required();
    set_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    set_->add_flag("--keep-layout", garderMiseEnPage_, kGarderMiseEnPage);
    set_->add_flag("--force", forcer_,
                   "Écrit aussi un texte qui n'a pas la forme de sa colonne (celle que check attend), et utilise "
                   "aussi un fichier sans aucune ligne de véhicule.");

    add_ = app.add_subcommand(
        "add", "Ajoute à IN le véhicule NOUVEAU, copie de toutes les lignes de --from (voiture, et moto, avion ou "
               "bateau s'il en a), puis y fait les changements CHAMP=TEXTE comme set, et enregistre le résultat "
               "dans OUT comme normalize. Tout ou rien : un identifiant NOUVEAU vide, avec un blanc, commençant par "
               "; ^ ! $ ou %, déjà pris par un véhicule ou trop long pour une ligne est refusé, et rien n'est écrit "
               "(sortie 2).");
    add_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    add_->add_option("NOUVEAU", nouveau_, "Identifiant du véhicule ajouté.")->required();
    // A named option, so it takes no place among the positionals: in `add in.cfg NEUF --from
    // ADMIRAL fMass=1500 -o out.cfg`, NEUF is NOUVEAU and fMass=1500 the first change.
    add_->add_option("--from", depuis_, "Identifiant du véhicule copié, cherché dans tous les genres.")->required();
    // Not required, unlike in set: with no change the new vehicle is a plain copy of the one named
    // by --from.
    add_->add_option("CHAMP=TEXTE", arguments_, "Colonne du véhicule ajouté et son texte, sans blanc.");
    add_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    add_->add_flag("--keep-layout", garderMiseEnPage_, kGarderMiseEnPage);
    add_->add_flag("--force", forcer_,
                   "Écrit aussi un texte qui n'a pas la forme de sa colonne, et utilise aussi un fichier sans aucune "
                   "ligne de véhicule.");

    remove_ = app.add_subcommand(
        "remove", "Retire de IN un véhicule que le fichier ajoute (toutes ses lignes) et enregistre le résultat dans "
                  "OUT comme normalize. Les véhicules des données d'origine restent : le jeu a besoin de leurs "
                  "lignes (sortie 2, rien n'est écrit).");
    remove_->add_option("IN", entree_, "Fichier handling.cfg à lire.")->required();
    remove_->add_option("VEHICULE", vehicule_, "Identifiant, cherché dans tous les genres.")->required();
    // The accepted words have to match the names in kGenres, which retirer searches; one missing
    // there would pass the parser and then be refused as an unknown kind. Without --kind, genre_
    // is empty and retirer takes out the whole vehicle.
    remove_
        ->add_option("--kind", genre_,
                     "Retire seulement la ligne de ce genre (bike, flying ou boat) que le fichier ajoute à un "
                     "véhicule des données d'origine.")
        ->check(CLI::IsMember({"car", "bike", "flying", "boat"}));
    remove_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    remove_->add_flag("--keep-layout", garderMiseEnPage_, kGarderMiseEnPage);
    remove_->add_flag("--force", forcer_, kForcerFichier);

    merge_ = app.add_subcommand(
        "merge", "Fusionne deux mods A et B sur la base des données d'origine : pour chaque valeur, le texte commun, "
                 "ou celui du côté qui l'a changé. Les conflits (identifiant, genre, colonne, texte d'origine, de A, "
                 "de B) sont listés et rien n'est écrit (sortie 1), sauf avec --prefer. Une ligne qu'un seul côté "
                 "ajoute est prise ; un véhicule que les deux ajoutent avec des valeurs différentes est un conflit, "
                 "sans texte d'origine. Les lignes « ^ » se fusionnent en un seul bloc (ligne « ^ anim » d'un "
                 "conflit : nombre de lignes de chaque côté). Les lignes gardées telles quelles des deux côtés "
                 "sont écrites.");
    // A goes into entree_ and is opened first, which makes it the file whose layout --keep-layout
    // keeps and the model that is saved.
    merge_->add_option("A", entree_, "Premier fichier handling.cfg.")->required();
    merge_->add_option("B", autre_, "Second fichier handling.cfg.")->required();
    merge_->add_option("-o,--output", sortie_, "Fichier à écrire (remplacé d'un coup), « - » pour la sortie standard.")
        ->required();
    // IsMember is case-sensitive, so `--prefer A` stops at the parser. Without this check
    // fusionner would take an unknown word as no preference and just list the conflicts.
    merge_->add_option("--prefer", preference_, "Règle les conflits en prenant le texte de A ou de B.")
        ->check(CLI::IsMember({"a", "b"}));
    // Shapes the conflict list alone, which is printed when the merge is not applied; it has no
    // effect on the file saved.
    merge_->add_flag("--json", json_, "Conflits en tableau JSON d'objets {id, kind, field, stock, a, b}.");
    merge_->add_flag("--keep-layout", garderMiseEnPage_,
                     "Garde la mise en page de A : seules les valeurs que la fusion change y changent, les lignes que "
                     "seul B a s'ajoutent après la dernière ligne de leur genre.");
    merge_->add_flag("--force", forcer_, kForcerFichier);

    // Registered beside its implementation; the pointer is still needed here so that executer can
    // tell whether locate was chosen.
    locate_ = ajouterLocate(app);
}

// Runs the command found on the command line and returns its exit code. Call it after the parse
// and while the App still exists, since the pointers lead into it. Each test first skips a null
// pointer, then uses CLI11's conversion of an App to bool, true once that subcommand was parsed.
// The first match returns, so the order of the tests would matter only if two commands were parsed
// together. A new command needs both its registration in ajouter and a branch here.
int Outils::executer() const
{
    if (stock_ && *stock_)
        return stock(sortie_);
    // forcer comes before sansGardees; both are bool, so swapping them would still compile.
    if (normalize_ && *normalize_)
        return normaliser(entree_, sortie_, forcer_, sansGardees_);
    // An empty autre_ means B was not given; an empty string passed as B counts the same and
    // compares with the stock data.
    if (diff_ && *diff_)
        return autre_.empty() ? differences(entree_, json_) : differencesEntre(entree_, autre_, json_);
    if (get_ && *get_)
        return lireValeurs(entree_, vehicule_, arguments_);
    if (set_ && *set_)
        return changerValeurs(entree_, vehicule_, arguments_, sortie_, forcer_, garderMiseEnPage_);
    // Three bools in a row: JSON, force, keep layout. The order has to follow the declaration, as
    // the compiler cannot catch a swap.
    if (merge_ && *merge_)
        return fusionner(entree_, autre_, sortie_, preference_, json_, forcer_, garderMiseEnPage_);
    // nouveau_ precedes depuis_, both strings: swapped, the call would try to add the source's
    // identifier as a copy of the new one.
    if (add_ && *add_)
        return ajouterVehicule(entree_, nouveau_, depuis_, arguments_, sortie_, forcer_, garderMiseEnPage_);
    if (remove_ && *remove_)
        return retirerVehicule(entree_, vehicule_, genre_, sortie_, forcer_, garderMiseEnPage_);
    if (locate_ && *locate_)
        return localiser();
    // Exit code 1 here means that check found something, not that it failed; a failure is 2.
    if (check_ && *check_)
        return verifier(entree_);
    // The parser requires a command: reached only if one is registered and not run above.
    return kEchec;
}

} // namespace vireclat::cli

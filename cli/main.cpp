// vireclat-cli: the editor's handling model from the command line, for scripts and reviews.

#include "Commandes.h"
#include "Console.h"
#include "Fichiers.h"
#include "Outils.h"
#include "Version.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>

int main(int argc, char** argv)
{
    namespace cli = vireclat::cli;
    cli::preparerConsole(argc, argv);

    CLI::App app{"Vireclat en ligne de commande : le fichier handling.cfg de GTA San Andreas, lu et écrit comme "
                 "le fait l'éditeur.",
                 "vireclat-cli"};
    app.set_version_flag("--version", "vireclat-cli " VIRECLAT_VERSION);
    app.require_subcommand(1);
    app.footer("Codes de sortie : 0 réussite, 1 check a trouvé quelque chose, 2 échec (rien n'est écrit).");

    std::string entree;
    std::string autre;
    std::string sortie = "-";
    bool json = false;

    auto* stock = app.add_subcommand("stock", "Écrit les données d'origine intégrées (fins de ligne LF).");
    stock->add_option("-o,--output", sortie, "Fichier à écrire, « - » pour la sortie standard (par défaut).");

    auto* normalize = app.add_subcommand(
        "normalize", "Ouvre IN et l'enregistre dans OUT comme l'éditeur : CR LF, lignes groupées par genre et "
                     "triées, un seul « ; », les lignes « ^ » gardées. OUT peut être IN.");
    normalize->add_option("IN", entree, "Fichier handling.cfg à lire.")->required();
    normalize
        ->add_option("-o,--output", sortie,
                     "Fichier à écrire (remplacé d'un coup), « - » pour la sortie "
                     "standard.")
        ->required();

    auto* diff = app.add_subcommand(
        "diff", "Liste les valeurs de IN qui diffèrent des données d'origine, dans l'ordre de l'enregistrement : "
                "identifiant, genre, colonne, texte d'origine, texte actuel (séparés par des tabulations).");
    diff->add_option("IN", entree, "Fichier handling.cfg à lire.")->required();
    diff->add_option("B", autre,
                     "Second fichier : liste alors les valeurs dont le texte diffère entre IN et B, texte de IN "
                     "à la place du texte d'origine, texte de B à la place du texte actuel.");
    diff->add_flag("--json", json, "Tableau JSON d'objets {id, kind, field, stock, current}.");

    auto* check = app.add_subcommand(
        "check", "Signale chaque ligne de IN que l'éditeur ignorerait ou lirait de travers, avec son numéro et "
                 "la raison. Sortie 1 s'il y en a, 0 sinon.");
    check->add_option("IN", entree, "Fichier handling.cfg à vérifier.")->required();

    cli::Outils outils;
    outils.ajouter(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; any usage error is a failure like the others.
        return app.exit(e) == 0 ? cli::kSucces : cli::kEchec;
    }

    try {
        if (*stock)
            return cli::stock(sortie);
        if (*normalize)
            return cli::normaliser(entree, sortie);
        if (*diff)
            return autre.empty() ? cli::differences(entree, json) : cli::differencesEntre(entree, autre, json);
        if (const auto code = outils.executer())
            return *code;
        return cli::verifier(entree);
    } catch (const std::exception& e) {
        cli::erreur(std::string("erreur inattendue : ") + e.what());
        return cli::kEchec;
    }
}

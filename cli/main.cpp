// vireclat-cli: the editor's handling model from the command line, for scripts and reviews.

#include "Commandes.h"
#include "Console.h"
#include "Fichiers.h"
#include "Outils.h"
#include "Version.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {

// What went wrong on the command line, in French, from the parser's state rather than its English message.
std::string usageEnFrancais(const CLI::App& app, const CLI::Error& e)
{
    const CLI::App* commande = &app;
    while (!commande->get_subcommands().empty())
        commande = commande->get_subcommands().front();
    if (commande == &app) {
        const auto reste = app.remaining();
        if (!reste.empty())
            return (reste.front().starts_with('-') ? "option inconnue : " : "commande inconnue : ") + reste.front();
        return "il manque la commande (stock, normalize, diff, check, get, set, merge ou locate)";
    }
    const std::string nom = commande->get_name();
    if (const auto reste = commande->remaining(); !reste.empty())
        return "argument inattendu pour " + nom + " : " + reste.front();
    if (e.get_name() == "ArgumentMismatch")
        return "valeur manquante ou en trop pour une option de " + nom;
    for (const CLI::Option* o : commande->get_options())
        if (o->get_required() && o->count() == 0)
            return "il manque " + o->get_name() + " pour " + nom;
    return "ligne de commande invalide pour " + nom;
}

void enFrancais(CLI::App& app)
{
    auto format = std::make_shared<CLI::Formatter>();
    format->label("Usage", "Utilisation");
    format->label("OPTIONS", "OPTIONS");
    format->label("SUBCOMMAND", "COMMANDE");
    format->label("SUBCOMMANDS", "COMMANDES");
    format->label("Positionals", "Arguments");
    format->label("REQUIRED", "OBLIGATOIRE");
    format->label("TEXT", "TEXTE");
    app.formatter(format);
    app.set_help_flag("-h,--help", "Affiche cette aide et s'arrête.");
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        return "vireclat-cli: " + usageEnFrancais(*a, e) + "\nPour l'aide : vireclat-cli --help\n";
    });
}

} // namespace

int main(int argc, char** argv)
{
    namespace cli = vireclat::cli;
    cli::preparerConsole(argc, argv);

    // Warnings can be many (one per unknown line): one write per buffer, not per fragment.
    // (glibc ignores the size when it picks the buffer itself.)
    static char tamponErreurs[1 << 16];
    std::setvbuf(stderr, tamponErreurs, _IOFBF, sizeof tamponErreurs);
    std::cerr.unsetf(std::ios_base::unitbuf);

    CLI::App app{"Vireclat en ligne de commande : le fichier handling.cfg de GTA San Andreas, lu et écrit comme "
                 "le fait l'éditeur.",
                 "vireclat-cli"};
    enFrancais(app);
    app.set_version_flag("--version", "vireclat-cli " VIRECLAT_VERSION, "Affiche la version et s'arrête.");
    app.require_subcommand(1);
    app.footer("Codes de sortie : 0 réussite, 1 check a trouvé quelque chose, merge des conflits ou locate rien, 2 "
               "échec (rien "
               "n'est écrit). IN peut être « - » (l'entrée standard), un tube ou une FIFO ; au-delà de 256 Mio, la "
               "lecture s'arrête en échec.");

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
                     "Fichier à écrire (remplacé d'un coup, à travers les liens), « - » pour la sortie standard.")
        ->required();

    auto* diff = app.add_subcommand(
        "diff", "Liste les valeurs de IN qui diffèrent des données d'origine, dans l'ordre de l'enregistrement : "
                "identifiant, genre, colonne, texte d'origine, texte actuel (séparés par des tabulations). Les "
                "octets de contrôle et ceux de 0x80 et plus sont écrits \\xHH.");
    diff->add_option("IN", entree, "Fichier handling.cfg à lire.")->required();
    diff->add_option("B", autre,
                     "Second fichier : liste alors les valeurs dont le texte diffère entre IN et B, texte de IN "
                     "à la place du texte d'origine, texte de B à la place du texte actuel.");
    diff->add_flag("--json", json,
                   "Tableau JSON d'objets {id, kind, field, stock, current}. Les textes sont lus comme du Latin-1 : "
                   "un octet de 0x80 et plus devient le caractère \\u0080 à \\u00ff de même valeur, un octet de "
                   "contrôle \\u00XX ; la sortie est toujours du JSON valide.");

    auto* check = app.add_subcommand(
        "check", "Signale chaque ligne de IN que l'éditeur ignorerait ou lirait de travers, avec son numéro et "
                 "la raison. Sortie 1 s'il y en a, 0 sinon.");
    check->add_option("IN", entree, "Fichier handling.cfg à vérifier.")->required();

    cli::Outils outils;
    outils.ajouter(app);
    for (CLI::App* commande : app.get_subcommands([](CLI::App*) { return true; }))
        commande->group("COMMANDES");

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

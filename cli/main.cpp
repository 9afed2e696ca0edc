// vireclat-cli: the editor's handling model from the command line, for scripts and reviews.

#include "Commandes.h"
#include "Console.h"
#include "Fichiers.h"
#include "Registre.h"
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
        return "il manque la commande (stock, normalize, diff, check, get, set, add, remove, merge ou locate)";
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

    // Warnings can be many (one per kept line): one write per buffer, not per fragment.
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
        return outils.executer();
    } catch (const std::exception& e) {
        cli::erreur(std::string("erreur inattendue : ") + e.what());
        return cli::kEchec;
    }
}

#include "Raisons.h"

#include "data/Edition.h"
#include "data/Fichier.h"
#include "data/Lignes.h"
#include "vcl/Types.h"

#include <QCoreApplication>

#include <iterator>
#include <utility>

namespace ui {

namespace {

QString traduire(const char* texte)
{
    return QCoreApplication::translate("Raisons", texte);
}

using vireclat::ErreurFichier;

// The same texts as raisonEnFrancais, code for code.
constexpr std::pair<ErreurFichier, const char*> kErreursFichier[] = {
    {ErreurFichier::lectureSeule, QT_TRANSLATE_NOOP("Raisons", "fichier en lecture seule")},
    {ErreurFichier::pasUnFichier, QT_TRANSLATE_NOOP("Raisons", "ce n'est pas un fichier ordinaire")},
    {ErreurFichier::tropGrand,
     QT_TRANSLATE_NOOP("Raisons", "fichier trop gros (plus de 256 Mio), ce n'est pas un fichier handling")},
    {ErreurFichier::dossierDuLienAbsent, QT_TRANSLATE_NOOP("Raisons", "le lien mène à un dossier qui n'existe pas")},
    {ErreurFichier::valeurInvalide,
     QT_TRANSLATE_NOOP("Raisons", "une valeur est vide, contient un blanc ou rend sa ligne trop longue")},
    {ErreurFichier::ecritureInterrompue,
     QT_TRANSLATE_NOOP("Raisons", "écriture interrompue, l'ancien contenu n'a pas pu être remis : le fichier est "
                                  "peut-être incomplet, une copie de l'ancien contenu est gardée et sera signalée à "
                                  "son ouverture")},
    {ErreurFichier::texteUtf16,
     QT_TRANSLATE_NOOP("Raisons", "c'est du texte UTF-16, que le jeu ne sait pas lire ; rien n'a été changé")},
    {ErreurFichier::modifieAilleurs,
     QT_TRANSLATE_NOOP("Raisons", "fichier modifié par un autre programme depuis sa lecture, rien n'est écrit")},
    {ErreurFichier::copieImpossible,
     QT_TRANSLATE_NOOP("Raisons", "dossier non modifiable et aucune copie de l'ancien contenu ne peut être gardée "
                                  "ailleurs (~/.local/state ou %LOCALAPPDATA%), rien n'est écrit")},
};

constexpr std::pair<std::errc, const char*> kErreursSysteme[] = {
    {std::errc::no_such_file_or_directory, QT_TRANSLATE_NOOP("Raisons", "fichier ou dossier introuvable")},
    {std::errc::not_a_directory, QT_TRANSLATE_NOOP("Raisons", "un élément du chemin n'est pas un dossier")},
    {std::errc::is_a_directory, QT_TRANSLATE_NOOP("Raisons", "c'est un dossier, pas un fichier")},
    {std::errc::permission_denied, QT_TRANSLATE_NOOP("Raisons", "accès refusé")},
    {std::errc::operation_not_permitted, QT_TRANSLATE_NOOP("Raisons", "accès refusé")},
    {std::errc::read_only_file_system, QT_TRANSLATE_NOOP("Raisons", "support en lecture seule")},
    {std::errc::no_space_on_device, QT_TRANSLATE_NOOP("Raisons", "plus de place sur le disque")},
    {std::errc::file_too_large,
     QT_TRANSLATE_NOOP("Raisons", "fichier trop grand pour le système (limite de taille atteinte)")},
    {std::errc::device_or_resource_busy, QT_TRANSLATE_NOOP("Raisons", "fichier utilisé par un autre programme")},
    {std::errc::text_file_busy, QT_TRANSLATE_NOOP("Raisons", "fichier utilisé par un autre programme")},
    {std::errc::filename_too_long, QT_TRANSLATE_NOOP("Raisons", "nom de fichier trop long")},
    {std::errc::too_many_symbolic_link_levels, QT_TRANSLATE_NOOP("Raisons", "trop de liens symboliques à suivre")},
    {std::errc::io_error, QT_TRANSLATE_NOOP("Raisons", "erreur d'entrée-sortie")},
    {std::errc::broken_pipe, QT_TRANSLATE_NOOP("Raisons", "la sortie a été fermée")},
    {std::errc::bad_file_descriptor, QT_TRANSLATE_NOOP("Raisons", "sortie fermée ou invalide")},
    {std::errc::not_supported, QT_TRANSLATE_NOOP("Raisons", "ce n'est pas un fichier ordinaire")},
    {std::errc::invalid_argument, QT_TRANSLATE_NOOP("Raisons", "argument invalide")},
    {std::errc::not_enough_memory, QT_TRANSLATE_NOOP("Raisons", "mémoire insuffisante")},
    {std::errc::too_many_files_open, QT_TRANSLATE_NOOP("Raisons", "trop de fichiers ouverts")},
    {std::errc::too_many_files_open_in_system, QT_TRANSLATE_NOOP("Raisons", "trop de fichiers ouverts")},
};

// The same texts as pourquoiHorsSorte and attendu, in the order of vireclat::Sorte.
constexpr std::pair<const char*, const char*> kSortes[] = {
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas un nombre décimal"),
     QT_TRANSLATE_NOOP("Raisons", "un nombre décimal, avec un point et non une virgule (par exemple 1700.5)")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas un nombre entier"),
     QT_TRANSLATE_NOOP("Raisons", "un nombre entier, sans point ni virgule (par exemple 5)")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas « 4 », « F » ou « R »"),
     QT_TRANSLATE_NOOP("Raisons", "« 4 », « F » ou « R »")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas « D », « E » ou « P »"),
     QT_TRANSLATE_NOOP("Raisons", "« D », « E » ou « P »")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est ni « 0 » ni « 1 »"), QT_TRANSLATE_NOOP("Raisons", "« 0 » ou « 1 »")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas un nombre hexadécimal"),
     QT_TRANSLATE_NOOP("Raisons", "des chiffres hexadécimaux sans « 0x » (par exemple 40000001)")},
    {QT_TRANSLATE_NOOP("Raisons", "n'est pas un chiffre de 0 à 3"),
     QT_TRANSLATE_NOOP("Raisons", "un chiffre de 0 à 3")},
};
static_assert(std::size(kSortes) == std::size(vireclat::kSortes));

// In the order of vireclat::Genre.
constexpr const char* kGenres[] = {QT_TRANSLATE_NOOP("Raisons", "voiture"), QT_TRANSLATE_NOOP("Raisons", "moto"),
                                   QT_TRANSLATE_NOOP("Raisons", "avion"), QT_TRANSLATE_NOOP("Raisons", "bateau")};
constexpr const char* kLignes[] = {
    QT_TRANSLATE_NOOP("Raisons", "ligne de voiture"), QT_TRANSLATE_NOOP("Raisons", "ligne de moto"),
    QT_TRANSLATE_NOOP("Raisons", "ligne d'avion"), QT_TRANSLATE_NOOP("Raisons", "ligne de bateau")};

} // namespace

QString raisonFichier(const std::error_code& erreur)
{
    if (erreur.category() == vireclat::categorieFichier()) {
        for (const auto& [code, texte] : kErreursFichier)
            if (erreur == code)
                return traduire(texte);
        return traduire(QT_TRANSLATE_NOOP("Raisons", "erreur inconnue"));
    }
    if (erreur.category() == std::generic_category() || erreur.category() == std::system_category())
        for (const auto& [code, texte] : kErreursSysteme)
            if (erreur.value() == static_cast<int>(code))
                return traduire(texte);
    return traduire(QT_TRANSLATE_NOOP("Raisons", "erreur système %1")).arg(erreur.value());
}

QString pourquoiHorsSorte(vireclat::Sorte sorte)
{
    return traduire(kSortes[static_cast<std::size_t>(sorte)].first);
}

QString attendu(vireclat::Sorte sorte)
{
    return traduire(kSortes[static_cast<std::size_t>(sorte)].second);
}

QString nomGenre(vireclat::Genre genre)
{
    return traduire(kGenres[static_cast<std::size_t>(genre)]);
}

QString ligneDeGenre(vireclat::Genre genre, bool marqueur)
{
    const QString ligne = traduire(kLignes[static_cast<std::size_t>(genre)]);
    if (!marqueur || genre == vireclat::Genre::Voiture)
        return ligne;
    const std::string_view m = vireclat::marqueur(genre);
    return traduire(QT_TRANSLATE_NOOP("Raisons", "%1 (« %2 »)"))
        .arg(ligne, QString::fromLatin1(m.data(), static_cast<qsizetype>(m.size())));
}

QString phraseRefusEnregistrement(const vireclat::ValeurInvalide& v, const QString& libelle)
{
    // The file's bytes are Latin-1.
    const QString vehicule = vcl::FromLatin1(v.vehicule);
    const QString champ = vcl::FromLatin1(v.champ);
    if (v.defaut == vireclat::ValeurInvalide::Defaut::ligneTropLongue)
        return traduire(QT_TRANSLATE_NOOP("Raisons", "Enregistrement refusé : la ligne du véhicule %1 (%2) ferait %3 "
                                                     "caractères, plus que les %4 qu'une ligne peut compter (champ le "
                                                     "plus long : %5). Rien n'a été écrit."))
            .arg(vehicule, ui::nomGenre(v.genre), QString::number(v.longueur), QString::number(vireclat::kLigneMax),
                 champ);
    const QString texte =
        vireclat::estVide(v.texte) ? traduire(QT_TRANSLATE_NOOP("Raisons", "(vide)")) : vcl::FromLatin1(v.texte);
    const QString nom =
        libelle.isEmpty() ? champ : traduire(QT_TRANSLATE_NOOP("Raisons", "« %1 » (%2)")).arg(libelle, champ);
    return traduire(QT_TRANSLATE_NOOP("Raisons",
                                      "Enregistrement refusé : la valeur « %1 » du véhicule %2 (%3), champ %4, "
                                      "est vide ou contient un espace. Rien n'a été écrit."))
        .arg(texte, vehicule, ui::nomGenre(v.genre), nom);
}

} // namespace ui

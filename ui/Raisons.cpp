/*
 * Turns the model's phrases into text for the window. Every other function here has the model
 * build a phrase, then passes it to traduire, the one place that consults the catalogue. Nothing
 * is cached, so each call uses the translators installed at that moment.
 */
#include "Raisons.h"

#include "data/Edition.h"
#include "data/Fichier.h"
#include "vcl/Types.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace ui {

QString traduire(const vireclat::Phrase& p)
{
    // Literal text skips both the catalogue and the filler, so a "%1" inside it survives; latin1
    // says how its bytes are decoded.
    if (p.texte == vireclat::Texte::tel)
        return p.latin1 ? vcl::FromLatin1(p.brut)
                        : QString::fromUtf8(p.brut.data(), static_cast<qsizetype>(p.brut.size()));
    // The French text is the lookup key: with no translation found, translate returns it unchanged
    // and the window shows French.
    const QString modele = QCoreApplication::translate(vireclat::kContexteTextes, vireclat::francais(p.texte));
    // The model's one filler, over UTF-8: "%1"…"%9" are ASCII, and a parameter's own "%1" stays as it is.
    std::vector<std::string> parametres;
    parametres.reserve(p.parametres.size());
    // Nested phrases are worded in full before insertion, in order, since the markers are
    // numbered.
    for (const vireclat::Phrase& q : p.parametres)
        parametres.push_back(traduire(q).toStdString());
    const std::string rempli = vireclat::remplir(modele.toStdString(), parametres);
    return QString::fromStdString(rempli);
}

QString raisonFichier(const std::error_code& erreur)
{
    return traduire(vireclat::raisonFichier(erreur));
}

QString raisonFichier(const std::error_code& erreur, const std::string& chemin)
{
    return traduire(vireclat::raisonFichier(erreur, chemin));
}

QString nomGenre(vireclat::Genre genre)
{
    return traduire(vireclat::phraseGenre(genre));
}

QString ligneDeGenre(vireclat::Genre genre, bool marqueur)
{
    return traduire(vireclat::phraseLigneDeGenre(genre, marqueur));
}

QString phraseRefusEnregistrement(const vireclat::ValeurInvalide& v, const QString& libelle)
{
    return traduire(vireclat::refusEnregistrement(v, vireclat::Auditoire::fenetre, libelle.toStdString()));
}

} // namespace ui

#include "Raisons.h"

#include "data/Edition.h"
#include "data/Fichier.h"
#include "vcl/Types.h"

#include <QCoreApplication>
#include <QStringList>

namespace ui {

QString traduire(const vireclat::Phrase& p)
{
    if (p.texte == vireclat::Texte::tel)
        return p.latin1 ? vcl::FromLatin1(p.brut)
                        : QString::fromUtf8(p.brut.data(), static_cast<qsizetype>(p.brut.size()));
    const QString modele = QCoreApplication::translate(vireclat::kContexteTextes, vireclat::francais(p.texte));
    QStringList parametres;
    for (const vireclat::Phrase& q : p.parametres)
        parametres << traduire(q);
    // As vireclat::remplir: every parameter in one pass, so that a parameter's own "%1" stays.
    QString out;
    out.reserve(modele.size());
    for (qsizetype i = 0; i < modele.size(); ++i) {
        const QChar c = modele[i];
        if (c == u'%' && i + 1 < modele.size() && modele[i + 1] >= u'1' && modele[i + 1] <= u'9') {
            const auto n = static_cast<qsizetype>(modele[i + 1].unicode() - u'1');
            if (n < parametres.size()) {
                out += parametres[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString raisonFichier(const std::error_code& erreur)
{
    return traduire(vireclat::raisonFichier(erreur));
}

QString pourquoiHorsSorte(vireclat::Sorte sorte)
{
    return traduire(vireclat::phrase(vireclat::textePourquoiHorsSorte(sorte)));
}

QString attendu(vireclat::Sorte sorte)
{
    return traduire(vireclat::phrase(vireclat::texteAttendu(sorte)));
}

QString nomGenre(vireclat::Genre genre)
{
    return traduire(vireclat::phrase(vireclat::texteGenre(genre)));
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

#include "SurveillanceDisque.h"

#include "Unit1.h"
#include "Utf8.h"

#include <QApplication>

namespace ui {

std::optional<vireclat::ResultatEnregistrement> SurveillanceDisque::enregistrer(const std::string& cible,
                                                                                bool surOuvert, bool devientOuvert,
                                                                                const std::string* octetsLus)
{
    // The data layer checks it again under the file's lock, once the new bytes are on disk: a change that comes
    // in between is refused there and asked about here.
    bool verifier = surOuvert && lue_.connue;
    bool refuse = false;
    vireclat::Empreinte ecrite;
    vireclat::ResultatEnregistrement r;
    for (;;) {
        if (verifier) {
            vireclat::Empreinte maintenant;
            auto etat = vireclat::etatSurDisque(cible, lue_, &maintenant);
            if (etat == vireclat::EtatSurDisque::inchange && refuse)
                etat = vireclat::EtatSurDisque::modifie;
            if (etat != vireclat::EtatSurDisque::inchange) {
                // Told here, this version is not told again when the window comes back to the front.
                signalee_ = maintenant;
                if (!ecraser(etat))
                    return std::nullopt;
                verifier = false;
            }
        }
        r = vireclat::enregistrerFichier(f_, cible, verifier ? &lue_ : nullptr, &ecrite,
                                         vireclat::attenteEnregistrement, octetsLus);
        if (r.erreur != vireclat::ErreurFichier::modifieAilleurs || !verifier)
            break;
        refuse = true;
    }
    if (!surOuvert) {
        // Written under a new name, that file is the one watched from now on; a failed save changes nothing.
        if (devientOuvert && !r.erreur)
            vu(ecrite);
        return r;
    }
    if (!r.erreur) {
        vu(ecrite);
    } else if (r.erreur == vireclat::ErreurFichier::ecritureInterrompue) {
        // A write in place that could not put the old bytes back changed the file itself: what it left there is
        // the window's doing, not another program's change to tell or to ask about.
        vireclat::Empreinte laissee;
        vireclat::etatSurDisque(cible, lue_, &laissee);
        if (laissee.connue)
            vu(laissee);
    }
    return r;
}

bool SurveillanceDisque::ecraser(vireclat::EtatSurDisque etat)
{
    const QString nom = nomAffiche(sansDossier(f_.fichierOuvert_));
    if (etat == vireclat::EtatSurDisque::disparu)
        return vcl::MessageDlg(&f_, vcl::mtWarning, QStringLiteral("Vireclat"),
                               TForm1::tr("Le fichier « %1 » n'existe plus : il a été supprimé ou renommé par un "
                                          "autre programme depuis son ouverture.\nL'enregistrer de nouveau ?")
                                   .arg(nom),
                               {TForm1::tr("Enregistrer"), TForm1::tr("Annuler")}, QStringLiteral("MessageDisparu"),
                               // Enter writes nothing.
                               1) == 0;
    return vcl::MessageDlg(&f_, vcl::mtWarning, QStringLiteral("Vireclat"),
                           TForm1::tr("Le fichier « %1 » a été modifié par un autre programme depuis son "
                                      "ouverture.\nÉcraser ses modifications ?")
                               .arg(nom),
                           {TForm1::tr("Écraser"), TForm1::tr("Annuler")}, QStringLiteral("MessageModifieAilleurs"),
                           // Enter must not write over another program's work.
                           1) == 0;
}

void SurveillanceDisque::verifier()
{
    // Between commands only: while a dialog or a question is up, a command is running.
    if (f_.fichierOuvert_.empty() || QApplication::activeModalWidget() || !f_.isActiveWindow())
        return;
    // Comes with every return to the window: the file's identity, size and time decide, its bytes only when they
    // cannot.
    vireclat::Empreinte maintenant;
    const auto etat = vireclat::etatSurDisqueSansLire(f_.fichierOuvert_, lue_, &maintenant);
    // Found unchanged now, the file's time need only be older than this look for the next ones to trust it: a file
    // written just before it was read (by a save of the window's) is not read again at every return.
    if (etat == vireclat::EtatSurDisque::inchange && maintenant.connue && maintenant == lue_)
        lue_.priseA = maintenant.priseA;
    // "Ignorer" holds for this version of the file; a later change is told again.
    if (etat == vireclat::EtatSurDisque::inchange || (signalee_ && vireclat::memeVersion(*signalee_, maintenant)))
        return;
    signalee_ = maintenant;
    const QString nom = nomAffiche(sansDossier(f_.fichierOuvert_));
    if (etat == vireclat::EtatSurDisque::disparu) {
        f_.signaler(TForm1::tr("Le fichier « %1 » n'existe plus : il a été supprimé ou renommé par un autre "
                               "programme depuis son ouverture.")
                        .arg(nom),
                    false);
        return;
    }
    QString texte = TForm1::tr("Le fichier « %1 » a été modifié par un autre programme. Le recharger ?").arg(nom);
    if (f_.modifie())
        texte += TForm1::tr("\nVos modifications non enregistrées seront perdues si vous le rechargez.");
    // With unsaved edits, Enter keeps them.
    if (vcl::MessageDlg(&f_, vcl::mtConfirmation, QStringLiteral("Vireclat"), texte,
                        {TForm1::tr("Recharger"), TForm1::tr("Ignorer")}, QStringLiteral("MessageRecharger"),
                        f_.modifie() ? 1 : 0) == 0)
        recharger();
}

void SurveillanceDisque::recharger()
{
    const std::string chemin = f_.fichierOuvert_;
    const std::string id = f_.vehiculeChoisi();
    const vireclat::Genre genreMontre = f_.categorie.genre;
    if (!f_.fichiers_.charger(chemin) || id.empty())
        return;
    // The open shows the first car; the vehicle shown before is shown again.
    f_.montrer(genreMontre, id);
}

} // namespace ui

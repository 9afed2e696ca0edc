#include "CommandesFichier.h"

#include "Raisons.h"
#include "Reglages.h"
#include "Unit1.h"
#include "Utf8.h"
#include "data/MiseEnPage.h"
#include "localisation/Localiser.h"

#include <QTimer>

#include <utility>

namespace ui {

void CommandesFichier::ouvrir()
{
    if (!confirmerAbandon())
        return;
    // Propose the game's own file only when it is a regular file that can be read: a FIFO would block the window.
    if (const auto jeu = localisation::localiserJeu(); jeu && jeu->fichier && vireclat::lisibleSansAttente(jeu->chemin))
        // With mods beside it (under modloader), the game's folder, from which both are reached.
        f_.OpenDialog1->SetFileName(localisation::fichiersModloader(jeu->chemin).empty()
                                        ? jeu->chemin
                                        : localisation::dossierJeu(jeu->chemin) + "/");
    else
        f_.recents_.proposerDernierDossier();

    // A cancelled dialog reads nothing: unsaved edits must not be overwritten by the file's values.
    if (!f_.OpenDialog1->Execute())
        return;
    const std::string nom = f_.OpenDialog1->FileName();
    reglages::noterDossier(nom);
    if (!nom.empty())
        charger(nom);
}

void CommandesFichier::ouvrirCheminPlusTard(std::string chemin)
{
    // Once the event loop runs (after a drop has ended, or once the window shows): the question and the messages
    // are modal.
    QTimer::singleShot(0, &f_, [this, chemin = std::move(chemin)] { vcl::Dispatch([&] { ouvrirChemin(chemin); }); });
}

void CommandesFichier::ouvrirChemin(const std::string& chemin)
{
    if (chemin.empty() || !confirmerAbandon())
        return;
    // The next open dialog starts from this file, as after a confirmed dialog.
    if (charger(chemin))
        f_.OpenDialog1->SetFileName(chemin);
}

bool CommandesFichier::sansLigneDeVehicule(std::string_view contenu)
{
    // Read as the open reads it, into a model of its own. Lines only add to the count: a vehicle line among the
    // first ones is enough, and the whole text is read only when there is none there.
    vireclat::Modele essai;
    essai.chargerStock();
    constexpr std::size_t kDebut = 64 * 1024;
    if (const std::size_t fin = contenu.size() > kDebut ? contenu.rfind('\n', kDebut) : std::string_view::npos;
        fin != std::string_view::npos && essai.ouvrir(contenu.substr(0, fin + 1)).lignesVehicule > 0)
        return false;
    return essai.ouvrir(contenu).lignesVehicule == 0;
}

bool CommandesFichier::charger(const std::string& nom)
{
    f_.chargerStockUneFois();
    // A save of ours rewriting the file (the command line tool, another window) holds its lock: read once it is
    // done, not half written. One that holds it too long is not waited for.
    vireclat::Verrou verrou;
    (void)vireclat::verrouiller(nom, verrou, vireclat::attenteEnregistrement);
    // The whole file is read before anything changes: a file that cannot be read leaves the window as it was, and
    // so does one with no vehicle line (a program, a log) unless the user says to open it anyway.
    const auto accepter = [this, &nom, &verrou](std::string_view contenu) {
        if (!sansLigneDeVehicule(contenu))
            return true;
        // What was read is what is asked about: no other program waits on the answer.
        verrou.liberer();
        return vcl::MessageDlg(&f_, vcl::mtWarning, QStringLiteral("Vireclat"),
                               TForm1::tr("« %1 » ne contient aucune ligne de véhicule : ce n'est sans doute pas un "
                                          "fichier handling. Un enregistrement le remplacerait par des données "
                                          "handling.\nL'ouvrir quand même ?")
                                   .arg(nomAffiche(sansDossier(nom))),
                               {TForm1::tr("Ouvrir quand même"), TForm1::tr("Annuler")},
                               QStringLiteral("MessageSansVehicule"),
                               // Enter leaves the window as it is.
                               1) == 0;
    };
    vireclat::Empreinte lue;
    std::string octets;
    const auto r = vireclat::ouvrirFichier(f_, nom, vireclat::Sources::fichiersOrdinaires, &lue, accepter, &octets);
    if (r.erreur == std::errc::operation_canceled)
        return false;
    if (!r) {
        f_.signaler(
            TForm1::tr("Impossible d'ouvrir le fichier « %1 » : %2.").arg(nomAffiche(nom), raisonFichier(r.erreur)),
            true);
        return false;
    }
    f_.fichierOuvert_ = nom;
    f_.octetsLus_ = std::move(octets);
    f_.disque_.vu(lue);
    reglages::ajouterRecent(nom);

    f_.afficherTitre();
    f_.ListBox1->Items()->Clear();
    vcl::TTreeNode* voitures = f_.TreeView1->Items()->Item(0);
    f_.TreeView1->SetSelected(voitures);
    f_.TreeView1Change(nullptr, voitures);
    // Undo never crosses an open.
    f_.etat_.ouvert();
    f_.annulations_.vider();
    signalerLecture(nom, r);
    return true;
}

void CommandesFichier::signalerLecture(const std::string& nom, const vireclat::ResultatOuverture& r)
{
    // What concerns the whole file comes first (a killed save: the file may be incomplete, the copy of its old
    // bytes is named), in the model's words. What the reader skipped or dropped is lost on save: the same message
    // tells both, as check words them.
    QString texte;
    for (const vireclat::Phrase& a : r.phrasesAvertissements) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += TForm1::tr("« %1 » : %2.").arg(nomAffiche(sansDossier(nom)), traduire(a));
    }
    // What became of the file's lines: the vehicles it adds, the lines kept as they are, what a save changes
    // unasked, and what the reader dropped, every one of them.
    auto lignes = r.avertissementsDeLecture();
    // Kept in place, those lines are not what these warnings say.
    if (f_.Garderlamiseenpage1 && f_.Garderlamiseenpage1->isChecked())
        std::erase_if(lignes, vireclat::seulementSansMiseEnPage);
    else
        f_.direPertesDeMiseEnPage(nom, vireclat::commentairesAvecTexte(f_.octetsLus_), r.lecture.enTrop.size());
    if (!lignes.empty()) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += TForm1::tr("Lecture de « %1 » :\n").arg(nomAffiche(sansDossier(nom)));
        for (const auto& a : lignes)
            texte += a.ligne && !a.resume ? TForm1::tr("\nligne %1 : %2").arg(a.ligne).arg(traduire(a.phrase))
                                          : QStringLiteral("\n") + traduire(a.phrase);
    }
    if (!texte.isEmpty())
        f_.signaler(texte, false);
}

std::optional<std::string> CommandesFichier::cible(bool sous)
{
    // "Enregistrer" writes the file the caption names; before any open there is none, so ask for one as
    // "Enregistrer sous ..." does.
    const std::string& ouvert = f_.fichierOuvert_;
    const bool demander = sous || ouvert.empty();
    if (!demander)
        return ouvert;
    if (ouvert.empty())
        f_.recents_.proposerDernierDossier();
    f_.SaveDialog1->SetFileName(ouvert.empty() ? f_.OpenDialog1->FileName() : ouvert);
    if (!f_.SaveDialog1->Execute())
        return std::nullopt;
    std::string nom = f_.SaveDialog1->FileName();
    reglages::noterDossier(nom);
    return nom;
}

bool CommandesFichier::enregistrer(bool sous)
{
    f_.chargerStockUneFois();
    // Texts the game reads as something else are written only when the user says so; a text that would break its
    // line is refused below instead.
    if (f_.valeursInvalides().empty() && !f_.confirmerHorsSorte())
        return false;
    const auto nom = cible(sous);
    if (!nom)
        return false;

    // Over the open file (under any name), a change another program made since it was read must not be lost
    // unasked (SurveillanceDisque::enregistrer). Another file becomes the watched one once written.
    const std::string& ouvert = f_.fichierOuvert_;
    const bool surOuvert = !ouvert.empty() && (*nom == ouvert || vireclat::memeFichier(*nom, ouvert));
    // In its own layout, from the bytes it was read from; before any open there is none to keep.
    const bool garder = f_.Garderlamiseenpage1->isChecked() && !ouvert.empty();
    const auto fait = f_.disque_.enregistrer(*nom, surOuvert, !surOuvert, garder ? &f_.octetsLus_ : nullptr);
    if (!fait)
        return false;
    const vireclat::ResultatEnregistrement& r = *fait;
    if (r.erreur != vireclat::ErreurFichier::valeurInvalide)
        // The writer leaves the model's four cursors at their maps' ends: show the selected vehicle again.
        f_.ListBox1Click(nullptr);
    if (r.erreur) {
        signalerEchec(r, *nom);
        return false;
    }
    if (!surOuvert)
        devenirOuvert(*nom);
    f_.etat_.enregistre();
    f_.annulations_.enregistre();
    reglages::ajouterRecent(*nom);
    return true;
}

void CommandesFichier::signalerEchec(const vireclat::ResultatEnregistrement& r, const std::string& nom)
{
    if (r.erreur == vireclat::ErreurFichier::valeurInvalide) {
        // A value that is empty or holds whitespace would shift every later column of its line when read back;
        // a line longer than a reader takes would lose its end.
        const auto& v = r.invalides.front();
        f_.signaler(phraseRefusEnregistrement(v, v.colonne ? f_.libelleDe(v.genre, *v.colonne) : QString()), true);
        if (v.defaut != vireclat::ValeurInvalide::Defaut::ligneTropLongue && v.colonne)
            f_.montrerValeur(v.vehicule, v.genre, *v.colonne);
        return;
    }
    QString texte = TForm1::tr("Impossible d'enregistrer le fichier « %1 » : %2.")
                        .arg(nomAffiche(nom), raisonFichier(r.erreur, nom));
    if (r.erreur != vireclat::ErreurFichier::ecritureInterrompue)
        texte += TForm1::tr(" Le fichier n'a pas été modifié.");
    f_.signaler(texte, true);
}

void CommandesFichier::devenirOuvert(const std::string& nom)
{
    // The caption, the next « Enregistrer », the next open dialog and the watch on disk follow the new file: the
    // file the user meant to keep is not written again unasked.
    f_.fichierOuvert_ = nom;
    f_.OpenDialog1->SetFileName(nom);
    f_.afficherTitre();
}

bool CommandesFichier::confirmerAbandon()
{
    if (!f_.modifie())
        return true;
    const std::string& ouvert = f_.fichierOuvert_;
    const QString texte =
        ouvert.empty()
            ? TForm1::tr("Les modifications ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
            : TForm1::tr("Les modifications de « %1 » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
                  .arg(nomAffiche(sansDossier(ouvert)));
    const int choix =
        vcl::MessageDlg(&f_, vcl::mtConfirmation, QStringLiteral("Vireclat"), texte,
                        {TForm1::tr("Enregistrer"), TForm1::tr("Ne pas enregistrer"), TForm1::tr("Annuler")},
                        // Enter neither writes nor drops the edits.
                        QStringLiteral("MessageModifications"), 2);
    switch (choix) {
    case 0: return enregistrer(false);
    case 1: return true;
    default: return false;
    }
}

} // namespace ui

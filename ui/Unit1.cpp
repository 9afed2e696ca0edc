#include "Unit1.h"

#include "Raisons.h"
#include "Reglages.h"
#include "Unit3.h"
#include "Utf8.h"
#include "Version.h"
#include "data/Edition.h"
#include "data/Fichier.h"
#include "data/Verification.h"
#include "localisation/Localiser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

using namespace vcl;
using vireclat::Modele;

TForm1* Form1 = nullptr;

const QString TForm1::Titre = QStringLiteral("Vireclat V" VIRECLAT_VERSION);

namespace {

using ui::nomAffiche;
using ui::nomVehicule;
using ui::sansDossier;
using ui::u8;

// A bABS text read as a whole decimal number; nothing when it is not one.
std::optional<long long> entier(const std::string& texte)
{
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    if (debut != fin && *debut == '+')
        ++debut;
    long long v = 0;
    const auto r = std::from_chars(debut, fin, v);
    if (debut == fin || r.ec != std::errc() || r.ptr != fin)
        return std::nullopt;
    return v;
}

} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(qobject_cast<QWidget*>(Owner))
{
    setObjectName(QStringLiteral("Form1"));
    construireFormulaire();
    // A file dropped anywhere on the window, an edit box included, comes to dropEvent: its URL must never land
    // in a value.
    SetAcceptFiles(true);

    // The stock data set creates every record; a user's file only changes current texts. Nothing shows a record
    // before a file is open: the records are made with the sheets behind the first one, after the window shows.

    // The sheets behind the first one are filled as soon as the window is on screen, which shows it sooner;
    // anything that needs their controls (or the records) before that fills them first.
    QTimer::singleShot(0, this, [this] { remplirFeuillesCacheesAffichee(); });
}

// The model's own destructor empties lignesAnim and the maps before the form and its controls go.
TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void TForm1::chargerStockUneFois()
{
    if (!std::exchange(stockCharge_, true))
        chargerStock();
}

void TForm1::FormShow(TObject*)
{
    ListBox1->Items()->Clear();
}

void TForm1::Quitter1Click(TObject*)
{
    Close();
}

void TForm1::Apropos1Click(TObject*)
{
    if (Form3)
        Form3->ShowModal();
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void TForm1::TreeView1Change(TObject*, TTreeNode* Node)
{
    ListBox1->Items()->Clear();
    if (!Node)
        return;
    const int index = Node->Index();
    if (index < 0 || index >= static_cast<int>(vues.size()))
        return;
    categorie.genre = vues[static_cast<std::size_t>(index)].genre;
    if (modeCreation)
        return;

    // The other kinds' sheets leave before the kind's own sheet comes after the car sheets.
    for (const Vue& v : vues)
        if (v.feuille && &v != &vue())
            (this->*v.feuille)->SetPageControl(nullptr);
    if (vue().feuille)
        (this->*vue().feuille)->SetPageControl(PageControl1);
    // Nothing of the new kind is chosen yet: the first vehicle listed is.
    choisi_.clear();
    caisseCourante = nullptr;
    for (const Vue& v : vues)
        v.oublier(*this);
    remplirListe();
}

void TForm1::EditFiltreChange(TObject*)
{
    remplirListe();
}

void TForm1::remplirListe()
{
    ListBox1->Items()->Clear();
    if (modeCreation)
        return;
    const QString filtre = EditFiltre ? EditFiltre->text().trimmed() : QString();
    vue().lister(*this, filtre);
    marquerAjoutes();

    // The row shown is not the record's index once filtered: the chosen vehicle is found by its identifier.
    // When the filter hides it (or none was chosen), the first vehicle listed is shown: a filter that leaves one
    // match shows it at once.
    // The user's own choice stays the one shown again once the filter lists it.
    int ligne = ListBox1->Items()->Count() > 0 ? 0 : -1;
    bool cache = false;
    if (!choisi_.empty()) {
        const auto trouves = ListBox1->findItems(FromLatin1(choisi_), Qt::MatchExactly);
        cache = trouves.isEmpty();
        if (!cache)
            ligne = ListBox1->row(trouves.front());
    }
    ListBox1->SetItemIndex(ligne);
    // Nothing listed, nothing shown: a vehicle the filter hides is not edited unseen.
    PageControl1->setEnabled(ligne >= 0);
    if (ligne >= 0) {
        const std::string voulu = choisi_;
        ListBox1Click(nullptr);
        if (cache)
            choisi_ = voulu;
    }
}

void TForm1::marquerAjoutes()
{
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(i);
        const bool ajoute = vue().ajoute(*this, ToLatin1(item->text()));
        if (!ajoute && !item->font().italic())
            continue;
        QFont police = item->font();
        police.setItalic(ajoute);
        item->setFont(police);
        item->setToolTip(ajoute ? tr("ajouté par ce fichier") : QString());
    }
}

std::string TForm1::vehiculeChoisi() const
{
    const int index = ListBox1->ItemIndex();
    return index >= 0 ? ListBox1->Items()->Strings(index) : std::string();
}

void TForm1::ListBox1Click(TObject*)
{
    const std::string id = vehiculeChoisi();
    if (id.empty())
        return;

    // The list was filled from the category's map, which does not change while it is shown.
    if (!vue().choisir(*this, id))
        return;
    choisi_ = id;
    PageControl1->setEnabled(true);
    if (caisseCourante)
        afficher();
}

void TForm1::montrer(vireclat::Genre genre, const std::string& id)
{
    if (genre != categorie.genre) {
        TTreeNode* noeud = TreeView1->Items()->Item(static_cast<int>(genre));
        TreeView1->SetSelected(noeud);
        if (genre != categorie.genre)
            TreeView1Change(nullptr, noeud);
    }
    choisi_ = id;
    remplirListe();
    // A filter that hides it is cleared, which lists it.
    if (vehiculeChoisi() != id && EditFiltre)
        EditFiltre->setText(QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Display and binding

void TForm1::afficher()
{
    remplirFeuillesCachees();
    affichageFini = false;
    CAISSE& c = *caisseCourante;
    EditID->SetText(c.ID);

    // Car-line columns in order: edit boxes, the type lists after column 15, the ABS box at column 20 and the
    // light lists after the flags columns, which come last.
    const Vue& voitures = vueDe(vireclat::Genre::Voiture);
    for (std::size_t i = 0; i < champsCaisse.size(); ++i) {
        const auto membre = champsCaisse[i].membre;
        if (TGTAEdit* e = voitures.edits[i]) {
            PROP& p = c.*membre;
            e->init(&p.origine, &p.valeur);
        } else if (const Enumere* liste = enumereDe(membre)) {
            afficherListe(*liste);
        } else if (membre == &CAISSE::bABS) {
            afficherABS();
        }
    }
    afficherFlags(c.ModelFlags, grilleModelFlags);
    afficherFlags(c.HandlingFlags, grilleHandlingFlags);

    vue().lier(*this);
    aiderVehicule();
    marquerAutres();
    affichageFini = true;
}

void TForm1::marquerAutres()
{
    if (!caisseCourante)
        return;
    const Vue& voitures = vueDe(vireclat::Genre::Voiture);
    for (std::size_t i = 0; i < champsCaisse.size(); ++i) {
        const Aide& a = voitures.aides[i];
        if (!a.controle || voitures.edits[i])
            continue;
        const PROP& p = caisseCourante->*champsCaisse[i].membre;
        const QString raison = raisonHorsSorte(vireclat::Genre::Voiture, i, p.valeur, p.origine);
        // The label carries the field's help alone.
        const QString aide = a.libelle ? a.libelle->toolTip() : QString();
        a.controle->setToolTip(raison.isEmpty() ? aide : raison + QStringLiteral("\n\n") + aide);
        if (auto* liste = qobject_cast<TComboBox*>(a.controle)) {
            QPalette pal = liste->palette();
            const QPalette normale = QApplication::palette(liste);
            for (auto role : {QPalette::Button, QPalette::Base})
                pal.setColor(role, raison.isEmpty() ? normale.color(role) : TGTAEdit::FondHorsSorte());
            liste->setPalette(pal);
        } else if (auto* boite = qobject_cast<TCheckBox*>(a.controle)) {
            // On black or red, a light orange ring.
            boite->SetRingColor(raison.isEmpty() ? QColor() : QColor(255, 190, 90));
        }
    }
}

void TForm1::afficherFlags(PROP& p, TGTACheckBox* const grille[8][8])
{
    // Eight digits in both texts, so every digit a box stands for exists; the filled texts stay in the record.
    vireclat::completerFlags(p.valeur);
    vireclat::completerFlags(p.origine);
    for (int r = 0; r < 8; ++r)
        for (short b : {1, 2, 4, 8})
            if (TGTACheckBox* box = grille[r][b - 1])
                box->init(p.origine, &p.valeur, 7 - r, b);
}

void TForm1::afficherListe(const Enumere& e)
{
    // The first character picks the item; anything else shows as the last item.
    const PROP& p = caisseCourante->*e.champ;
    int index = static_cast<int>(e.choix.size()) - 1;
    for (std::size_t i = 0; i < e.choix.size(); ++i)
        if (!p.valeur.empty() && p.valeur[0] == e.choix[i].code) {
            index = static_cast<int>(i);
            break;
        }
    (this->*e.liste)->SetItemIndex(index);
    (this->*e.liste)->Font()->SetColor(p.modifie() ? clRed : clBlack);
}

void TForm1::afficherABS()
{
    // A text that is not a whole number shows the box clear; its colour still tells it from the stock text.
    const PROP& p = caisseCourante->bABS;
    const auto v = entier(p.valeur);
    CheckBoxbABS->SetChecked(v.has_value() && *v != 0);
    CheckBoxbABS->SetColor(p.modifie() ? clRed : clBlack);
}

void TForm1::changerListe(const Enumere& e)
{
    if (!affichageFini || !caisseCourante)
        return;
    TComboBox* liste = this->*e.liste;
    const int index = liste->ItemIndex();
    PROP& p = caisseCourante->*e.champ;
    p.valeur = index >= 0 && static_cast<std::size_t>(index) < e.choix.size()
                   ? std::string(1, e.choix[static_cast<std::size_t>(index)].code)
                   : std::string();
    liste->Font()->SetColor(p.modifie() ? clRed : clBlack);
    marquerAutres();
}

void TForm1::ComboBoxnDriveTypeChange(TObject*)
{
    changerListe(enumereDuChamp(&CAISSE::nDriveType));
}
void TForm1::ComboBoxnEngineTypeChange(TObject*)
{
    changerListe(enumereDuChamp(&CAISSE::nEngineType));
}
void TForm1::ComboBoxFrontLightChange(TObject*)
{
    changerListe(enumereDuChamp(&CAISSE::FrontLight));
}
void TForm1::ComboBoxRearLightChange(TObject*)
{
    changerListe(enumereDuChamp(&CAISSE::RearLight));
}

void TForm1::CheckBoxbABSClick(TObject*)
{
    if (!affichageFini || !caisseCourante)
        return;
    PROP& p = caisseCourante->bABS;
    const auto v = entier(p.valeur);
    const int coche = CheckBoxbABS->Checked() ? 1 : 0;
    // A text that is not a number always differs from the box, so a click writes a clean "0" or "1".
    if (!v || *v != coche || p.modifie())
        p.valeur.assign(1, coche ? '1' : '0');
    CheckBoxbABS->SetColor(p.modifie() ? clRed : clBlack);
    marquerAutres();
}

// ---------------------------------------------------------------------------------------------------------------
// File commands

void TForm1::afficherTitre()
{
    SetCaption(fichierOuvert_.empty() ? Titre
                                      : Titre + tr(" - Ouverture de : ") + nomAffiche(sansDossier(fichierOuvert_)));
}

void TForm1::signaler(const QString& texte, bool erreur)
{
    vcl::MessageDlg(this, erreur ? vcl::mtError : vcl::mtWarning,
                    erreur ? tr("Vireclat - Erreur") : tr("Vireclat - Avertissement"), texte, {tr("OK")},
                    erreur ? QStringLiteral("MessageErreur") : QStringLiteral("MessageAvertissement"));
}

QString TForm1::libelleDe(vireclat::Genre genre, std::size_t colonne) const
{
    const auto& a = vueDe(genre).aides;
    if (colonne < a.size() && a[colonne].libelle) {
        QString texte = a[colonne].libelle->text().trimmed();
        if (texte.endsWith(QLatin1Char(':')))
            texte.chop(1);
        return texte.trimmed();
    }
    if (genre == vireclat::Genre::Voiture && champsCaisse[colonne].membre == &CAISSE::ModelFlags)
        return TabSheet3->Caption();
    if (genre == vireclat::Genre::Voiture && champsCaisse[colonne].membre == &CAISSE::HandlingFlags)
        return TabSheet4->Caption();
    return QString::fromLatin1(vueDe(genre).nomColonne(colonne));
}

void TForm1::montrerValeur(const std::string& vehicule, vireclat::Genre genre, std::size_t colonne)
{
    // A special line's value is shown in its kind's category; a car-line value where the vehicle is listed, the
    // category shown first when it lists it.
    const Vue* cible = &vueDe(genre);
    if (genre == vireclat::Genre::Voiture) {
        cible = vue().a(*this, vehicule) ? &vue() : nullptr;
        for (const Vue& v : vues)
            if (!cible && v.a(*this, vehicule))
                cible = &v;
        if (!cible)
            return;
    }
    // Shown again, a vehicle's empty text would take its stock text: the vehicle shown stays as it is.
    const int index = ListBox1->ItemIndex();
    if (cible != &vue() || index < 0 || ListBox1->Items()->Strings(index) != vehicule) {
        TTreeNode* noeud = TreeView1->Items()->Item(static_cast<int>(cible->genre));
        TreeView1->SetSelected(noeud);
        TreeView1Change(nullptr, noeud);
        for (int i = 0; i < ListBox1->Items()->Count(); ++i)
            if (ListBox1->Items()->Strings(i) == vehicule) {
                ListBox1->SetItemIndex(i);
                ListBox1Click(nullptr);
                break;
            }
    }

    const auto& a = vueDe(genre).aides;
    QWidget* controle = colonne < a.size() ? a[colonne].controle : nullptr;
    if (!controle) {
        // A flag word has one box per bit: its sheet is shown.
        if (genre == vireclat::Genre::Voiture && champsCaisse[colonne].membre == &CAISSE::ModelFlags)
            PageControl1->SetActivePage(TabSheet3);
        else if (genre == vireclat::Genre::Voiture && champsCaisse[colonne].membre == &CAISSE::HandlingFlags)
            PageControl1->SetActivePage(TabSheet4);
        return;
    }
    for (QWidget* w = controle->parentWidget(); w; w = w->parentWidget())
        if (auto* feuille = qobject_cast<TTabSheet*>(w)) {
            PageControl1->SetActivePage(feuille);
            break;
        }
    QApplication::setActiveWindow(this);
    controle->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        e->selectAll();
    defilement_->ensureWidgetVisible(controle);
}

bool TForm1::confirmerHorsSorte()
{
    const auto hors = vireclat::valeursHorsSorte(*this);
    if (hors.empty())
        return true;
    remplirFeuillesCachees();
    // Every value, each with a button that shows it in its box.
    vcl::MessageList liste;
    liste.before = hors.size() == 1 ? tr("1 valeur n'est pas du genre que son champ attend : le jeu la lira "
                                         "autrement.\n")
                                    : tr("%1 valeurs ne sont pas du genre que leur champ attend : le jeu les lira "
                                         "autrement.\n")
                                          .arg(hors.size());
    for (const auto& h : hors)
        liste.entries << tr("%1 (%2) — %3 : %4")
                             .arg(FromLatin1(h.vehicule), ui::nomGenre(h.genre), libelleDe(h.genre, h.colonne),
                                  citerTexte(h.texte));
    liste.entryButton = tr("Aller à");
    liste.after = tr("\n\nEnregistrer quand même ?");
    const QStringList boutons = {tr("Enregistrer quand même"), tr("Annuler")};
    // Enter goes back to the values.
    const int choix =
        vcl::MessageDlg(this, vcl::mtWarning, tr("Vireclat"), liste, boutons, QStringLiteral("MessageHorsSorte"), 1);
    if (choix == 0)
        return true;
    // "Annuler" shows the first value; a value's own button, that one.
    const std::size_t montre =
        choix >= boutons.size() ? std::min(static_cast<std::size_t>(choix - boutons.size()), hors.size() - 1) : 0;
    montrerValeur(hors[montre].vehicule, hors[montre].genre, hors[montre].colonne);
    return false;
}

void TForm1::Ouvrir1Click(TObject*)
{
    if (!confirmerAbandon())
        return;
    // Propose the game's own file only when it is a regular file that can be read: a FIFO would block the window.
    if (const auto jeu = localisation::localiserJeu(); jeu && jeu->fichier && vireclat::lisibleSansAttente(jeu->chemin))
        OpenDialog1->SetFileName(jeu->chemin);
    else
        recents_.proposerDernierDossier();

    // A cancelled dialog reads nothing: unsaved edits must not be overwritten by the file's values.
    if (!OpenDialog1->Execute())
        return;
    const std::string nom = OpenDialog1->FileName();
    reglages::noterDossier(nom);
    if (!nom.empty())
        charger(nom);
}

void TForm1::ouvrirCheminPlusTard(std::string chemin)
{
    // Once the event loop runs (after a drop has ended, or once the window shows): the question and the messages
    // are modal.
    QTimer::singleShot(0, this, [this, chemin = std::move(chemin)] { vcl::Dispatch([&] { ouvrirChemin(chemin); }); });
}

void TForm1::ouvrirChemin(const std::string& chemin)
{
    if (chemin.empty() || !confirmerAbandon())
        return;
    // The next open dialog starts from this file, as after a confirmed dialog.
    if (charger(chemin))
        OpenDialog1->SetFileName(chemin);
}

bool TForm1::sansLigneDeVehicule(std::string_view contenu)
{
    // Read as the open reads it, into a model of its own. Lines only add to the count: a vehicle line among the
    // first ones is enough, and the whole text is read only when there is none there.
    Modele essai;
    essai.chargerStock();
    constexpr std::size_t kDebut = 64 * 1024;
    if (const std::size_t fin = contenu.size() > kDebut ? contenu.rfind('\n', kDebut) : std::string_view::npos;
        fin != std::string_view::npos && essai.ouvrir(contenu.substr(0, fin + 1)).lignesVehicule > 0)
        return false;
    return essai.ouvrir(contenu).lignesVehicule == 0;
}

bool TForm1::charger(const std::string& nom)
{
    chargerStockUneFois();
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
        return vcl::MessageDlg(this, vcl::mtWarning, QStringLiteral("Vireclat"),
                               tr("« %1 » ne contient aucune ligne de véhicule : ce n'est sans doute pas un fichier "
                                  "handling. Un enregistrement le remplacerait par des données handling.\nL'ouvrir "
                                  "quand même ?")
                                   .arg(nomAffiche(sansDossier(nom))),
                               {tr("Ouvrir quand même"), tr("Annuler")}, QStringLiteral("MessageSansVehicule"),
                               // Enter leaves the window as it is.
                               1) == 0;
    };
    vireclat::Empreinte lue;
    const auto r = vireclat::ouvrirFichier(*this, nom, vireclat::Sources::fichiersOrdinaires, &lue, accepter);
    if (r.erreur == std::errc::operation_canceled)
        return false;
    if (!r) {
        signaler(tr("Impossible d'ouvrir le fichier « %1 » : %2.").arg(nomAffiche(nom), ui::raisonFichier(r.erreur)),
                 true);
        return false;
    }
    fichierOuvert_ = nom;
    modifie_ = false;
    disque_.vu(lue);
    reglages::ajouterRecent(nom);

    afficherTitre();
    ListBox1->Items()->Clear();
    TTreeNode* voitures = TreeView1->Items()->Item(0);
    TreeView1->SetSelected(voitures);
    TreeView1Change(nullptr, voitures);

    // What concerns the whole file comes first (a killed save: the file may be incomplete, the copy of its old
    // bytes is named), in the model's words. What the reader skipped or dropped is lost on save: the same message
    // tells both, as check words them.
    QString texte;
    for (const vireclat::Phrase& a : r.phrasesAvertissements) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += tr("« %1 » : %2.").arg(nomAffiche(sansDossier(nom)), ui::traduire(a));
    }
    // What became of the file's lines: the vehicles it adds, the lines kept as they are, what a save changes
    // unasked, and what the reader dropped, every one of them.
    const auto lignes = r.avertissementsDeLecture();
    if (!lignes.empty()) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += tr("Lecture de « %1 » :\n").arg(nomAffiche(sansDossier(nom)));
        for (const auto& a : lignes)
            texte += a.ligne && !a.resume ? tr("\nligne %1 : %2").arg(a.ligne).arg(ui::traduire(a.phrase))
                                          : QStringLiteral("\n") + ui::traduire(a.phrase);
    }
    if (!texte.isEmpty())
        signaler(texte, false);
    return true;
}

void TForm1::Sauvegarder1Click(TObject*)
{
    Enregistrer(0);
}

void TForm1::Enregistrersous1Click(TObject*)
{
    Enregistrer(1);
}

void TForm1::Enregistrer(int sous)
{
    chargerStockUneFois();
    enregistrerFichierOuvert(sous);
}

bool TForm1::enregistrerFichierOuvert(int sous)
{
    // "Enregistrer" writes the file the caption names; before any open there is none, so ask for one as
    // "Enregistrer sous ..." does.
    // Texts the game reads as something else are written only when the user says so; a text that would break its
    // line is refused below instead.
    if (valeursInvalides().empty() && !confirmerHorsSorte())
        return false;
    const bool demander = sous != 0 || fichierOuvert_.empty();
    if (fichierOuvert_.empty())
        recents_.proposerDernierDossier();
    SaveDialog1->SetFileName(fichierOuvert_.empty() ? OpenDialog1->FileName() : fichierOuvert_);
    if (demander && !SaveDialog1->Execute())
        return false;
    const std::string cible = demander ? SaveDialog1->FileName() : fichierOuvert_;
    if (demander)
        reglages::noterDossier(cible);

    // Over the open file (under any name), a change another program made since it was read must not be lost
    // unasked (SurveillanceDisque::enregistrer).
    const bool surOuvert =
        !fichierOuvert_.empty() && (cible == fichierOuvert_ || vireclat::memeFichier(cible, fichierOuvert_));
    const auto fait = disque_.enregistrer(cible, surOuvert);
    if (!fait)
        return false;
    const vireclat::ResultatEnregistrement& r = *fait;
    if (r.erreur == vireclat::ErreurFichier::valeurInvalide) {
        // A value that is empty or holds whitespace would shift every later column of its line when read back;
        // a line longer than a reader takes would lose its end.
        const auto& v = r.invalides.front();
        signaler(ui::phraseRefusEnregistrement(v, v.colonne ? libelleDe(v.genre, *v.colonne) : QString()), true);
        if (v.defaut != vireclat::ValeurInvalide::Defaut::ligneTropLongue && v.colonne)
            montrerValeur(v.vehicule, v.genre, *v.colonne);
        return false;
    }

    // The writer used the selection cursors as loop cursors: show the selected vehicle again.
    ListBox1Click(nullptr);

    if (r.erreur) {
        QString texte = tr("Impossible d'enregistrer le fichier « %1 » : %2.")
                            .arg(nomAffiche(cible), ui::raisonFichier(r.erreur, cible));
        if (r.erreur != vireclat::ErreurFichier::ecritureInterrompue)
            texte += tr(" Le fichier n'a pas été modifié.");
        signaler(texte, true);
        return false;
    }
    modifie_ = false;
    reglages::ajouterRecent(cible);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Unsaved changes

void TForm1::suivreModifications()
{
    // The display step sets controls with affichageFini clear (and pads the flags texts then); a change while it
    // is set comes from the user.
    const auto marquer = [this] {
        if (affichageFini)
            modifie_ = true;
    };
    for (auto* e : findChildren<TGTAEdit*>())
        connect(e, &QLineEdit::textChanged, this, marquer);
    for (auto* c : findChildren<TCheckBox*>())
        connect(c, &QAbstractButton::toggled, this, marquer);
    for (auto* c : findChildren<TComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, marquer);
}

bool TForm1::confirmerAbandon()
{
    if (!modifie_)
        return true;
    const QString texte =
        fichierOuvert_.empty()
            ? tr("Les modifications ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
            : tr("Les modifications de « %1 » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
                  .arg(nomAffiche(sansDossier(fichierOuvert_)));
    const int choix = vcl::MessageDlg(this, vcl::mtConfirmation, QStringLiteral("Vireclat"), texte,
                                      {tr("Enregistrer"), tr("Ne pas enregistrer"), tr("Annuler")},
                                      // Enter neither writes nor drops the edits.
                                      QStringLiteral("MessageModifications"), 2);
    switch (choix) {
    case 0: return enregistrerFichierOuvert(0);
    case 1: return true;
    default: return false;
    }
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Closing stays refused unless the question let it go on; an error on the way refuses it too.
    bool fermer = false;
    vcl::Dispatch([&] { fermer = confirmerAbandon(); });
    if (!fermer) {
        e->ignore();
        return;
    }
    // Where the user left it, and its size before it was maximised.
    reglages::noterGeometrie({isMaximized() || isFullScreen() ? normalGeometry() : geometry(), isMaximized()});
    TForm::closeEvent(e);
}

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    const auto urls = e->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e)
{
    const auto urls = e->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    e->acceptProposedAction();
    ouvrirCheminPlusTard(LocalFileName(urls.front()));
}

// ---------------------------------------------------------------------------------------------------------------
// Reset commands

void TForm1::Annuler1Click(TObject*)
{
    // Before a vehicle has been shown there is nothing to put back, nor while the filter hides it. The vehicle is
    // the one listed, found by its identifier: a save moves the cursors.
    const std::string id = vehiculeChoisi();
    if (id.empty() || !vue().reinitialiser(*this, id))
        return;
    modifie_ = true;
    ListBox1Click(nullptr);
}

void TForm1::Toutrinitialiser1Click(TObject*)
{
    reinitialiserTout();
    // Before any open there is nothing of the user's to put back.
    if (!fichierOuvert_.empty())
        modifie_ = true;
    ListBox1Click(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// A vehicle's whole line through the clipboard (CollageLigne.cpp)

void TForm1::Copierligne1Click(TObject*)
{
    collage_.copier();
}

void TForm1::Collerligne1Click(TObject*)
{
    collage_.coller();
}

vireclat::Genre TForm1::genreListant(vireclat::Genre genre, const std::string& id) const
{
    if (genre != vireclat::Genre::Voiture)
        return genre;
    if (vueDe(genre).a(*this, id))
        return genre;
    if (vue().a(*this, id))
        return categorie.genre;
    for (const Vue& v : vues)
        if (v.a(*this, id))
            return v.genre;
    return genre;
}

// ---------------------------------------------------------------------------------------------------------------
// Vehicles the user adds and removes (VehiculesAjoutes.cpp)

void TForm1::Edition1Click(TObject*)
{
    vehicules_.activerCommandes();
}

void TForm1::Ajoutervehicule1Click(TObject*)
{
    vehicules_.ajouter();
}

void TForm1::Supprimervehicule1Click(TObject*)
{
    vehicules_.supprimer();
}

#include "Unit1.h"

#include "Raisons.h"
#include "Reglages.h"
#include "Unit3.h"
#include "Utf8.h"
#include "Version.h"
#include "data/Edition.h"
#include "data/Fichier.h"
#include "data/MiseEnPage.h"
#include "data/Verification.h"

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
#include <QStatusBar>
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

// How long a word in the status bar stays (ms).
constexpr int kDureeMessage = 20000;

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
    etat_.construire();
    annulations_.mettreAJour();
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
    etat_.marquerListe();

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
    annulations_.vehiculeAffiche();
    etat_.afficherGenre();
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
    fichiers_.ouvrir();
}

void TForm1::ouvrirChemin(const std::string& chemin)
{
    fichiers_.ouvrirChemin(chemin);
}

void TForm1::ouvrirCheminPlusTard(std::string chemin)
{
    fichiers_.ouvrirCheminPlusTard(std::move(chemin));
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
    fichiers_.enregistrer(sous != 0);
}

void TForm1::Garderlamiseenpage1Click(TObject*)
{
    reglages::noterGarderMiseEnPage(Garderlamiseenpage1->isChecked());
}

QStatusBar* TForm1::statusBar()
{
    if (auto* barre = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        return barre;
    auto* barre = new QStatusBar(this);
    barre->setObjectName(QStringLiteral("StatusBar1"));
    barre->setSizeGripEnabled(false);
    layout()->addWidget(barre);
    return barre;
}

void TForm1::direPertesDeMiseEnPage(const std::string& nom, std::size_t commentaires, std::size_t lignesEnTrop)
{
    if (commentaires == 0 && lignesEnTrop == 0)
        return;
    const QString fichier = nomAffiche(sansDossier(nom));
    QString texte;
    if (lignesEnTrop == 0)
        texte = tr("« %1 » : ses %2 ligne(s) de commentaire ne seront pas enregistrées ; Fichier › « Garder la mise en "
                   "page du fichier » les garde.")
                    .arg(fichier)
                    .arg(commentaires);
    else if (commentaires == 0)
        texte = tr("« %1 » : les jetons après la dernière valeur de %2 ligne(s) ne seront pas enregistrés ; Fichier › "
                   "« Garder la mise en page du fichier » les garde.")
                    .arg(fichier)
                    .arg(lignesEnTrop);
    else
        texte = tr("« %1 » : ses %2 ligne(s) de commentaire et les jetons après la dernière valeur de %3 ligne(s) ne "
                   "seront pas enregistrés ; Fichier › « Garder la mise en page du fichier » les garde.")
                    .arg(fichier)
                    .arg(commentaires)
                    .arg(lignesEnTrop);
    statusBar()->showMessage(texte, kDureeMessage);
}

// ---------------------------------------------------------------------------------------------------------------
// Unsaved changes

void TForm1::suivreModifications()
{
    // The display step sets controls with affichageFini clear (and pads the flags texts then); a change while it
    // is set comes from the user. Connected after the controls' own handlers, which write the record first.
    for (auto* e : findChildren<TGTAEdit*>())
        connect(e, &QLineEdit::textChanged, this, [this] { annulations_.controleChange(true); });
    for (auto* c : findChildren<TCheckBox*>())
        connect(c, &QAbstractButton::toggled, this, [this] { annulations_.controleChange(false); });
    for (auto* c : findChildren<TComboBox*>())
        connect(c, &QComboBox::activated, this, [this] { annulations_.controleChange(false); });
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Closing stays refused unless the question let it go on; an error on the way refuses it too.
    bool fermer = false;
    vcl::Dispatch([&] { fermer = fichiers_.confirmerAbandon(); });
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
    if (id.empty())
        return;
    annulations_.commande(vireclat::Historique::Sorte::defaut, [&] {
        if (vue().reinitialiser(*this, id))
            ListBox1Click(nullptr);
    });
}

void TForm1::Toutrinitialiser1Click(TObject*)
{
    annulations_.commande(vireclat::Historique::Sorte::tout, [this] {
        reinitialiserTout();
        ListBox1Click(nullptr);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// A vehicle's whole line through the clipboard (CollageLigne.cpp)

void TForm1::Copierligne1Click(TObject*)
{
    collage_.copier();
}

void TForm1::Collerligne1Click(TObject*)
{
    annulations_.commande(vireclat::Historique::Sorte::collage, [this] { collage_.coller(); });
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
    annulations_.commande(vireclat::Historique::Sorte::ajout, [this] { vehicules_.ajouter(); });
}

void TForm1::Supprimervehicule1Click(TObject*)
{
    annulations_.commande(vireclat::Historique::Sorte::suppression, [this] { vehicules_.supprimer(); });
}

// ---------------------------------------------------------------------------------------------------------------
// Undo and redo (Annulations.cpp)

void TForm1::AnnulerModificationClick(TObject*)
{
    annulations_.annuler();
}

void TForm1::RetablirModificationClick(TObject*)
{
    annulations_.retablir();
}

#include "Unit1.h"

#include "Fichier.h"
#include "Registre.h"
#include "Unit3.h"
#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vcl;
using vireclat::Modele;

TForm1* Form1 = nullptr;

const QString TForm1::Titre = QStringLiteral("Vireclat V" VIRECLAT_VERSION);

namespace {

// How many skipped lines, and how many lines the reader cut, the open command quotes in its message.
constexpr std::size_t kLignesCitees = 10;

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The file's name without its folder, on every OS.
std::string sansDossier(const std::string& chemin)
{
    const auto pos = chemin.find_last_of("/\\");
    return pos == std::string::npos ? chemin : chemin.substr(pos + 1);
}

// Windows users read names with backslashes, whichever way the dialog or the command line spelled them.
QString nomAffiche(const std::string& chemin)
{
    return QDir::toNativeSeparators(DisplayFileName(chemin));
}

// The model's kind names, as the window's language says them.
[[maybe_unused]] constexpr const char* kGenres[] = {
    QT_TRANSLATE_NOOP("TForm1", "voiture"), QT_TRANSLATE_NOOP("TForm1", "moto"), QT_TRANSLATE_NOOP("TForm1", "avion"),
    QT_TRANSLATE_NOOP("TForm1", "bateau")};

QString genreFr(vireclat::Genre g)
{
    return QCoreApplication::translate("TForm1", std::string(vireclat::nomGenreFrancais(g)).c_str());
}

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

// Whether the proposal names a regular file that can be read, found without ever waiting: a FIFO or a device
// is refused from its type before anything opens it.
bool lisibleSansAttente(const std::string& chemin)
{
#ifdef _WIN32
    // The name is UTF-8: a narrow path would go through the ANSI code page and lose accents.
    const std::filesystem::path p(std::u8string(chemin.begin(), chemin.end()));
    std::error_code e;
    return std::filesystem::is_regular_file(p, e) && std::ifstream(p, std::ios::binary).is_open();
#else
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ordinaire = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ordinaire;
#endif
}

} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(qobject_cast<QWidget*>(Owner))
{
    setObjectName(QStringLiteral("Form1"));
    construireFormulaire();
    // A file dropped anywhere on the window, an edit box included, comes to dropEvent: its URL must never land
    // in a value.
    SetAcceptFiles(true);

    // The stock data set creates every record; a user's file only changes current texts.
    chargerStock();

    // The sheets behind the first one are filled as soon as the window is on screen, which shows it sooner;
    // anything that needs their controls before that fills them first.
    QTimer::singleShot(0, this, [this] { remplirFeuillesCachees(); });
}

// The model's own destructor empties lignesAnim and the maps before the form and its controls go.
TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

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
    categorie = Node->Index();
    if (modeCreation)
        return;

    auto ajouter = [this](auto& map, auto& it) {
        for (it = map.begin(); it != map.end(); ++it)
            ListBox1->Items()->Add(it->first);
    };
    switch (categorie) {
    case 0:
        ajouter(mapCaisse, itCaisse);
        TabSheetAvion->SetPageControl(nullptr);
        TabSheetBateau->SetPageControl(nullptr);
        TabSheetMoto->SetPageControl(nullptr);
        break;
    case 1:
        ajouter(mapMoto, itMoto);
        TabSheetAvion->SetPageControl(nullptr);
        TabSheetBateau->SetPageControl(nullptr);
        TabSheetMoto->SetPageControl(PageControl1);
        break;
    case 2:
        ajouter(mapAvion, itAvion);
        TabSheetBateau->SetPageControl(nullptr);
        TabSheetMoto->SetPageControl(nullptr);
        TabSheetAvion->SetPageControl(PageControl1);
        break;
    case 3:
        ajouter(mapBateau, itBateau);
        TabSheetMoto->SetPageControl(nullptr);
        TabSheetAvion->SetPageControl(nullptr);
        TabSheetBateau->SetPageControl(PageControl1);
        break;
    default: break;
    }

    if (ListBox1->Items()->Count() > 0) {
        ListBox1->SetItemIndex(0);
        ListBox1Click(nullptr);
    }
}

void TForm1::ListBox1Click(TObject*)
{
    const int index = ListBox1->ItemIndex();
    if (index < 0)
        return;
    const std::string id = ListBox1->Items()->Strings(index);

    // The list was filled from the category's map, which does not change while it is shown.
    switch (categorie) {
    case 0:
        if ((itCaisse = mapCaisse.find(id)) == mapCaisse.end())
            return;
        caisseCourante = itCaisse->second;
        break;
    case 1:
        if ((itMoto = mapMoto.find(id)) == mapMoto.end())
            return;
        caisseCourante = itMoto->second->caisse;
        break;
    case 2:
        if ((itAvion = mapAvion.find(id)) == mapAvion.end())
            return;
        caisseCourante = itAvion->second->caisse;
        break;
    case 3:
        if ((itBateau = mapBateau.find(id)) == mapBateau.end())
            return;
        caisseCourante = itBateau->second->caisse;
        break;
    default: break;
    }
    if (caisseCourante)
        afficher();
}

// ---------------------------------------------------------------------------------------------------------------
// Display and binding

template <class R, std::size_t N>
void TForm1::lier(const std::vector<TGTAEdit*>& edits, R& record, const std::array<Champ<R>, N>& champs)
{
    for (std::size_t i = 0; i < N; ++i)
        if (TGTAEdit* e = edits[i]) {
            PROP& p = record.*champs[i].membre;
            e->init(&p.origine, &p.valeur);
        }
}

void TForm1::afficher()
{
    remplirFeuillesCachees();
    affichageFini = false;
    CAISSE& c = *caisseCourante;
    EditID->SetText(c.ID);

    // Car-line columns in order: edit boxes, the type lists after column 15, the ABS box at column 20 and the
    // light lists after the flags columns, which come last.
    for (std::size_t i = 0; i < champsCaisse.size(); ++i) {
        const auto membre = champsCaisse[i].membre;
        if (TGTAEdit* e = editsCaisse[i]) {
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

    switch (categorie) {
    case 1: lier(editsMoto, *itMoto->second, champsMoto); break;
    case 2: lier(editsAvion, *itAvion->second, champsAvion); break;
    case 3: lier(editsBateau, *itBateau->second, champsBateau); break;
    default: break;
    }
    aiderVehicule();
    affichageFini = true;
}

void TForm1::afficherFlags(PROP& p, TGTACheckBox* const grille[8][8])
{
    // Eight digits in both texts, so every digit a box stands for exists; the filled texts stay in the record.
    if (p.valeur.size() < 8)
        p.valeur.insert(0, 8 - p.valeur.size(), '0');
    if (p.origine.size() < 8)
        p.origine.insert(0, 8 - p.origine.size(), '0');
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
}

void TForm1::ComboBoxnDriveTypeChange(TObject*)
{
    changerListe(enumere(&CAISSE::nDriveType));
}
void TForm1::ComboBoxnEngineTypeChange(TObject*)
{
    changerListe(enumere(&CAISSE::nEngineType));
}
void TForm1::ComboBoxFrontLightChange(TObject*)
{
    changerListe(enumere(&CAISSE::FrontLight));
}
void TForm1::ComboBoxRearLightChange(TObject*)
{
    changerListe(enumere(&CAISSE::RearLight));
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

void TForm1::Ouvrir1Click(TObject*)
{
    if (!confirmerAbandon())
        return;
    // Propose the game's own file only when it is a regular file that can be read.
    if (const auto propose = localisation::fichierJeuPropose(); propose && lisibleSansAttente(*propose))
        OpenDialog1->SetFileName(*propose);

    // A cancelled dialog reads nothing: unsaved edits must not be overwritten by the file's values.
    if (!OpenDialog1->Execute())
        return;
    const std::string nom = OpenDialog1->FileName();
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

bool TForm1::charger(const std::string& nom)
{
    // The whole file is read before anything changes: a file that cannot be read leaves the window as it was.
    vireclat::Empreinte lue;
    const auto r = vireclat::ouvrirFichier(*this, nom, vireclat::Sources::fichiersOrdinaires, &lue);
    if (!r) {
        signaler(tr("Impossible d'ouvrir le fichier « %1 » : %2.")
                     .arg(nomAffiche(nom), u8(vireclat::raisonEnFrancais(r.erreur).c_str())),
                 true);
        return false;
    }
    fichierOuvert_ = nom;
    modifie_ = false;
    lue_ = lue;
    signalee_.reset();

    afficherTitre();
    ListBox1->Items()->Clear();
    TTreeNode* voitures = TreeView1->Items()->Item(0);
    TreeView1->SetSelected(voitures);
    TreeView1Change(nullptr, voitures);

    // What concerns the whole file comes first (a killed save: the file may be incomplete, the copy of its old
    // bytes is named), in the model's words. What the reader skipped or dropped is lost on save: the same message
    // tells both, as check words them.
    QString texte;
    for (const std::string& a : r.avertissements) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += QStringLiteral("« %1 » : %2.").arg(nomAffiche(sansDossier(nom)), u8(a.c_str()));
    }
    const auto& ignorees = r.ignorees;
    if (!ignorees.empty()) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += tr("%1 ligne(s) de « %2 » ne correspondent à aucun véhicule connu. "
                    "Elles ne seront pas dans le fichier enregistré :\n")
                     .arg(ignorees.size())
                     .arg(nomAffiche(sansDossier(nom)));
        for (std::size_t i = 0; i < ignorees.size() && i < kLignesCitees; ++i)
            texte += tr("\nligne %1 (%2) : %3")
                         .arg(ignorees[i].numero)
                         .arg(genreFr(ignorees[i].genre))
                         .arg(FromLatin1(ignorees[i].texte.substr(0, 80)));
        if (ignorees.size() > kLignesCitees)
            texte += QStringLiteral("\n…");
    }
    const auto& pertes = r.pertes;
    if (!pertes.empty()) {
        if (!texte.isEmpty())
            texte += QStringLiteral("\n\n");
        texte += tr("Une partie de « %1 » n'est pas lue, comme dans le jeu. "
                    "Elle ne sera pas dans le fichier enregistré :\n")
                     .arg(nomAffiche(sansDossier(nom)));
        for (std::size_t i = 0; i < pertes.size() && i < kLignesCitees; ++i)
            texte += pertes[i].resume ? QStringLiteral("\n") + u8(pertes[i].raison.c_str())
                                      : tr("\nligne %1 : %2").arg(pertes[i].ligne).arg(u8(pertes[i].raison.c_str()));
        if (pertes.size() > kLignesCitees)
            texte += QStringLiteral("\n…");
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
    enregistrer(sous);
}

bool TForm1::enregistrer(int sous)
{
    // "Enregistrer" writes the file the caption names; before any open there is none, so ask for one as
    // "Enregistrer sous ..." does.
    const bool demander = sous != 0 || fichierOuvert_.empty();
    SaveDialog1->SetFileName(fichierOuvert_.empty() ? OpenDialog1->FileName() : fichierOuvert_);
    if (demander && !SaveDialog1->Execute())
        return false;
    const std::string cible = demander ? SaveDialog1->FileName() : fichierOuvert_;

    // Over the open file (under any name), a change another program made since it was read must not be lost
    // unasked. The data layer checks it again under the file's lock, once the new bytes are on disk: a change
    // that comes in between is refused there and asked about here.
    const bool surOuvert =
        !fichierOuvert_.empty() && (cible == fichierOuvert_ || vireclat::memeFichier(cible, fichierOuvert_));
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
                if (!ecraserChangementAilleurs(etat))
                    return false;
                verifier = false;
            }
        }
        r = vireclat::enregistrerFichier(*this, cible, verifier ? &lue_ : nullptr, &ecrite);
        if (r.erreur != vireclat::ErreurFichier::modifieAilleurs || !verifier)
            break;
        refuse = true;
    }
    if (r.erreur == vireclat::ErreurFichier::valeurInvalide) {
        // A value that is empty or holds whitespace would shift every later column of its line when read back;
        // a line longer than a reader takes would lose its end.
        const auto& v = r.invalides.front();
        if (v.defaut == vireclat::ValeurInvalide::Defaut::ligneTropLongue)
            signaler(tr("Enregistrement refusé : la ligne du véhicule %1 (%2) ferait %3 caractères, "
                        "plus que les %4 qu'une ligne peut compter (champ le plus long : %5). "
                        "Rien n'a été écrit.")
                         .arg(FromLatin1(v.vehicule), genreFr(v.genre), QString::number(v.longueur),
                              QString::number(vireclat::kLigneMax), QString::fromLatin1(v.champ.c_str())),
                     true);
        else
            signaler(tr("Enregistrement refusé : la valeur « %1 » du véhicule %2 (%3), champ %4, "
                        "est vide ou contient un espace. Rien n'a été écrit.")
                         .arg(FromLatin1(v.texte), FromLatin1(v.vehicule), genreFr(v.genre),
                              QString::fromLatin1(v.champ.c_str())),
                     true);
        return false;
    }

    // The writer used the selection cursors as loop cursors: show the selected vehicle again.
    ListBox1Click(nullptr);

    if (r.erreur) {
        QString texte = tr("Impossible d'enregistrer le fichier « %1 » : %2.")
                            .arg(nomAffiche(cible), u8(vireclat::raisonEnFrancais(r.erreur).c_str()));
        if (r.erreur != vireclat::ErreurFichier::ecritureInterrompue)
            texte += tr(" Le fichier n'a pas été modifié.");
        signaler(texte, true);
        return false;
    }
    modifie_ = false;
    if (surOuvert) {
        lue_ = ecrite;
        signalee_.reset();
    }
    return true;
}

bool TForm1::ecraserChangementAilleurs(vireclat::EtatSurDisque etat)
{
    const QString nom = nomAffiche(sansDossier(fichierOuvert_));
    if (etat == vireclat::EtatSurDisque::disparu)
        return vcl::MessageDlg(this, vcl::mtWarning, QStringLiteral("Vireclat"),
                               tr("Le fichier « %1 » n'existe plus : il a été supprimé ou renommé par un "
                                  "autre programme depuis son ouverture.\nL'enregistrer de nouveau ?")
                                   .arg(nom),
                               {tr("Enregistrer"), tr("Annuler")}, QStringLiteral("MessageDisparu")) == 0;
    return vcl::MessageDlg(this, vcl::mtWarning, QStringLiteral("Vireclat"),
                           tr("Le fichier « %1 » a été modifié par un autre programme depuis son "
                              "ouverture.\nÉcraser ses modifications ?")
                               .arg(nom),
                           {tr("Écraser"), tr("Annuler")}, QStringLiteral("MessageModifieAilleurs")) == 0;
}

void TForm1::verifierSurDisque()
{
    // Between commands only: while a dialog or a question is up, a command is running.
    if (fichierOuvert_.empty() || QApplication::activeModalWidget() || !isActiveWindow())
        return;
    vireclat::Empreinte maintenant;
    const auto etat = vireclat::etatSurDisque(fichierOuvert_, lue_, &maintenant);
    // "Ignorer" holds for this version of the file; a later change is told again.
    if (etat == vireclat::EtatSurDisque::inchange || signalee_ == maintenant)
        return;
    signalee_ = maintenant;
    const QString nom = nomAffiche(sansDossier(fichierOuvert_));
    if (etat == vireclat::EtatSurDisque::disparu) {
        signaler(tr("Le fichier « %1 » n'existe plus : il a été supprimé ou renommé par un autre "
                    "programme depuis son ouverture.")
                     .arg(nom),
                 false);
        return;
    }
    QString texte = tr("Le fichier « %1 » a été modifié par un autre programme. Le recharger ?").arg(nom);
    if (modifie_)
        texte += tr("\nVos modifications non enregistrées seront perdues si vous le rechargez.");
    if (vcl::MessageDlg(this, vcl::mtConfirmation, QStringLiteral("Vireclat"), texte, {tr("Recharger"), tr("Ignorer")},
                        QStringLiteral("MessageRecharger")) == 0)
        recharger();
}

void TForm1::recharger()
{
    const std::string chemin = fichierOuvert_;
    const int index = ListBox1->ItemIndex();
    const std::string id = index >= 0 ? ListBox1->Items()->Strings(index) : std::string();
    const int categorieMontree = categorie;
    if (!charger(chemin) || id.empty())
        return;
    // The open shows the first car; the vehicle shown before is shown again.
    TTreeNode* noeud = TreeView1->Items()->Item(categorieMontree);
    TreeView1->SetSelected(noeud);
    TreeView1Change(nullptr, noeud);
    for (int i = 0; i < ListBox1->Items()->Count(); ++i)
        if (ListBox1->Items()->Strings(i) == id) {
            ListBox1->SetItemIndex(i);
            ListBox1Click(nullptr);
            break;
        }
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
                                      QStringLiteral("MessageModifications"));
    switch (choix) {
    case 0: return enregistrer(0);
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
    // Before a vehicle has been shown there is nothing to put back.
    switch (categorie) {
    case 0:
        if (!caisseCourante)
            return;
        reinitialiser(*caisseCourante);
        break;
    case 1:
        if (itMoto == mapMoto.end())
            return;
        reinitialiserVehicule(*itMoto->second);
        break;
    case 2:
        if (itAvion == mapAvion.end())
            return;
        reinitialiserVehicule(*itAvion->second);
        break;
    case 3:
        if (itBateau == mapBateau.end())
            return;
        reinitialiserVehicule(*itBateau->second);
        break;
    default: return;
    }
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

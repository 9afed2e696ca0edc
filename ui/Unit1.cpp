#include "Unit1.h"

#include "Fichier.h"
#include "Registre.h"
#include "Unit3.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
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

const QString TForm1::Titre = QStringLiteral("Vireclat V1.0b");

namespace {

// How many skipped lines the open command quotes in its message.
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

QString nomAffiche(const std::string& chemin)
{
    return QString::fromLocal8Bit(chemin.c_str());
}

QString genreFr(vireclat::Genre g)
{
    const auto nom = vireclat::nomGenreFrancais(g);
    return QString::fromLatin1(nom.data(), static_cast<qsizetype>(nom.size()));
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
    std::error_code e;
    return std::filesystem::is_regular_file(chemin, e) && std::ifstream(chemin, std::ios::binary).is_open();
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
    setAcceptDrops(true);

    // The stock data set creates every record; a user's file only changes current texts.
    chargerStock();

    // The sheets behind the first one are filled as soon as the window is on screen, which shows it sooner;
    // anything that needs their controls before that fills them first.
    QTimer::singleShot(0, this, [this] { remplirFeuillesCachees(); });
}

void TForm1::remplirFeuillesCachees()
{
    if (feuillesCachees_)
        return;
    feuillesCachees_ = true;
    remplirFeuille(TabSheetSuspensions, ui::lignesSuspensions, editsCaisse);
    remplirFlags(TabSheet3, "ModelFlag", ui::libellesModelFlags, ui::groupesModelFlags);
    remplirFlags(TabSheet4, "HandlingFlag", ui::libellesHandlingFlags, ui::groupesHandlingFlags);
    remplirFeuille(TabSheetAvion, ui::lignesAvion, editsAvion);
    remplirFeuille(TabSheetBateau, ui::lignesBateau, editsBateau);
    remplirFeuille(TabSheetMoto, ui::lignesMoto, editsMoto);
    remplirGrilles();

    // The window keeps the size that fits every sheet, whichever sheets the category leaves attached.
    const QSize taille = ClientArea()->sizeHint().expandedTo(ClientArea()->size());
    if (taille != ClientArea()->size()) {
        const QPoint centre = frameGeometry().center();
        ClientArea()->setFixedSize(taille);
        if (isVisible()) {
            adjustSize();
            QRect r = frameGeometry();
            r.moveCenter(centre);
            move(r.topLeft());
        }
    }
}

// The model's own destructor empties lignesAnim and the maps before the form and its controls go.
TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------------------------
// The form

vcl::TTabSheet* TForm1::nouvelleFeuille(const char* nom, const char* titre)
{
    auto* f = new TTabSheet(this);
    f->setObjectName(QString::fromLatin1(nom));
    f->SetCaption(u8(titre));
    f->SetPageControl(PageControl1);
    return f;
}

void TForm1::construireFormulaire()
{
    SetCaption(Titre);
    SetColor(clBtnFace);
    OnShow = [this](TObject* s) { FormShow(s); };

    auto* racine = new QHBoxLayout(ClientArea());
    racine->setContentsMargins(4, 4, 4, 4);

    auto* gauche = new QVBoxLayout;
    TreeView1 = new TTreeView(ClientArea());
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->SetHideSelection(false);
    TreeView1->SetIndent(19);
    for (const char* n : {"Voitures", "Motos", "Avions", "Bateaux"})
        TreeView1->Items()->Add(u8(n));
    TreeView1->setFixedHeight(TreeView1->sizeHintForRow(0) * 4 + 2 * TreeView1->frameWidth() + 4);
    TreeView1->OnChange = [this](TObject* s, TTreeNode* n) { TreeView1Change(s, n); };
    gauche->addWidget(TreeView1);

    Label91 = new TLabel(ClientArea());
    Label91->setObjectName(QStringLiteral("Label91"));
    Label91->SetCaption(u8("Liste des véhicules : "));
    gauche->addWidget(Label91);

    ListBox1 = new TListBox(ClientArea());
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->SetSorted(true);
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
    gauche->addWidget(ListBox1, 1);

    const int largeurGauche = fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")) + 8;
    TreeView1->setFixedWidth(largeurGauche);
    ListBox1->setFixedWidth(largeurGauche);
    racine->addLayout(gauche);

    PageControl1 = new TPageControl(ClientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    racine->addWidget(PageControl1, 1);

    TabSheetGeneral = nouvelleFeuille("TabSheetGeneral", "General");
    TabSheetSuspensions = nouvelleFeuille("TabSheetSuspensions", "Suspensions");
    TabSheet3 = nouvelleFeuille("TabSheet3", "Flags de véhicule");
    TabSheet4 = nouvelleFeuille("TabSheet4", "Flags de type de conduite");
    TabSheetAvion = nouvelleFeuille("TabSheetAvion", "Avion");
    TabSheetBateau = nouvelleFeuille("TabSheetBateau", "Bateau");
    TabSheetMoto = nouvelleFeuille("TabSheetMoto", "Moto");

    editsCaisse.assign(champsCaisse.size(), nullptr);
    editsMoto.assign(champsMoto.size(), nullptr);
    editsAvion.assign(champsAvion.size(), nullptr);
    editsBateau.assign(champsBateau.size(), nullptr);
    remplirFeuille(TabSheetGeneral, ui::lignesGeneral, editsCaisse);
    PageControl1->SetActivePage(TabSheetGeneral);

    enumDrive = {ComboBoxnDriveType, &CAISSE::nDriveType, "R4F"};
    enumEngine = {ComboBoxnEngineType, &CAISSE::nEngineType, "DEP"};
    enumFront = {ComboBoxFrontLight, &CAISSE::FrontLight, "0123"};
    enumRear = {ComboBoxRearLight, &CAISSE::RearLight, "0123"};

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetFilter("*.cfg");
    OpenDialog1->SetFileName("handling.cfg");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));

    construireMenu();
    ClientArea()->setFixedSize(ClientArea()->sizeHint());
}

void TForm1::remplirFeuille(TTabSheet* feuille, const std::vector<ui::LigneFeuille>& lignes,
                            std::vector<TGTAEdit*>& edits)
{
    auto* pile = new QVBoxLayout(feuille);
    auto* haut = new QFormLayout;
    auto* colonnes = new QHBoxLayout;
    QVBoxLayout* colonne[2] = {new QVBoxLayout, new QVBoxLayout};
    colonnes->addLayout(colonne[0]);
    colonnes->addLayout(colonne[1]);
    pile->addLayout(haut);
    pile->addLayout(colonnes, 1);

    const char* groupeCourant = nullptr;
    QFormLayout* formulaire = haut;
    for (const auto& l : lignes) {
        if (l.groupe && (!groupeCourant || std::string_view(l.groupe) != groupeCourant)) {
            auto* boite = new TGroupBox(feuille);
            boite->SetCaption(u8(l.groupe));
            formulaire = new QFormLayout(boite);
            formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            colonne[l.colonne]->addWidget(boite);
            if (std::string_view(l.nom) == "EditCentreOfMassX") {
                auto* entete = new TLabel(boite);
                entete->SetCaption(u8("Centre de gravité : "));
                formulaire->addRow(entete);
            }
        }
        groupeCourant = l.groupe;

        auto* libelle = new TLabel(feuille);
        libelle->SetCaption(u8(l.libelle));
        if (l.italique)
            libelle->Font()->SetItalic(true);

        QWidget* controle = nullptr;
        switch (l.type) {
        case ui::Controle::Edit: {
            auto* e = new TGTAEdit(feuille);
            e->setText(QStringLiteral("?"));
            edits[static_cast<std::size_t>(l.champ)] = e;
            controle = e;
            break;
        }
        case ui::Controle::Id:
            EditID = new TEdit(feuille);
            EditID->SetReadOnly(true);
            EditID->setText(QStringLiteral("##############"));
            controle = EditID;
            break;
        case ui::Controle::Liste: {
            auto* c = new TComboBox(feuille);
            const auto& items = l.champ == 14   ? ui::itemsDriveType
                                : l.champ == 15 ? ui::itemsEngineType
                                                : ui::itemsLights;
            for (const char* i : items)
                c->Items()->Add(u8(i));
            if (l.champ == 14) {
                ComboBoxnDriveType = c;
                c->OnChange = [this](TObject* s) { ComboBoxnDriveTypeChange(s); };
            } else if (l.champ == 15) {
                ComboBoxnEngineType = c;
                c->OnChange = [this](TObject* s) { ComboBoxnEngineTypeChange(s); };
            } else if (l.champ == 32) {
                ComboBoxFrontLight = c;
                c->OnChange = [this](TObject* s) { ComboBoxFrontLightChange(s); };
            } else {
                ComboBoxRearLight = c;
                c->OnChange = [this](TObject* s) { ComboBoxRearLightChange(s); };
            }
            controle = c;
            break;
        }
        case ui::Controle::Abs:
            CheckBoxbABS = new TCheckBox(feuille);
            // Its colour fills its own area: keep that area to a frame around the box.
            CheckBoxbABS->setFixedWidth(CheckBoxbABS->sizeHint().width() + 12);
            CheckBoxbABS->SetColor(clBlack);
            CheckBoxbABS->OnClick = [this](TObject* s) { CheckBoxbABSClick(s); };
            controle = CheckBoxbABS;
            break;
        }
        controle->setObjectName(QString::fromLatin1(l.nom));
        libelle->setBuddy(controle);
        formulaire->addRow(libelle, controle);
    }
    // Group boxes keep their natural height; the columns' spare room goes below them.
    for (auto* c : colonne)
        c->addStretch(1);
}

void TForm1::remplirFlags(TTabSheet* feuille, const char* prefixe, const char* const libelles[8][4],
                          const std::vector<ui::GroupeFlags>& groupes)
{
    auto* colonnes = new QHBoxLayout(feuille);
    QVBoxLayout* colonne[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (auto* c : colonne) {
        colonnes->addLayout(c);
    }
    for (const auto& g : groupes) {
        QWidget* parent = feuille;
        QVBoxLayout* cases = colonne[g.colonne];
        if (g.titre) {
            auto* boite = new TGroupBox(feuille);
            boite->SetCaption(u8(g.titre));
            cases = new QVBoxLayout(boite);
            colonne[g.colonne]->addWidget(boite);
            parent = boite;
        }
        for (const auto& [chiffre, bit] : g.cases) {
            const int indexBit = bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3;
            auto* box = new TGTACheckBox(parent);
            box->setObjectName(QStringLiteral("%1%2%3").arg(QString::fromLatin1(prefixe)).arg(chiffre).arg(bit));
            box->SetCaption(QString::fromLatin1(libelles[chiffre - 1][indexBit]));
            box->CoulOrigine = clBlack;
            box->CoulModif = clRed;
            cases->addWidget(box);
        }
    }
    for (auto* c : colonne)
        c->addStretch(1);
}

void TForm1::construireMenu()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto item = [this](const char* nom, const char* titre, int raccourci, TNotifyEvent clic) {
        auto* i = new TMenuItem(this);
        i->setObjectName(QString::fromLatin1(nom));
        i->SetCaption(u8(titre));
        if (raccourci)
            i->SetShortCut(raccourci);
        i->OnClick = std::move(clic);
        return i;
    };
    Fichier1 = item("Fichier1", "&Fichier", 0, nullptr);
    Ouvrir1 = item("Ouvrir1", "&Ouvrir ...", 16463, [this](TObject* s) { Ouvrir1Click(s); });
    Sauvegarder1 = item("Sauvegarder1", "&Enregistrer", 16467, [this](TObject* s) { Sauvegarder1Click(s); });
    Enregistrersous1 =
        item("Enregistrersous1", "Enregistrer sous ...", 0, [this](TObject* s) { Enregistrersous1Click(s); });
    Fermer1 = item("Fermer1", "&Fermer", 0, nullptr);
    Quitter1 = item("Quitter1", "&Quitter", 16454, [this](TObject* s) { Quitter1Click(s); });
    Edition1 = item("Edition1", "Edition", 0, nullptr);
    Annuler1 = item("Annuler1", "Valeurs par défaut", 49242, [this](TObject* s) { Annuler1Click(s); });
    Toutrinitialiser1 =
        item("Toutrinitialiser1", "Tout réinitialiser", 0, [this](TObject* s) { Toutrinitialiser1Click(s); });
    N1 = item("N1", "?", 0, nullptr);
    Apropos1 = item("Apropos1", "A propos ...", 0, [this](TObject* s) { Apropos1Click(s); });

    for (auto* i : {Ouvrir1, Sauvegarder1, Enregistrersous1, Fermer1, Quitter1})
        Fichier1->Add(i);
    for (auto* i : {Annuler1, Toutrinitialiser1})
        Edition1->Add(i);
    N1->Add(Apropos1);
    for (auto* m : {Fichier1, Edition1, N1})
        MainMenu1->Add(m);
    SetMenu(MainMenu1);
    // Shortcuts work whether or not the menu bar has the focus.
    for (auto* i : {Ouvrir1, Sauvegarder1, Quitter1, Annuler1})
        addAction(i);
}

void TForm1::remplirGrilles()
{
    for (int d = 1; d <= 8; ++d)
        for (int b : {1, 2, 4, 8}) {
            grilleModelFlags[d - 1][b - 1] = findChild<TGTACheckBox*>(QStringLiteral("ModelFlag%1%2").arg(d).arg(b));
            grilleHandlingFlags[d - 1][b - 1] =
                findChild<TGTACheckBox*>(QStringLiteral("HandlingFlag%1%2").arg(d).arg(b));
        }
}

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
    suivreModifications();
    affichageFini = false;
    CAISSE& c = *caisseCourante;
    EditID->SetText(c.ID);

    // Car-line columns 2 to 31 in column order, the type lists after column 15 and the ABS box at column 20.
    for (std::size_t i = 0; i < 30; ++i) {
        if (TGTAEdit* e = editsCaisse[i]) {
            PROP& p = c.*champsCaisse[i].membre;
            e->init(&p.origine, &p.valeur);
        } else if (champsCaisse[i].membre == enumDrive.champ) {
            afficherListe(enumDrive);
        } else if (champsCaisse[i].membre == enumEngine.champ) {
            afficherListe(enumEngine);
        } else if (champsCaisse[i].membre == &CAISSE::bABS) {
            afficherABS();
        }
    }
    afficherListe(enumFront);
    afficherListe(enumRear);
    afficherFlags(c.ModelFlags, grilleModelFlags);
    afficherFlags(c.HandlingFlags, grilleHandlingFlags);

    switch (categorie) {
    case 1: lier(editsMoto, *itMoto->second, champsMoto); break;
    case 2: lier(editsAvion, *itAvion->second, champsAvion); break;
    case 3: lier(editsBateau, *itBateau->second, champsBateau); break;
    default: break;
    }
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
    const PROP& p = caisseCourante->*e.champ;
    const std::string_view codes(e.codes);
    const auto pos = p.valeur.empty() ? std::string_view::npos : codes.find(p.valeur[0]);
    e.liste->SetItemIndex(pos == std::string_view::npos ? static_cast<int>(codes.size()) - 1 : static_cast<int>(pos));
    e.liste->Font()->SetColor(p.modifie() ? clRed : clBlack);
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
    const int index = e.liste->ItemIndex();
    const std::string_view codes(e.codes);
    PROP& p = caisseCourante->*e.champ;
    p.valeur =
        index >= 0 && static_cast<std::size_t>(index) < codes.size() ? std::string(1, codes[index]) : std::string();
    e.liste->Font()->SetColor(p.modifie() ? clRed : clBlack);
}

void TForm1::ComboBoxnDriveTypeChange(TObject*)
{
    changerListe(enumDrive);
}
void TForm1::ComboBoxnEngineTypeChange(TObject*)
{
    changerListe(enumEngine);
}
void TForm1::ComboBoxFrontLightChange(TObject*)
{
    changerListe(enumFront);
}
void TForm1::ComboBoxRearLightChange(TObject*)
{
    changerListe(enumRear);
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

void TForm1::signaler(const QString& texte, bool erreur)
{
    vcl::MessageDlg(this, erreur ? vcl::mtError : vcl::mtWarning,
                    erreur ? QStringLiteral("Vireclat - Erreur") : QStringLiteral("Vireclat - Avertissement"), texte,
                    {QStringLiteral("OK")},
                    erreur ? QStringLiteral("MessageErreur") : QStringLiteral("MessageAvertissement"));
}

void TForm1::Ouvrir1Click(TObject*)
{
    if (!confirmerAbandon())
        return;
    // Propose the game's own file only when it is a regular file that can be read.
    if (const auto propose = vcl::fichierJeuPropose(); propose && lisibleSansAttente(*propose))
        OpenDialog1->SetFileName(*propose);

    // A cancelled dialog reads nothing: unsaved edits must not be overwritten by the file's values.
    if (!OpenDialog1->Execute())
        return;
    const std::string nom = OpenDialog1->FileName();
    if (!nom.empty())
        charger(nom);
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
    const auto r = vireclat::ouvrirFichier(*this, nom, vireclat::Sources::fichiersOrdinaires);
    if (!r) {
        signaler(QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.")
                     .arg(nomAffiche(nom), u8(vireclat::raisonEnFrancais(r.erreur).c_str())),
                 true);
        return false;
    }
    fichierOuvert_ = nom;
    modifie_ = false;

    SetCaption(Titre + QStringLiteral(" - Ouverture de : ") + nomAffiche(sansDossier(nom)));
    ListBox1->Items()->Clear();
    TTreeNode* voitures = TreeView1->Items()->Item(0);
    TreeView1->SetSelected(voitures);
    TreeView1Change(nullptr, voitures);

    const auto& ignorees = r.ignorees;
    if (!ignorees.empty()) {
        QString texte = QStringLiteral("%1 ligne(s) de « %2 » ne correspondent à aucun véhicule connu. "
                                       "Elles ne seront pas dans le fichier enregistré :\n")
                            .arg(ignorees.size())
                            .arg(nomAffiche(sansDossier(nom)));
        for (std::size_t i = 0; i < ignorees.size() && i < kLignesCitees; ++i)
            texte += QStringLiteral("\nligne %1 (%2) : %3")
                         .arg(ignorees[i].numero)
                         .arg(genreFr(ignorees[i].genre))
                         .arg(FromLatin1(ignorees[i].texte.substr(0, 80)));
        if (ignorees.size() > kLignesCitees)
            texte += QStringLiteral("\n…");
        signaler(texte, false);
    }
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

    const auto r = vireclat::enregistrerFichier(*this, cible);
    if (r.erreur == vireclat::ErreurFichier::valeurInvalide) {
        // A value that is empty or holds whitespace would shift every later column of its line when read back.
        const auto& v = r.invalides.front();
        signaler(QStringLiteral("Enregistrement refusé : la valeur « %1 » du véhicule %2 (%3), champ %4, "
                                "est vide ou contient un espace. Rien n'a été écrit.")
                     .arg(FromLatin1(v.texte), FromLatin1(v.vehicule), genreFr(v.genre),
                          QString::fromLatin1(v.champ.c_str())),
                 true);
        return false;
    }

    // The writer used the selection cursors as loop cursors: show the selected vehicle again.
    ListBox1Click(nullptr);

    if (r.erreur) {
        QString texte = QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
                            .arg(nomAffiche(cible), u8(vireclat::raisonEnFrancais(r.erreur).c_str()));
        if (r.erreur != vireclat::ErreurFichier::ecritureInterrompue)
            texte += QStringLiteral(" Le fichier n'a pas été modifié.");
        signaler(texte, true);
        return false;
    }
    modifie_ = false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Unsaved changes

void TForm1::suivreModifications()
{
    if (suiviBranche_)
        return;
    suiviBranche_ = true;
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
            ? QStringLiteral("Les modifications ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
            : QStringLiteral("Les modifications de « %1 » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?")
                  .arg(nomAffiche(sansDossier(fichierOuvert_)));
    const int choix = vcl::MessageDlg(
        this, vcl::mtConfirmation, QStringLiteral("Vireclat"), texte,
        {QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")},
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
    const QByteArray chemin = QFile::encodeName(urls.front().toLocalFile());
    // After the drop has ended: the question and the messages are modal.
    QTimer::singleShot(0, this,
                       [this, chemin = chemin.toStdString()] { vcl::Dispatch([&] { ouvrirChemin(chemin); }); });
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

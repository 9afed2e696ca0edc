// The main window's widgets: tab sheets built from the layout tables, the menu bar, and the window's size.

#include "Unit1.h"

#include "Reglages.h"
#include "Utf8.h"

#include "Raisons.h"
#include "Traduction.h"
#include "data/Plages.h"
#include "data/Verification.h"

#include <QActionGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

using namespace vcl;

namespace {

// The file's column names of a record, in file order, for the layout tables to name their columns by.
template <class R, std::size_t N>
std::vector<std::string_view> nomsDesColonnes(const std::array<vireclat::Modele::Champ<R>, N>& champs)
{
    std::vector<std::string_view> noms;
    for (const auto& c : champs)
        noms.emplace_back(c.nom);
    return noms;
}

using ui::u8;

// A compact form: small margins and spacings, so the window fits a laptop screen.
constexpr int kMarge = 4;
constexpr int kEspace = 4;
constexpr int kEspaceLignes = 2;
// The category tree shows its four nodes without a scroll bar, with the form's indent; the vehicle list is as wide.
constexpr int kNoeuds = 4;
constexpr int kRetrait = 19;
const QString kLargeurListe = QStringLiteral("MMMMMMMMMMMM");

// Position of a bit value in a row of a flags label table (1, 2, 4, 8 → 0 to 3).
int indexBit(int bit)
{
    return static_cast<int>(std::find(std::begin(ui::kBitsFlags), std::end(ui::kBitsFlags), bit) -
                            std::begin(ui::kBitsFlags));
}

// Plural kind names of the help texts, in the category tree's order.
constexpr const char* kGenresPluriel[] = {QT_TRANSLATE_NOOP("TForm1", "voitures"), QT_TRANSLATE_NOOP("TForm1", "motos"),
                                          QT_TRANSLATE_NOOP("TForm1", "avions"),
                                          QT_TRANSLATE_NOOP("TForm1", "bateaux")};
// At most this many distinct texts are quoted for a column whose texts are not numbers.
constexpr std::size_t kTextesCites = 8;

// The range part of a field's help depends only on its kind and column: built once for each, again when the
// language changes.
std::map<std::pair<vireclat::Genre, std::string_view>, QString>& plagesFaites()
{
    static std::map<std::pair<vireclat::Genre, std::string_view>, QString> faites;
    return faites;
}

const QString& plageAide(const char* colonne, vireclat::Genre genre)
{
    auto& faites = plagesFaites();
    const auto cle = std::make_pair(genre, std::string_view(colonne)); // column names are static texts
    if (const auto it = faites.find(cle); it != faites.end())
        return it->second;
    QString texte;
    if (const vireclat::Plage* plage = vireclat::plageStock(genre, colonne)) {
        texte = TForm1::tr(" — %1 d'origine : ")
                    .arg(QCoreApplication::translate("TForm1", kGenresPluriel[static_cast<int>(genre)]));
        if (plage->numerique) {
            texte += TForm1::tr("de %1 à %2").arg(FromLatin1(plage->min), FromLatin1(plage->max));
        } else {
            QStringList textes;
            for (std::size_t i = 0; i < plage->textes.size() && i < kTextesCites; ++i)
                textes << FromLatin1(plage->textes[i]);
            if (plage->textes.size() > kTextesCites)
                textes << QStringLiteral("…");
            texte += textes.join(QStringLiteral(", "));
        }
    }
    return faites.emplace(cle, std::move(texte)).first->second;
}

// A field's help: its column name, the stock text of the vehicle shown, and the stock range over its kind. A vehicle
// the file adds has no stock text: its reference, what red is measured against, is the text the file gave.
QString texteAide(const char* colonne, const std::string& origine, vireclat::Genre genre, bool ajoute)
{
    const QString modele = ajoute ? TForm1::tr("%1 — valeur donnée par le fichier (véhicule ajouté) : %2")
                                  : TForm1::tr("%1 — valeur d'origine : %2");
    return modele.arg(QString::fromLatin1(colonne), FromLatin1(origine)) + plageAide(colonne, genre);
}

// A field's help goes to its control's tooltip; an edit box puts it after why its text does not fit, if it does not.
void poserAide(QWidget* w, const QString& texte)
{
    if (auto* e = qobject_cast<TGTAEdit*>(w))
        e->SetAide(texte);
    else
        w->setToolTip(texte);
}

} // namespace

QString TForm1::citerTexte(const std::string& texte)
{
    if (vireclat::estVide(texte))
        return tr("« (vide) »");
    return tr("« %1 »").arg(u8(vireclat::extraitCite(texte).c_str()));
}

QString TForm1::raisonHorsSorte(vireclat::Genre genre, std::size_t colonne, const std::string& texte,
                                const std::string& origine)
{
    if (!vireclat::horsSorte(genre, colonne, texte, origine))
        return {};
    const vireclat::Sorte sorte = vireclat::sorteDe(genre, colonne);
    return tr("%1 %2. Attendu : %3.")
        .arg(citerTexte(texte), ui::traduire(vireclat::pourquoiHorsSorte(sorte)),
             ui::traduire(vireclat::attendu(sorte)));
}

void TForm1::regler(const std::vector<TGTAEdit*>& edits, vireclat::Genre genre)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (TGTAEdit* e = edits[i])
            e->regle = [genre, i](const std::string& texte, const std::string& origine) {
                return raisonHorsSorte(genre, i, texte, origine);
            };
}

const std::vector<TForm1::Enumere> TForm1::enumeres = {
    {&TForm1::ComboBoxnDriveType,
     &CAISSE::nDriveType,
     {{QT_TRANSLATE_NOOP("TForm1", "Propulsion"), 'R'},
      {QT_TRANSLATE_NOOP("TForm1", "4 roues motrices"), '4'},
      {QT_TRANSLATE_NOOP("TForm1", "Traction"), 'F'}},
     &TForm1::ComboBoxnDriveTypeChange},
    {&TForm1::ComboBoxnEngineType,
     &CAISSE::nEngineType,
     {{QT_TRANSLATE_NOOP("TForm1", "Diesel"), 'D'},
      {QT_TRANSLATE_NOOP("TForm1", "Electrique"), 'E'},
      {QT_TRANSLATE_NOOP("TForm1", "Essence"), 'P'}},
     &TForm1::ComboBoxnEngineTypeChange},
    {&TForm1::ComboBoxFrontLight,
     &CAISSE::FrontLight,
     {{QT_TRANSLATE_NOOP("TForm1", "Longs"), '0'},
      {QT_TRANSLATE_NOOP("TForm1", "Petits"), '1'},
      {QT_TRANSLATE_NOOP("TForm1", "Gros"), '2'},
      {QT_TRANSLATE_NOOP("TForm1", "Grands"), '3'}},
     &TForm1::ComboBoxFrontLightChange},
    {&TForm1::ComboBoxRearLight,
     &CAISSE::RearLight,
     {{QT_TRANSLATE_NOOP("TForm1", "Longs"), '0'},
      {QT_TRANSLATE_NOOP("TForm1", "Petits"), '1'},
      {QT_TRANSLATE_NOOP("TForm1", "Gros"), '2'},
      {QT_TRANSLATE_NOOP("TForm1", "Grands"), '3'}},
     &TForm1::ComboBoxRearLightChange},
};

const TForm1::Enumere* TForm1::enumereDe(PROP CAISSE::*champ)
{
    for (const auto& e : enumeres)
        if (e.champ == champ)
            return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Field help

template <class R, std::size_t N>
void TForm1::nommer(const std::vector<Aide>& aides, const std::array<Champ<R>, N>& champs)
{
    for (std::size_t i = 0; i < N; ++i)
        for (QWidget* w : {aides[i].controle, static_cast<QWidget*>(aides[i].libelle)})
            if (w)
                poserAide(w, QString::fromLatin1(champs[i].nom));
}

template <class R, std::size_t N>
void TForm1::aider(const std::vector<Aide>& aides, const R& record, const std::array<Champ<R>, N>& champs,
                   vireclat::Genre genre)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!aides[i].controle)
            continue;
        const QString texte = texteAide(champs[i].nom, (record.*champs[i].membre).origine, genre, record.ajoute);
        poserAide(aides[i].controle, texte);
        aides[i].libelle->setToolTip(texte);
    }
}

void TForm1::aiderVehicule()
{
    aider(vueDe(vireclat::Genre::Voiture).aides, *caisseCourante, champsCaisse, categorie.genre);
    vue().aider(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Kinds of vehicle

template <class R, std::size_t N>
void TForm1::lier(const std::vector<TGTAEdit*>& edits, R& record, const std::array<Champ<R>, N>& champs)
{
    for (std::size_t i = 0; i < N; ++i)
        if (TGTAEdit* e = edits[i]) {
            PROP& p = record.*champs[i].membre;
            e->init(&p.origine, &p.valeur);
        }
}

namespace {

// The car record a bike, flying vehicle or boat is written with; a car is its own.
vireclat::Modele::CAISSE* caisseDuRecord(vireclat::Modele::CAISSE& c)
{
    return &c;
}
template <class R>
vireclat::Modele::CAISSE* caisseDuRecord(R& r)
{
    return r.caisse;
}

} // namespace

namespace {

// Each kind's own sheet and its rows, in the order of Genre; cars have none, their record fills the car sheets.
struct FeuilleDuGenre {
    vcl::TTabSheet* TForm1::*feuille;
    const std::vector<ui::LigneFeuille>* lignes;
};
const FeuilleDuGenre kFeuilles[] = {
    {nullptr, nullptr},
    {&TForm1::TabSheetMoto, &ui::lignesMoto},
    {&TForm1::TabSheetAvion, &ui::lignesAvion},
    {&TForm1::TabSheetBateau, &ui::lignesBateau},
};

} // namespace

template <vireclat::Genre genre>
TForm1::Vue TForm1::faireVue()
{
    // The kind's record type, map, cursor and field table.
    using T = Modele::Table<genre>;
    using R = typename T::Record;
    constexpr bool voiture = genre == vireclat::Genre::Voiture;
    static_assert(std::size(kFeuilles) == std::tuple_size_v<decltype(vireclat::kGenres)>);
    Vue v{};
    v.genre = genre;
    v.feuille = kFeuilles[static_cast<std::size_t>(genre)].feuille;
    const auto* lignes = kFeuilles[static_cast<std::size_t>(genre)].lignes;
    v.edits.assign(T::champs().size(), nullptr);
    v.aides.assign(T::champs().size(), {});
    v.lignes = lignes;
    v.remplir = [](TForm1& f, vcl::TTabSheet* page, const std::vector<ui::LigneFeuille>& rangees) {
        Vue& moi = f.vueDe(genre);
        f.remplirFeuille(page, rangees, nomsDesColonnes(T::champs()), moi.edits, moi.aides);
    };
    v.finir = [](TForm1& f) {
        const Vue& moi = f.vueDe(genre);
        nommer(moi.aides, T::champs());
        regler(moi.edits, genre);
    };
    v.nomColonne = [](std::size_t colonne) { return (T::champs())[std::min(colonne, T::champs().size() - 1)].nom; };
    v.lister = [](TForm1& f, const QString& filtre) {
        for (const auto& entree : f.*T::map) {
            const QString id = FromLatin1(entree.first);
            if (filtre.isEmpty() || id.contains(filtre, Qt::CaseInsensitive))
                f.ListBox1->Items()->Add(id);
        }
    };
    v.a = [](const TForm1& f, const std::string& id) { return (f.*T::map).count(id) > 0; };
    v.ajoute = [](const TForm1& f, const std::string& id) {
        const auto it = (f.*T::map).find(id);
        return it != (f.*T::map).end() && it->second->ajoute;
    };
    v.choisir = [](TForm1& f, const std::string& id) {
        auto& it = f.*T::curseur;
        if ((it = (f.*T::map).find(id)) == (f.*T::map).end())
            return false;
        f.caisseCourante = caisseDuRecord(*it->second);
        return true;
    };
    v.oublier = [](TForm1& f) { f.*T::curseur = (f.*T::map).end(); };
    v.choisi = [](const TForm1& f) { return f.*T::curseur != (f.*T::map).end(); };
    v.lier = [](TForm1& f) {
        if constexpr (!voiture) {
            R& r = *(f.*T::curseur)->second;
            lier(f.vueDe(genre).edits, r, T::champs());
        }
    };
    v.aider = [](TForm1& f) {
        if constexpr (!voiture) {
            const R& r = *(f.*T::curseur)->second;
            aider(f.vueDe(genre).aides, r, T::champs(), genre);
        }
    };
    v.reinitialiser = [](TForm1& f, const std::string& id) {
        const auto it = (f.*T::map).find(id);
        if (it == (f.*T::map).end())
            return false;
        if constexpr (voiture)
            Modele::reinitialiser(*it->second);
        else
            reinitialiserVehicule(*it->second);
        return true;
    };
    return v;
}

std::array<TForm1::Vue, 4> TForm1::faireVues()
{
    return faireVues(std::make_index_sequence<std::tuple_size_v<decltype(vireclat::kGenres)>>{});
}

template <std::size_t... G>
std::array<TForm1::Vue, 4> TForm1::faireVues(std::index_sequence<G...>)
{
    return {faireVue<static_cast<vireclat::Genre>(G)>()...};
}

// ---------------------------------------------------------------------------------------------------------------
// Sheets and menu

vcl::TTabSheet* TForm1::nouvelleFeuille(const char* nom, const char* titre)
{
    auto* f = new TTabSheet(this);
    f->setObjectName(QString::fromLatin1(nom));
    traduire([f, titre] { f->SetCaption(traduit(titre)); });
    f->SetPageControl(PageControl1);
    return f;
}

void TForm1::construireFormulaire()
{
    SetCaption(Titre);
    SetColor(clBtnFace);
    SetSizeable(true);
    OnShow = [this](TObject* s) { FormShow(s); };
    // Asked from the event loop: activation comes while a dialog closes, and the question is modal.
    OnActivate = [this](TObject*) {
        QTimer::singleShot(0, this, [this] { vcl::Dispatch([this] { disque_.verifier(); }); });
    };

    // The category tree and the vehicle list stand on the left; the tab sheets stand in a scroll area that shows
    // them whole unless the screen is too small for them. The list stays in place while the sheets scroll.
    auto* cadre = new QHBoxLayout(ClientArea());
    cadre->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
    cadre->setSpacing(kEspace);
    auto* gauche = gauche_ = new QVBoxLayout;
    gauche->setSpacing(kEspaceLignes);
    cadre->addLayout(gauche);
    defilement_ = new QScrollArea(ClientArea());
    defilement_->setObjectName(QStringLiteral("Defilement"));
    defilement_->setFrameShape(QFrame::NoFrame);
    // The sheets grow with the window; below their natural size (contenu_'s minimum) they scroll.
    defilement_->setWidgetResizable(true);
    // Not a stop of the keyboard's tab chain: Tab goes from control to control as before.
    defilement_->setFocusPolicy(Qt::NoFocus);
    contenu_ = new QWidget;
    contenu_->setObjectName(QStringLiteral("Contenu"));
    auto* racine = new QHBoxLayout(contenu_);
    racine->setContentsMargins(0, 0, 0, 0);

    TreeView1 = new TTreeView(ClientArea());
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->SetHideSelection(false);
    TreeView1->SetIndent(kRetrait);
    static constexpr const char* kCategories[] = {
        QT_TRANSLATE_NOOP("TForm1", "Voitures"), QT_TRANSLATE_NOOP("TForm1", "Motos"),
        QT_TRANSLATE_NOOP("TForm1", "Avions"), QT_TRANSLATE_NOOP("TForm1", "Bateaux")};
    for (const char* n : kCategories)
        TreeView1->Items()->Add(u8(n));
    traduire([this] {
        for (int i = 0; i < kNoeuds; ++i)
            TreeView1->Items()->Item(i)->SetText(traduit(kCategories[i]));
    });
    TreeView1->setFixedHeight(TreeView1->sizeHintForRow(0) * kNoeuds + 2 * TreeView1->frameWidth() + 4);
    TreeView1->OnChange = [this](TObject* s, TTreeNode* n) { TreeView1Change(s, n); };
    gauche->addWidget(TreeView1);

    Label91 = new TLabel(ClientArea());
    Label91->setObjectName(QStringLiteral("Label91"));
    traduire([this] { Label91->SetCaption(tr("Liste des véhicules : ")); });
    gauche->addWidget(Label91);

    ListBox1 = new TListBox(ClientArea());
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->SetSorted(true);
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
    gauche->addWidget(ListBox1, 1);

    const int largeurGauche = fontMetrics().horizontalAdvance(kLargeurListe) + 8;
    TreeView1->setFixedWidth(largeurGauche);
    ListBox1->setFixedWidth(largeurGauche);
    cadre->addWidget(defilement_, 1);

    PageControl1 = new TPageControl(contenu_);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    racine->addWidget(PageControl1, 1);

    TabSheetGeneral = nouvelleFeuille("TabSheetGeneral", QT_TRANSLATE_NOOP("TForm1", "General"));
    TabSheetSuspensions = nouvelleFeuille("TabSheetSuspensions", QT_TRANSLATE_NOOP("TForm1", "Suspensions"));
    TabSheet3 = nouvelleFeuille("TabSheet3", QT_TRANSLATE_NOOP("TForm1", "Flags de véhicule"));
    TabSheet4 = nouvelleFeuille("TabSheet4", QT_TRANSLATE_NOOP("TForm1", "Flags de type de conduite"));
    TabSheetAvion = nouvelleFeuille("TabSheetAvion", QT_TRANSLATE_NOOP("TForm1", "Avion"));
    TabSheetBateau = nouvelleFeuille("TabSheetBateau", QT_TRANSLATE_NOOP("TForm1", "Bateau"));
    TabSheetMoto = nouvelleFeuille("TabSheetMoto", QT_TRANSLATE_NOOP("TForm1", "Moto"));

    // Only the sheet on screen now; the others once the window shows (remplirFeuillesCachees).
    const Vue& voitures = vueDe(vireclat::Genre::Voiture);
    voitures.remplir(*this, TabSheetGeneral, ui::lignesGeneral);
    voitures.finir(*this);
    PageControl1->SetActivePage(TabSheetGeneral);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetFilter("*.cfg");
    OpenDialog1->SetFileName("handling.cfg");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));

    construireMenu();
    defilement_->setWidget(contenu_);
    ajusterTaille();
}

void TForm1::remplirFeuillesCachees()
{
    if (feuillesCachees_)
        return;
    feuillesCachees_ = true;
    chargerStockUneFois();
    construireFiltre();
    vueDe(vireclat::Genre::Voiture).remplir(*this, TabSheetSuspensions, ui::lignesSuspensions);
    remplirFlags(TabSheet3, "ModelFlag", ui::libellesModelFlags, ui::groupesModelFlags, grilleModelFlags);
    remplirFlags(TabSheet4, "HandlingFlag", ui::libellesHandlingFlags, ui::groupesHandlingFlags, grilleHandlingFlags);
    for (const Vue& v : vues)
        if (v.lignes)
            v.remplir(*this, this->*v.feuille, *v.lignes);
    for (const Vue& v : vues)
        v.finir(*this);
    // Every control exists now: follow their changes.
    suivreModifications();

    // The window keeps the size that fits every sheet, whichever sheets the category leaves attached.
    const QSize avant = size();
    const QPoint centre = frameGeometry().center();
    ajusterTaille();
    if (isVisible() && size() != avant) {
        QRect r = frameGeometry();
        r.moveCenter(centre);
        move(r.topLeft());
    }
}

void TForm1::remplirFeuillesCacheesAffichee()
{
    if (feuillesCachees_)
        return;
    // The window system gets what a window asks for (to be mapped, its picture) only when the event loop waits:
    // the window is drawn and sent first, as filling the sheets takes longer than drawing it.
    if (isVisible()) {
        repaint();
        QGuiApplication::sync();
    }
    remplirFeuillesCachees();
}

void TForm1::showEvent(QShowEvent* e)
{
    // Sized for the screen the window opens on, before the form centres it there.
    ajusterTaille();
    TForm::showEvent(e);
    recents_.placerCommeAvant();
    enPlacement_ = true;
    QTimer::singleShot(0, this, [this] { garderSurEcran(); });
    // Later moves are the user's.
    QTimer::singleShot(2000, this, [this] { enPlacement_ = false; });
}

void TForm1::moveEvent(QMoveEvent* e)
{
    TForm::moveEvent(e);
    if (enPlacement_)
        garderSurEcran();
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    if (enPlacement_)
        garderSurEcran();
}

void TForm1::garderSurEcran()
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    QScreen* ecran = screen();
    const QRect cadre = frameGeometry();
    // Not framed yet: its borders are not known.
    if (!ecran || cadre == geometry())
        return;
    const QRect place = ecran->availableGeometry();
    if (place.contains(cadre))
        return;
    // Larger than the work area by the borders the estimate missed: the window gives up that much.
    const QSize trop = (cadre.size() - place.size()).expandedTo(QSize(0, 0));
    if (trop.width() > 0 || trop.height() > 0) {
        const bool defaut = size() == tailleAjustee_;
        resize((size() - trop).expandedTo(minimumSize()));
        if (defaut)
            tailleAjustee_ = size();
    }
    const QRect r = frameGeometry();
    move(std::clamp(r.left(), place.left(), std::max(place.left(), place.right() + 1 - r.width())),
         std::clamp(r.top(), place.top(), std::max(place.top(), place.bottom() + 1 - r.height())));
}

void TForm1::ajusterTaille()
{
    // The form's natural size only grows: the window keeps the size that fits every sheet, whichever sheets the
    // category leaves attached. Below it the sheets scroll; above it they grow with the window.
    naturel_ = naturel_.expandedTo(contenu_->sizeHint());
    // Before a file is open all seven sheets are attached: every tab shows, none behind the tab bar's arrows (the
    // page control's own hint counts only part of a bar that scrolls).
    naturel_.setWidth(std::max(naturel_.width(), PageControl1->tabBar()->sizeHint().width() + 2 * kMarge));
    const QSize naturel = naturel_;
    contenu_->setMinimumSize(naturel);
    // Around the scroll area: the margins, and the tree and list column with its spacing. The column is as wide
    // as its widest member: a label can be wider than the list (Windows' Tahoma, or another language).
    const int colonne = std::max(ListBox1->minimumWidth(), gauche_->minimumSize().width());
    const QSize autour(2 * kMarge + colonne + kEspace, 2 * kMarge);

    // Room for the client area: the screen's available area less the frame and the menu bar.
    QSize place(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QSize cadre = frameGeometry().size() - geometry().size();
        // Before the window manager framed the window its title bar is not known yet: leave room for one.
        if (!isVisible() || cadre.height() <= 0)
            cadre = cadre.expandedTo(QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        place = ecran->availableGeometry().size() - cadre - QSize(0, MainMenu1->sizeHint().height()) - autour;
        place.rheight() -= etat_.hauteur();
    }

    // A cut in one direction takes a scroll bar's room in the other.
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize taille = naturel;
    if (naturel.height() > place.height())
        taille.rwidth() += barre;
    if (naturel.width() > place.width())
        taille.rheight() += barre;
    taille = taille.boundedTo(place).expandedTo(QSize(1, 1));
    const QSize client = taille + autour;
    // The smallest the user can make it: the tree and list column whole, a part of the sheets beside it.
    const QSize minimum =
        QSize(autour.width() + 4 * barre, 2 * kMarge + gauche_->minimumSize().height()).boundedTo(client);
    // A size the user chose (or a maximised window) is kept; the window's own default follows the form.
    const bool choisie =
        isVisible() && ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || size() != tailleAjustee_);
    ClientArea()->setMinimumSize(minimum);
    if (!choisie) {
        ResizeClientArea(client);
        tailleAjustee_ = size();
    }
}

void TForm1::remplirFeuille(TTabSheet* feuille, const std::vector<ui::LigneFeuille>& lignes,
                            const std::vector<std::string_view>& nomsColonnes, std::vector<TGTAEdit*>& edits,
                            std::vector<Aide>& aides)
{
    const std::vector<int> champs = ui::indicesDesChamps(lignes, nomsColonnes);
    auto* pile = new QVBoxLayout(feuille);
    pile->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
    pile->setSpacing(kEspace);
    auto* haut = new QFormLayout;
    haut->setVerticalSpacing(kEspaceLignes);
    auto* colonnes = new QHBoxLayout;
    colonnes->setSpacing(kEspace);
    QVBoxLayout* colonne[2] = {new QVBoxLayout, new QVBoxLayout};
    for (auto* c : colonne) {
        c->setSpacing(kEspace);
        colonnes->addLayout(c);
    }
    pile->addLayout(haut);
    pile->addLayout(colonnes, 1);

    const char* groupeCourant = nullptr;
    QFormLayout* formulaire = haut;
    QWidget* parent = feuille;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const ui::LigneFeuille& l = lignes[i];
        const int champ = champs[i];
        if (l.groupe && (!groupeCourant || std::string_view(l.groupe) != groupeCourant)) {
            auto* boite = new TGroupBox(feuille);
            traduire([boite, groupe = l.groupe] { boite->SetCaption(traduit(groupe)); });
            formulaire = new QFormLayout(boite);
            formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            formulaire->setContentsMargins(kMarge + 2, kEspaceLignes, kMarge + 2, kMarge);
            formulaire->setVerticalSpacing(kEspaceLignes);
            colonne[l.colonne]->addWidget(boite);
            parent = boite;
        }
        groupeCourant = l.groupe;

        auto* libelle = new TLabel(parent);
        traduire([libelle, texte = l.libelle] { libelle->SetCaption(traduit(texte)); });
        if (l.italique)
            libelle->Font()->SetItalic(true);

        QWidget* controle = nullptr;
        switch (l.type) {
        case ui::Controle::Entete: formulaire->addRow(libelle); continue;
        case ui::Controle::Edit: {
            auto* e = new TGTAEdit(parent);
            e->setText(QStringLiteral("?"));
            edits[static_cast<std::size_t>(champ)] = e;
            controle = e;
            break;
        }
        case ui::Controle::Id:
            EditID = new TEdit(parent);
            EditID->SetReadOnly(true);
            EditID->setText(QStringLiteral("##############"));
            controle = EditID;
            break;
        case ui::Controle::Liste: {
            const Enumere& e = enumereDuChamp(champsCaisse[static_cast<std::size_t>(champ)].membre);
            auto* c = new TComboBox(parent);
            for (const auto& choix : e.choix)
                c->Items()->Add(u8(choix.libelle));
            traduire([c, &e] {
                for (std::size_t k = 0; k < e.choix.size(); ++k)
                    c->setItemText(static_cast<int>(k), traduit(e.choix[k].libelle));
            });
            this->*e.liste = c;
            c->OnChange = [this, change = e.change](TObject* s) { (this->*change)(s); };
            controle = c;
            break;
        }
        case ui::Controle::Abs:
            CheckBoxbABS = new TCheckBox(parent);
            // A box like the others, its colour a frame on its edge; room around it for the ring of a text of the
            // wrong kind.
            CheckBoxbABS->SetColor(clBlack);
            CheckBoxbABS->setFixedSize(CheckBoxbABS->sizeHint() + QSize(12, 4));
            CheckBoxbABS->OnClick = [this](TObject* s) { CheckBoxbABSClick(s); };
            controle = CheckBoxbABS;
            break;
        }
        controle->setObjectName(QString::fromLatin1(l.nom));
        libelle->setBuddy(controle);
        formulaire->addRow(libelle, controle);
        if (champ >= 0)
            aides[static_cast<std::size_t>(champ)] = {controle, libelle};
    }
    // Group boxes keep their natural height; the columns' spare room goes below them.
    for (auto* c : colonne)
        c->addStretch(1);
}

void TForm1::remplirFlags(TTabSheet* feuille, const char* prefixe, const char* const libelles[8][4],
                          const std::vector<ui::GroupeFlags>& groupes, TGTACheckBox* grille[8][8])
{
    auto* colonnes = new QHBoxLayout(feuille);
    colonnes->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
    colonnes->setSpacing(kEspace);
    QVBoxLayout* colonne[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (auto* c : colonne) {
        c->setSpacing(kEspace);
        colonnes->addLayout(c);
    }
    for (const auto& g : groupes) {
        QWidget* parent = feuille;
        QVBoxLayout* cases = colonne[g.colonne];
        if (g.titre) {
            auto* boite = new TGroupBox(feuille);
            traduire([boite, titre = g.titre] { boite->SetCaption(traduit(titre)); });
            cases = new QVBoxLayout(boite);
            cases->setContentsMargins(kMarge + 2, kEspaceLignes, kMarge + 2, kMarge);
            cases->setSpacing(kEspaceLignes);
            colonne[g.colonne]->addWidget(boite);
            parent = boite;
        }
        for (const auto& [chiffre, bit] : g.cases) {
            auto* box = new TGTACheckBox(parent);
            box->setObjectName(QStringLiteral("%1%2%3").arg(QString::fromLatin1(prefixe)).arg(chiffre).arg(bit));
            const char* libelle = libelles[chiffre - 1][indexBit(bit)];
            box->SetCaption(QString::fromLatin1(libelle));
            // The bit's value in the whole flags word, and its name.
            box->setToolTip(QStringLiteral("0x%1 — %2")
                                .arg(static_cast<unsigned>(bit) << (4 * (chiffre - 1)), 8, 16, QLatin1Char('0'))
                                .arg(QString::fromLatin1(libelle)));
            box->CoulOrigine = clBlack;
            box->CoulModif = clRed;
            cases->addWidget(box);
            grille[chiffre - 1][bit - 1] = box;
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
        traduire([i, titre] {
            i->SetCaption(traduit(titre));
            // A submenu keeps its own title (shown when it is torn off or read by a screen reader).
            if (QMenu* sous = i->menu())
                sous->setTitle(i->text());
        });
        if (raccourci)
            i->SetShortCut(raccourci);
        i->OnClick = std::move(clic);
        return i;
    };
    // Shortcuts are the form's values: a key code plus 0x4000 for Ctrl and 0x8000 for Alt.
    Fichier1 = item("Fichier1", QT_TRANSLATE_NOOP("TForm1", "&Fichier"), 0, nullptr);
    Ouvrir1 =
        item("Ouvrir1", QT_TRANSLATE_NOOP("TForm1", "&Ouvrir ..."), 16463, [this](TObject* s) { Ouvrir1Click(s); });
    Sauvegarder1 = item("Sauvegarder1", QT_TRANSLATE_NOOP("TForm1", "&Enregistrer"), 16467,
                        [this](TObject* s) { Sauvegarder1Click(s); });
    Enregistrersous1 = item("Enregistrersous1", QT_TRANSLATE_NOOP("TForm1", "Enregistrer sous ..."), 0,
                            [this](TObject* s) { Enregistrersous1Click(s); });
    Garderlamiseenpage1 = item("Garderlamiseenpage1", QT_TRANSLATE_NOOP("TForm1", "Garder la mise en page du fichier"),
                               0, [this](TObject* s) { Garderlamiseenpage1Click(s); });
    Garderlamiseenpage1->setCheckable(true);
    Garderlamiseenpage1->setChecked(reglages::garderMiseEnPage());
    FichiersRecents1 = item("FichiersRecents1", QT_TRANSLATE_NOOP("TForm1", "Fichiers récents"), 0, nullptr);
    Fermer1 = item("Fermer1", QT_TRANSLATE_NOOP("TForm1", "&Fermer"), 0, [this](TObject* s) { Fermer1Click(s); });
    Quitter1 =
        item("Quitter1", QT_TRANSLATE_NOOP("TForm1", "&Quitter"), 16454, [this](TObject* s) { Quitter1Click(s); });
    Edition1 = item("Edition1", QT_TRANSLATE_NOOP("TForm1", "Edition"), 0, nullptr);
    Annuler1 = item("Annuler1", QT_TRANSLATE_NOOP("TForm1", "Valeurs par défaut"), 49242,
                    [this](TObject* s) { Annuler1Click(s); });
    Toutrinitialiser1 = item("Toutrinitialiser1", QT_TRANSLATE_NOOP("TForm1", "Tout réinitialiser"), 0,
                             [this](TObject* s) { Toutrinitialiser1Click(s); });
    // Ctrl+Shift: Ctrl+C and Ctrl+V stay the edit boxes' own.
    Copierligne1 = item("Copierligne1", QT_TRANSLATE_NOOP("TForm1", "Copier la ligne du véhicule"), 24643,
                        [this](TObject* s) { Copierligne1Click(s); });
    Collerligne1 = item("Collerligne1", QT_TRANSLATE_NOOP("TForm1", "Coller une ligne"), 24662,
                        [this](TObject* s) { Collerligne1Click(s); });
    Ajoutervehicule1 = item("Ajoutervehicule1", QT_TRANSLATE_NOOP("TForm1", "Ajouter un véhicule…"), 0,
                            [this](TObject* s) { Ajoutervehicule1Click(s); });
    Supprimervehicule1 = item("Supprimervehicule1", QT_TRANSLATE_NOOP("TForm1", "Supprimer le véhicule"), 0,
                              [this](TObject* s) { Supprimervehicule1Click(s); });
    // Alt+Backspace, the undo key of Windows' own edit boxes, and Ctrl+Shift+Y: Ctrl+Z keeps its meaning in a
    // box (the stock text back) and Ctrl+Alt+Z is « Valeurs par défaut ».
    AnnulerModification = item("AnnulerModification", QT_TRANSLATE_NOOP("TForm1", "Annuler"), 32776,
                               [this](TObject* s) { AnnulerModificationClick(s); });
    RetablirModification = item("RetablirModification", QT_TRANSLATE_NOOP("TForm1", "Rétablir"), 24665,
                                [this](TObject* s) { RetablirModificationClick(s); });
    N1 = item("N1", QT_TRANSLATE_NOOP("TForm1", "?"), 0, nullptr);
    Apropos1 =
        item("Apropos1", QT_TRANSLATE_NOOP("TForm1", "A propos ..."), 0, [this](TObject* s) { Apropos1Click(s); });

    for (auto* i : {Ouvrir1, Sauvegarder1, Enregistrersous1, Garderlamiseenpage1, FichiersRecents1, Fermer1, Quitter1})
        Fichier1->Add(i);
    // Read when the menu opens, not at start: another run may have changed the list meanwhile.
    Fichier1->OnClick = [this](TObject*) { recents_.remplirMenu(); };
    for (auto* i : {AnnulerModification, RetablirModification})
        Edition1->Add(i);
    for (auto* i : {Annuler1, Toutrinitialiser1, Copierligne1, Collerligne1, Ajoutervehicule1, Supprimervehicule1})
        Edition1->Add(i);
    Edition1->OnClick = [this](TObject* s) { Edition1Click(s); };
    N1->Add(Apropos1);
    // The language submenu: each name in its own language, whichever is shown.
    Langue1 = item("Langue1", "Langue / Language", 0, nullptr);
    Francais1 = item("Francais1", "Français", 0, [this](TObject* s) { LangueClick(s); });
    Anglais1 = item("Anglais1", "English", 0, [this](TObject* s) { LangueClick(s); });
    auto* langues = new QActionGroup(this);
    for (auto* i : {Francais1, Anglais1}) {
        i->setCheckable(true);
        langues->addAction(i);
        Langue1->Add(i);
    }
    (langueCourante() == Langue::anglais ? Anglais1 : Francais1)->setChecked(true);
    N1->Add(Langue1);
    for (auto* m : {Fichier1, Edition1, N1})
        MainMenu1->Add(m);
    SetMenu(MainMenu1);
    // Shortcuts work whether or not the menu bar has the focus.
    for (auto* i : {Ouvrir1, Sauvegarder1, Quitter1, Annuler1, Copierligne1, Collerligne1})
        addAction(i);
    for (auto* i : {AnnulerModification, RetablirModification})
        addAction(i);
}

void TForm1::construireFiltre()
{
    // Between the list's caption and the list, as wide as the list, and in the keyboard's tab chain between the tree
    // and the list.
    LabelFiltre = new TLabel(ClientArea());
    LabelFiltre->setObjectName(QStringLiteral("LabelFiltre"));
    traduire([this] { LabelFiltre->SetCaption(tr("Filtrer : ")); });
    EditFiltre = new TEdit(ClientArea());
    EditFiltre->setObjectName(QStringLiteral("EditFiltre"));
    EditFiltre->setFixedWidth(ListBox1->maximumWidth());
    EditFiltre->setClearButtonEnabled(true);
    traduire([this] {
        EditFiltre->setPlaceholderText(tr("partie d'un identifiant"));
        EditFiltre->setToolTip(
            tr("N'affiche que les véhicules dont l'identifiant contient ce texte (majuscules ou minuscules)"));
    });
    EditFiltre->OnChange = [this](TObject* s) { EditFiltreChange(s); };
    LabelFiltre->setBuddy(EditFiltre);
    gauche_->insertWidget(gauche_->indexOf(ListBox1), LabelFiltre);
    gauche_->insertWidget(gauche_->indexOf(ListBox1), EditFiltre);
    // Built after the window shows: shown now rather than from the event loop, so the tab chain has it at once.
    LabelFiltre->show();
    EditFiltre->show();
    QWidget::setTabOrder(TreeView1, EditFiltre);
    QWidget::setTabOrder(EditFiltre, ListBox1);
}

// ---------------------------------------------------------------------------------------------------------------
// Language

void TForm1::traduire(std::function<void()> poser)
{
    langue_.suivre(std::move(poser));
}

QString TForm1::traduit(const char* source)
{
    return QCoreApplication::translate("TForm1", source);
}

void TForm1::LangueClick(TObject* Sender)
{
    langue_.choisir(Sender == Anglais1 ? Langue::anglais : Langue::francais);
}

void TForm1::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retraduire();
    TForm::changeEvent(e);
}

void TForm1::retraduire()
{
    langue_.retraduire();
    afficherTitre();
    // The help of the vehicle shown is rebuilt in the new language; before any, it is the column names.
    plagesFaites().clear();
    const bool montre =
        caisseCourante && feuillesCachees_ && (categorie.genre == vireclat::Genre::Voiture || vue().choisi(*this));
    if (montre)
        aiderVehicule();
    marquerAjoutes();
    // The undo items name their steps in the new language.
    annulations_.mettreAJour();
    // Texts change widths: the window fits them again.
    ajusterTaille();
}

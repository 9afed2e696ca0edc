// What the main window remembers between runs: the recent files, the dialogs' folder, its place on screen.

#include "FichiersRecents.h"

#include "Reglages.h"
#include "Unit1.h"
#include "Utf8.h"
#include "data/Fichier.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

using vcl::TMenuItem;

namespace ui {

namespace {

// Wider than any name a user needs to tell two files apart; beyond, the menu would fill the screen.
constexpr int kCaracteresMax = 60;

// A long name shortened in its middle, whole folders left out so that the start and the file's own name show:
// « C:\Jeux\…\data\handling.cfg ». Names with too few folders are cut inside instead.
QString raccourci(const QString& nom, const QFontMetrics& m, int largeur)
{
    if (m.horizontalAdvance(nom) <= largeur)
        return nom;
    const QChar separateur = QDir::separator();
    const QStringList parties = nom.split(separateur);
    // The drive or root and the first folder: where the file is, at a glance.
    constexpr qsizetype kTete = 2;
    if (parties.size() > kTete + 1) {
        const QString debut = parties.mid(0, kTete).join(separateur) + separateur + QChar(0x2026);
        QString fin;
        // At least one folder is left out, and the file's name is always kept.
        for (qsizetype i = parties.size() - 1; i > kTete; --i) {
            const QString essai = separateur + parties[i] + fin;
            if (!fin.isEmpty() && m.horizontalAdvance(debut + essai) > largeur)
                break;
            fin = essai;
        }
        if (m.horizontalAdvance(debut + fin) <= largeur)
            return debut + fin;
    }
    return m.elidedText(nom, Qt::ElideMiddle, largeur);
}

} // namespace

void FichiersRecents::remplirMenu()
{
    f_.FichiersRecents1->Clear();
    // The submenu is made with its first item; it takes the menus' font.
    const QFontMetrics mesures(QApplication::font("QMenu"));
    const int largeur = mesures.averageCharWidth() * kCaracteresMax;
    int n = 0;
    // From what is remembered alone: a file on a share that stopped answering must not hold the menu. What is no
    // longer a file is told when chosen.
    for (const std::string& chemin : reglages::fichiersRecents()) {
        auto* i = new TMenuItem(&f_);
        i->setObjectName(QStringLiteral("FichierRecent%1").arg(++n));
        const QString nom = nomAffiche(chemin);
        // "&" in a name would mark an accelerator.
        i->SetCaption(
            QStringLiteral("&%1 %2").arg(n).arg(raccourci(nom, mesures, largeur).replace('&', QStringLiteral("&&"))));
        i->setToolTip(nom);
        i->OnClick = [this, chemin](vcl::TObject*) { ouvrir(chemin); };
        f_.FichiersRecents1->Add(i);
    }
    // The whole name of an entry shortened in the menu.
    if (QMenu* menu = f_.FichiersRecents1->menu())
        menu->setToolTipsVisible(true);
    f_.FichiersRecents1->SetEnabled(n > 0);
}

void FichiersRecents::ouvrir(const std::string& chemin)
{
    if (vireclat::ouvrableSansAttente(chemin) == std::errc::no_such_file_or_directory) {
        reglages::retirerRecent(chemin);
        f_.signaler(
            TForm1::tr("Le fichier « %1 » n'existe plus : il est retiré des fichiers récents.").arg(nomAffiche(chemin)),
            false);
        return;
    }
    f_.ouvrirChemin(chemin);
}

namespace {

// Whether `dossier` is a folder, asked on a thread of its own: a share that stopped answering keeps that thread,
// never the window. No answer in time counts as no.
bool dossierRepond(const std::string& dossier)
{
    constexpr auto kAttente = std::chrono::milliseconds(500);
    auto promesse = std::make_shared<std::promise<bool>>();
    std::future<bool> reponse = promesse->get_future();
    std::thread([promesse, dossier] {
        std::error_code e;
        promesse->set_value(std::filesystem::is_directory(dossier, e));
    }).detach();
    return reponse.wait_for(kAttente) == std::future_status::ready && reponse.get();
}

} // namespace

void FichiersRecents::proposerDernierDossier()
{
    if (std::exchange(dossierPropose_, true))
        return;
    const std::string dossier = reglages::dernierDossier();
    if (dossier.empty() || !dossierRepond(dossier))
        return;
    const std::string nom = f_.OpenDialog1->FileName();
    const std::size_t barre = nom.find_last_of("/\\");
    f_.OpenDialog1->SetFileName(dossier + (dossier.ends_with('/') ? "" : "/") +
                                (barre == std::string::npos ? nom : nom.substr(barre + 1)));
}

void FichiersRecents::placerCommeAvant()
{
    const auto g = reglages::geometrie();
    // An older version kept the frame's corner only.
    const auto coin = g ? std::optional<QPoint>() : reglages::position();
    if (!g && !coin)
        return;
    // On the screen the corner was on, else the primary one (a screen since unplugged), and whole on it.
    QScreen* ecran = QGuiApplication::screenAt(g ? g->client.topLeft() : *coin);
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect place = ecran->availableGeometry();
    // The frame around the client area; before the window manager framed the window its title bar is not known
    // yet: leave room for one.
    QMargins cadre(f_.geometry().left() - f_.frameGeometry().left(), f_.geometry().top() - f_.frameGeometry().top(),
                   f_.frameGeometry().right() - f_.geometry().right(),
                   f_.frameGeometry().bottom() - f_.geometry().bottom());
    if (cadre.top() <= 0)
        cadre.setTop(f_.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    if (!g) {
        QSize taille = f_.frameGeometry().size();
        if (taille.height() <= f_.geometry().height())
            taille.rheight() += cadre.top();
        const int x = std::max(place.left(), std::min(coin->x(), place.right() + 1 - taille.width()));
        const int y = std::max(place.top(), std::min(coin->y(), place.bottom() + 1 - taille.height()));
        f_.move(x, y);
        return;
    }
    // The client area is put back as it was: placing the frame instead would move the window by the frame's
    // size at every start under a window manager that frames it after it is placed.
    const QRect interieur = place.marginsRemoved(cadre);
    const QSize taille = g->client.size().expandedTo(f_.minimumSize()).boundedTo(interieur.size());
    const int x = std::max(interieur.left(), std::min(g->client.x(), interieur.right() + 1 - taille.width()));
    const int y = std::max(interieur.top(), std::min(g->client.y(), interieur.bottom() + 1 - taille.height()));
    f_.setGeometry(QRect(QPoint(x, y), taille));
    if (g->agrandie)
        f_.setWindowState(f_.windowState() | Qt::WindowMaximized);
}

} // namespace ui

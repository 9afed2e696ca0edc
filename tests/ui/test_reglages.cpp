// What the window remembers between runs: recent files, the dialogs' folder, its place on screen. Each "run" is
// a new main window over the same settings; whatever the settings hold is checked before it is used.

#include "Fenetre.h"
#include "Fixtures.h"
#include "ui/Reglages.h"
#include "ui/Utf8.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#endif

using namespace testui;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;

namespace {

// The dialogs give names with '/' on Windows too.
std::string barres(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

struct Reglages : ::testing::Test {
    DossierTemp d;
    // The game's own file, when this machine has one, is proposed before any remembered folder.
#ifdef _WIN32
    struct SansJeu {
        SansJeu() { testsupport::effacerClesJeu(); }
        ~SansJeu() { testsupport::effacerClesJeu(); }
    } sansJeu;
#else
    testsupport::Environnement env;
#endif
    Fenetre w;
    Repondeur r;

    void SetUp() override
    {
#ifndef _WIN32
        env.poser("WINEPREFIX", d / "sans-wine");
        env.poser("HOME", d.chemin().string());
#endif
    }

    std::string fichier(const std::string& nom, const std::string& masse = "1.0")
    {
        ecrireOctets(d / nom, complet("ADMIRAL " + masse + "\r\n"));
        return d / nom;
    }

    // The menu « Fichiers récents » as a user sees it once the Fichier menu opens.
    static QStringList recents(TForm1& f)
    {
        emit f.Fichier1->menu()->aboutToShow();
        QStringList titres;
        for (int i = 0; i < f.FichiersRecents1->Count(); ++i)
            titres << f.FichiersRecents1->Items(i)->Caption();
        return titres;
    }

    static QString titre(int n, const std::string& chemin)
    {
        return QStringLiteral("&%1 %2").arg(n).arg(ui::nomAffiche(chemin));
    }

    // A new run: a second main window over what the first one left.
    static std::unique_ptr<TForm1> relancer()
    {
        auto f = std::make_unique<TForm1>(nullptr);
        f->show();
        QApplication::setActiveWindow(f.get());
        [[maybe_unused]] const bool actif = QTest::qWaitForWindowActive(f.get());
        return f;
    }
};

} // namespace

TEST_F(Reglages, RecentFilesListTheLastEightOpenedOrSavedMostRecentFirstAndOpenAgain)
{
    EXPECT_EQ(recents(*w.f), QStringList{});
    EXPECT_FALSE(w.f->FichiersRecents1->isEnabled());

    std::vector<std::string> noms;
    for (int i = 0; i < 10; ++i) {
        noms.push_back(fichier("mod" + std::to_string(i) + ".cfg"));
        w.ouvrirFichier(noms.back(), r);
    }
    // Opened again, a file moves to the front instead of showing twice.
    w.ouvrirFichier(noms[5], r);
    // Saved under a new name, the new name comes first.
    r.fichier(d / "copie.cfg");
    w.f->Enregistrersous1->trigger();

    const QStringList attendus = {titre(1, d / "copie.cfg"), titre(2, noms[5]), titre(3, noms[9]), titre(4, noms[8]),
                                  titre(5, noms[7]),         titre(6, noms[6]), titre(7, noms[4]), titre(8, noms[3])};
    EXPECT_EQ(recents(*w.f), attendus);
    EXPECT_TRUE(w.f->FichiersRecents1->isEnabled());
    w.f->Close();

    // The next run lists them too, and one click opens the file.
    const auto f = relancer();
    EXPECT_EQ(recents(*f), attendus);
    // A short list fails here rather than crashing on the missing item.
    ASSERT_GT(f->FichiersRecents1->Count(), 2);
    f->FichiersRecents1->Items(2)->trigger();
    QTest::qWait(10);
    EXPECT_EQ(f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : mod9.cfg"));
    const QStringList apres = recents(*f);
    ASSERT_FALSE(apres.isEmpty());
    EXPECT_EQ(apres.front(), titre(1, noms[9]));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Reglages, ARecentFileThatIsGoneLeavesTheListWithAWordAndNothingElseChanges)
{
    const std::string a = fichier("a.cfg", "2.0");
    const std::string b = fichier("b.cfg", "3.0");
    w.ouvrirFichier(a, r);
    w.ouvrirFichier(b, r);
    std::filesystem::remove(a);

    ASSERT_EQ(recents(*w.f), (QStringList{titre(1, b), titre(2, a)}));
    w.f->FichiersRecents1->Items(1)->trigger();
    QTest::qWait(10);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(
        r.messages[0],
        QStringLiteral("Le fichier « %1 » n'existe plus : il est retiré des fichiers récents.").arg(ui::nomAffiche(a)));
    EXPECT_EQ(w.f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : b.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "3.0");
    EXPECT_EQ(recents(*w.f), QStringList{titre(1, b)});
}

TEST_F(Reglages, ARecentFileNameWithAmpersandsShowsWholeAndOpens)
{
    // "&" marks a menu's accelerator: a name holding one must show it, and no letter of it underlined instead.
    const char* const noms[] = {"R&D.cfg", "a&&b.cfg", "&.cfg", "fin&"};
    for (const char* nom : noms)
        w.ouvrirFichier(fichier(nom), r);
    const QStringList titres = recents(*w.f);
    ASSERT_EQ(titres.size(), static_cast<qsizetype>(std::size(noms)));
    for (std::size_t i = 0; i < std::size(noms); ++i) {
        SCOPED_TRACE(noms[i]);
        const int n = static_cast<int>(std::size(noms) - i);
        // The text a user reads, accelerator marks taken out.
        EXPECT_EQ(w.f->FichiersRecents1->Items(n - 1)->iconText(),
                  QStringLiteral("%1 %2").arg(n).arg(ui::nomAffiche(d / noms[i])));
    }
    w.f->FichiersRecents1->Items(3)->trigger();
    QTest::qWait(10);
    EXPECT_EQ(w.f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : R&D.cfg"));
    EXPECT_TRUE(r.messages.empty());
}

TEST_F(Reglages, OneRecentEntryPerFileHoweverItsNameIsSpelled)
{
    const std::string a = fichier("Mod.cfg", "2.0");
    const std::string b = fichier("autre.cfg", "3.0");
    w.ouvrirFichier(a, r);
    w.ouvrirFichier(b, r);
#ifdef _WIN32
    // The dialog gives "/", "Ouvrir avec" and a hand-typed name "\", in any case: one file, the name used last on top.
    std::string natif = a;
    std::replace(natif.begin(), natif.end(), '/', '\\');
    std::string casse = natif;
    std::transform(casse.begin(), casse.end(), casse.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    ASSERT_NE(casse, natif);
    for (const std::string& nom : {natif, casse}) {
        w.f->ouvrirChemin(nom);
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "2.0");
    }
    const QStringList attendus = {titre(1, casse), titre(2, b)};
    EXPECT_EQ(recents(*w.f), attendus);
    for (const QString& t : recents(*w.f))
        EXPECT_FALSE(t.contains(u'/')) << t.toStdString();
    // A list an older version saved with the same file twice shows it once.
    reglages::poser("fichiersRecents",
                    QVariantList{QByteArray::fromStdString(casse), QByteArray::fromStdString(barres(b)),
                                 QByteArray::fromStdString(barres(a)), QByteArray::fromStdString(b)});
    EXPECT_EQ(reglages::fichiersRecents(), (std::vector<std::string>{casse, barres(b)}));
    // Removing a file that is gone takes every spelling of it.
    reglages::retirerRecent(a);
    EXPECT_EQ(reglages::fichiersRecents(), std::vector<std::string>{barres(b)});
#else
    // Names that differ by case are two files here.
    const std::string c = fichier("mod.cfg", "4.0");
    w.ouvrirFichier(c, r);
    EXPECT_EQ(recents(*w.f), (QStringList{titre(1, c), titre(2, b), titre(3, a)}));
#endif
    EXPECT_TRUE(r.messages.empty());
}

TEST_F(Reglages, ALongRecentNameIsShortenedInItsMiddleAndShownWholeInItsTooltip)
{
    std::string dossier = d / "Jeux";
    for (int i = 0; i < 3; ++i)
        dossier += "/un dossier au nom assez long " + std::to_string(i);
    std::filesystem::create_directories(dossier + "/data");
    const std::string longue = dossier + "/data/handling.cfg";
    ecrireOctets(longue, complet("ADMIRAL 5.0\r\n"));
    const std::string courte = fichier("court.cfg");
    w.ouvrirFichier(longue, r);
    w.ouvrirFichier(courte, r);

    emit w.f->Fichier1->menu()->aboutToShow();
    ASSERT_EQ(w.f->FichiersRecents1->Count(), 2);
    QMenu* menu = w.f->FichiersRecents1->menu();
    EXPECT_TRUE(menu->toolTipsVisible());
    const QFontMetrics mesures(menu->font());

    // The short name stands whole.
    EXPECT_EQ(w.f->FichiersRecents1->Items(0)->iconText(), QStringLiteral("1 %1").arg(ui::nomAffiche(courte)));
    EXPECT_EQ(w.f->FichiersRecents1->Items(0)->toolTip(), ui::nomAffiche(courte));

    const QString entier = ui::nomAffiche(longue);
    const QString montre = w.f->FichiersRecents1->Items(1)->iconText().mid(2);
    EXPECT_EQ(w.f->FichiersRecents1->Items(1)->toolTip(), entier);
    const QString sep = QDir::toNativeSeparators(QStringLiteral("/"));
    // Whole folders left out between the start and the file's name with its folder.
    const qsizetype trou = montre.indexOf(QChar(0x2026));
    ASSERT_GT(trou, 0) << montre.toStdString();
    EXPECT_TRUE(entier.startsWith(montre.left(trou))) << montre.toStdString();
    EXPECT_TRUE(entier.endsWith(montre.mid(trou + 1))) << montre.toStdString();
    EXPECT_TRUE(montre.mid(trou - 1, 3) == sep + QChar(0x2026) + sep) << montre.toStdString();
    EXPECT_TRUE(montre.endsWith(sep + QStringLiteral("data") + sep + QStringLiteral("handling.cfg")))
        << montre.toStdString();
    EXPECT_LT(mesures.horizontalAdvance(montre), mesures.horizontalAdvance(entier));
    EXPECT_LE(mesures.horizontalAdvance(montre), mesures.averageCharWidth() * 60);
    // The entry opens the file its whole name names.
    w.f->FichiersRecents1->Items(1)->trigger();
    QTest::qWait(10);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "5.0");
    EXPECT_TRUE(r.messages.empty());
}

TEST_F(Reglages, WithUnsavedChangesARecentFileAsksFirst)
{
    const std::string a = fichier("a.cfg", "2.0");
    const std::string b = fichier("b.cfg", "3.0");
    w.ouvrirFichier(a, r);
    w.ouvrirFichier(b, r);
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "4.5");
    ASSERT_TRUE(w.f->modifie());

    r.bouton("Annuler");
    ASSERT_EQ(recents(*w.f).size(), 2);
    w.f->FichiersRecents1->Items(1)->trigger();
    QTest::qWait(10);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].startsWith("Les modifications de « b.cfg »")) << r.messages[0].toStdString();
    EXPECT_EQ(w.f->Caption(), QStringLiteral("Vireclat V1.0b - Ouverture de : b.cfg"));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "4.5");
}

TEST_F(Reglages, TheDialogsStartInTheLastFolderUsedWhenNoGameFileIsProposed)
{
    std::filesystem::create_directory(d / "mods");
    const std::string a = fichier("mods/a.cfg");
    w.ouvrirFichier(a, r);
    w.f->Close();

    // Next run: the open dialog and, before any open, the save dialog start in that folder.
    const auto f = relancer();
    r.annuler();
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(barres(f->OpenDialog1->FileName()), barres(d / "mods/handling.cfg"));
    r.annuler();
    f->Enregistrersous1->trigger();
    EXPECT_EQ(barres(f->SaveDialog1->FileName()), barres(d / "mods/handling.cfg"));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Reglages, TheWindowComesBackWhereItWasAndAlwaysWholeOnAScreen)
{
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // Somewhere else than centred, smaller than its own size, within the room the screen leaves.
    const QSize taille = w.f->size() - QSize(60, 40);
    const QSize reste = ecran.size() - w.f->frameGeometry().size();
    ASSERT_GT(reste.height(), 20);
    const QRect ici(ecran.topLeft() + QPoint(std::min(3, reste.width()), 20) +
                        (w.f->geometry().topLeft() - w.f->frameGeometry().topLeft()),
                    taille);
    w.f->setGeometry(ici);
    w.f->Close();
    // Start after start, the same place and size: nothing creeps.
    for (int i = 0; i < 10; ++i) {
        auto f = relancer();
        EXPECT_EQ(f->geometry(), ici) << "start " << i + 2;
        f->Close();
    }

    // Maximised it comes back maximised, and its own size is kept for when it is restored.
    {
        auto f = relancer();
        f->showMaximized();
        QApplication::processEvents();
        f->Close();
        f = relancer();
        EXPECT_TRUE(f->isMaximized());
        f->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(f->geometry(), ici);
        f->Close();
    }

    // A place off every screen, or half off one, or larger than the screen, is brought back whole onto a screen;
    // so is the frame's corner an older version kept.
    reglages::poser("fenetre/agrandie", false);
    struct Cas {
        const char* cle;
        QVariant valeur;
    } cas[] = {
        {"fenetre/geometrie", QRect(-20000, -20000, 700, 400)},
        {"fenetre/geometrie", QRect(ecran.right() - 10, ecran.bottom() - 10, 700, 400)},
        {"fenetre/geometrie", QRect(ecran.topLeft(), ecran.size() * 2)},
        {"fenetre/position", QPoint(-20000, -20000)},
        {"fenetre/position", QPoint(ecran.right() - 10, ecran.bottom() - 10)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur.toString().toStdString() + c.cle);
        if (std::string(c.cle) == "fenetre/position")
            reglages::poser("fenetre/geometrie", QVariant());
        reglages::poser(c.cle, c.valeur);
        auto f = relancer();
        EXPECT_TRUE(ecran.contains(f->frameGeometry())) << c.cle;
        // Closed, it records where it is now.
        reglages::poser("fenetre/geometrie", QVariant());
        f->Close();
        EXPECT_EQ(reglages::valeur("fenetre/geometrie").toRect(), f->geometry());
        reglages::poser("fenetre/geometrie", QVariant());
    }
}

TEST_F(Reglages, SettingsHoldingNonsenseAreIgnored)
{
    const std::string bon = fichier("bon.cfg");
    std::filesystem::create_directory(d / "dossier.cfg");
    QVariantList liste = {QByteArray(),
                          42,
                          QStringLiteral("texte"),
                          QByteArray("avec\0nul", 8),
                          QByteArray::fromStdString(d / "dossier.cfg"),
                          QByteArray::fromStdString(bon),
                          QByteArray::fromStdString(bon)};
#ifndef _WIN32
    ASSERT_EQ(mkfifo((d / "tube.cfg").c_str(), 0644), 0);
    liste.append(QByteArray::fromStdString(d / "tube.cfg"));
#endif
    reglages::poser("fichiersRecents", liste);
    reglages::poser("dernierDossier", 12);
    reglages::poser("fenetre/position", QStringLiteral("partout"));
    reglages::poser("fenetre/geometrie", QStringLiteral("partout"));
    reglages::poser("fenetre/agrandie", QStringLiteral("partout"));

    // The menu lists what is remembered without looking at it (a share that stopped answering would hold it);
    // what is not a file is told when chosen.
    const auto f = relancer();
    EXPECT_EQ(recents(*f), (QStringList{titre(1, d / "dossier.cfg"), titre(2, bon)
#ifndef _WIN32
                                                                         ,
                                        titre(3, d / "tube.cfg")
#endif
                           }));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f->frameGeometry().center(), ecran.center());
    r.annuler();
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f->OpenDialog1->FileName(), "handling.cfg");

    // Not a list at all.
    reglages::poser("fichiersRecents", QStringLiteral("bon.cfg"));
    EXPECT_EQ(recents(*f), QStringList{});
}

#ifndef _WIN32

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

double secondesDepuis(Horloge::time_point t0)
{
    return std::chrono::duration<double>(Horloge::now() - t0).count();
}

// What is written on standard error meanwhile, through a file of the test's.
class CaptureErreurs {
public:
    explicit CaptureErreurs(std::string fichier) : fichier_(std::move(fichier))
    {
        std::fflush(stderr);
        ancien_ = ::dup(2);
        const int fd = ::open(fichier_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~CaptureErreurs() { fin(); }
    // Lines that speak of the settings.
    std::vector<std::string> fin()
    {
        if (ancien_ >= 0) {
            std::fflush(stderr);
            ::dup2(ancien_, 2);
            ::close(std::exchange(ancien_, -1));
        }
        std::vector<std::string> lignes;
        std::istringstream texte(testsupport::lireOctets(fichier_));
        for (std::string l; std::getline(texte, l);)
            if (l.find("réglages") != std::string::npos)
                lignes.push_back(l);
        return lignes;
    }

private:
    std::string fichier_;
    int ancien_ = -1;
};

// A FUSE mount whose server never answers, as a network share that stopped answering: whatever touches it waits
// until the connection is cut (arreter). Made without any FUSE library: a FUSE device node of the test's own
// (mknod beside the mount point, so the machine's device file is never opened) and mount(2), as root.
class MontageMuet {
public:
    explicit MontageMuet(std::string point) : point_(std::move(point))
    {
        if (::getuid() != 0) {
            raison_ = "not root: cannot mount a FUSE file system";
            return;
        }
        const std::string noeud = point_ + ".fuse";
        if (::mknod(noeud.c_str(), S_IFCHR | 0600, makedev(10, 229)) != 0) {
            raison_ = std::string("cannot make a FUSE device node in the test's folder: ") + std::strerror(errno);
            return;
        }
        const int fd = ::open(noeud.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            raison_ = "the test's FUSE device node: " + std::string(std::strerror(errno));
            return;
        }
        fs::create_directory(point_);
        const std::string options = "fd=" + std::to_string(fd) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("vireclat-test", point_.c_str(), "fuse.vireclat-test", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0) {
            raison_ = std::string("mount of a FUSE file system refused: ") + std::strerror(errno);
            ::close(fd);
            return;
        }
        fd_ = fd;
    }
    ~MontageMuet()
    {
        arreter();
        if (minuterie_.joinable())
            minuterie_.join();
        if (raison_.empty())
            ::umount2(point_.c_str(), MNT_DETACH);
    }
    // Empty when mounted, else why not.
    const std::string& raison() const { return raison_; }
    void arreter()
    {
        if (const int fd = fd_.exchange(-1); fd >= 0)
            ::close(fd);
    }
    // Cuts the connection after `delai`: a test that did wait then ends, and fails on the time it took.
    void arreterDans(std::chrono::milliseconds delai)
    {
        minuterie_ = std::thread([this, delai] {
            for (const auto t0 = Horloge::now(); fd_ >= 0 && Horloge::now() - t0 < delai;)
                std::this_thread::sleep_for(10ms);
            arreter();
        });
    }

private:
    std::string point_;
    std::string raison_;
    std::atomic<int> fd_{-1};
    std::thread minuterie_;
};

} // namespace

TEST_F(Reglages, TheFileMenuAndTheDialogsDoNotWaitOnAShareThatStoppedAnswering)
{
    MontageMuet recentsLoin(d / "partage");
    MontageMuet dossierLoin(d / "autre-partage");
    if (!recentsLoin.raison().empty() || !dossierLoin.raison().empty())
        GTEST_SKIP() << recentsLoin.raison() << dossierLoin.raison();
    const std::string bon = fichier("bon.cfg");
    const std::string loin = d / "partage/handling.cfg";
    reglages::poser("fichiersRecents", QVariantList{QByteArray::fromStdString(loin), QByteArray::fromStdString(bon)});
    reglages::poser("dernierDossier", QByteArray::fromStdString(d / "autre-partage/mods"));

    recentsLoin.arreterDans(4s);
    const auto f = relancer();
    auto t0 = Horloge::now();
    EXPECT_EQ(recents(*f), (QStringList{titre(1, loin), titre(2, bon)}));
    EXPECT_LT(secondesDepuis(t0), 1.0) << "the Fichier menu waited on a remembered file";

    // The open dialog starts elsewhere when the remembered folder does not answer in time.
    dossierLoin.arreterDans(4s);
    r.annuler();
    QApplication::setActiveWindow(f.get());
    t0 = Horloge::now();
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_LT(secondesDepuis(t0), 2.0) << "the open dialog waited on the remembered folder";
    EXPECT_EQ(f->OpenDialog1->FileName(), "handling.cfg");
    EXPECT_EQ(r.sansReponse, 0);
}

// Whatever sits where the settings are, the window shows at once, that thing is left as it was, and one line on
// standard error says the settings are not saved this run.
TEST_F(Reglages, HostileSettingsAreNeitherWaitedOnNorReplaced)
{
    const fs::path conf = reglages::chemin().toStdString();
    const fs::path verrou = conf.string() + ".lock";
    const std::string ordinaire = "[fenetre]\nposition=@Point(5 25)\n";
    const std::string gros = std::string(std::size_t{2} << 20, '#');
    struct Cas {
        const char* nom;
        // Sets the place up; returns why the case cannot run here, or nothing.
        std::function<std::optional<std::string>()> poser;
        std::function<void()> verifier;
    };
    const std::vector<Cas> cas = {
        {"a link to a character device",
         [&]() -> std::optional<std::string> {
             if (::mknod((d / "peripherique").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string("mknod: ") + std::strerror(errno) + " (a device node needs root)";
             fs::create_symlink(d / "peripherique", conf);
             return std::nullopt;
         },
         [&] {
             EXPECT_TRUE(fs::is_symlink(conf));
             EXPECT_TRUE(fs::is_character_file(d / "peripherique"));
         }},
        {"a FIFO",
         [&]() -> std::optional<std::string> {
             EXPECT_EQ(::mkfifo(conf.c_str(), 0600), 0);
             return std::nullopt;
         },
         [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(conf))); }},
        {"a folder",
         [&]() -> std::optional<std::string> {
             fs::create_directory(conf);
             return std::nullopt;
         },
         [&] { EXPECT_TRUE(fs::is_directory(fs::symlink_status(conf))); }},
        {"a settings file of 2 MiB",
         [&]() -> std::optional<std::string> {
             ecrireOctets(conf, gros);
             return std::nullopt;
         },
         [&] { EXPECT_TRUE(testsupport::lireOctets(conf) == gros); }},
        {"a folder named as the lock",
         [&]() -> std::optional<std::string> {
             ecrireOctets(conf, ordinaire);
             fs::create_directory(verrou);
             return std::nullopt;
         },
         [&] {
             EXPECT_EQ(testsupport::lireOctets(conf), ordinaire);
             EXPECT_TRUE(fs::is_directory(verrou));
         }},
        {"a lock another host holds",
         [&]() -> std::optional<std::string> {
             ecrireOctets(conf, ordinaire);
             ecrireOctets(verrou, "4242\nvireclat\nun-autre-hote\n");
             return std::nullopt;
         },
         [&] {
             EXPECT_EQ(testsupport::lireOctets(conf), ordinaire);
             EXPECT_TRUE(fs::is_regular_file(verrou));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(conf.parent_path());
        fs::create_directories(conf.parent_path());
        if (const auto pourquoi = c.poser()) {
            std::cout << "[ SKIPPED  ] " << c.nom << ": " << *pourquoi << "\n";
            continue;
        }
        reglages::recharger();
        std::vector<std::string> dit;
        {
            CaptureErreurs erreurs(d / "stderr.txt");
            const auto t0 = Horloge::now();
            auto f = relancer();
            const double secondes = secondesDepuis(t0);
            std::cout << c.nom << ": the window showed in " << secondes << " s\n";
            EXPECT_LT(secondes, 5.0);
            // Opening a file and closing the window save the recent files and the window's place.
            f->ouvrirChemin(fichier("a.cfg"));
            f->Close();
            f.reset();
            dit = erreurs.fin();
        }
        c.verifier();
        EXPECT_EQ(dit.size(), 1u);
        for (const std::string& l : dit) {
            EXPECT_NE(l.find(conf.string()), std::string::npos) << l;
            EXPECT_NE(l.find("ne seront pas enregistrés"), std::string::npos) << l;
            EXPECT_EQ(l.find("handling"), std::string::npos) << l;
        }
    }
    fs::remove_all(conf.parent_path());
    reglages::recharger();
}

// A dotfile manager's link to a file the user owns stays a link: the file it leads to gets the settings.
TEST_F(Reglages, ALinkToTheSettingsIsKeptAndItsFileUpdated)
{
    const fs::path conf = reglages::chemin().toStdString();
    fs::remove_all(conf.parent_path());
    fs::create_directories(conf.parent_path());
    testsupport::creerFichier(d / "dotfiles/vireclat.conf", "");
    fs::create_symlink(d / "dotfiles/vireclat.conf", conf);
    reglages::recharger();
    const std::string a = fichier("a.cfg");
    {
        CaptureErreurs erreurs(d / "stderr.txt");
        w.ouvrirFichier(a, r);
        EXPECT_EQ(erreurs.fin(), std::vector<std::string>{});
    }
    EXPECT_TRUE(fs::is_symlink(conf));
    EXPECT_NE(testsupport::lireOctets(d / "dotfiles/vireclat.conf").find("a.cfg"), std::string::npos);
    reglages::recharger();
    EXPECT_EQ(reglages::fichiersRecents(), std::vector<std::string>{a});
    fs::remove_all(conf.parent_path());
    reglages::recharger();
}

#endif

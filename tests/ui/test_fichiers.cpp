#include "Fenetre.h"
#include "Fixtures.h"
#include "data/TexteFichier.h"
#include "ui/Reglages.h"
#include "ui/Traduction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testui;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
using testsupport::texteStock;
using vireclat::versModeTexte;

namespace {

// A name as the window shows it: with the system's own separators.
QString affiche(const std::string& chemin)
{
    return QDir::toNativeSeparators(QString::fromStdString(chemin));
}

namespace fs = std::filesystem;

struct Jeton {
    const char* id; // a car line's identifier
    std::size_t index; // 0 is the identifier, 1 fMass...
    const char* texte;
};

// What a save writes, built from the stock text with string operations only, never with the model under test:
// the stock's vehicle lines in their order with some tokens replaced, ";", then the "^" lines of the file that
// was opened; CR LF. The flag texts of the vehicles that were shown have eight digits.
std::string sortieAttendue(std::initializer_list<Jeton> jetons, std::initializer_list<const char*> montres,
                           const std::string& anim = {})
{
    constexpr std::size_t kModelFlags = 31, kHandlingFlags = 32;
    std::istringstream stock(texteStock());
    std::string sortie;
    for (std::string ligne; std::getline(stock, ligne) && ligne[0] != '^';) {
        std::vector<std::string> t;
        std::istringstream mots(ligne);
        for (std::string m; mots >> m;)
            t.push_back(m);
        for (const auto& j : jetons)
            if (t[0] == j.id)
                t.at(j.index) = j.texte;
        for (const char* id : montres)
            if (t[0] == id)
                for (auto i : {kModelFlags, kHandlingFlags})
                    t.at(i).insert(0, 8 - t[i].size(), '0');
        for (std::size_t i = 0; i < t.size(); ++i)
            sortie += (i ? " " : "") + t[i];
        sortie += '\n';
    }
    sortie += ';';
    std::istringstream lignesAnim(anim);
    for (std::string l; std::getline(lignesAnim, l);)
        sortie += '\n' + l;
    return versModeTexte(sortie);
}

// The stock's "^" lines.
std::string animStock()
{
    const std::string s = texteStock();
    return s.substr(s.find("\n^") + 1);
}

#ifndef _WIN32
// Ends the test program with a reason if the window blocks: an open that waits on a FIFO would hang here until
// CTest's timeout, which says nothing of why.
class Chien {
public:
    explicit Chien(unsigned secondes)
    {
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            static const char texte[] = "\nFAILED: the window blocked (an open waited on a FIFO or a device)\n";
            (void)!::write(2, texte, sizeof texte - 1);
            ::_exit(1);
        };
        ::sigaction(SIGALRM, &sa, &ancien_);
        ::alarm(secondes);
    }
    ~Chien()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &ancien_, nullptr);
    }
    Chien(const Chien&) = delete;
    Chien& operator=(const Chien&) = delete;

private:
    struct sigaction ancien_ {};
};
#endif

void ctrlS(Fenetre& w)
{
    w.raccourci(Qt::Key_S);
}

#ifndef _WIN32
// Isolates the registry lookup from the machine's own Wine prefix.
struct SansRegistre {
    DossierTemp d;
    testsupport::Environnement env;
    SansRegistre() { env.poser("WINEPREFIX", d.chemin().string()); }
};

// Writes a Wine prefix's registry entry for a game installed in the prefix; returns where its handling.cfg goes
// (its folder exists, the file does not).
std::string jeuDansPrefixe(const fs::path& prefixe)
{
    fs::create_directories(prefixe / "drive_c/Jeux/GTA San Andreas/data");
    ecrireOctets((prefixe / "system.reg").string(),
                 "WINE REGISTRY Version 2\n\n[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\n"
                 "\"ExePath\"=\"\\\"C:\\\\Jeux\\\\GTA San Andreas\\\\gta_sa.exe\\\"\"\n");
    return (prefixe / "drive_c/Jeux/GTA San Andreas/data/handling.cfg").string();
}
#else
// The registry holds no game or Steam key during a test (these tests run one at a time).
struct SansRegistre {
    DossierTemp d;
    SansRegistre() { testsupport::effacerClesJeu(); }
    ~SansRegistre() { testsupport::effacerClesJeu(); }
    SansRegistre(const SansRegistre&) = delete;
    SansRegistre& operator=(const SansRegistre&) = delete;
};

// The game's key as its 32-bit installer writes it, for a game installed in `dossier`; returns where its
// handling.cfg goes (its folder exists, the file does not).
std::string jeuDansPrefixe(const fs::path& dossier)
{
    const fs::path jeu = dossier / L"Jeux \u00C9t\u00E9" / "GTA San Andreas";
    fs::create_directories(jeu / "data");
    EXPECT_EQ(testsupport::reg(L"add \"" + std::wstring(testsupport::kCleJeu) + L"\" /v ExePath /t REG_SZ /d \"\\\"" +
                               (jeu / "gta_sa.exe").wstring() + L"\\\"\" /f /reg:32"),
              0);
    const std::u8string nom = (jeu / "data" / "handling.cfg").u8string();
    return std::string(nom.begin(), nom.end());
}
#endif

// Names the model takes are UTF-8, whatever the system's code page.
fs::path nomUtf8(const std::string& nom)
{
    return fs::path(std::u8string(nom.begin(), nom.end()));
}

void taper(TGTAEdit* e, const char* texte)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

class Files : public ::testing::Test {
protected:
    SansRegistre registre;
    DossierTemp d;
    Fenetre w;
};

// The stock written to `h`, opened through the dialog, and the vehicle `id` of category `categorie` shown.
void ouvrirLeStockEtChoisir(Fenetre& fenetre, Repondeur& r, const std::string& h, int categorie, const char* id)
{
    ecrireOctets(h, texteStock());
    fenetre.ouvrirFichier(h, r);
    fenetre.categorie(categorie);
    fenetre.choisir(id);
}

} // namespace

TEST_F(Files, OpenThroughTheDialogThenSaveWritesTheFileBack)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, testsupport::miseEnPageJeu(texteStock()));

    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    EXPECT_EQ(r.sansReponse, 0);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(w.f->ListBox1->count(), 162);
    EXPECT_EQ(w.f->TreeView1->Selected()->Text(), "Voitures");
    EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
    EXPECT_EQ(w.f->lignesAnim.size(), 30u);

    w.choisir("BANSHEE");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    taper(masse, "1234.5");
    ctrlS(w);
    EXPECT_EQ(r.sansReponse, 0);

    EXPECT_EQ(lireOctets(chemin), sortieAttendue({{"BANSHEE", 1, "1234.5"}}, {"ADMIRAL", "BANSHEE"}, animStock()));
    // After a save the selected vehicle is still shown and bound.
    EXPECT_EQ(w.f->EditID->Text(), "BANSHEE");
    EXPECT_EQ(masse->pValeur, &w.caisse("BANSHEE").fMass.valeur);
}

TEST_F(Files, CancellingTheOpenDialogReadsNothing)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 1.0\r\n"));
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    w.caisse("ADMIRAL").fMass.valeur = "7.0";

    r.annuler();
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.0");
    ASSERT_EQ(r.proposes.size(), 2u);
    EXPECT_EQ(r.proposes[1], "handling.cfg"); // the file opened last is proposed again
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, ACancelledOpenLeavesTheSaveTargetAlone)
{
    // The game's file is proposed by every open; escaping the dialog must not make it the save target.
    const std::string jeu = jeuDansPrefixe(registre.d.chemin());
    ecrireOctets(jeu, complet("; the game's own file\r\nADMIRAL 5.0\r\n"));
    const std::string modA = d / "moda.cfg";
    ecrireOctets(modA, complet("ADMIRAL 6.0\r\n"));

    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(modA, r);
    ASSERT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg");
    r.annuler();
    w.raccourci(Qt::Key_O);
    ctrlS(w);

    EXPECT_EQ(r.sansReponse, 0);
    ASSERT_EQ(r.proposes.size(), 2u);
    EXPECT_EQ(r.proposes[1], "handling.cfg");
    EXPECT_EQ(lireOctets(jeu), complet("; the game's own file\r\nADMIRAL 5.0\r\n"));
    EXPECT_EQ(lireOctets(modA), sortieAttendue({{"ADMIRAL", 1, "6.0"}}, {"ADMIRAL"}));
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
}

TEST_F(Files, AFileThatCannotBeOpenedChangesNothing)
{
    // Before any file and after one: caption, model, list and the save target stay as they were.
    // A FIFO and a device are refused from their type, without waiting on them or reading them.
    ecrireOctets(d / "fichier", "x");
    fs::create_directory(d / "dossier.cfg");
    const std::string modA = d / "moda.cfg";
    ecrireOctets(modA, complet("ADMIRAL 6.0\r\n"));
#ifdef _WIN32
    const std::vector<std::string> rates = {d / "absent.cfg", d / "fichier/h.cfg", d / "dossier.cfg"};
#else
    ASSERT_EQ(mkfifo((d / "tube.cfg").c_str(), 0644), 0);
    std::vector<std::string> rates = {d / "absent.cfg", d / "fichier/h.cfg", d / "dossier.cfg", d / "tube.cfg"};
    // The device is the test's own: the save below must not reach the machine's own device file.
    std::string sansPeripherique;
    const auto zero = testsupport::peripherique(d, testsupport::Peripherique::zero, "zero.cfg", sansPeripherique);
    if (zero)
        rates.push_back(*zero);
    const Chien chien(60);
#endif

    for (const std::string& chemin : rates) {
        Repondeur r;
        r.fichier(chemin).ok();
        w.raccourci(Qt::Key_O);
        ASSERT_EQ(r.messages.size(), 1u) << chemin;
        EXPECT_TRUE(r.messages[0].startsWith("Impossible d'ouvrir le fichier « " + affiche(chemin)))
            << r.messages[0].toStdString();
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b");
        EXPECT_TRUE(w.f->modeCreation);
        EXPECT_EQ(w.f->ListBox1->count(), 0);
        EXPECT_EQ(r.sansReponse, 0);
    }

    Repondeur r;
    w.ouvrirFichier(modA, r);
    for (const std::string& chemin : rates) {
        r.fichier(chemin).ok();
        w.raccourci(Qt::Key_O);
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg") << chemin;
        EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL") << chemin;
        EXPECT_EQ(w.f->ListBox1->count(), 162) << chemin;
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0") << chemin;
    }
    EXPECT_EQ(r.messages.size(), std::size(rates));
    ctrlS(w);
    EXPECT_EQ(r.sansReponse, 0);
    EXPECT_EQ(lireOctets(modA), sortieAttendue({{"ADMIRAL", 1, "6.0"}}, {"ADMIRAL"}));
    EXPECT_FALSE(fs::exists(rates[0]));
    EXPECT_EQ(lireOctets(d / "fichier"), "x");
    EXPECT_TRUE(fs::is_directory(rates[2]));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo(rates[3]));
    EXPECT_TRUE(r.messages[3].contains("ce n'est pas un fichier ordinaire")) << r.messages[3].toStdString();
    if (!zero)
        GTEST_SKIP() << "the device case did not run: " << sansPeripherique;
    EXPECT_TRUE(r.messages[4].contains("ce n'est pas un fichier ordinaire")) << r.messages[4].toStdString();
#endif
}

#ifndef _WIN32

TEST_F(Files, SafeSavingThroughTheRealDialogs)
{
    // A link opened through the dialog: the file it names is saved and the link stays a link.
    const std::string vrai = d / "vrai.cfg";
    const std::string lien = d / "lien.cfg";
    ecrireOctets(vrai, complet("ADMIRAL 6.0\r\n"));
    fs::create_symlink(vrai, lien);
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(lien, r);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : lien.cfg");
    taper(w.controle<TGTAEdit>("EditfMass"), "2.5");
    ctrlS(w);
    EXPECT_TRUE(fs::is_symlink(lien));
    EXPECT_EQ(lireOctets(vrai), sortieAttendue({{"ADMIRAL", 1, "2.5"}}, {"ADMIRAL"}));

    // A FIFO chosen in "Enregistrer sous ...": the dialog's own question about replacing it, then a refusal.
    const std::string tube = d / "tube.cfg";
    ASSERT_EQ(mkfifo(tube.c_str(), 0644), 0);
    r.fichier(tube)
        .puis([](QWidget* boite) {
            auto* b = qobject_cast<QMessageBox*>(boite);
            ASSERT_NE(b, nullptr) << "expected the dialog's question about replacing the file";
            QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
        })
        .ok();
    w.f->Enregistrersous1->trigger();
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_TRUE(r.messages[1].startsWith("Impossible d'enregistrer le fichier « " + QString::fromStdString(tube)))
        << r.messages[1].toStdString();
    EXPECT_TRUE(r.messages[1].contains("ce n'est pas un fichier ordinaire")) << r.messages[1].toStdString();
    EXPECT_TRUE(fs::is_fifo(tube));

    // The same FIFO through the open dialog: refused at once, nothing changes.
    r.fichier(tube).ok();
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_TRUE(r.messages[2].startsWith("Impossible d'ouvrir le fichier « " + QString::fromStdString(tube)))
        << r.messages[2].toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : lien.cfg");
    EXPECT_EQ(r.sansReponse, 0);
}

TEST(FilesAsAnotherUser, AReadOnlyFileIsRefusedAndKept)
{
    if (getuid() == 0) {
        // Root may write any file: the case runs again in a child as an unprivileged user.
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "setpriv is missing: cannot run as another user";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
        env.insert(QStringLiteral("WINEPREFIX"), QStringLiteral("/nonexistent"));
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 QStringLiteral("--gtest_filter=FilesAsAnotherUser.*")});
        ASSERT_TRUE(p.waitForFinished(120000));
        const std::string sortie = p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << sortie;
        EXPECT_NE(sortie.find("[  PASSED  ] 1 test"), std::string::npos) << sortie;
        return;
    }
    DossierTemp d;
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 6.0\r\n"));
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    taper(w.controle<TGTAEdit>("EditfMass"), "2.5");
    r.ok();
    ctrlS(w);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains("fichier en lecture seule")) << r.messages[0].toStdString();
    EXPECT_EQ(lireOctets(chemin), complet("ADMIRAL 6.0\r\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), {}), 1);
    EXPECT_TRUE(w.f->modifie());
    EXPECT_EQ(r.sansReponse, 0);
}
#else
TEST_F(Files, SkippedOnWindows_LinksFifosDevicesOtherUsersAndFileSizeLimits)
{
    GTEST_SKIP() << "symbolic links, FIFOs, device nodes, uid 65534 and RLIMIT_FSIZE are POSIX; the model's "
                    "WindowsSystem tests cover read-only attributes and files held open by another program";
}
#endif

// Lines the file holds beyond the stock vehicles' whole lines are told on open, each with its number, in the
// window's language; the kept ones are in the saved file.
TEST_F(Files, SkippedLinesAreToldAfterTheOpen)
{
    const std::string chemin = d / "mod.cfg";
    ecrireOctets(chemin, "ADMIRAL 1.0\r\nNOSUCHCAR 2.0\r\n! ADMIRAL 1\r\n");
    const struct {
        bool anglais;
        QString message;
    } cas[] = {
        {false,
         "Lecture de « mod.cfg » :\n\n"
         "ligne 1 : ligne de voiture « ADMIRAL » : 1 valeur au lieu de 35 ; les champs fTurnMass à AnimGroup ne "
         "sont pas dans le fichier et gardent leur texte (celui d'origine si rien ne l'a changé)\n"
         "ligne 2 : ligne de voiture « NOSUCHCAR » : aucun véhicule de cet identifiant, et 1 valeur au lieu de 35 "
         "pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules\n"
         "ligne 3 : ligne de moto (« ! ») « ADMIRAL » : ce véhicule n'a pas de ligne de moto (« ! »), et celle-ci a "
         "1 valeur au lieu de 15 pour en ajouter une ; gardée telle quelle, enregistrée après les lignes de "
         "véhicules"},
        {true, QString::fromUtf8(
                   "Reading “mod.cfg”:\n\n"
                   "line 1: car line “ADMIRAL”: 1 value instead of 35; the fields fTurnMass to AnimGroup are not "
                   "in the file and keep their text (the stock one unless something changed it)\n"
                   "line 2: car line “NOSUCHCAR”: no vehicle has this identifier, and 1 value instead of 35 to add "
                   "one; kept as it is, saved after the vehicle lines\n"
                   "line 3: bike line (“!”) “ADMIRAL”: this vehicle has no bike line (“!”), and this one has 1 "
                   "value instead of 15 to add one; kept as it is, saved after the vehicle lines")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.anglais ? "English" : "French");
        if (c.anglais) {
            EXPECT_TRUE(appliquerLangue(Langue::anglais));
        }
        Fenetre fenetre;
        Repondeur r;
        r.fichier(chemin).ok();
        fenetre.raccourci(Qt::Key_O);
        appliquerLangue(Langue::francais);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], c.message);
        EXPECT_EQ(fenetre.f->EditID->Text(), "ADMIRAL");
        EXPECT_EQ(r.sansReponse, 0);
    }

    // Saved, the kept lines come after the vehicle lines, before the ";", as they were.
    Repondeur r;
    r.fichier(chemin).ok();
    w.raccourci(Qt::Key_O);
    ctrlS(w);
    const std::string ecrit = lireOctets(chemin);
    EXPECT_NE(ecrit.find("\r\nNOSUCHCAR 2.0\r\n! ADMIRAL 1\r\n;"), std::string::npos) << ecrit;
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, SaveAsMakesTheWrittenFileTheOpenOne)
{
    const std::string ouvert = d / "handling.cfg";
    const std::string autre = d / "autre.cfg";
    ecrireOctets(ouvert, complet("ADMIRAL 1.0\n^ a"));
    Repondeur r;
    w.ouvrirFichier(ouvert, r);

    w.caisse("ADMIRAL").fMass.valeur = "2.0";
    r.fichier(autre);
    w.f->Enregistrersous1->trigger();
    EXPECT_EQ(lireOctets(autre), sortieAttendue({{"ADMIRAL", 1, "2.0"}}, {"ADMIRAL"}, "^ a"));
    EXPECT_EQ(r.proposes.back(), "handling.cfg");
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : autre.cfg");
    ASSERT_FALSE(reglages::fichiersRecents().empty());
    // Under any spelling of its name (the dialog gives "/" on Windows).
    EXPECT_TRUE(reglages::memeFichier(reglages::fichiersRecents().front(), autre))
        << reglages::fichiersRecents().front();

    // The next « Enregistrer » writes the new file; the one opened is kept as it was.
    w.caisse("ADMIRAL").fMass.valeur = "3.0";
    ctrlS(w);
    EXPECT_EQ(lireOctets(autre), sortieAttendue({{"ADMIRAL", 1, "3.0"}}, {"ADMIRAL"}, "^ a"));
    EXPECT_EQ(lireOctets(ouvert), complet("ADMIRAL 1.0\n^ a"));
    EXPECT_FALSE(w.f->modifie());
    // The dialogs propose it too.
    r.annuler();
    w.f->Enregistrersous1->trigger();
    EXPECT_EQ(r.proposes.back(), "autre.cfg");

    // A cancelled « Enregistrer sous ... » writes nothing; a failed one moves nothing.
    w.caisse("ADMIRAL").fMass.valeur = "4.0";
    r.annuler();
    w.f->Enregistrersous1->trigger();
    r.fichier(d / "absent/h.cfg").ok();
    w.f->Enregistrersous1->trigger();
    ASSERT_FALSE(r.messages.empty());
    EXPECT_TRUE(r.messages.back().startsWith("Impossible d'enregistrer le fichier "))
        << r.messages.back().toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : autre.cfg");
    EXPECT_TRUE(reglages::memeFichier(reglages::fichiersRecents().front(), autre))
        << reglages::fichiersRecents().front();
    ctrlS(w);
    EXPECT_EQ(lireOctets(autre), sortieAttendue({{"ADMIRAL", 1, "4.0"}}, {"ADMIRAL"}, "^ a"));
    EXPECT_FALSE(fs::exists(d / "absent"));
    EXPECT_EQ(lireOctets(ouvert), complet("ADMIRAL 1.0\n^ a"));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, SaveBeforeAnyOpenAsksForANameAndWritesTheWholeStockLayout)
{
    const std::string cible = d / "neuf.cfg";
    Repondeur r;
    r.annuler();
    ctrlS(w);
    EXPECT_FALSE(fs::exists(cible));
    ASSERT_EQ(r.proposes.size(), 1u);
    EXPECT_EQ(r.proposes[0], "handling.cfg");

    r.fichier(cible);
    ctrlS(w);
    // The stock's "^" lines come after the ";": the result is the complete stock file.
    EXPECT_EQ(lireOctets(cible), sortieAttendue({}, {}, animStock()));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, ALineBreakingValueIsRefusedAndNothingIsWritten)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 1.0\n"));
    Repondeur r;
    w.ouvrirFichier(chemin, r);
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClick(masse, Qt::Key_Backspace);
    QTest::keyClicks(masse, " \t");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, ""); // whitespace is not accepted

    r.ok();
    ctrlS(w);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains("ADMIRAL"));
    EXPECT_TRUE(r.messages[0].contains("fMass"));
    EXPECT_EQ(lireOctets(chemin), complet("ADMIRAL 1.0\n"));
    // The refused value stays as typed: the display must not quietly put the stock text back.
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "");
    EXPECT_TRUE(w.f->modifie());
}

TEST_F(Files, AValueTooLongForItsLineIsRefusedAndNothingIsWritten)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 1.0\n"));
    Repondeur r;
    w.ouvrirFichier(chemin, r);
    // A long text pasted into one box: the written line would be longer than a reader takes.
    QApplication::clipboard()->setText(QString(12000, QLatin1Char('5')));
    auto* masse = w.controle<TGTAEdit>("EditfTurnMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClick(masse, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w.caisse("ADMIRAL").fTurnMass.valeur.size(), 12000u);

    r.ok();
    ctrlS(w);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains("ADMIRAL")) << r.messages[0].toStdString();
    EXPECT_TRUE(r.messages[0].contains("fTurnMass")) << r.messages[0].toStdString();
    EXPECT_TRUE(r.messages[0].contains("11999")) << r.messages[0].toStdString();
    EXPECT_EQ(lireOctets(chemin), complet("ADMIRAL 1.0\n"));
    EXPECT_TRUE(w.f->modifie());
}

TEST_F(Files, FailedSavesLeaveTheOldFileAndSaySo)
{
    // "Enregistrer" goes to the file opened last, whatever happened to its folder since: once the user said to
    // write it anyway (the file is gone, or something else bears its name).
    struct Cas {
        const char* nom;
        std::function<void(const fs::path& dossier)> apres;
        const char* bouton;
    } cas[] = {
        {"missing folder", [](const fs::path& dossier) { fs::remove_all(dossier); }, "Enregistrer"},
        {"folder replaced by a file",
         [](const fs::path& dossier) {
             fs::remove_all(dossier);
             ecrireOctets(dossier.string(), "x");
         },
         "Enregistrer"},
        {"file replaced by a folder",
         [](const fs::path& dossier) {
             fs::remove(dossier / "handling.cfg");
             fs::create_directory(dossier / "handling.cfg");
         },
         "Écraser"},
    };
    int n = 0;
    for (const auto& c : cas) {
        const fs::path dossier = d.chemin() / std::to_string(++n);
        fs::create_directory(dossier);
        const std::string chemin = (dossier / "handling.cfg").string();
        ecrireOctets(chemin, complet("ADMIRAL 1.0\n"));
        Repondeur r;
        w.ouvrirFichier(chemin, r);
        c.apres(dossier);
        r.bouton(QString::fromUtf8(c.bouton)).ok();
        ctrlS(w);
        ASSERT_EQ(r.messages.size(), 2u) << c.nom;
        EXPECT_TRUE(r.messages[0].startsWith("Le fichier « handling.cfg » ")) << r.messages[0].toStdString();
        EXPECT_TRUE(r.messages[1].startsWith("Impossible d'enregistrer")) << r.messages[1].toStdString();
        EXPECT_TRUE(r.messages[1].contains(affiche(chemin))) << c.nom;
        EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
    }
    EXPECT_EQ(lireOctets((d.chemin() / "2").string()), "x");
    EXPECT_TRUE(fs::is_directory(d.chemin() / "3/handling.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin() / "3"), {}), 1);
}

#ifndef _WIN32
TEST_F(Files, AFullDiskLeavesTheOldFile)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 1.0\n"));
    Repondeur r;
    w.ouvrirFichier(chemin, r);

    // A file-size limit on this process stands for a full disk; the soft limit is put back at once.
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    limite.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limite);
    r.ok();
    ctrlS(w);
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signalAvant);

    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains("trop grand")) << r.messages[0].toStdString();
    EXPECT_EQ(lireOctets(chemin), complet("ADMIRAL 1.0\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), {}), 1);
}
#endif

TEST_F(Files, TheGamesFileIsProposedFromItsRegistryKey)
{
    const std::string jeu = jeuDansPrefixe(registre.d.chemin());
    ecrireOctets(jeu, complet("ADMIRAL 5.0\r\n"));

    const std::string autre = d / "mod.cfg";
    ecrireOctets(autre, complet("ADMIRAL 6.0\r\n"));
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(autre, r);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
    // Every open proposes the game's file, even after another file was opened.
    r.puis([&r](QWidget* dlg) {
        auto* nom = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        r.proposes.push_back(nom->text());
        QTest::keyClick(nom, Qt::Key_Return);
    });
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.proposes.size(), 2u);
    EXPECT_EQ(r.proposes[1], "handling.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "5.0");
    EXPECT_EQ(nomUtf8(w.f->OpenDialog1->FileName()), nomUtf8(jeu));
}

TEST_F(Files, TheGamesFileIsProposedFromASteamLibrary)
{
    // A Steam copy and no registry entry (the fixture's Wine prefix is empty): the open dialog starts on the
    // game's file in the library that the game's manifest names.
#ifdef _WIN32
    // Steam's own key names its folder, with forward slashes as Steam writes it.
    const fs::path steam = d.chemin() / "Steam";
    ASSERT_EQ(testsupport::reg(L"add \"" + std::wstring(testsupport::kCleSteam) + L"\" /v SteamPath /t REG_SZ /d \"" +
                               steam.generic_wstring() + L"\" /f"),
              0);
#else
    testsupport::Environnement env;
    env.poser("HOME", d / "maison");
    const fs::path steam = d.chemin() / "maison/.local/share/Steam";
#endif
    const fs::path bibliotheque = d.chemin() / "bibliotheque";
    const fs::path jeu = bibliotheque / "steamapps/common/GTA SA/data/handling.cfg";
    for (const fs::path& dossier : {steam / "steamapps", jeu.parent_path()})
        fs::create_directories(dossier);
    ecrireOctets((steam / "steamapps/libraryfolders.vdf").string(),
                 "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + bibliotheque.generic_string() +
                     "\"\n\t}\n}\n");
    ecrireOctets((bibliotheque / "steamapps/appmanifest_12120.acf").string(),
                 "\"AppState\"\n{\n\t\"appid\"\t\t\"12120\"\n\t\"installdir\"\t\t\"GTA SA\"\n}\n");
    ecrireOctets(jeu.string(), complet("ADMIRAL 5.0\r\n"));

    Repondeur r(Repondeur::Reels);
    r.puis([&r](QWidget* dlg) {
        auto* nom = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        r.proposes.push_back(nom->text());
        QTest::keyClick(nom, Qt::Key_Return);
    });
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.proposes.size(), 1u);
    EXPECT_EQ(r.proposes[0], "handling.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "5.0");
    EXPECT_EQ(nomUtf8(w.f->OpenDialog1->FileName()), jeu);
}

TEST_F(Files, OnlyARegularGameFileIsProposed)
{
    // Anything else the registry names is passed over without being opened: a FIFO would block the window.
    const std::string jeu = jeuDansPrefixe(registre.d.chemin());
    const std::string modA = d / "moda.cfg";
    ecrireOctets(modA, complet("ADMIRAL 6.0\r\n"));
#ifndef _WIN32
    std::string sansPeripherique;
    const auto zero = testsupport::peripherique(d, testsupport::Peripherique::zero, "zero", sansPeripherique);
#endif
    struct Cas {
        const char* nom;
        std::function<void()> creer;
        const char* propose;
    } cas[] = {
#ifndef _WIN32
        {"FIFO", [&] { ASSERT_EQ(mkfifo(jeu.c_str(), 0644), 0); }, "moda.cfg"},
        {"link to a device",
         [&] {
             if (zero)
                 fs::create_symlink(*zero, jeu);
         },
         "moda.cfg"},
        {"dangling link", [&] { fs::create_symlink(d / "absent.cfg", jeu); }, "moda.cfg"},
#endif
        {"folder", [&] { fs::create_directory(nomUtf8(jeu)); }, "moda.cfg"},
        {"regular file", [&] { ecrireOctets(jeu, complet("ADMIRAL 5.0\r\n")); }, "handling.cfg"},
    };
    Repondeur r;
    w.ouvrirFichier(modA, r);
    for (const auto& c : cas) {
        fs::remove_all(nomUtf8(jeu));
        c.creer();
        r.annuler();
        w.raccourci(Qt::Key_O);
        EXPECT_EQ(r.proposes.back(), c.propose) << c.nom;
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg") << c.nom;
    }
    EXPECT_EQ(r.sansReponse, 0);
#ifndef _WIN32
    if (!zero)
        GTEST_SKIP() << "the link to a device was not made: " << sansPeripherique;
#endif
}

#ifdef _WIN32
// The registry read in UTF-16: a game folder outside the code page is proposed whole; a value that is no path (a
// number, an empty or cut text) is never proposed.
TEST_F(Files, AnyGameFolderNameIsProposedAndAnUnusableValueIsNot)
{
    const fs::path jeu = registre.d.chemin() / L"\u30B2\u30FC\u30E0" / L"GTA San Andreas";
    const fs::path fichier = jeu / L"data" / L"handling.cfg";
    fs::create_directories(fichier.parent_path());
    testsupport::creerFichier(fichier, complet("ADMIRAL 5.0\r\n"));
    const std::string modA = d / "moda.cfg";
    ecrireOctets(modA, complet("ADMIRAL 6.0\r\n"));
    const std::wstring cle = L"add \"" + std::wstring(testsupport::kCleJeu) + L"\" /v ExePath ";
    const struct {
        const char* nom;
        std::wstring valeur;
        const char* propose;
    } cas[] = {
        {"a number", L"/t REG_DWORD /d 5", "moda.cfg"},
        {"empty", L"/t REG_SZ /d \"\"", "moda.cfg"},
        // Last: a cancelled dialog keeps the name it proposed.
        {"folder outside the code page", L"/t REG_SZ /d \"\\\"" + (jeu / L"gta_sa.exe").native() + L"\\\"\"",
         "handling.cfg"},
    };
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(modA, r);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        testsupport::effacerClesJeu();
        ASSERT_EQ(testsupport::reg(cle + c.valeur + L" /f /reg:32"), 0);
        r.annuler();
        w.raccourci(Qt::Key_O);
        EXPECT_EQ(r.proposes.back(), c.propose);
    }
    // The proposal kept its name: the open reads the game's file.
    r.puis([&r](QWidget* dlg) {
        auto* nom = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        r.proposes.push_back(nom->text());
        QTest::keyClick(nom, Qt::Key_Return);
    });
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "5.0");
    EXPECT_EQ(nomUtf8(w.f->OpenDialog1->FileName()), fichier);
    EXPECT_EQ(r.sansReponse, 0);
}
#endif

TEST_F(Files, ADroppedFileOpensAsThroughTheDialog)
{
    const std::string modA = d / "moda.cfg";
    ecrireOctets(modA, complet("ADMIRAL 6.0\r\n") + "NOSUCHCAR 2.0\r\n");
    auto deposer = [this](const std::string& chemin) {
        QMimeData donnees;
        donnees.setUrls({QUrl::fromLocalFile(QString::fromStdString(chemin))});
        const QPoint ici = w.f->rect().center();
        QDragEnterEvent entree(ici, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.f.get(), &entree);
        ASSERT_TRUE(entree.isAccepted()) << chemin;
        QDropEvent depot(QPointF(ici), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.f.get(), &depot);
        // The open runs once the drop is over.
        QTest::qWait(50);
    };

    Repondeur r;
    r.ok();
    deposer(modA);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg");
    EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
    ASSERT_EQ(r.messages.size(), 1u); // the kept line
    EXPECT_TRUE(r.messages[0].startsWith("Lecture de « moda.cfg » :\n\nligne 2 : ligne de voiture « NOSUCHCAR » "))
        << r.messages[0].toStdString();

    // With unsaved changes, the same question as "Ouvrir ..." comes first.
    taper(w.controle<TGTAEdit>("EditfMass"), "7.5");
    const std::string modB = d / "modb.cfg";
    ecrireOctets(modB, complet("ADMIRAL 8.0\r\n"));
    r.bouton("Annuler");
    deposer(modB);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : moda.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.5");
    r.bouton("Ne pas enregistrer");
    deposer(modB);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : modb.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "8.0");
    EXPECT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(r.sansReponse, 0);

    // A save then goes to the dropped file.
    ctrlS(w);
    EXPECT_EQ(lireOctets(modB), sortieAttendue({{"ADMIRAL", 1, "8.0"}}, {"ADMIRAL"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Unsaved changes

class UnsavedChanges : public Files {
protected:
    std::string chemin = d / "handling.cfg";
    // ADMIRAL's flag texts are short: showing the vehicle pads them, which is no change of the user's.
    const std::string contenu = "ADMIRAL 1.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 F P 8.5 0.52 "
                                "0 30.0 1.0 0.15 0.0 0.27 -0.19 0.5 0.55 0.2 0.56 35000 0 400000 0 1 0\r\n";
    Repondeur r;
    UnsavedChanges()
    {
        ecrireOctets(chemin, contenu);
        w.ouvrirFichier(chemin, r);
    }
    bool ouverte() const { return w.f->isVisible(); }
};

TEST_F(UnsavedChanges, EveryUserChangeIsAskedAboutBeforeQuittingOrOpening)
{
    struct Geste {
        const char* nom;
        std::function<void(Fenetre&)> faire;
    } gestes[] = {
        {"typing", [](Fenetre& f) { taper(f.controle<TGTAEdit>("EditfMass"), "2.5"); }},
        {"flag box",
         [](Fenetre& f) {
             f.f->PageControl1->SetActivePage(f.f->TabSheet3);
             auto* box = f.f->grilleModelFlags[1][3];
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         }},
        {"ABS box",
         [](Fenetre& f) {
             auto* box = f.f->CheckBoxbABS;
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         }},
        {"list pick",
         [](Fenetre& f) {
             f.f->ComboBoxnDriveType->setFocus();
             QTest::keyClick(f.f->ComboBoxnDriveType, Qt::Key_Up);
         }},
        {"reset one", [](Fenetre& f) { f.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); }},
        {"reset all", [](Fenetre& f) { f.f->Toutrinitialiser1->trigger(); }},
    };
    struct Sortie {
        const char* nom;
        std::function<void(Fenetre&)> faire;
    } sorties[] = {
        {"menu", [](Fenetre& f) { f.f->Quitter1->trigger(); }},  {"Ctrl+F", [](Fenetre& f) { f.raccourci(Qt::Key_F); }},
        {"close button", [](Fenetre& f) { f.f->close(); }},      {"Ctrl+O", [](Fenetre& f) { f.raccourci(Qt::Key_O); }},
        {"Fermer", [](Fenetre& f) { f.f->Fermer1->trigger(); }},
    };
    for (const auto& g : gestes) {
        Fenetre f;
        Repondeur rg;
        f.ouvrirFichier(chemin, rg);
        ASSERT_FALSE(f.f->modifie()) << g.nom;
        g.faire(f);
        EXPECT_TRUE(f.f->modifie()) << g.nom;
        for (const auto& s : sorties) {
            rg.bouton("Annuler");
            s.faire(f);
            EXPECT_TRUE(f.f->isVisible()) << g.nom << ", " << s.nom;
            ASSERT_EQ(rg.boutons.size(), 1u) << g.nom << ", " << s.nom;
            EXPECT_EQ(rg.boutons[0], (QStringList{"Enregistrer", "Ne pas enregistrer", "Annuler"}));
            EXPECT_EQ(rg.messages[0],
                      "Les modifications de « handling.cfg » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?");
            rg.boutons.clear();
            rg.messages.clear();
        }
        // "Annuler" changed nothing: no file dialog came, the change is still unsaved and unwritten.
        EXPECT_EQ(rg.proposes.size(), 1u) << g.nom;
        EXPECT_EQ(lireOctets(chemin), contenu) << g.nom;
        rg.bouton("Ne pas enregistrer");
        f.raccourci(Qt::Key_F);
        EXPECT_FALSE(f.f->isVisible()) << g.nom;
        EXPECT_EQ(lireOctets(chemin), contenu) << g.nom;
        EXPECT_EQ(rg.sansReponse, 0) << g.nom;
    }
}

// What a user can tell of the form: each control's text, state and whether it takes input, and the sheets.
QStringList etatFormulaire(Fenetre& w)
{
    QStringList etat{w.f->Caption(), w.feuilles().join(','), w.f->PageControl1->ActivePage()->objectName(),
                     QString::number(w.f->ListBox1->count()), QString::number(w.f->PageControl1->isEnabled())};
    for (auto* e : w.f->findChildren<QLineEdit*>())
        etat << e->objectName() + "=" + e->text();
    for (auto* c : w.f->findChildren<QAbstractButton*>())
        etat << c->objectName() + "=" + QString::number(c->isChecked());
    for (auto* c : w.f->findChildren<QComboBox*>())
        etat << c->objectName() + "=" + QString::number(c->currentIndex());
    return etat;
}

// « Fermer » asks about unsaved changes, then closes the file: the window is as it was before any open (the
// stock records, nothing added, an empty list in every category, every sheet, the boxes showing "?"), a save asks
// for a name again, and the file can be opened again.
TEST_F(Files, FermerClosesTheFileAndLeavesTheWindowAsBeforeAnyOpen)
{
    // `w` has never opened a file.
    std::string stock;
    w.f->Ecrire(stock);
    const QStringList avant = etatFormulaire(w);
    const std::string chemin = d / "handling.cfg";

    // A file that changes ADMIRAL and adds a car, and a bike.
    std::string admiral = complet("ADMIRAL 1.0\r\n");
    std::string zagreb = admiral;
    zagreb.replace(0, 7, "ZAGREB");
    ecrireOctets(chemin, admiral + zagreb);
    Fenetre f;
    Repondeur r;
    r.ok(); // the open tells of the added vehicle
    f.f->ouvrirChemin(chemin);
    ASSERT_TRUE(f.f->estAjoute("ZAGREB"));
    f.choisir("ZAGREB");
    taper(f.controle<TGTAEdit>("EditfMass"), "2.5");
    f.categorie(1);
    f.choisir("BF400");
    taper(f.controle<TGTAEdit>("EditMaxLean"), "9.5");
    ASSERT_TRUE(f.f->modifie());

    // "Annuler" leaves everything open.
    r.bouton("Annuler");
    f.f->Fermer1->trigger();
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[1],
              "Les modifications de « handling.cfg » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?");
    EXPECT_TRUE(f.f->modifie());
    EXPECT_EQ(f.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(f.controle<TGTAEdit>("EditMaxLean")->Text(), "9.5");

    r.bouton("Ne pas enregistrer");
    f.f->Fermer1->trigger();
    EXPECT_EQ(r.messages.size(), 3u);
    EXPECT_FALSE(f.f->modifie());
    // Undo does not cross a close: it would write into records that are gone.
    EXPECT_FALSE(f.f->AnnulerModification->isEnabled());
    EXPECT_EQ(lireOctets(chemin), admiral + zagreb);
    EXPECT_EQ(etatFormulaire(f), avant);
    EXPECT_TRUE(f.f->modeCreation);
    EXPECT_FALSE(f.f->estAjoute("ZAGREB"));
    EXPECT_EQ(f.f->mapCaisse.size(), 210u);
    std::string ecrit;
    f.f->Ecrire(ecrit);
    EXPECT_TRUE(ecrit == stock) << "the model is not the stock's";
    // Every category leaves the list empty; typing into a box changes no record and nothing to save.
    for (int categorie = 0; categorie < 4; ++categorie) {
        f.categorie(categorie);
        EXPECT_EQ(f.f->ListBox1->count(), 0) << categorie;
    }
    taper(f.controle<TGTAEdit>("EditfMass"), "7");
    EXPECT_FALSE(f.f->modifie());
    ecrit.clear();
    f.f->Ecrire(ecrit);
    EXPECT_TRUE(ecrit == stock) << "a box changed a record";
    // A save asks for a name, as before any open.
    r.annuler();
    ctrlS(f);
    EXPECT_EQ(r.proposes.size(), 1u);
    EXPECT_EQ(lireOctets(chemin), admiral + zagreb);

    // Opened again, the file's values and its added vehicle are back.
    r.ok();
    f.f->ouvrirChemin(chemin);
    EXPECT_EQ(f.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(f.f->EditID->Text(), "ADMIRAL");
    EXPECT_EQ(f.controle<TGTAEdit>("EditfMass")->Text(), "1.0");
    EXPECT_TRUE(f.f->estAjoute("ZAGREB"));
    EXPECT_FALSE(f.f->modifie());

    // "Enregistrer" in the question saves, then closes.
    f.choisir("ADMIRAL");
    taper(f.controle<TGTAEdit>("EditfMass"), "3.5");
    r.bouton("Enregistrer");
    f.f->Fermer1->trigger();
    EXPECT_NE(lireOctets(chemin).find("ADMIRAL 3.5 "), std::string::npos);
    EXPECT_EQ(etatFormulaire(f), avant);
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(UnsavedChanges, WithNothingUnsavedQuittingAsksNothing)
{
    // Showing vehicles pads their flags; browsing, a save after changes, a fresh open: nothing left to save.
    EXPECT_EQ(w.caisse("ADMIRAL").ModelFlags.valeur, "00000000");
    w.choisir("BANSHEE");
    w.categorie(1);
    w.categorie(0);
    w.f->PageControl1->SetActivePage(w.f->TabSheet3);
    EXPECT_FALSE(w.f->modifie());

    taper(w.controle<TGTAEdit>("EditfMass"), "2.5");
    ctrlS(w);
    EXPECT_FALSE(w.f->modifie());
    taper(w.controle<TGTAEdit>("EditfMass"), "3.5");
    r.bouton("Ne pas enregistrer").fichier(chemin);
    w.raccourci(Qt::Key_O);
    EXPECT_FALSE(w.f->modifie());

    w.raccourci(Qt::Key_F);
    EXPECT_FALSE(ouverte());
    EXPECT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(UnsavedChanges, SavingFromTheQuestionGoesOnOnlyWhenTheSaveWorked)
{
    taper(w.controle<TGTAEdit>("EditfMass"), "2.5");

    // A folder took the file's name: once told to write over it, the save fails, its error is shown and the window
    // stays.
    const std::string cache = d / "cache";
    fs::rename(chemin, cache);
    fs::create_directory(chemin);
    r.bouton("Enregistrer").bouton("Écraser").ok();
    w.raccourci(Qt::Key_F);
    EXPECT_TRUE(ouverte());
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_TRUE(r.messages[2].startsWith("Impossible d'enregistrer")) << r.messages[2].toStdString();
    EXPECT_TRUE(w.f->modifie());

    // Opening another file after a failed save does not go on either.
    const std::string modB = d / "modb.cfg";
    ecrireOctets(modB, complet("ADMIRAL 8.0\r\n"));
    r.bouton("Enregistrer").bouton("Écraser").ok();
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "2.5");
    EXPECT_EQ(r.proposes.size(), 1u);

    // Saved from the question, then the open goes on.
    fs::remove(chemin);
    fs::rename(cache, chemin);
    r.bouton("Enregistrer").fichier(modB);
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(lireOctets(chemin), sortieAttendue({{"ADMIRAL", 1, "2.5"}}, {"ADMIRAL"}));
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "8.0");
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : modb.cfg");

    // Saved from the question, then the window closes.
    taper(w.controle<TGTAEdit>("EditfMass"), "9.5");
    r.bouton("Enregistrer");
    w.f->close();
    EXPECT_FALSE(ouverte());
    EXPECT_EQ(lireOctets(modB), sortieAttendue({{"ADMIRAL", 1, "9.5"}}, {"ADMIRAL"}));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, TheUnsavedChangesQuestionIsARealMessageBox)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, complet("ADMIRAL 1.0\r\n"));
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    taper(w.controle<TGTAEdit>("EditfMass"), "2.5");

    // Escape answers "Annuler".
    r.puis([](QWidget* boite) { QTest::keyClick(boite, Qt::Key_Escape); });
    w.raccourci(Qt::Key_F);
    EXPECT_TRUE(w.f->isVisible());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0],
              "Les modifications de « handling.cfg » ne sont pas enregistrées.\nVoulez-vous les enregistrer ?");

    r.bouton("Enregistrer");
    w.raccourci(Qt::Key_F);
    EXPECT_FALSE(w.f->isVisible());
    ASSERT_EQ(r.boutons.size(), 1u);
    // The buttons' order on screen follows the desktop's habit.
    QStringList libelles = r.boutons[0];
    libelles.sort();
    EXPECT_EQ(libelles, (QStringList{"Annuler", "Enregistrer", "Ne pas enregistrer"}));
    EXPECT_EQ(lireOctets(chemin), sortieAttendue({{"ADMIRAL", 1, "2.5"}}, {"ADMIRAL"}));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Files, ResetCommandsPutStockValuesBack)
{
    w.ouvrirTexte(texteStock() + "\nADMIRAL 1.0\nALPHA 2.0\nBF400 3.0\n! BF400 0.1 0.1 0.1 0.1 9.0\n"
                                 "SEAPLANE 4.0\n$ SEAPLANE 5.0\n% SEAPLANE 6.0\n");
    TForm1& f = *w.f;
    auto& admiral = w.caisse("ADMIRAL");
    admiral.ModelFlags.valeur = "ffff";
    f.ListBox1Click(nullptr);
    EXPECT_EQ(w.controle<TGTAEdit>("EditfMass")->Font()->Color(), vcl::clRed);

    w.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(admiral.fMass.valeur, "1650.0");
    EXPECT_EQ(admiral.ModelFlags.valeur, admiral.ModelFlags.origine);
    EXPECT_EQ(w.controle<TGTAEdit>("EditfMass")->Font()->Color(), vcl::clBlack);
    for (auto* c : f.findChildren<TGTACheckBox*>())
        EXPECT_EQ(c->Font()->Color(), c->CoulOrigine) << c->objectName().toStdString();
    EXPECT_EQ(w.caisse("ALPHA").fMass.valeur, "2.0"); // other vehicles untouched

    // A bike: its car record is put back with it.
    w.categorie(1);
    auto* bike = f.mapMoto.at("BF400");
    EXPECT_EQ(bike->MaxLean.valeur, "9.0");
    f.Annuler1->trigger();
    EXPECT_FALSE(bike->MaxLean.modifie());
    EXPECT_FALSE(bike->caisse->fMass.modifie());

    // Everything, with the boats shown: SEAPLANE's shared car record too.
    w.categorie(3);
    w.choisir("SEAPLANE");
    f.Toutrinitialiser1->trigger();
    EXPECT_FALSE(w.caisse("ALPHA").fMass.modifie());
    EXPECT_FALSE(f.mapAvion.at("SEAPLANE")->Thrust.modifie());
    EXPECT_FALSE(f.mapBateau.at("SEAPLANE")->ThrustY.modifie());
    EXPECT_FALSE(f.mapBateau.at("SEAPLANE")->caisse->fMass.modifie());
    EXPECT_EQ(f.EditID->Text(), "SEAPLANE");
    EXPECT_EQ(f.ListBox1->currentItem()->text(), "SEAPLANE");
    EXPECT_EQ(w.controle<TGTAEdit>("EditThrustY")->Font()->Color(), vcl::clBlack);
}

TEST_F(Files, ResetBeforeAnyVehicleIsShownDoesNothing)
{
    w.caisse("ADMIRAL").fMass.valeur = "1.0";
    w.categorie(2);
    w.f->Annuler1->trigger();
    w.categorie(0);
    w.f->Annuler1->trigger();
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "1.0");
    w.f->Toutrinitialiser1->trigger();
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "1650.0");
}

// A save walks every vehicle: afterwards Ctrl+Alt+Z still puts back the vehicle shown, whatever its kind.
TEST_F(Files, AfterASaveTheShownBikePlaneOrBoatIsReset)
{
    struct Cas {
        int categorie;
        const char* id;
        const char* boite;
    } cas[] = {{1, "BF400", "EditMaxLean"}, {2, "SEAPLANE", "EditThrust"}, {3, "SEAPLANE", "EditThrustY"}};
    const std::string h = d / "h.cfg";
    for (const auto& c : cas) {
        Fenetre fenetre;
        Repondeur r;
        ouvrirLeStockEtChoisir(fenetre, r, h, c.categorie, c.id);
        TGTAEdit* e = fenetre.controle<TGTAEdit>(c.boite);
        const std::string origine = e->Text();
        taper(e, "7.5");
        fenetre.raccourci(Qt::Key_S);
        ASSERT_NE(lireOctets(h).find("7.5"), std::string::npos) << c.boite;

        fenetre.raccourci(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(e->Text(), origine) << c.boite;
        EXPECT_EQ(e->Font()->Color(), vcl::clBlack) << c.boite;
        EXPECT_TRUE(fenetre.f->modifie()) << c.boite;
        EXPECT_TRUE(r.messages.empty()) << c.boite;
    }
}

// The save walks the selection cursors too: switching the language afterwards still gives the vehicle shown its
// help in the new language, whatever its kind.
TEST_F(Files, AfterASaveALanguageSwitchTranslatesTheShownVehiclesHelp)
{
    struct Cas {
        int categorie;
        const char* id;
        const char* boite; // a box of the kind's own sheet
        const char* aide; // its help in English
        const char* masse; // the help of the mass box, on the car sheet
    } cas[] = {
        {0, "ADMIRAL", "EditfMass", "fMass — stock value: 1650.0 — stock cars: from 100.0 to 25500.0",
         "fMass — stock value: 1650.0 — stock cars: from 100.0 to 25500.0"},
        {1, "BF400", "EditMaxLean", "MaxLean — stock value: 40.0 — stock bikes: from 30.0 to 55.0",
         "fMass — stock value: 500.0 — stock bikes: from 100.0 to 800.0"},
        {2, "SEAPLANE", "EditThrust", "Thrust — stock value: 0.5 — stock planes: from 0.20 to 1.1",
         "fMass — stock value: 5000.0 — stock planes: from 100.0 to 60000.0"},
        {3, "SEAPLANE", "EditThrustY", "ThrustY — stock value: 0.50 — stock boats: from 0.35 to 0.95",
         "fMass — stock value: 5000.0 — stock boats: from 800.0 to 5000.0"},
    };
    const std::string h = d / "h.cfg";
    for (const auto& c : cas) {
        Fenetre fenetre;
        Repondeur r;
        ouvrirLeStockEtChoisir(fenetre, r, h, c.categorie, c.id);
        taper(fenetre.controle<TGTAEdit>("EditfMass"), "7.5");
        fenetre.raccourci(Qt::Key_S);
        ASSERT_FALSE(fenetre.f->modifie()) << c.id;

        // Through the menu, as the user does; the widgets hear of it through the event loop.
        struct EnFrancaisEnsuite {
            ~EnFrancaisEnsuite()
            {
                appliquerLangue(Langue::francais);
                QApplication::processEvents();
            }
        } ensuite;
        fenetre.f->Anglais1->trigger();
        QApplication::processEvents();
        EXPECT_EQ(fenetre.controle<TGTAEdit>(c.boite)->toolTip(), QString::fromUtf8(c.aide)) << c.id;
        EXPECT_EQ(fenetre.controle<TGTAEdit>("EditfMass")->toolTip(), QString::fromUtf8(c.masse)) << c.id;
        EXPECT_TRUE(r.messages.empty()) << c.id;
    }
}

// Before any open there is nothing of the user's to save: putting everything back changes nothing to ask about.
TEST_F(Files, ResetEverythingBeforeAnyOpenLeavesNothingToSave)
{
    w.f->Toutrinitialiser1->trigger();
    EXPECT_FALSE(w.f->modifie());
    Repondeur r;
    w.raccourci(Qt::Key_F);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(w.f->isVisible());
}

// A name given on the command line or dropped that cannot be opened does not become the dialog's next proposal.
TEST_F(Files, AFailedOpenByNameIsNotTheNextProposal)
{
    const std::string bon = d / "bon.cfg";
    ecrireOctets(bon, complet("ADMIRAL 6.0\r\n"));
    Repondeur r;
    w.ouvrirFichier(bon, r);
    r.ok();
    w.f->ouvrirChemin(d / "absent.cfg");
    ASSERT_EQ(r.messages.size(), 1u);
    r.annuler();
    w.raccourci(Qt::Key_O);
    ASSERT_FALSE(r.proposes.empty());
    EXPECT_EQ(r.proposes.back(), "bon.cfg");
    // The dialog gives names with '/' on Windows too.
    std::string propose = w.f->OpenDialog1->FileName();
    std::string attendu = bon;
    for (std::string* n : {&propose, &attendu})
        std::replace(n->begin(), n->end(), '\\', '/');
    EXPECT_EQ(propose, attendu);
}

// ---------------------------------------------------------------------------------------------------------------
// The program's command line

TEST(CommandLine, HelpAndVersionAreInTheChosenLanguageAndNeedNoDisplay)
{
    struct Cas {
        QStringList arguments;
        bool affichage; // run with a platform: offscreen on Linux, Windows' own on Windows
        int statut;
        const char* sortie; // expected in standard output
        const char* erreur; // expected in standard error
    } cas[] = {
        {{"--help"}, false, 0, "Utilisation : vireclat [OPTIONS] [FICHIER]", ""},
        {{"-h"}, false, 0, "affiche la version et quitte", ""},
        {{"--version"}, false, 0, "vireclat 1.0b\n", ""},
#ifndef _WIN32
        {{"fichier.cfg"}, false, 1, "", "aucun affichage graphique"},
#endif
        {{"--inconnue"}, true, 2, "", "option inconnue « inconnue »"},
        {{"a.cfg", "b.cfg"}, true, 2, "", "un seul fichier à la fois"},
        {{"--help"}, false, 0, "      --langue LANGUE  langue de la fenêtre pour cette fois : fr ou en\n", ""},
        {{"--langue", "de"}, true, 2, "", "langue inconnue « de » (fr ou en)"},
        // In the language chosen for the run, before or after the option.
        {{"--langue", "en", "--help"}, false, 0, "Usage: vireclat [OPTIONS] [FILE]\n", ""},
        {{"--help", "--langue=en"},
         false,
         0,
         "  -v, --version   shows the version and quits\n"
         "      --langue LANGUAGE  the window's language for this run: fr or en\n",
         ""},
        {{"--langue", "fr", "-h"}, false, 0, "Utilisation : vireclat [OPTIONS] [FICHIER]\n", ""},
    };
#ifdef _WIN32
    // vireclat.exe carries only the windows platform, which under Wine waits forever without an X display.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") && qEnvironmentVariableIsEmpty("DISPLAY"))
        FAIL() << "under Wine, the rows that start the window need an X display in DISPLAY "
                  "(scripts/test-windows.sh starts a private one)";
#endif
    for (const auto& c : cas) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
#ifndef _WIN32
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(v));
        if (c.affichage)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VIRECLAT_BIN_DIR "/vireclat"), c.arguments);
        ASSERT_TRUE(p.waitForFinished(60000)) << c.arguments.join(' ').toStdString();
        // A Windows console takes CR LF line ends.
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), "\n");
        const QString erreur = QString::fromUtf8(p.readAllStandardError());
        const std::string nom = c.arguments.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << nom;
        EXPECT_EQ(p.exitCode(), c.statut) << nom << "\n" << erreur.toStdString();
        EXPECT_TRUE(sortie.contains(QString::fromUtf8(c.sortie))) << nom << ": " << sortie.toStdString();
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.erreur))) << nom << ": " << erreur.toStdString();
    }
}

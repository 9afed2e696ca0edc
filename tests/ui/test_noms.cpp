// File names with characters outside the system's 8-bit code page (Windows' ANSI code page cannot hold "Ł"),
// and on Linux names that are not UTF-8 at all: the command line, the dialogs, a drop and the model must hand the
// same name to the system.

#include "Drag.h"
#include "Fenetre.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace testui;
using testsupport::lireOctets;

namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return {u.begin(), u.end()};
}

TEST(FileNames, OutsideTheCodePageOpenSaveAndDrop)
{
    testsupport::DossierTemp d;
    const fs::path dossier = d.chemin() / u8"Jeux \u0141\u00F3d\u017A \u00C9t\u00E9";
    fs::create_directory(dossier);
    const std::string chemin = utf8(dossier / "handling.cfg");
    const std::string autre = utf8(dossier / u8"d\u00E9j\u00E0 vu.cfg");
    testsupport::ecrireOctets(chemin, complet("ADMIRAL 6.0\r\n"));
    testsupport::ecrireOctets(autre, complet("ADMIRAL 7.0\r\n"));

    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.ouvrirFichier(chemin, r);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front().toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "2.5");
    w.raccourci(Qt::Key_S);
    EXPECT_EQ(lireOctets(chemin).substr(0, 12), "ADMIRAL 2.5 ");
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), {}), 2);

    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(QString::fromUtf8(autre.c_str()))});
    ASSERT_TRUE(testqt::DragAndDrop(w.f.get(), donnees));
    QTest::qWait(50);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : d\u00E9j\u00E0 vu.cfg");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.0");
    EXPECT_EQ(r.sansReponse, 0);
}

#ifndef _WIN32

// `bad\xFF.cfg` is not UTF-8: Qt shows it as "bad\uFFFD.cfg" and encodes that back as `bad\xEF\xBF\xBD.cfg`, the
// name of the look-alike beside it, which holds other values. It must never be read or written in its place.
class NotUtf8 : public ::testing::Test {
protected:
    testsupport::DossierTemp d;
    const std::string vrai = d / "bad\xFF.cfg";
    const std::string leurre = d / "bad\xEF\xBF\xBD.cfg";
    const std::string contenuLeurre = complet("ADMIRAL 9.0\r\n");
    const QString titre = TForm1::Titre + QStringLiteral(" - Ouverture de : bad\\xFF.cfg");
    NotUtf8()
    {
        testsupport::ecrireOctets(vrai, complet("ADMIRAL 6.0\r\n"));
        testsupport::ecrireOctets(leurre, contenuLeurre);
    }
    void masse(Fenetre& w, const char* texte)
    {
        auto* e = w.controle<TGTAEdit>("EditfMass");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texte);
    }
};

TEST_F(NotUtf8, FromTheCommandLineThatFileOpensSavesAndSavesAsWithItsNameEscapedInTheCaption)
{
    // As main() has it: argv's bytes and the arguments Qt decoded from them.
    char programme[] = "vireclat";
    std::string argument = vrai;
    char* argv[] = {programme, argument.data(), nullptr};
    const QStringList arguments = vcl::CommandLineArguments(2, argv);
    ASSERT_EQ(vcl::ToFileName(arguments[1]), leurre);

    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.f->ouvrirCheminPlusTard(vcl::CommandLineFileName(arguments[1], 2, argv));
    QTest::qWait(50);
    EXPECT_EQ(w.f->Caption(), titre);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");

    masse(w, "2.5");
    w.raccourci(Qt::Key_S);
    EXPECT_EQ(lireOctets(vrai).substr(0, 12), "ADMIRAL 2.5 ");

    // "Enregistrer sous ..." proposes the same name, confirmed as it is; the dialog sees the look-alike under it and
    // asks about replacing, and the file written is still the one opened.
    masse(w, "3.5");
    r.puis([](QWidget* dialogue) {
         auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
         ASSERT_NE(nom, nullptr) << "expected the save dialog";
         EXPECT_EQ(nom->text(), QStringLiteral("bad\uFFFD.cfg"));
         QTest::keyClick(nom, Qt::Key_Return);
     }).puis([](QWidget* boite) {
        auto* b = qobject_cast<QMessageBox*>(boite);
        ASSERT_NE(b, nullptr) << "expected the dialog's question about replacing the file";
        QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
    });
    w.f->Enregistrersous1->trigger();
    EXPECT_EQ(lireOctets(vrai).substr(0, 12), "ADMIRAL 3.5 ");
    EXPECT_EQ(w.f->Caption(), titre);

    EXPECT_TRUE(lireOctets(leurre) == contenuLeurre) << "the look-alike was written";
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), {}), 2);
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(NotUtf8, ANamePickedInTheDialogThatShowsBothOpensNeitherAndADropOpensThatFile)
{
    Fenetre w;
    Repondeur r(Repondeur::Reels);
    // The open dialog lists both files under one name: the name picked there is refused, and nothing is read.
    r.fichier(leurre).ok();
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("« bad\\xFF.cfg », « bad\uFFFD.cfg »")) ||
                r.messages[0].contains(QStringLiteral("« bad\uFFFD.cfg », « bad\\xFF.cfg »")))
        << r.messages[0].toStdString();
    EXPECT_EQ(w.f->Caption(), TForm1::Titre);
    EXPECT_EQ(w.f->ListBox1->count(), 0);

    // A file manager drops the name's bytes percent-encoded.
    QMimeData donnees;
    donnees.setData(QStringLiteral("text/uri-list"),
                    "file://" + QByteArray::fromStdString(vrai).toPercentEncoding("/") + "\r\n");
    ASSERT_TRUE(testqt::DragAndDrop(w.f.get(), donnees));
    QTest::qWait(50);
    EXPECT_EQ(w.f->Caption(), titre);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
    masse(w, "2.5");
    w.raccourci(Qt::Key_S);
    EXPECT_EQ(lireOctets(vrai).substr(0, 12), "ADMIRAL 2.5 ");

    EXPECT_TRUE(lireOctets(leurre) == contenuLeurre) << "the look-alike was written";
    EXPECT_EQ(r.sansReponse, 0);
}

#ifdef __linux__
TEST_F(NotUtf8, TheProgramOpensTheFileItsCommandLineNames)
{
    // The program itself, started in the folder with the name's bytes: inotify tells which file it opens.
    const int notes = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(notes, 0);
    ASSERT_GE(::inotify_add_watch(notes, d.chemin().c_str(), IN_OPEN), 0);
    // Folders of its own: what the program remembers never goes to the user's settings.
    std::vector<std::string> environnement{
        "QT_QPA_PLATFORM=offscreen", "HOME=" + d / "maison", "XDG_CONFIG_HOME=" + d / "maison/.config",
        "XDG_STATE_HOME=" + d / "maison/.local/state", "WINEPREFIX=" + d / "maison/.wine"};
    const auto remplacee = [](std::string_view e) {
        for (std::string_view nom : {"QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME=", "WINEPREFIX="})
            if (e.substr(0, nom.size()) == nom)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!remplacee(*e))
            environnement.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environnement)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string programme = VIRECLAT_BIN_DIR "/vireclat";
    std::string nom = "bad\xFF.cfg";
    char* argv[] = {programme.data(), nom.data(), nullptr};
    const std::string dossier = d.chemin().string();

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dossier.c_str()) == 0)
            ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    std::set<std::string> ouverts;
    int statut = 0;
    bool fini = false;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto grace = limite;
    while (!fini && std::chrono::steady_clock::now() < std::min(limite, grace)) {
        pollfd p{notes, POLLIN, 0};
        ::poll(&p, 1, 100);
        alignas(inotify_event) char tampon[4096];
        for (ssize_t n; (n = ::read(notes, tampon, sizeof tampon)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    ouverts.insert(e->name);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        // Once a file is opened, a little longer for any other open to show.
        if (!ouverts.empty() && grace == limite)
            grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        fini = ::waitpid(pid, &statut, WNOHANG) == pid;
    }
    if (!fini) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &statut, 0);
    }
    ::close(notes);
    EXPECT_FALSE(fini) << "the program ended, status " << statut;
    EXPECT_EQ(ouverts, std::set<std::string>{"bad\xFF.cfg"});
    EXPECT_TRUE(lireOctets(leurre) == contenuLeurre) << "the look-alike was written";
}
#endif

#endif

} // namespace

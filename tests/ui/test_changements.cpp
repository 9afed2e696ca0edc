// Another program changes, replaces, renames or deletes the open file: the window asks before writing over it,
// and offers to reload it when it becomes active again. Every question goes through the real message box.

#include "Fenetre.h"
#include "data/Systeme.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace testui;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
#ifdef __linux__
using testsupport::octetsLus;
#endif

namespace {

namespace fs = std::filesystem;

const QString kModifie =
    QStringLiteral("Le fichier « h.cfg » a été modifié par un autre programme depuis son ouverture.");
const QString kDisparu = QStringLiteral("Le fichier « h.cfg » n'existe plus : il a été supprimé ou renommé par un "
                                        "autre programme depuis son ouverture.");
const QString kRecharger = QStringLiteral("Le fichier « h.cfg » a été modifié par un autre programme. Le recharger ?");
const QString kPerdues = QStringLiteral("Vos modifications non enregistrées seront perdues si vous le rechargez.");

// What another program does to the open file.
using Changement = std::function<void(const std::string& chemin)>;

// A mod installer rewriting the file, as `vireclat-cli set h.cfg ADMIRAL fMass=9999.0 -o h.cfg` does.
void installeur(const std::string& f)
{
    ecrireOctets(f, complet("ADMIRAL 9999.0\r\n"));
}

// The same size, the time put back: only the bytes tell.
void memeTailleMemeHeure(const std::string& f)
{
    const auto heure = fs::last_write_time(f);
    ecrireOctets(f, complet("ADMIRAL 7.0\r\n"));
    fs::last_write_time(f, heure);
}

// Another file with the same bytes and time renamed over it, as a program saving safely does: only the identity
// tells.
void renommeDessus(const std::string& f)
{
    const auto heure = fs::last_write_time(f);
    ecrireOctets(f + ".tmp", lireOctets(f));
    fs::last_write_time(f + ".tmp", heure);
    fs::rename(f + ".tmp", f);
}

// Lets the event loop run what is posted to it, such as the check the window makes when it becomes active.
void attendre()
{
    QTest::qWait(150);
}

// The user goes to another program's window, then back to the editor.
void revenir(Fenetre& w)
{
    QWidget autre;
    autre.show();
    QApplication::setActiveWindow(&autre);
    attendre();
    QApplication::setActiveWindow(w.f.get());
    attendre();
}

// A window with h.cfg open, ADMIRAL's mass typed in but not saved.
struct Ouvert : FichierOuvert {
    explicit Ouvert(bool editer = true)
        : FichierOuvert(complet("ADMIRAL 1.0\r\n"), editer ? std::optional<Saisie>({"EditfMass", "2.5"}) : std::nullopt)
    {
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg");
    }
    // Whether the window's save is in the file: ADMIRAL's line with the mass typed in.
    bool sauve(const std::string& chemin) const { return lireOctets(chemin).find("ADMIRAL 2.5 ") != std::string::npos; }
    void ctrlS()
    {
        w.raccourci(Qt::Key_S);
        attendre();
    }
};

QStringList tries(QStringList l)
{
    l.sort();
    return l;
}

TEST(ChangedOnDisk, SaveAsksBeforeWritingOverAnotherProgramsChange)
{
    struct Cas {
        const char* nom;
        Changement changer;
        QString question;
        const char* bouton; // "": Enter
        bool ecrit; // whether the window's save lands in the file
        const char* reste; // otherwise what the file holds; nullptr: no file by that name
    };
    const std::string installe = complet("ADMIRAL 9999.0\r\n");
    const std::string sept = complet("ADMIRAL 7.0\r\n"), un = complet("ADMIRAL 1.0\r\n");
    const Cas cas[] = {
        {"changed, overwritten", installeur, kModifie, "Écraser", true, nullptr},
        {"changed, cancelled", installeur, kModifie, "Annuler", false, installe.c_str()},
        {"changed, Enter keeps the other program's change", installeur, kModifie, "", false, installe.c_str()},
        {"same size and time, other bytes", memeTailleMemeHeure, kModifie, "Annuler", false, sept.c_str()},
        {"replaced by a rename over it", renommeDessus, kModifie, "Annuler", false, un.c_str()},
        {"deleted, written again", [](const std::string& f) { fs::remove(f); }, kDisparu, "Enregistrer", true, nullptr},
        {"deleted, cancelled", [](const std::string& f) { fs::remove(f); }, kDisparu, "Annuler", false, nullptr},
        {"deleted, Enter writes nothing", [](const std::string& f) { fs::remove(f); }, kDisparu, "", false, nullptr},
        {"renamed away, cancelled", [](const std::string& f) { fs::rename(f, f + ".ancien"); }, kDisparu, "Annuler",
         false, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o;
        c.changer(o.f);
        o.r.bouton(QString::fromUtf8(c.bouton));
        o.ctrlS();
        ASSERT_EQ(o.r.messages.size(), 1u);
        EXPECT_TRUE(o.r.messages[0].startsWith(c.question)) << o.r.messages[0].toStdString();
        ASSERT_EQ(o.r.boutons.size(), 1u);
        EXPECT_EQ(tries(o.r.boutons[0]), tries({c.question == kModifie ? "Écraser" : "Enregistrer", "Annuler"}));
        if (c.ecrit) {
            EXPECT_TRUE(o.sauve(o.f));
        } else if (c.reste) {
            EXPECT_EQ(lireOctets(o.f), c.reste);
        } else {
            EXPECT_FALSE(fs::exists(o.f));
        }
        EXPECT_EQ(o.w.f->modifie(), !c.ecrit);
        EXPECT_EQ(o.r.sansReponse, 0);

        // Once written over, the file is the window's own again: the next save asks nothing.
        if (c.ecrit) {
            o.w.taper("EditfMass", "3.5");
            o.ctrlS();
            EXPECT_EQ(o.r.messages.size(), 1u);
            EXPECT_NE(lireOctets(o.f).find("ADMIRAL 3.5 "), std::string::npos);
        }
    }
}

TEST(ChangedOnDisk, NothingIsAskedWhenOnlyTheWindowWroteTheFile)
{
    Ouvert o;
    o.ctrlS();
    EXPECT_TRUE(o.sauve(o.f));
    o.w.taper("EditfMass", "3.5");
    o.ctrlS();
    o.ctrlS();
    revenir(o.w);
    EXPECT_NE(lireOctets(o.f).find("ADMIRAL 3.5 "), std::string::npos);
    EXPECT_TRUE(o.r.messages.empty()) << o.r.messages[0].toStdString();
    EXPECT_FALSE(o.w.f->modifie());
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(ChangedOnDisk, SaveAsAsksOnlyOverTheOpenFile)
{
    // The change is told once, on the way back to the window; the dialog closing does not tell it again.
    Ouvert o;
    installeur(o.f);
    o.r.bouton("Ignorer");
    revenir(o.w);
    ASSERT_EQ(o.r.messages.size(), 1u);
    const std::string autre = o.d / "autre.cfg";
    o.r.fichier(autre);
    o.w.f->Enregistrersous1->trigger();
    attendre();
    EXPECT_EQ(o.r.messages.size(), 1u);
    EXPECT_TRUE(o.sauve(autre));
    EXPECT_EQ(lireOctets(o.f), complet("ADMIRAL 9999.0\r\n"));

    // The file written is the open one now: the dialog's question about replacing it, then the window's about
    // another program's change to it.
    const auto oui = [](QWidget* boite) {
        auto* b = qobject_cast<QMessageBox*>(boite);
        ASSERT_NE(b, nullptr) << "expected the dialog's question about replacing the file";
        QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
    };
    installeur(autre);
    o.r.fichier(autre).puis(oui).bouton("Annuler");
    o.w.f->Enregistrersous1->trigger();
    attendre();
    ASSERT_EQ(o.r.messages.size(), 3u);
    EXPECT_TRUE(o.r.messages[2].startsWith(
        QStringLiteral("Le fichier « autre.cfg » a été modifié par un autre programme depuis son ouverture.")))
        << o.r.messages[2].toStdString();
    EXPECT_EQ(lireOctets(autre), complet("ADMIRAL 9999.0\r\n"));

    // The file opened first is not the open one any more: the dialog's question alone.
    o.r.fichier(o.f).puis(oui);
    o.w.f->Enregistrersous1->trigger();
    attendre();
    EXPECT_EQ(o.r.messages.size(), 4u);
    EXPECT_TRUE(o.sauve(o.f));
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(ChangedOnDisk, BackInTheWindowAReloadIsOffered)
{
    struct Cas {
        const char* nom;
        bool editer;
        const char* bouton; // "": Enter
        bool recharge;
    };
    const Cas cas[] = {
        {"nothing unsaved, reloaded", false, "Recharger", true}, {"unsaved edits, reloaded", true, "Recharger", true},
        {"unsaved edits, ignored", true, "Ignorer", false},      {"nothing unsaved, Enter reloads", false, "", true},
        {"unsaved edits, Enter keeps them", true, "", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvert o(c.editer);
        o.w.choisir("BANSHEE");
        installeur(o.f);
        o.r.bouton(QString::fromUtf8(c.bouton));
        revenir(o.w);
        ASSERT_EQ(o.r.messages.size(), 1u);
        EXPECT_EQ(o.r.messages[0], c.editer ? kRecharger + "\n" + kPerdues : kRecharger);
        EXPECT_EQ(tries(o.r.boutons.at(0)), tries({"Ignorer", "Recharger"}));
        const bool recharge = c.recharge;
        // A reload reads the other program's values and drops the edits; the vehicle shown stays.
        EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, recharge ? "9999.0" : c.editer ? "2.5" : "1.0");
        EXPECT_EQ(o.w.f->EditID->Text(), "BANSHEE");
        EXPECT_EQ(o.w.f->modifie(), !recharge);
        EXPECT_EQ(lireOctets(o.f), complet("ADMIRAL 9999.0\r\n"));

        // The same version is not asked about twice.
        revenir(o.w);
        EXPECT_EQ(o.r.messages.size(), 1u);
        if (recharge) {
            // Reloaded, the file is what was read: saving asks nothing.
            o.ctrlS();
            EXPECT_EQ(o.r.messages.size(), 1u);
            EXPECT_NE(lireOctets(o.f).find("ADMIRAL 9999.0 "), std::string::npos);
        } else {
            // Ignored, saving over it still asks.
            o.r.bouton("Annuler");
            o.ctrlS();
            ASSERT_EQ(o.r.messages.size(), 2u);
            EXPECT_TRUE(o.r.messages[1].startsWith(kModifie)) << o.r.messages[1].toStdString();
            EXPECT_EQ(lireOctets(o.f), complet("ADMIRAL 9999.0\r\n"));
            // A later change is a new one.
            memeTailleMemeHeure(o.f);
            o.r.bouton("Ignorer");
            revenir(o.w);
            ASSERT_EQ(o.r.messages.size(), 3u);
            EXPECT_EQ(o.r.messages[2], kRecharger + "\n" + kPerdues);
        }
        EXPECT_EQ(o.r.sansReponse, 0);
    }
}

// The command line tool rewriting the file holds its lock: an open or a reload meanwhile would read it half written.
// Both wait for the lock, then read the whole new file.
TEST(ChangedOnDisk, OpenAndReloadWaitForTheSaveThatHoldsTheFilesLock)
{
    Ouvert o(false);
    const auto reecrire = [&o](std::string fin) {
        // The window's own activations are done with first: one coming after the half write would ask to reload.
        attendre();
        std::promise<void> tenu;
        std::future<void> pret = tenu.get_future();
        std::thread autre([&o, fin, tenu = std::move(tenu)]() mutable {
            vireclat::Verrou v;
            EXPECT_FALSE(vireclat::verrouiller(o.f, v));
            // Half of what it writes is there.
            ecrireOctets(o.f, "ADMIRAL 99");
            tenu.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ecrireOctets(o.f, complet("ADMIRAL 99" + fin + "\r\n"));
        });
        pret.wait();
        return autre;
    };
    std::thread t = reecrire("99.0");
    o.r.bouton("Recharger");
    revenir(o.w);
    t.join();
    EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "9999.0");

    t = reecrire("88.0");
    o.w.ouvrirFichier(o.f, o.r);
    t.join();
    EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "9988.0");
    EXPECT_EQ(o.r.messages.size(), 1u) << "only the reload was asked";
    EXPECT_EQ(o.r.sansReponse, 0);
}

TEST(ChangedOnDisk, BackInTheWindowAVanishedFileIsToldOnce)
{
    Ouvert o;
    fs::rename(o.f, o.f + ".ancien");
    o.r.ok();
    revenir(o.w);
    ASSERT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.r.messages[0], kDisparu);
    revenir(o.w);
    EXPECT_EQ(o.r.messages.size(), 1u);
    EXPECT_EQ(o.w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg");
    EXPECT_EQ(o.w.caisse("ADMIRAL").fMass.valeur, "2.5");
    EXPECT_TRUE(o.w.f->modifie());
    EXPECT_FALSE(fs::exists(o.f));
    EXPECT_EQ(o.r.sansReponse, 0);
}

#ifdef __linux__
// Coming back to the window looks at the file's identity, size and time: a large file last written long before it
// was read is not read again while those match, and a change to them is still offered as a reload.
TEST(ChangedOnDisk, BackInTheWindowAnUnchangedFileIsNotReadAgain)
{
    testsupport::DossierTemp d;
    const std::string f = d / "h.cfg";
    std::string texte = complet("ADMIRAL 1.0\r\n");
    while (texte.size() < (std::size_t{8} << 20))
        texte += "; a long comment, as some packs have\r\n";
    ecrireOctets(f, texte);
    fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.f->ouvrirChemin(f);
    attendre();
    ASSERT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg");

    const std::uint64_t avant = octetsLus();
    for (int i = 0; i < 3; ++i)
        revenir(w);
    EXPECT_LT(octetsLus() - avant, texte.size());
    EXPECT_TRUE(r.messages.empty());

    // Another program's change of the same size: the time tells.
    std::string autre = texte;
    autre.replace(autre.find("ADMIRAL 1.0 "), 12, "ADMIRAL 9.0 ");
    ecrireOctets(f, autre);
    r.bouton("Recharger");
    revenir(w);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], kRecharger);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "9.0");

    // Written just before it was read again, the file is read at the next return; once its time is older than the
    // clock's grain at a look that found it unchanged, no more.
    std::this_thread::sleep_for(vireclat::grainHorloge + std::chrono::milliseconds(100));
    revenir(w);
    const std::uint64_t ensuite = octetsLus();
    for (int i = 0; i < 3; ++i)
        revenir(w);
    EXPECT_LT(octetsLus() - ensuite, std::uint64_t{1} << 20);
    EXPECT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.sansReponse, 0);
}
#endif

#ifndef _WIN32
// The copy of the old bytes that a save in place keeps; the disk is full from the moment it is there.
std::string copieGardee;
bool disquePlein = false;

void remplirLeDisqueApresLaCopie()
{
    if (disquePlein || !fs::exists(copieGardee))
        return;
    disquePlein = true;
    rlimit limite{};
    getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limite);
}

// A save in place whose old bytes could not be put back changed the file itself: that is the window's doing, not
// another program's, and it is not told as such, neither when the window becomes active again nor at the next save.
TEST(ChangedOnDisk, ASaveInPlaceThatCouldNotPutTheOldBytesBackIsNotAnotherProgramsChange)
{
    testsupport::DossierTemp d;
    const std::string f = d / "h.cfg";
    // Larger than what the window writes, so the save needs no more room; a second name makes it a save in place.
    std::string ancien = testsupport::texteStock();
    for (int i = 0; i < 4000; ++i)
        ancien += "; commentaire\n";
    ecrireOctets(f, ancien);
    fs::create_hard_link(f, d / "lien.cfg");
    Fenetre w;
    Repondeur r(Repondeur::Reels);
    w.f->ouvrirChemin(f);
    attendre();
    ASSERT_TRUE(r.messages.empty()) << r.messages[0].toStdString();
    w.taper("EditfMass", "2.5");

    copieGardee = d / ".h.cfg.vireclat-sauvegarde";
    disquePlein = false;
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
    vireclat::systeme::surChaqueEtape(remplirLeDisqueApresLaCopie);
    r.ok();
    w.raccourci(Qt::Key_S);
    vireclat::systeme::surChaqueEtape(nullptr);
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signalAvant);
    ASSERT_TRUE(disquePlein);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].contains("écriture interrompue")) << r.messages[0].toStdString();
    ASSERT_TRUE(fs::exists(copieGardee));
    EXPECT_TRUE(w.f->modifie());

    revenir(w);
    EXPECT_EQ(r.messages.size(), 1u) << r.messages.back().toStdString();
    // With room again, the next save asks nothing and writes the edit.
    w.raccourci(Qt::Key_S);
    attendre();
    EXPECT_EQ(r.messages.size(), 1u) << r.messages.back().toStdString();
    EXPECT_NE(lireOctets(f).find("ADMIRAL 2.5 "), std::string::npos);
    EXPECT_FALSE(w.f->modifie());
    EXPECT_EQ(r.sansReponse, 0);
}
#endif

} // namespace

// What the reader cannot take, told by the window on open: a UTF-16 file is refused and the window keeps what it
// showed; what the reader drops of an 8-bit file (a line's end at a NUL or past 11,999 characters, whatever
// follows a Ctrl-Z) is listed with the kept lines and what a save changes unasked, in one message, every one of
// them, in the words the command line tool prints.

#include "Fenetre.h"

#include "data/Fichier.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace testui;
using namespace std::string_literals;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::enUtf16;
using testsupport::lireOctets;

namespace {

void taper(TGTAEdit* e, const char* texte)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

struct OpenMessages : ::testing::Test {
    DossierTemp d;
    Fenetre w;

    // The open command on `chemin`, its one message answered; the messages shown.
    std::vector<QString> ouvrir(const std::string& chemin)
    {
        Repondeur r;
        r.fichier(chemin).ok();
        w.raccourci(Qt::Key_O);
        EXPECT_LE(r.messages.size(), 1u);
        EXPECT_EQ(r.sansReponse, 0);
        return r.messages;
    }
};

} // namespace

TEST_F(OpenMessages, AUtf16FileIsRefusedAndTheWindowKeepsWhatItShowed)
{
    const std::string stock = testsupport::texteStock();
    const std::string u16 = d / "utf16.cfg";
    const QString refus = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : c'est du texte UTF-16, que le jeu ne "
                                         "sait pas lire ; rien n'a été changé.")
                              .arg(QString::fromStdString(u16));
    const struct {
        const char* nom;
        std::string octets;
    } cas[] = {
        {"LE with mark", enUtf16(stock, true, true)},
        {"BE with mark", enUtf16(stock, false, true)},
        {"LE without mark", enUtf16(stock, true, false)},
        {"BE without mark", enUtf16(stock, false, false)},
    };

    // Before any file: nothing is opened.
    for (const auto& c : cas) {
        ecrireOctets(u16, c.octets);
        EXPECT_EQ(ouvrir(u16), std::vector<QString>{refus}) << c.nom;
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b") << c.nom;
        EXPECT_TRUE(w.f->modeCreation) << c.nom;
        EXPECT_EQ(w.f->ListBox1->count(), 0) << c.nom;
    }

    // After a file, with an edit not saved: the file, the edit and the save's target stay.
    const std::string mod = d / "mod.cfg";
    ecrireOctets(mod, complet("ADMIRAL 6.0\r\n^ 0 1\r\n"));
    ASSERT_TRUE(ouvrir(mod).empty());
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    taper(masse, "7.5");
    for (const auto& c : cas) {
        ecrireOctets(u16, c.octets);
        Repondeur r;
        r.bouton("Ne pas enregistrer").fichier(u16).ok();
        w.raccourci(Qt::Key_O);
        ASSERT_EQ(r.messages.size(), 2u) << c.nom; // the unsaved-changes question, then the refusal
        EXPECT_EQ(r.messages[1], refus) << c.nom;
        EXPECT_EQ(r.sansReponse, 0) << c.nom;
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : mod.cfg") << c.nom;
        EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL") << c.nom;
        EXPECT_EQ(masse->Text(), "7.5") << c.nom;
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.5") << c.nom;
        EXPECT_EQ(w.f->lignesAnim, std::vector<std::string>{"^ 0 1"}) << c.nom;
        EXPECT_TRUE(w.f->modifie()) << c.nom;
    }

    Repondeur r;
    w.raccourci(Qt::Key_S);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(lireOctets(u16), cas[std::size(cas) - 1].octets);
    vireclat::Modele relu;
    relu.chargerStock();
    ASSERT_TRUE(vireclat::ouvrirFichier(relu, mod, vireclat::Sources::fichiersOrdinaires));
    EXPECT_EQ(relu.mapCaisse.at("ADMIRAL")->fMass.valeur, "7.5");
    EXPECT_EQ(relu.lignesAnim, std::vector<std::string>{"^ 0 1"});
}

// Lines ended by CR alone are refused like UTF-16 text, the window as it was; a UTF-8 byte order mark opens as
// before and is told first.
TEST_F(OpenMessages, ACrOnlyFileIsRefusedAndAByteOrderMarkIsTold)
{
    const std::string mod = d / "mod.cfg";
    ecrireOctets(mod, complet("ADMIRAL 6.0\r\n^ 0 1\r\n"));
    ASSERT_TRUE(ouvrir(mod).empty());
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    taper(masse, "7.5");

    const std::string mac = d / "mac.cfg";
    std::string octets = testsupport::texteStock();
    std::replace(octets.begin(), octets.end(), '\n', '\r');
    ecrireOctets(mac, octets);
    {
        Repondeur r;
        r.bouton("Ne pas enregistrer").fichier(mac).ok();
        w.raccourci(Qt::Key_O);
        ASSERT_EQ(r.messages.size(), 2u); // the unsaved-changes question, then the refusal
        EXPECT_EQ(r.messages[1], QStringLiteral("Impossible d'ouvrir le fichier « %1 » : fins de ligne CR seules (Mac "
                                                "classique) : le jeu le lit comme une seule ligne ; rien n'a été "
                                                "changé.")
                                     .arg(QString::fromStdString(mac)));
        EXPECT_EQ(r.sansReponse, 0);
    }
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : mod.cfg");
    EXPECT_EQ(masse->Text(), "7.5");
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.5");
    EXPECT_EQ(w.f->lignesAnim, std::vector<std::string>{"^ 0 1"});
    EXPECT_TRUE(w.f->modifie());
    EXPECT_EQ(lireOctets(mac), octets);

    const std::string bom = d / "bom.cfg";
    ecrireOctets(bom, "\xEF\xBB\xBF" + complet("LANDSTAL 1800.0\r\n"));
    Repondeur r;
    r.bouton("Ne pas enregistrer").fichier(bom).ok();
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_TRUE(r.messages[1].startsWith(QStringLiteral(
        "« bom.cfg » : le fichier commence par une marque d'ordre des octets UTF-8 (EF BB BF), que le jeu "
        "lit comme du texte : sa première ligne commence pour lui par « \\xEF\\xBB\\xBFLANDSTAL », non "
        "par « LANDSTAL ».\n\nLecture de « bom.cfg » :\n")))
        << r.messages[1].toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : bom.cfg");
    // Read as the game reads it: LANDSTAL keeps its stock mass.
    EXPECT_EQ(w.caisse("LANDSTAL").fMass.valeur, "1700.0");
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(OpenMessages, OneMessageListsTheSkippedLinesAndWhatTheReaderDropped)
{
    const QString lecture = QStringLiteral("Lecture de « h.cfg » :\n");
    const QString ctrlZ = QStringLiteral("caractère Ctrl-Z (0x1A) avant la fin du fichier : le texte s'arrête là, "
                                         "comme dans le jeu ; ");
    const QString nul = QStringLiteral("caractère NUL : la suite de la ligne est ignorée");
    const QString courte = QStringLiteral(" : 1 valeur au lieu de 35 ; les champs fTurnMass à AnimGroup ne sont "
                                          "pas dans le fichier et gardent leur texte (celui d'origine si rien ne l'a "
                                          "changé)");
    // Every one is listed, however many there are: more than the ten the message once quoted.
    std::string nuls;
    QString douzeNuls;
    for (int i = 1; i <= 12; ++i) {
        nuls += complet("ALPHA 2.0") + "\0 3.0\r\n"s;
        douzeNuls += QStringLiteral("\nligne %1 : ").arg(i + 1) + nul;
    }
    const struct {
        const char* nom;
        std::string octets;
        QString message; // empty: none
        const char* masse; // ADMIRAL's fMass once open
        std::size_t anim;
    } cas[] = {
        {"clean, a final Ctrl-Z", complet("ADMIRAL 6.0\r\n^ 0 1\r\n") + "\x1A", {}, "6.0", 1},
        {"Ctrl-Z before the end", complet("ADMIRAL 6.0\r\n") + "\x1A\r\n^ 0 1\r\n^ 1 2\r\n",
         lecture + "\nligne 2 : " + ctrlZ + "les 2 ligne(s) suivante(s) sont ignorées", "6.0", 0},
        // What the reader drops of a line comes before what became of the line.
        {"NUL, long line, unknown vehicle and Ctrl-Z",
         "ADMIRAL 6.0\0 7.0\r\n"s + "NOSUCHCAR 1.0\r\nALPHA 2.0" + std::string(12000, ' ') +
             "3.0\r\nBANSHEE 5.0\x1A 6.0\r\n^ 0 1\r\n",
         lecture + "\nligne 1 : " + nul + "\nligne 1 : ligne de voiture « ADMIRAL »" + courte +
             "\nligne 2 : ligne de voiture « NOSUCHCAR » : aucun véhicule de cet identifiant, et 1 valeur au lieu "
             "de 35 pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules" +
             "\nligne 3 : ligne de plus de 11 999 caractères : la suite est ignorée\nligne 3 : ligne de voiture "
             "« ALPHA »" +
             courte + "\nligne 4 : " + ctrlZ + "la fin de la ligne et les 1 ligne(s) suivante(s) sont ignorées" +
             "\nligne 4 : ligne de voiture « BANSHEE »" + courte,
         "6.0", 0},
        {"more NULs than the message once quoted", complet("ADMIRAL 6.0\r\n") + nuls, lecture + douzeNuls, "6.0", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireOctets(d / "h.cfg", c.octets);
        const auto messages = ouvrir(d / "h.cfg");
        if (c.message.isEmpty())
            EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        else
            EXPECT_EQ(messages, std::vector<QString>{c.message});
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg");
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, c.masse);
        EXPECT_EQ(w.f->lignesAnim.size(), c.anim);
    }
}

// A save in place that was killed left a copy of the file's old bytes: the open names it first in its message, and
// a save, which would replace it, is refused and names it again, the file and the copy unchanged.
TEST_F(OpenMessages, ACopyLeftByAKilledSaveInPlaceIsNamedFirst)
{
    const std::string h = d / "h.cfg";
    const std::string contenu = complet("ADMIRAL 6.0\r\n") + "NOSUCHCAR 1.0\r\n";
    ecrireOctets(h, contenu);
    std::filesystem::create_hard_link(h, d / "lien.cfg");
    const std::string copie = d / ".h.cfg.vireclat-sauvegarde";
    ecrireOctets(copie, "ADMIRAL 5.0\r\n");
    EXPECT_EQ(ouvrir(h),
              std::vector<QString>{
                  QStringLiteral("« h.cfg » : un enregistrement de ce fichier a été interrompu : il est peut-être "
                                 "incomplet, et son ancien contenu est gardé dans « %1 » (à remettre à sa place si "
                                 "besoin, sinon à supprimer).\n\nLecture de « h.cfg » :\n\nligne 2 : ligne de voiture "
                                 "« NOSUCHCAR » : aucun véhicule de cet identifiant, et 1 valeur au lieu de 35 "
                                 "pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de "
                                 "véhicules")
                      .arg(QString::fromStdString(copie))});
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.0");
    {
        Repondeur r;
        r.ok();
        w.raccourci(Qt::Key_S);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0],
                  QStringLiteral("Impossible d'enregistrer le fichier « %1 » : la copie de son ancien "
                                 "contenu qu'un enregistrement interrompu a laissée est encore là, « %2 » "
                                 ": remettez-la à sa place ou supprimez-la d'abord, rien n'est écrit. Le "
                                 "fichier n'a pas été modifié.")
                      .arg(QString::fromStdString(h), QString::fromStdString(copie)));
        EXPECT_EQ(lireOctets(h), contenu);
        EXPECT_EQ(lireOctets(copie), "ADMIRAL 5.0\r\n");
    }
    // Once the copy is put back or removed, nothing more is said of it.
    std::filesystem::remove(copie);
    ecrireOctets(h, complet("ADMIRAL 6.0\r\n"));
    EXPECT_TRUE(ouvrir(h).empty());
}

// A modpack's findings, however many: the open's message lists every one, as the command line tool prints them, in a
// text that scrolls and can be copied.
TEST_F(OpenMessages, EveryFindingIsListedInAScrollingTextAsTheToolPrintsIt)
{
    std::string texte = complet("ADMIRAL 6.0\r\n");
    for (int i = 0; i < 30; ++i)
        texte += "NOUVEAU" + std::to_string(i) + " 1.0 2.0\r\n" + "BANSHEE " + std::to_string(i) + ".5\r\n";
    const std::string h = d / "h.cfg";
    ecrireOctets(h, texte);

    // The tool's warnings: the same findings, in the same words and order.
    vireclat::Modele modele;
    modele.chargerStock();
    const auto lu = vireclat::ouvrirFichier(modele, h, vireclat::Sources::fichiersOrdinaires);
    const auto constats = lu.avertissementsDeLecture();
    ASSERT_EQ(constats.size(), 89u); // 30 kept lines, 30 short lines, 29 of them replacing the one before
    QString attendu = QStringLiteral("Lecture de « h.cfg » :\n");
    for (const auto& a : constats)
        attendu +=
            QStringLiteral("\nligne %1 : ").arg(a.ligne) + QString::fromStdString(vireclat::enFrancais(a.phrase));

    Repondeur r(Repondeur::Reels);
    QString copie;
    r.fichier(h).puis([&copie](QWidget* boite) {
        auto* zone = boite->findChild<QPlainTextEdit*>(QStringLiteral("ScrollingText"));
        ASSERT_NE(zone, nullptr);
        EXPECT_GT(zone->verticalScrollBar()->maximum(), 0);
        zone->setFocus();
        QTest::keyClick(zone, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(zone, Qt::Key_C, Qt::ControlModifier);
        copie = QApplication::clipboard()->text();
        QTest::keyClick(boite, Qt::Key_Return);
    });
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], attendu);
    EXPECT_EQ(copie, attendu);
    EXPECT_EQ(r.sansReponse, 0);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : h.cfg");
}

// A file with no vehicle line at all (a program, a vehicles.ide, a log named handling.cfg) is not used unasked: on
// « Annuler » the window, its model and its unsaved edits stay exactly as they were.
TEST_F(OpenMessages, AFileWithNoVehicleLineIsOpenedOnlyWhenTheUserSaysSo)
{
    const std::string mod = d / "mod.cfg";
    ecrireOctets(mod, complet("ADMIRAL 6.0\r\n^ 0 1\r\n"));
    ASSERT_TRUE(ouvrir(mod).empty());
    w.choisir("BANSHEE");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "7.5");
    ASSERT_TRUE(w.f->modifie());
    const auto ecrit = [this] {
        std::string s;
        w.f->Ecrire(s);
        w.f->ListBox1Click(nullptr); // the writer walks the selection cursors
        return s;
    };
    const std::string avant = ecrit();

    const struct {
        const char* nom;
        std::string octets;
        QString gardee; // the open's message, once opened anyway, after what it says of the whole file
    } cas[] = {
        {"a program",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0"s,
         QStringLiteral("ligne 1 : ligne de voiture « \\x7FELF\\x02\\x01\\x01 » : aucun véhicule de cet identifiant, "
                        "et 0 valeurs au lieu de 35 pour en ajouter un ; gardée telle quelle, enregistrée après les "
                        "lignes de véhicules")},
        {"a vehicles.ide", "cars\n400, landstal, landstal, car, LANDSTAL, LANDSTK, null, richfamily, 10\nend\n",
         QStringLiteral("ligne 1 : ligne de voiture « cars » : aucun véhicule de cet identifiant, et 0 valeurs au "
                        "lieu de 35 pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de "
                        "véhicules")},
        {"a log", "[12:00:01] Loading handling.cfg\n", {}},
        {"an empty file", "", {}},
    };
    const QString question = QStringLiteral("« handling.cfg » ne contient aucune ligne de véhicule : ce n'est sans "
                                            "doute pas un fichier handling. Un enregistrement le remplacerait par des "
                                            "données handling.\nL'ouvrir quand même ?");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string h = d / "handling.cfg";
        ecrireOctets(h, c.octets);
        Repondeur r;
        r.bouton("Ne pas enregistrer").fichier(h).bouton("Annuler");
        w.raccourci(Qt::Key_O);
        ASSERT_EQ(r.messages.size(), 2u); // the unsaved edits, then the question
        EXPECT_EQ(r.messages[1], question);
        EXPECT_EQ(r.boutons[1], (QStringList{"Ouvrir quand même", "Annuler"}));
        EXPECT_EQ(r.sansReponse, 0);
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : mod.cfg");
        EXPECT_EQ(w.f->EditID->Text(), "BANSHEE");
        EXPECT_EQ(masse->Text(), "7.5");
        EXPECT_TRUE(w.f->modifie());
        EXPECT_EQ(ecrit(), avant);
        EXPECT_EQ(lireOctets(h), c.octets);
    }

    // A vehicle line far down a file of comments is one: nothing is asked.
    std::string commentaires;
    while (commentaires.size() < 100 * 1024)
        commentaires += "; a long preamble, as some packs have\r\n";
    ecrireOctets(d / "long.cfg", commentaires + complet("ADMIRAL 6.5\r\n"));
    {
        Repondeur r;
        r.bouton("Ne pas enregistrer").fichier(d / "long.cfg");
        w.raccourci(Qt::Key_O);
        EXPECT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "6.5");
        EXPECT_EQ(r.sansReponse, 0);
    }

    // Opened anyway, it is the window's file; the open tells what it holds.
    Repondeur r;
    r.fichier(d / "handling.cfg").bouton("Ouvrir quand même").ok();
    ecrireOctets(d / "handling.cfg", cas[1].octets);
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_TRUE(r.messages[1].startsWith("Lecture de « handling.cfg » :\n\nce fichier ne contient aucune ligne de "
                                         "véhicule : ce n'est sans doute pas un fichier handling\n" +
                                         cas[1].gardee + "\n"))
        << r.messages[1].toStdString();
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_FALSE(w.f->modifie());
    EXPECT_EQ(w.f->lignesGardees.size(), 3u);
    EXPECT_EQ(r.sansReponse, 0);
}

#include "Fenetre.h"
#include "TexteFichier.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace testui;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
using testsupport::texteStock;
using vireclat::versModeTexte;

namespace {

// What saving writes after opening `texte` (through the same model, without any window); the flags texts of
// the vehicles that were shown have eight digits.
std::string sortieAttendue(const std::string& texte, std::initializer_list<const char*> montres = {"ADMIRAL"})
{
    vireclat::Modele m;
    m.chargerStock();
    std::istringstream s(texte);
    m.ouvrir(s);
    for (const char* id : montres)
        for (auto* p : {&m.mapCaisse.at(id)->ModelFlags, &m.mapCaisse.at(id)->HandlingFlags})
            if (p->valeur.size() < 8)
                p->valeur.insert(0, 8 - p->valeur.size(), '0');
    std::ostringstream out;
    m.Ecrire(out);
    return versModeTexte(out.str());
}

// The game's layout: comments, aligned columns, CR LF.
std::string fichierDuJeu(const std::string& stock)
{
    std::string t = "; handling.cfg\r\n;\tcomment line\r\n";
    std::istringstream s(stock);
    for (std::string l; std::getline(s, l);) {
        if (l[0] == '^' && t.find("\r\n;the end") == std::string::npos)
            t += ";the end\r\n";
        for (char& c : l)
            if (c == ' ' && l[0] != '^')
                c = '\t';
        t += l + "\r\n";
    }
    return t;
}

void ctrlS(Fenetre& w)
{
    w.raccourci(Qt::Key_S);
}

// Isolates the registry lookup from the machine's own Wine prefix.
struct SansRegistre {
    DossierTemp d;
    std::string ancien = std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "";
    bool avait = std::getenv("WINEPREFIX") != nullptr;
    SansRegistre() { setenv("WINEPREFIX", d.chemin().c_str(), 1); }
    ~SansRegistre()
    {
        if (avait)
            setenv("WINEPREFIX", ancien.c_str(), 1);
        else
            unsetenv("WINEPREFIX");
    }
};

class Fichiers : public ::testing::Test {
protected:
    SansRegistre registre;
    DossierTemp d;
    Fenetre w;
};

} // namespace

TEST_F(Fichiers, OpenThroughTheDialogThenSaveWritesTheFileBack)
{
    const std::string chemin = d / "handling.cfg";
    const std::string jeu = fichierDuJeu(texteStock());
    ecrireOctets(chemin, jeu);

    Repondeur r;
    w.ouvrirFichier(chemin, r);
    EXPECT_EQ(r.sansReponse, 0);
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");
    EXPECT_EQ(w.f->ListBox1->count(), 162);
    EXPECT_EQ(w.f->TreeView1->Selected()->Text(), "Voitures");
    EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
    EXPECT_EQ(w.f->lignesAnim.size(), 30u);

    w.choisir("BANSHEE");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    masse->selectAll();
    QTest::keyClicks(masse, "1234.5");
    ctrlS(w);
    EXPECT_EQ(r.sansReponse, 0);

    std::string edite = jeu;
    const auto pos = edite.find("BANSHEE\t1400.0");
    ASSERT_NE(pos, std::string::npos);
    edite.replace(pos, 14, "BANSHEE\t1234.5");
    const std::string ecrit = lireOctets(chemin);
    EXPECT_EQ(ecrit, sortieAttendue(vireclat::depuisModeTexte(edite), {"ADMIRAL", "BANSHEE"}));
    EXPECT_NE(ecrit.find("\r\n;\r\n^"), std::string::npos);
    EXPECT_EQ(ecrit.find("; handling"), std::string::npos);
    // After a save the selected vehicle is still shown and bound.
    EXPECT_EQ(w.f->EditID->Text(), "BANSHEE");
    EXPECT_EQ(masse->pValeur, &w.caisse("BANSHEE").fMass.valeur);
}

TEST_F(Fichiers, CancellingTheOpenDialogReadsNothing)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, "ADMIRAL 1.0\r\n");
    Repondeur r;
    w.ouvrirFichier(chemin, r);
    w.caisse("ADMIRAL").fMass.valeur = "7.0";

    r.annuler();
    w.raccourci(Qt::Key_O);
    EXPECT_EQ(w.caisse("ADMIRAL").fMass.valeur, "7.0");
    ASSERT_EQ(r.proposes.size(), 2u);
    EXPECT_EQ(r.proposes[1], "handling.cfg"); // the file opened last is proposed again
}

TEST_F(Fichiers, AFileThatCannotBeReadChangesNothing)
{
    // (A folder cannot be chosen: the dialog opens it instead.)
    ecrireOctets(d / "fichier", "x");
    for (const std::string& chemin : {d / "absent.cfg", d / "fichier/h.cfg"}) {
        Repondeur r;
        r.fichier(chemin).ok();
        w.raccourci(Qt::Key_O);
        ASSERT_EQ(r.messages.size(), 1u) << chemin;
        EXPECT_TRUE(r.messages[0].contains(QString::fromStdString(chemin))) << r.messages[0].toStdString();
        EXPECT_TRUE(r.messages[0].startsWith("Impossible d'ouvrir"));
        EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b");
        EXPECT_TRUE(w.f->modeCreation);
        EXPECT_EQ(w.f->mapCaisse.size(), 210u);
        EXPECT_EQ(w.f->ListBox1->count(), 0);
    }
}

TEST_F(Fichiers, SkippedLinesAreToldAfterTheOpen)
{
    const std::string chemin = d / "mod.cfg";
    ecrireOctets(chemin, "ADMIRAL 1.0\r\nNOSUCHCAR 2.0\r\n! ADMIRAL 1\r\n");
    Repondeur r;
    r.fichier(chemin).ok();
    w.raccourci(Qt::Key_O);
    ASSERT_EQ(r.messages.size(), 1u);
    const QString& m = r.messages[0];
    EXPECT_TRUE(m.startsWith("2 ligne(s)")) << m.toStdString();
    EXPECT_TRUE(m.contains("ligne 2 (voiture) : NOSUCHCAR 2.0")) << m.toStdString();
    EXPECT_TRUE(m.contains("ligne 3 (moto) : ! ADMIRAL 1")) << m.toStdString();
    EXPECT_TRUE(m.contains("ne seront pas dans le fichier enregistré"));
    EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
}

TEST_F(Fichiers, SaveGoesToTheFileOpenedLastAndSaveAsElsewhere)
{
    const std::string ouvert = d / "handling.cfg";
    const std::string autre = d / "autre.cfg";
    ecrireOctets(ouvert, "ADMIRAL 1.0\n^ a");
    Repondeur r;
    w.ouvrirFichier(ouvert, r);

    w.caisse("ADMIRAL").fMass.valeur = "2.0";
    r.fichier(autre);
    w.f->Enregistrersous1->trigger();
    EXPECT_EQ(lireOctets(autre), sortieAttendue("ADMIRAL 2.0\n^ a"));
    EXPECT_EQ(r.proposes.back(), "handling.cfg");

    w.caisse("ADMIRAL").fMass.valeur = "3.0";
    ctrlS(w);
    EXPECT_EQ(lireOctets(ouvert), sortieAttendue("ADMIRAL 3.0\n^ a"));
    EXPECT_EQ(lireOctets(autre), sortieAttendue("ADMIRAL 2.0\n^ a"));
    EXPECT_EQ(w.f->Caption(), "Vireclat V1.0b - Ouverture de : handling.cfg");

    // A cancelled "Enregistrer sous ..." writes nothing.
    w.caisse("ADMIRAL").fMass.valeur = "4.0";
    r.annuler();
    w.f->Enregistrersous1->trigger();
    EXPECT_EQ(lireOctets(ouvert), sortieAttendue("ADMIRAL 3.0\n^ a"));
    EXPECT_EQ(r.sansReponse, 0);
}

TEST_F(Fichiers, SaveBeforeAnyOpenAsksForANameAndWritesTheWholeStockLayout)
{
    const std::string cible = d / "neuf.cfg";
    Repondeur r;
    r.annuler();
    ctrlS(w);
    EXPECT_FALSE(std::filesystem::exists(cible));
    ASSERT_EQ(r.proposes.size(), 1u);
    EXPECT_EQ(r.proposes[0], "handling.cfg");

    r.fichier(cible);
    ctrlS(w);
    // The stock's "^" lines come after the ";", with no line feed after the last one.
    std::string stock = texteStock();
    const auto anim = stock.find("\n^");
    std::string lignesAnim = stock.substr(anim);
    if (lignesAnim.back() == '\n')
        lignesAnim.pop_back();
    stock = stock.substr(0, anim + 1) + ";" + lignesAnim;
    EXPECT_EQ(lireOctets(cible), versModeTexte(stock));
}

TEST_F(Fichiers, ALineBreakingValueIsRefusedAndNothingIsWritten)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, "ADMIRAL 1.0\n");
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
    EXPECT_EQ(lireOctets(chemin), "ADMIRAL 1.0\n");
}

TEST_F(Fichiers, FailedSavesLeaveTheOldFileAndSaySo)
{
    // "Enregistrer" goes to the file opened last, whatever happened to its folder since.
    namespace fs = std::filesystem;
    struct Cas {
        const char* nom;
        std::function<void(const fs::path& dossier)> apres;
    } cas[] = {
        {"missing folder", [](const fs::path& dossier) { fs::remove_all(dossier); }},
        {"folder replaced by a file",
         [](const fs::path& dossier) {
             fs::remove_all(dossier);
             ecrireOctets(dossier.string(), "x");
         }},
        {"file replaced by a folder",
         [](const fs::path& dossier) {
             fs::remove(dossier / "handling.cfg");
             fs::create_directory(dossier / "handling.cfg");
         }},
    };
    int n = 0;
    for (const auto& c : cas) {
        const fs::path dossier = d.chemin() / std::to_string(++n);
        fs::create_directory(dossier);
        const std::string chemin = (dossier / "handling.cfg").string();
        ecrireOctets(chemin, "ADMIRAL 1.0\n");
        Repondeur r;
        w.ouvrirFichier(chemin, r);
        c.apres(dossier);
        r.ok();
        ctrlS(w);
        ASSERT_EQ(r.messages.size(), 1u) << c.nom;
        EXPECT_TRUE(r.messages[0].startsWith("Impossible d'enregistrer")) << r.messages[0].toStdString();
        EXPECT_TRUE(r.messages[0].contains(QString::fromStdString(chemin))) << c.nom;
        EXPECT_EQ(w.f->EditID->Text(), "ADMIRAL");
    }
    EXPECT_EQ(lireOctets((d.chemin() / "2").string()), "x");
    EXPECT_TRUE(fs::is_directory(d.chemin() / "3/handling.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin() / "3"), {}), 1);
}

TEST_F(Fichiers, AFullDiskLeavesTheOldFile)
{
    const std::string chemin = d / "handling.cfg";
    ecrireOctets(chemin, "ADMIRAL 1.0\n");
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
    EXPECT_EQ(lireOctets(chemin), "ADMIRAL 1.0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.chemin()), {}), 1);
}

TEST_F(Fichiers, TheGamesFileIsProposedFromTheWinePrefix)
{
    // A Wine prefix holding the game's registry entry and its data folder.
    const auto prefixe = registre.d.chemin();
    std::filesystem::create_directories(prefixe / "drive_c/Jeux/GTA San Andreas/data");
    const std::string jeu = (prefixe / "drive_c/Jeux/GTA San Andreas/data/handling.cfg").string();
    ecrireOctets(jeu, "ADMIRAL 5.0\r\n");
    ecrireOctets((prefixe / "system.reg").string(),
                 "WINE REGISTRY Version 2\n\n[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\n"
                 "\"ExePath\"=\"\\\"C:\\\\Jeux\\\\GTA San Andreas\\\\gta_sa.exe\\\"\"\n");

    const std::string autre = d / "mod.cfg";
    ecrireOctets(autre, "ADMIRAL 6.0\r\n");
    Repondeur r;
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
    EXPECT_EQ(w.f->OpenDialog1->FileName(), jeu);
}

TEST_F(Fichiers, ResetCommandsPutStockValuesBack)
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

TEST_F(Fichiers, ResetBeforeAnyVehicleIsShownDoesNothing)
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

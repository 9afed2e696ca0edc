// The window in English: the « Langue / Language » menu switches every text at once, the choice is remembered,
// and switching back gives the French texts exactly. Texts are collected by walking the widgets, so texts added
// later are checked too.

#include "Fenetre.h"
#include "ui/Reglages.h"
#include "ui/Traduction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace testui;

namespace {

// (where, text) in the order of the walk.
using Textes = std::vector<std::pair<QString, QString>>;

// Blank texts are dropped, but a kept text is stored untrimmed, so its leading and trailing spaces
// count in every later comparison.
void ajouter(Textes& t, const QString& ou, const QString& texte)
{
    if (!texte.trimmed().isEmpty())
        t.emplace_back(ou, texte);
}

// Submenus are followed through their actions, so no menu has to be open. The place grows with
// each level, as in "Menu > Entry", and is built from displayed texts: it changes with the
// language too.
void textesActions(Textes& t, const QString& ou, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        const QString ici = ou + QStringLiteral(" > ") + a->text();
        ajouter(t, ici, a->text());
        // Qt derives a tooltip from the action's text when none is set, so "&File" also gives
        // "File" here.
        ajouter(t, ici + QStringLiteral(" (bulle)"), a->toolTip());
        ajouter(t, ici + QStringLiteral(" (état)"), a->statusTip());
        if (QMenu* m = a->menu()) {
            ajouter(t, ici + QStringLiteral(" (titre)"), m->title());
            textesActions(t, ici, m->actions());
        }
    }
}

// Reads the model rather than the view, so collapsed branches and closed drop-down lists are
// included. The default `parent` is the invalid index, which stands for the root; the recursion
// ends at items without rows.
void textesModele(Textes& t, const QString& ou, const QAbstractItemModel* m, const QModelIndex& parent = {})
{
    for (int i = 0; i < m->rowCount(parent); ++i)
        for (int c = 0; c < m->columnCount(parent); ++c) {
            const QModelIndex x = m->index(i, c, parent);
            ajouter(t, ou, x.data(Qt::DisplayRole).toString());
            ajouter(t, ou + QStringLiteral(" (bulle)"), x.data(Qt::ToolTipRole).toString());
            textesModele(t, ou, m, x);
        }
}

// Every text a user can see in `fenetre`: its title, the visible widgets' texts and tooltips, every item of its
// lists, trees, drop-down lists and tab bars, and every menu and submenu.
Textes textesVisibles(QWidget* fenetre)
{
    Textes t;
    ajouter(t, QStringLiteral("titre"), fenetre->windowTitle());
    QList<QWidget*> widgets = fenetre->findChildren<QWidget*>();
    // findChildren() does not return the widget it is called on.
    widgets.prepend(fenetre);
    for (QWidget* w : widgets) {
        // Widgets on a tab page that is not current are not visible, which is why textesFenetre()
        // must turn every page.
        if (!w->isVisible())
            continue;
        const QString ou = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        ajouter(t, ou + QStringLiteral(" (bulle)"), w->toolTip());
        ajouter(t, ou + QStringLiteral(" (état)"), w->statusTip());
        ajouter(t, ou + QStringLiteral(" (aide)"), w->whatsThis());
        if (auto* l = qobject_cast<QLabel*>(w))
            ajouter(t, ou, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            ajouter(t, ou, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            ajouter(t, ou, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            ajouter(t, ou, e->placeholderText());
        if (auto* m = qobject_cast<QMessageBox*>(w)) {
            ajouter(t, ou, m->text());
            ajouter(t, ou, m->informativeText());
        }
        if (auto* b = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < b->count(); ++i) {
                ajouter(t, ou, b->tabText(i));
                ajouter(t, ou + QStringLiteral(" (bulle)"), b->tabToolTip(i));
            }
        if (auto* c = qobject_cast<QComboBox*>(w))
            textesModele(t, ou, c->model());
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            textesModele(t, ou, v->model());
        // Menus hang from the bar's actions and are walked from there. A QMenu is itself a widget,
        // so one that is open would otherwise have its entries collected a second time.
        if (auto* barre = qobject_cast<QMenuBar*>(w))
            textesActions(t, ou, barre->actions());
        else if (!qobject_cast<QMenu*>(w))
            textesActions(t, ou, w->actions());
    }
    return t;
}

// The whole window: each category with one of its vehicles shown, each of its sheets in turn.
Textes textesFenetre(Fenetre& w)
{
    Textes t;
    for (int categorie = 0; categorie < 4; ++categorie) {
        w.categorie(categorie);
        for (int page = 0; page < w.f->PageControl1->count(); ++page) {
            w.f->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            const Textes ici = textesVisibles(w.f.get());
            t.insert(t.end(), ici.begin(), ici.end());
        }
    }
    w.categorie(0);
    return t;
}

// Texts that read the same in both languages: the game's own names (flags, vehicle identifiers) and numbers,
// which have no word in lower case, and these.
bool memeDansLesDeuxLangues(const QString& texte)
{
    static const std::set<QString> memes = {TForm1::Titre,
                                            QStringLiteral("General"),
                                            QStringLiteral("Diesel"),
                                            QStringLiteral("Langue / Language"),
                                            QString::fromUtf8("Français"),
                                            QStringLiteral("English")};
    if (memes.count(texte))
        return true;
    // Without the Unicode option an accented letter is not a word character: "à" alone would hold
    // no word and pass as common to both languages.
    static const QRegularExpression mot(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = mot.globalMatch(texte); it.hasNext();) {
        const QString m = it.next().captured();
        if (m != m.toUpper() && !m.startsWith(QStringLiteral("0x")))
            return false;
    }
    return true;
}

// The French texts of `francais` that `textes` still shows.
QStringList restesFrancais(const Textes& francais, const Textes& textes)
{
    std::set<QString> sources;
    for (const auto& [ou, t] : francais)
        sources.insert(t);
    QStringList restes;
    for (const auto& [ou, t] : textes)
        if (sources.count(t) && !memeDansLesDeuxLangues(t))
            restes << ou + QStringLiteral(" : « ") + t + QStringLiteral(" »");
    // The same widget is met again on several pages and categories.
    restes.removeDuplicates();
    return restes;
}

// A failed ASSERT leaves only this function, so the calling test goes on with the language
// unchanged.
void choisirLangue(Fenetre& w, vcl::TMenuItem* item)
{
    // Through the menu as the user does: the « ? » menu, then its language submenu.
    ASSERT_TRUE(w.f->N1->menu()->actions().contains(w.f->Langue1));
    ASSERT_TRUE(w.f->Langue1->menu()->actions().contains(item));
    item->trigger();
    // The widgets are told of the change through the event loop.
    QApplication::processEvents();
}

// The settings these tests write, in a folder of their own: never the user's.
class WindowLanguage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        reglages_ = new QTemporaryDir;
        QCoreApplication::setOrganizationName(QStringLiteral("Vireclat"));
        QCoreApplication::setApplicationName(QStringLiteral("vireclat"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages_->path());
    }
    static void TearDownTestSuite()
    {
        delete reglages_;
        reglages_ = nullptr;
    }
    void SetUp() override
    {
        reglages::recharger();
        reglages::toutEffacer();
    }
    void TearDown() override
    {
        appliquerLangue(Langue::francais);
        QApplication::processEvents();
        reglages::toutEffacer();
    }
    static QTemporaryDir* reglages_;
};
QTemporaryDir* WindowLanguage::reglages_ = nullptr;

} // namespace

TEST_F(WindowLanguage, EnglishLeavesNoFrenchTextAndFrenchComesBackExactly)
{
    ASSERT_TRUE(reglages_->isValid());
    Fenetre w;
    w.ouvrirTexte(testsupport::texteStock());
    // Has no parent, so the walk of the main window does not reach it and it is collected
    // separately. It stays open through both switches, which checks that a window already shown is
    // translated in place.
    TForm3 apropos(nullptr);
    apropos.show();
    const Textes francais = textesFenetre(w);
    const Textes francaisApropos = textesVisibles(&apropos);
    // Guards against a walk that finds almost nothing, with which the comparisons below would pass
    // without proving anything.
    ASSERT_GT(francais.size(), 300u);
    EXPECT_TRUE(w.f->Francais1->isChecked());
    EXPECT_FALSE(w.f->Anglais1->isChecked());

    choisirLangue(w, w.f->Anglais1);
    EXPECT_EQ(langueCourante(), Langue::anglais);
    EXPECT_TRUE(w.f->Anglais1->isChecked());
    EXPECT_FALSE(w.f->Francais1->isChecked());
    // Qt's own buttons and dialogs follow.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    const Textes anglais = textesFenetre(w);
    // As blank texts are not collected, a translation that came out empty would make the English
    // walk shorter.
    ASSERT_EQ(anglais.size(), francais.size());
    Textes tous = francais;
    tous.insert(tous.end(), francaisApropos.begin(), francaisApropos.end());
    EXPECT_EQ(restesFrancais(tous, anglais), QStringList());
    EXPECT_EQ(restesFrancais(tous, textesVisibles(&apropos)), QStringList());
    // A few of them, as an English user reads them.
    EXPECT_EQ(w.f->TreeView1->Items()->Item(1)->text(0), "Bikes");
    EXPECT_EQ(w.f->Fichier1->text(), "&File");
    EXPECT_EQ(w.f->ComboBoxnDriveType->itemText(1), "Four-wheel drive");
    EXPECT_EQ(apropos.Label3->text(), "  The Vireclat team  ");
    w.choisir("ADMIRAL");
    EXPECT_EQ(w.controle<QWidget>("EditfMass")->toolTip(),
              "fMass — stock value: 1650.0 — stock cars: from 100.0 to 25500.0");

    // A value shown and the drop-down lists' choices are untouched by the switch.
    EXPECT_EQ(w.f->ComboBoxnDriveType->currentIndex(), 2);
    choisirLangue(w, w.f->Francais1);
    // Read before the next walk, which changes category and so may show another vehicle.
    EXPECT_EQ(w.f->ComboBoxnDriveType->currentIndex(), 2);
    EXPECT_FALSE(w.f->modifie());
    // Stricter than the English check: every place, text and position in the walk must be equal.
    EXPECT_EQ(textesFenetre(w), francais);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(textesVisibles(&apropos), francaisApropos);
}

TEST_F(WindowLanguage, TheUnsavedChangesQuestionIsAskedInEnglish)
{
    Fenetre w;
    w.ouvrirTexte(testsupport::texteStock());
    w.choisir("ADMIRAL");
    auto* masse = w.controle<TGTAEdit>("EditfMass");
    masse->setFocus();
    // The typed keys replace the selection; without it they would be inserted into the existing
    // value.
    masse->selectAll();
    QTest::keyClicks(masse, "1777.5");
    ASSERT_TRUE(w.f->modifie());
    choisirLangue(w, w.f->Anglais1);
    EXPECT_EQ(masse->text(), "1777.5");
    EXPECT_TRUE(w.f->modifie());

    Repondeur r{Repondeur::Reels};
    Textes question;
    QStringList boutons;
    // The answer is registered before the action is triggered, because it has to run while the
    // question is open. Texts and button labels are copied out for the checks made afterwards.
    r.puis([&](QWidget* d) {
        question = textesVisibles(d);
        auto* boite = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(boite, nullptr);
        QAbstractButton* annuler = nullptr;
        for (QAbstractButton* b : boite->buttons()) {
            boutons << b->text();
            // Found by its English label, so the click also depends on the standard buttons being
            // translated.
            if (b->text() == "Cancel")
                annuler = b;
        }
        ASSERT_NE(annuler, nullptr);
        QTest::mouseClick(annuler, Qt::LeftButton);
    });
    w.f->Ouvrir1->trigger();
    EXPECT_EQ(r.sansReponse, 0);
    // The order of buttons in a message box varies with the platform, so they are compared sorted.
    boutons.sort();
    EXPECT_EQ(boutons, QStringList({"Cancel", "Don't Save", "Save"}));
    QStringList textes;
    for (const auto& [ou, t] : question)
        textes << t;
    EXPECT_TRUE(textes.contains("The changes are not saved.\nDo you want to save them?"))
        << textes.join(" | ").toStdString();
    // The stem catches any form of the French verb, even inside a longer text that is otherwise
    // translated.
    for (const QString& t : textes)
        EXPECT_FALSE(t.contains(QString::fromUtf8("enregistr"))) << t.toStdString();
    // Cancelling leaves the typed value in place: the file was not replaced.
    EXPECT_EQ(masse->text(), "1777.5");
}

TEST_F(WindowLanguage, TheChoiceIsRememberedAndANonsenseValueIsIgnored)
{
    EXPECT_EQ(langueEnregistree(), Langue::francais);
    {
        Fenetre w;
        choisirLangue(w, w.f->Anglais1);
    }
    EXPECT_EQ(reglages::valeur("langue").toString(), "en");
    EXPECT_EQ(langueEnregistree(), Langue::anglais);
    {
        // A window opened in English shows its choice checked.
        Fenetre w;
        EXPECT_TRUE(w.f->Anglais1->isChecked());
        EXPECT_EQ(w.f->TreeView1->Items()->Item(0)->text(0), "Cars");
        choisirLangue(w, w.f->Francais1);
        EXPECT_EQ(w.f->TreeView1->Items()->Item(0)->text(0), "Voitures");
    }
    EXPECT_EQ(reglages::valeur("langue").toString(), "fr");
    for (const char* valeur : {"de", "EN", "", "english"}) {
        reglages::poser("langue", valeur);
        EXPECT_EQ(langueEnregistree(), Langue::francais) << valeur;
    }
    EXPECT_EQ(langueDeCode("en"), Langue::anglais);
    EXPECT_EQ(langueDeCode("fr"), Langue::francais);
    EXPECT_EQ(langueDeCode("en_GB"), std::nullopt);
}

// The system's file dialogs take the title the program gives them: none would leave them blank on Windows.
TEST_F(WindowLanguage, TheFileDialogsAreTitledInTheWindowsLanguage)
{
    Fenetre w;
    Repondeur r(Repondeur::Reels);
    QStringList titres;
    const auto noter = [&](QWidget* dlg) {
        titres << dlg->windowTitle();
        QTest::keyClick(dlg, Qt::Key_Escape);
    };
    const auto lesDeux = [&] {
        r.puis(noter);
        w.raccourci(Qt::Key_O);
        r.puis(noter);
        w.f->Enregistrersous1->trigger();
    };
    lesDeux();
    choisirLangue(w, w.f->Anglais1);
    lesDeux();
    EXPECT_EQ(titres, (QStringList{QStringLiteral("Ouvrir"), QStringLiteral("Enregistrer sous"), QStringLiteral("Open"),
                                   QStringLiteral("Save As")}));
    EXPECT_EQ(r.sansReponse, 0);
}

// In each language no two fields of one sheet share a label (two boxes under one label cannot be told apart), and
// the English texts follow English punctuation: no space before a colon, a semicolon, a question or exclamation
// mark, and no French quotation marks.
TEST_F(WindowLanguage, EachFieldOfASheetHasItsOwnLabelAndEnglishHasEnglishPunctuation)
{
    Fenetre w;
    w.ouvrirTexte(testsupport::texteStock());
    for (vcl::TMenuItem* langue : {w.f->Francais1, w.f->Anglais1}) {
        choisirLangue(w, langue);
        SCOPED_TRACE(langue->text().toStdString());
        for (int categorie = 0; categorie < 4; ++categorie) {
            w.categorie(categorie);
            for (int page = 0; page < w.f->PageControl1->count(); ++page) {
                QWidget* feuille = w.f->PageControl1->widget(page);
                std::map<QString, QString> vus; // label → the control it names
                for (auto* l : feuille->findChildren<QLabel*>()) {
                    if (!l->buddy())
                        continue;
                    const auto [ou, nouveau] = vus.emplace(l->text(), l->buddy()->objectName());
                    EXPECT_TRUE(nouveau) << "« " << l->text().toStdString() << " » names " << ou->second.toStdString()
                                         << " and " << l->buddy()->objectName().toStdString();
                }
            }
        }
    }
    static const QRegularExpression francaise(QStringLiteral("[ \\x{a0}\\x{202f}][:;?!]|«|»"));
    QStringList fautes;
    for (const auto& [ou, t] : textesFenetre(w))
        if (francaise.match(t).hasMatch())
            fautes << ou + QStringLiteral(": ") + t;
    fautes.removeDuplicates();
    EXPECT_EQ(fautes, QStringList());
}

// Qt's file dialog in the window's language whatever the system's: its labels, and the dates, sizes and kinds of
// the files it lists (these follow the locale, not the catalogue). The system's locale is fixed when the program
// starts: the dialogs are looked at in a child run under LANG=C.UTF-8.
TEST(FileDialogLanguage, TheFileDialogsFollowTheWindowsLanguageNotTheSystems)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows shows its own dialog, in the system's language";
#else
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LC_ALL", "LC_MESSAGES", "LC_TIME"})
        env.insert(QString::fromLatin1(v), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=FileDialogLanguageChild.*"});
    ASSERT_TRUE(enfant.waitForFinished(120000));
    const QString sortie = QString::fromLocal8Bit(enfant.readAll());
    EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test")) << sortie.toStdString();
#endif
}

// Run only by the test above.
TEST(FileDialogLanguageChild, DISABLED_LooksAtBothDialogsInBothLanguages)
{
    ASSERT_EQ(QLocale::system().name(), "C") << "run by FileDialogLanguage.*";
    testsupport::DossierTemp d;
    testsupport::ecrireOctets(d / "h.cfg", "ADMIRAL 1.0\n");
    std::filesystem::create_directory(d / "dossier");
    struct Cas {
        Langue langue;
        std::vector<const char*> attendus, exclus;
    } cas[] = {
        {Langue::francais,
         {"Voir dans :", "Dossier", "octet"},
         {"Look in", "File name", "Folder", "bytes", "plain text", "Jan"}},
        {Langue::anglais, {"Look in:", "Folder", "byte"}, {"Voir dans", "Dossier", "octet", "janv."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue == Langue::anglais ? "English" : "French");
        appliquerLangue(c.langue);
        QApplication::processEvents();
        Fenetre w;
        for (vcl::TFileDialogBase* dialogue :
             std::initializer_list<vcl::TFileDialogBase*>{w.f->OpenDialog1, w.f->SaveDialog1}) {
            dialogue->SetFileName(d / "h.cfg");
            QStringList textes;
            Repondeur r(Repondeur::Reels);
            r.puis([&](QWidget* boite) {
                // The folder's listing comes from a thread of the dialog's model.
                auto* vue = boite->findChild<QTreeView*>(QStringLiteral("treeView"));
                for (int i = 0; i < 50 && vue && vue->model()->rowCount(vue->rootIndex()) < 2; ++i)
                    QTest::qWait(20);
                QTest::qWait(100);
                for (const auto& [ou, t] : textesVisibles(boite))
                    if (!ou.contains(QStringLiteral("lookInCombo")) && !ou.contains(QStringLiteral("sidebar (bulle)")))
                        textes << t;
                QTest::keyClick(boite, Qt::Key_Escape);
            });
            dialogue->Execute();
            const QString tout = textes.join('\n');
            for (const char* a : c.attendus)
                EXPECT_TRUE(tout.contains(QString::fromUtf8(a))) << a << "\n" << tout.toStdString();
            for (const char* x : c.exclus)
                EXPECT_FALSE(tout.contains(QString::fromUtf8(x))) << x << "\n" << tout.toStdString();
        }
    }
    appliquerLangue(Langue::francais);
}

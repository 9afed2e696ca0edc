// Page control, forms, buttons and menus.

#include "vcl/Application.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Keys.h"
#include "vcl/Menus.h"
#include "vcl/Palette.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Captions from the first tab to the last, so one comparison checks which sheets are on the
// control and in what order.
std::vector<QString> Tabs(const TPageControl& pc)
{
    std::vector<QString> out;
    for (int i = 0; i < pc.PageCount(); ++i)
        out.push_back(pc.tabText(i));
    return out;
}

} // namespace

// A sheet's place comes from when it was attached, not from its former index: Avion, first at 1,
// comes back at 2 because Moto has moved up to 1.
TEST(TTabSheet, RemovedSheetsComeBackAfterTheOthersAndRepeatsChangeNothing)
{
    TForm form;
    auto* pc = new TPageControl(form.ClientArea());
    std::vector<TTabSheet*> sheets;
    for (const char* c : {"General", "Avion", "Moto"}) {
        auto* s = new TTabSheet(&form);
        s->SetCaption(QString::fromUtf8(c));
        s->SetPageControl(pc);
        sheets.push_back(s);
    }
    sheets[1]->SetPageControl(nullptr);
    // The sheet is already off the control here, so this repeat must leave the tabs as they are.
    sheets[1]->SetPageControl(nullptr);
    EXPECT_EQ(Tabs(*pc), (std::vector<QString>{"General", "Moto"}));
    // -1 stands for a sheet on no control, since 0 is a real place.
    EXPECT_EQ(sheets[1]->PageIndex(), -1);
    sheets[1]->SetPageControl(pc);
    sheets[1]->SetPageControl(pc);
    EXPECT_EQ(Tabs(*pc), (std::vector<QString>{"General", "Moto", "Avion"}));
    EXPECT_EQ(pc->Pages(2), sheets[1]);
    pc->SetActivePage(sheets[2]);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    // A sheet off its control outlives it, kept by its owner.
    sheets[0]->SetPageControl(nullptr);
    // The control goes before the form does. The next line reads the detached sheet through its
    // pointer, which holds only if deleting the control left that sheet alone.
    delete pc;
    EXPECT_EQ(sheets[0]->parent(), &form);
}

TEST(TForm, EscDoesNotCloseAForm)
{
    TForm form;
    form.show();
    // The keypad's flag is what some keyboards send with Esc.
    for (const Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        QTest::keyClick(&form, Qt::Key_Escape, m);
        EXPECT_TRUE(form.isVisible()) << m.toInt();
    }
}

// The same dialog is shown three times, so a result, a visible state or a handler count left over
// from one showing would fail the next.
TEST(TForm, ShowModalEndsWithTheResultOfTheButtonClicked)
{
    TForm dialog;
    dialog.SetCaption("A propos");
    auto* ok = new TButton(dialog.ClientArea());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    int shows = 0, clicks = 0;
    dialog.OnShow = [&](TObject*) { ++shows; };
    ok->OnClick = [&](TObject*) { ++clicks; };
    for (int round = 1; round <= 2; ++round) {
        // Queued before ShowModal, which returns only once the dialog has ended: the zero timer
        // fires inside its event loop and clicks from there.
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        EXPECT_EQ(dialog.ShowModal(), mrOk);
        EXPECT_EQ(shows, round);
        EXPECT_EQ(clicks, round);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Closed without a button, the dialog must answer mrCancel and not the mrOk of the previous
    // round.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.Close(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST(TForm, OnActivateRunsEachTimeTheFormBecomesActive)
{
    TForm form;
    TForm other;
    int activations = 0;
    form.OnActivate = [&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        ++activations;
    };
    form.show();
    other.show();
    // Going to another window runs nothing; coming back does, each time.
    for (int round = 1; round <= 2; ++round) {
        QApplication::setActiveWindow(&other);
        // Only the difference is checked, because showing the two windows may already have
        // activated the form.
        const int before = activations;
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(activations, before + 1);
        QApplication::setActiveWindow(&other);
        EXPECT_EQ(activations, before + 1);
    }

    // An exception in the handler is reported, never thrown into Qt.
    std::vector<std::string> reported;
    // The hook holds a reference to the local vector, so it is taken off again before the test
    // ends.
    Application->SetExceptionHook([&](const std::string& m) { reported.push_back(m); });
    form.OnActivate = [](TObject*) { throw std::runtime_error("activation"); };
    // The last round left the other window active, so this is a real change of window and runs the
    // throwing handler once.
    QApplication::setActiveWindow(&form);
    Application->SetExceptionHook(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"activation"});
}

// A stored shortcut is a key code plus a bit for each modifier, as the pairs show: 16463 is 0x4000
// + 79 ('O') for Ctrl+O, and 49242 is 0x4000 + 0x8000 + 90 ('Z') for Ctrl+Alt+Z. 0 is no shortcut,
// an empty sequence.
TEST(TMenuItem, ShortCutsAsTheFormStoresThem)
{
    const std::pair<int, QKeySequence> cases[] = {
        {16463, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {16467, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {16454, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {49242, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)},
        {0x2000 + VK_DELETE, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {VK_F1, QKeySequence(Qt::Key_F1)},
        {0, QKeySequence()},
    };
    for (auto [stored, expected] : cases) {
        TMenuItem item;
        item.SetShortCut(stored);
        EXPECT_EQ(item.shortcut(), expected) << stored;
        // The number must come back unchanged, so that a form keeps what it stored.
        EXPECT_EQ(item.ShortCut(), stored);
    }
}

TEST(TMenuItem, ItemsRunTheirHandlerAndAnExceptionIsReported)
{
    std::vector<std::string> messages;
    Application->SetExceptionHook([&](const std::string& m) { messages.push_back(m); });
    TForm form;
    auto* menu = new TMainMenu(&form);
    form.SetMenu(menu);
    auto* fichier = new TMenuItem(&form);
    fichier->SetCaption("&Fichier");
    menu->Add(fichier);
    auto* ouvrir = new TMenuItem(&form);
    auto* fermer = new TMenuItem(&form);
    fichier->Add(ouvrir);
    fichier->Add(fermer);
    EXPECT_EQ(fichier->Count(), 2);
    int opened = 0;
    // Counts before it throws, so the count shows that the handler ran again after its first
    // exception.
    ouvrir->OnClick = [&](TObject*) {
        ++opened;
        throw std::runtime_error("ouverture");
    };
    ouvrir->trigger();
    // This item has no handler: triggering it must do nothing and report nothing.
    fermer->trigger();
    ouvrir->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(messages, (std::vector<std::string>{"ouverture", "ouverture"}));
    // The hook refers to the local messages and must not outlive them.
    Application->SetExceptionHook({});
}

TEST(RegisterComponents, ListsEachClassOncePerPage)
{
    RegisterComponents("Essai", {"TUn", "TDeux"});
    RegisterComponents("Essai", {"TUn"});
    const auto all = RegisteredComponents();
    // Other pages may be registered in the same list, so only this one is counted: three names
    // given, TUn twice, make 2.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const TRegisteredComponent& c) { return c.page == "Essai"; }),
              2);
}

// File names as bytes: what the window shows of a name, and the name that reaches the system from the command line,
// a drop and the file dialogs when it is not UTF-8.

#include "vcl/Dialogs.h"
#include "vcl/FileNames.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include "Support.h"

#include <fstream>
#include <unistd.h>
#endif

using namespace vcl;

namespace {

TEST(DisplayFileName, ShowsUtf8AndEscapesEveryOtherByteAndControlsAsTheToolDoes)
{
    const struct {
        std::string name;
        const char* shown; // UTF-8
    } cases[] = {
        {"handling.cfg", "handling.cfg"},
        {"\xC3\xA9t\xC3\xA9 \xC5\x81\xC3\xB3"
         "d\xC5\xBA.cfg",
         "\xC3\xA9t\xC3\xA9 \xC5\x81\xC3\xB3"
         "d\xC5\xBA.cfg"},
        {"bad\xFF.cfg", "bad\\xFF.cfg"},
        // U+FFFD written in UTF-8 is a name like any other: it must not look like the byte above.
        {"bad\xEF\xBF\xBD.cfg", "bad\xEF\xBF\xBD.cfg"},
        {"\xF0\x9F\x9A\x97.cfg", "\xF0\x9F\x9A\x97.cfg"},
        {"latin1 \xE9t\xE9", "latin1 \\xE9t\\xE9"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"tab\tnew\nline\x7F", "tab\\x09new\\x0Aline\\x7F"},
        {std::string("nul\0.cfg", 8), "nul\\x00.cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayFileName(c.name).toStdString(), c.shown) << c.name;
}

#ifdef _WIN32

// A Windows name may hold a lone surrogate, which UTF-8 cannot: taken as U+FFFD, as QString::toUtf8 takes it, it
// would name its look-alike `bad\uFFFD.cfg`. The command line and the dialogs give the model the name unchanged;
// the window shows it escaped.
TEST(WindowsFileNames, ALoneSurrogateReachesTheModelUnchangedAndIsShownEscaped)
{
    const QString nom = QString::fromStdU16String(u"C:\\jeux\\bad\xD800.cfg");
    const std::string octets = ToFileName(nom);
    EXPECT_EQ(octets, "C:\\jeux\\bad\xED\xA0\x80.cfg");
    EXPECT_EQ(FromFileName(octets), nom);
    EXPECT_EQ(DisplayFileName(octets).toStdString(), "C:\\jeux\\bad\\xED\\xA0\\x80.cfg");
    EXPECT_TRUE(CommandLineFileName(nom, 0, nullptr).ends_with("bad\xED\xA0\x80.cfg"));
    EXPECT_EQ(FileNameCandidates(nom), std::vector<std::string>{octets});
    // A drop: Qt makes a URL of each name Windows gives it.
    EXPECT_EQ(LocalFileName(QUrl::fromLocalFile(nom)), "C:/jeux/bad\xED\xA0\x80.cfg");
}

#else

// A folder holding `bad\xFF.cfg`, and with `decoy` its look-alike `bad\xEF\xBF\xBD.cfg` (U+FFFD in UTF-8): Qt
// shows and encodes both names the same.
struct LookAlikes {
    // Removed by std::filesystem: Qt cannot remove a name that is not UTF-8.
    testsupport::DossierTemp dir;
    std::string folder = dir.chemin().string();
    std::string bad = folder + "/bad\xFF.cfg";
    std::string decoy = folder + "/bad\xEF\xBF\xBD.cfg";
    explicit LookAlikes(bool withBad, bool withDecoy)
    {
        if (withBad)
            std::ofstream(bad) << "bad";
        if (withDecoy)
            std::ofstream(decoy) << "decoy";
    }
    QString shown() const { return QFile::decodeName(bad.c_str()); }
};

TEST(CommandLineFileName, TakesTheArgumentsOwnBytesMadeAbsolute)
{
    LookAlikes f(true, true);
    char program[] = "vireclat";
    std::string relative = "bad\xFF.cfg";
    std::string absolute = f.bad;
    char* argv[] = {program, relative.data(), absolute.data(), nullptr};
    ASSERT_EQ(QFile::decodeName(argv[1]), QStringLiteral("bad\uFFFD.cfg"));

    const std::unique_ptr<char, void (*)(void*)> before(::getcwd(nullptr, 0), std::free);
    ASSERT_EQ(::chdir(f.folder.c_str()), 0);
    EXPECT_EQ(CommandLineFileName(QFile::decodeName(argv[1]), 3, argv), f.bad);
    EXPECT_EQ(CommandLineFileName(QFile::decodeName(argv[2]), 3, argv), f.bad);
    // A name Qt did not take from argv is encoded as it is.
    EXPECT_EQ(CommandLineFileName(QStringLiteral("autre.cfg"), 3, argv), f.folder + "/autre.cfg");
    ASSERT_EQ(::chdir(before.get()), 0);
}

TEST(LocalFileName, ADroppedUrlGivesItsPercentEncodedBytes)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file:///tmp/d%C3%A9j%C3%A0%20vu/bad%FF%25.cfg\r\n");
    const QList<QUrl> urls = data.urls();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(LocalFileName(urls.front()), "/tmp/d\xC3\xA9j\xC3\xA0 vu/bad\xFF%.cfg");
    EXPECT_EQ(LocalFileName(QUrl::fromLocalFile(QStringLiteral("/tmp/\u0141\u00F3d\u017A.cfg"))),
              "/tmp/\xC5\x81\xC3\xB3"
              "d\xC5\xBA.cfg");
}

TEST(FileNameCandidates, ANameShownWithUFFFDIsLookedUpInItsFolder)
{
    {
        LookAlikes f(true, false);
        EXPECT_EQ(FileNameCandidates(f.shown()), std::vector<std::string>{f.bad});
        EXPECT_EQ(FileNameCandidates(QFile::decodeName(f.folder.c_str()) + "/x.cfg"),
                  std::vector<std::string>{f.folder + "/x.cfg"});
    }
    {
        LookAlikes f(false, true);
        EXPECT_EQ(FileNameCandidates(f.shown()), std::vector<std::string>{f.decoy});
    }
    {
        // A new name is taken as written.
        LookAlikes f(false, false);
        EXPECT_EQ(FileNameCandidates(f.shown()), std::vector<std::string>{f.decoy});
    }
    {
        LookAlikes f(true, true);
        auto both = FileNameCandidates(f.shown());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(both, (std::vector<std::string>{f.decoy, f.bad}));
    }
}

// Once the dialog named `name` is up, runs `act` on it.
void OnDialog(const QString& name, std::function<void(QFileDialog*)> act)
{
    QTimer::singleShot(0, [name, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QFileDialog*>(w); dlg && dlg->objectName() == name && dlg->isVisible())
                return act(dlg);
        ADD_FAILURE() << "no dialog " << name.toStdString();
    });
}

void Confirm(QFileDialog* dlg, const QString& typed = {})
{
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!typed.isNull())
        edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(FileDialogs, ANameThatIsNotUtf8ReachesTheSystemAsItsBytes)
{
    std::vector<QString> messages;
    SetAnswerHook([&](const QString& text, const QStringList&, int) {
        messages.push_back(text);
        return 0;
    });
    LookAlikes f(true, true);

    // The name proposed, confirmed as it is, keeps its bytes, though its look-alike exists.
    TOpenDialog open;
    open.setObjectName(QStringLiteral("OpenDialog1"));
    open.SetFileName(f.bad);
    OnDialog(QStringLiteral("OpenDialog1"), [](QFileDialog* d) { Confirm(d); });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), f.bad);

    // Typed or picked in the list, the name shows both files: neither is taken.
    open.SetFileName(f.folder + "/autre.cfg");
    OnDialog(QStringLiteral("OpenDialog1"), [&](QFileDialog* d) { Confirm(d, f.shown()); });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), f.folder + "/autre.cfg");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("« bad\\xFF.cfg »"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("« bad\uFFFD.cfg »"))) << messages[0].toStdString();

    // With the look-alike gone, the one file shown under that name is the one taken.
    ASSERT_EQ(::unlink(f.decoy.c_str()), 0);
    TSaveDialog save;
    save.setObjectName(QStringLiteral("SaveDialog1"));
    save.SetFileName(f.folder + "/autre.cfg");
    OnDialog(QStringLiteral("SaveDialog1"), [&](QFileDialog* d) { Confirm(d, f.shown()); });
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), f.bad);
    EXPECT_EQ(messages.size(), 1u);
    SetAnswerHook(nullptr);
}

#endif

} // namespace

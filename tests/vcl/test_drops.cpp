// TForm::SetAcceptFiles: files dragged over any control reach the form's handlers; other drags reach the control.

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "Drag.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;
using testqt::DragAndDrop;

namespace {

// Sends simulated drags to the controls of a form that accepts files, and checks whether the form
// or the control receives them. FileForm lays out the controls, logs the type and position of each
// drag event in seen, and answers according to accept. The files helper fills the drag's data,
// DragAndDrop delivers it to a target, and the tests then compare seen and the edit box's text
// with what they expect. Nothing clears seen, so the table-driven test builds a new form for each
// case.
class FileForm : public TForm {
public:
    FileForm()
    {
        SetClientSize(300, 200);
        edit = new TEdit(ClientArea());
        edit->setGeometry(10, 10, 120, 24);
        edit->SetText("1650.0");
        box = new TCheckBox(ClientArea());
        box->setGeometry(10, 50, 120, 24);
        list = new QListWidget(ClientArea());
        list->setGeometry(150, 10, 120, 150);
        list->addItem(QStringLiteral("ADMIRAL"));
        SetAcceptFiles(true);
        show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(this);
    }
    TEdit* edit;
    TCheckBox* box;
    QListWidget* list;
    // Read at each event, so a test has to set it before the drag starts.
    bool accept = true;
    struct Seen {
        QEvent::Type type;
        QPoint at;
    };
    std::vector<Seen> seen;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { note(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { note(e); }
    void dropEvent(QDropEvent* e) override { note(e); }

private:
    // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one function can serve
    // the three overrides. The position it logs is the one carried by the event the form received.
    void note(QDropEvent* e)
    {
        seen.push_back({e->type(), e->position().toPoint()});
        if (accept)
            e->acceptProposedAction();
        else
            e->ignore();
    }
};

// What a file manager puts on a drag of files: their URLs, and the same as plain text.
void files(QMimeData& data, const QStringList& paths)
{
    QList<QUrl> urls;
    QStringList text;
    for (const auto& p : paths) {
        urls << QUrl::fromLocalFile(p);
        text << urls.back().toString();
    }
    data.setUrls(urls);
    // An edit box accepts plain text, so this text would end up in it if the drag reached it. The
    // check that the box still holds 1650.0 depends on that.
    data.setText(text.join('\n'));
}

} // namespace

TEST(TFormFiles, FilesOverAnyControlReachTheFormInItsCoordinatesAndNeverTheControl)
{
    struct Case {
        const char* name;
        // The target is picked by a function because the table is built before the form whose
        // control it names.
        QWidget* (*target)(FileForm&);
        QStringList paths;
    } cases[] = {
        {"edit box", [](FileForm& f) -> QWidget* { return f.edit; }, {"/tmp/a.cfg"}},
        {"edit box, two files", [](FileForm& f) -> QWidget* { return f.edit; }, {"/tmp/a.cfg", "/tmp/b.cfg"}},
        {"check box", [](FileForm& f) -> QWidget* { return f.box; }, {"/tmp/a.cfg"}},
        {"list", [](FileForm& f) -> QWidget* { return f.list->viewport(); }, {"/tmp/a.cfg"}},
    };
    for (const auto& c : cases)
        for (const bool accept : {true, false}) {
            FileForm f;
            f.accept = accept;
            QWidget* target = c.target(f);
            QMimeData data;
            files(data, c.paths);
            const QPoint local(5, 7);
            EXPECT_EQ(DragAndDrop(target, data, local), accept) << c.name;
            // For the edit box, placed at (10, 10), the local point (5, 7) is (15, 17) in the
            // client area, plus any offset of that area within the form.
            const QPoint onForm = target->mapTo(&f, local);
            // Refused at the enter, the drag goes no further.
            const std::vector<QEvent::Type> types = accept
                                                        ? std::vector{QEvent::DragEnter, QEvent::DragMove, QEvent::Drop}
                                                        : std::vector{QEvent::DragEnter};
            // This has to be an ASSERT: the loop below indexes seen up to types.size().
            ASSERT_EQ(f.seen.size(), types.size()) << c.name << ", accept " << accept;
            for (std::size_t i = 0; i < types.size(); ++i) {
                EXPECT_EQ(f.seen[i].type, types[i]) << c.name;
                EXPECT_EQ(f.seen[i].at, onForm) << c.name;
            }
            EXPECT_EQ(f.edit->Text(), "1650.0") << c.name << ", accept " << accept;
        }
}

TEST(TFormFiles, PlainTextStillReachesTheEditBox)
{
    FileForm f;
    QMimeData data;
    data.setText(QStringLiteral("9"));
    // With a box of 120 by 24 this is (117, 12), so the dropped 9 is appended and gives 1650.09.
    const QPoint local(f.edit->width() - 3, f.edit->height() / 2); // past the text's end
    EXPECT_TRUE(DragAndDrop(f.edit, data, local));
    EXPECT_EQ(f.edit->Text(), "1650.09");
    EXPECT_TRUE(f.seen.empty());

    // Other URLs than local files are the control's business too.
    QMimeData web;
    // An https URL names no local file, so the edit box gets the drag and takes its text, the 1,
    // rather than the URL.
    web.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
    web.setText(QStringLiteral("1"));
    EXPECT_TRUE(DragAndDrop(f.edit, web, local));
    EXPECT_EQ(f.edit->Text(), "1650.091");
    EXPECT_TRUE(f.seen.empty());
}

// File dialogs and message boxes, answered as a user would.

#include "vcl/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vcl;

namespace {

// Once the dialog named `name` is up, types `file` into it and confirms, or
// cancels when `file` is empty.
void AnswerDialog(const QString& name, const QString& file)
{
    // The zero timer fires only when an event loop next runs, so callers arm it before Execute(),
    // which blocks until the dialog is answered. The lambda copies both strings because callers
    // pass temporaries that are gone by then.
    QTimer::singleShot(0, [name, file] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg || dlg->objectName() != name || !dlg->isVisible())
                continue;
            if (file.isEmpty()) {
                dlg->reject();
                return;
            }
            // Qt gives this object name to the name box of its own widget-based dialog, so the
            // lookup relies on that dialog being shown and not the platform's native one.
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        ADD_FAILURE() << "no dialog " << name.toStdString();
    });
}

} // namespace

TEST(TOpenDialog, ConfirmGivesTheFullPathAndCancelKeepsTheName)
{
    QTemporaryDir dir;
    TOpenDialog open;
    open.setObjectName("OpenDialog1");
    open.SetFilter("*.cfg");
    // The proposed name sets the folder too: the bare "autre.cfg" typed below is expected back as
    // a full path inside dir.
    open.SetFileName(QFile::encodeName(dir.filePath("handling.cfg")).toStdString());

    AnswerDialog("OpenDialog1", "autre.cfg");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), QFile::encodeName(dir.filePath("autre.cfg")).toStdString());

    // This run starts from the name the first one left, so cancelling must return false and keep
    // autre.cfg.
    AnswerDialog("OpenDialog1", "");
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), QFile::encodeName(dir.filePath("autre.cfg")).toStdString());
}

TEST(TSaveDialog, ConfirmGivesTheChosenPath)
{
    QTemporaryDir dir;
    TSaveDialog save;
    save.setObjectName("SaveDialog1");
    save.SetFileName(QFile::encodeName(dir.filePath("handling.cfg")).toStdString());
    AnswerDialog("SaveDialog1", "copie.cfg");
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), QFile::encodeName(dir.filePath("copie.cfg")).toStdString());
}

namespace {

// Runs `action` on the message box once it is up.
void OnMessageBox(std::function<void(QMessageBox&)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        action(*box);
    });
}

} // namespace

// A message of many lines (an open's findings) scrolls within the screen, and its text is copied as it is; a short
// one keeps its label, selectable too.
TEST(MessageDlg, ALongTextScrollsAndIsCopied)
{
    QString longText = QStringLiteral("Reading:\n");
    for (int i = 1; i <= 400; ++i)
        longText += QStringLiteral("\nline %1: a finding about that line, long enough to need some room").arg(i);
    struct Case {
        QString text;
        bool scrolls;
    } cases[] = {{longText, true}, {QStringLiteral("One line.\nAnd another."), false}};
    for (const Case& c : cases) {
        bool seen = false;
        const auto check = [&](QMessageBox& box) {
            EXPECT_EQ(box.text(), c.text);
            auto* area = box.findChild<QPlainTextEdit*>(QStringLiteral("ScrollingText"));
            ASSERT_EQ(area != nullptr, c.scrolls);
            if (c.scrolls) {
                EXPECT_TRUE(area->isVisible());
                EXPECT_TRUE(area->isReadOnly());
                EXPECT_EQ(area->toPlainText(), c.text);
                EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
                EXPECT_LT(box.frameGeometry().height(), box.screen()->availableGeometry().height());
                area->setFocus();
                QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text(), c.text);
            } else {
                auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                EXPECT_TRUE(label->isVisible());
                EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            }
        };
        OnMessageBox([&](QMessageBox& box) {
            seen = true;
            check(box);
            // Enter still answers the default button, the text area having the focus or not.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box.isAncestorOf(focus) ? focus : &box, Qt::Key_Return);
            // Not answered: closed as Cancel would, so that the test fails instead of waiting.
            if (box.isVisible())
                QTimer::singleShot(0, &box, [&box] { box.reject(); });
        });
        EXPECT_EQ(MessageDlg(nullptr, mtWarning, QStringLiteral("Vireclat"), c.text, {"OK", "Cancel"}), 0);
        EXPECT_TRUE(seen);
    }
}

// The dialog that asks for a text: Enter confirms what was typed, Escape keeps the value as it was.
TEST(InputQuery, EnterGivesTheTextTypedAndEscapeKeepsTheValue)
{
    const struct {
        Qt::Key key;
        bool confirmed;
        QString value;
    } cases[] = {{Qt::Key_Return, true, QStringLiteral("startNEW")}, {Qt::Key_Escape, false, QStringLiteral("start")}};
    for (const auto& c : cases) {
        QString prompt;
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            auto* edit = dlg ? dlg->findChild<QLineEdit*>(QStringLiteral("InputEdit")) : nullptr;
            if (!edit) {
                ADD_FAILURE() << "no dialog with an edit box";
                if (dlg)
                    dlg->close();
                return;
            }
            prompt = dlg->findChild<QLabel*>()->text();
            EXPECT_EQ(dlg->objectName(), "Question");
            edit->end(false);
            QTest::keyClicks(edit, "NEW");
            QTest::keyClick(edit, c.key);
        });
        QString value = QStringLiteral("start");
        EXPECT_EQ(InputQuery(nullptr, "Caption", "Name:", value, "Add", "Cancel", "Question"), c.confirmed);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(prompt, "Name:");
    }
}

// File dialogs, answered as a user would.

#include "vcl/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

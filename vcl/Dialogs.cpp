#include "Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace vcl {

namespace {
QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromLocal8Bit(filter.c_str()).split(QLatin1Char('|'));
    if (parts.size() < 2)
        return parts.first().isEmpty() ? QStringList() : QStringList{parts.first()};
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out;
}
} // namespace

bool TFileDialogBase::Execute()
{
    QWidget* parent = qobject_cast<QWidget*>(this->parent());
    if (!parent)
        parent = QApplication::activeWindow();
    QFileDialog dlg(parent);
    dlg.setObjectName(objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Like the form's dialogs, a name of a file that does not exist is fine.
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(filter_);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!fileName_.empty()) {
        const QFileInfo info(QFile::decodeName(fileName_.c_str()));
        dlg.setDirectory(info.absolutePath());
        dlg.selectFile(info.fileName());
    }
    const bool confirme = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    // Without a window manager nothing gives the focus back to the window the dialog came from.
    if (parent)
        parent->activateWindow();
    if (!confirme)
        return false;
    const QByteArray name = QFile::encodeName(dlg.selectedFiles().first());
    fileName_.assign(name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

} // namespace vcl

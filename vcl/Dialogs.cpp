#include "Dialogs.h"

#include "FileNames.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {
FileNameHook& fileNameHook()
{
    static FileNameHook hook;
    return hook;
}

AnswerHook& answerHook()
{
    static AnswerHook hook;
    return hook;
}

InputHook& inputHook()
{
    static InputHook hook;
    return hook;
}

// Beyond this many lines a message box's text scrolls in a box of its own, which keeps the message on the screen.
constexpr int kLinesShown = 16;

bool IsLong(const QString& text)
{
    return text.count(QLatin1Char('\n')) >= kLinesShown || text.size() > 80 * kLinesShown;
}

// Puts the box's text in a read-only text area with a scroll bar, in the place of its label: selectable with the
// mouse and the keyboard, copied with Ctrl+C. The box's text stays what it was.
void ScrollText(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid)
        return;
    auto* area = new QPlainTextEdit(&box);
    area->setObjectName(QStringLiteral("ScrollingText"));
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setPlainText(text);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(area->font());
    int height = metrics.lineSpacing() * kLinesShown;
    if (const QScreen* screen = box.screen())
        height = std::min(height, screen->availableGeometry().height() / 2);
    area->setMinimumSize(metrics.averageCharWidth() * 90, height);
    // The label's layout item is the caller's once replaced.
    delete grid->replaceWidget(label, area);
    label->hide();
}

QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromUtf8(filter.c_str()).split(QLatin1Char('|'));
    if (parts.size() < 2)
        return parts.first().isEmpty() ? QStringList() : QStringList{parts.first()};
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out;
}
} // namespace

void SetFileNameHook(FileNameHook hook)
{
    fileNameHook() = std::move(hook);
}

void SetAnswerHook(AnswerHook hook)
{
    answerHook() = std::move(hook);
}

void SetInputHook(InputHook hook)
{
    inputHook() = std::move(hook);
}

namespace {

// Qt's file dialog writes its files' sizes and dates in the system's locale, and names folders and drives in
// words its catalogues may lack: these come in the program's own locale (QLocale's default) and words.
class LocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1: return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
        case 2:
            if (info.isRoot())
                return QCoreApplication::translate("TFileDialogBase", "Lecteur");
            if (info.isDir())
                return QCoreApplication::translate("TFileDialogBase", "Dossier");
            return QIdentityProxyModel::data(index, role);
        default: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
    }
};

} // namespace

bool TFileDialogBase::Execute()
{
    if (const auto& hook = fileNameHook()) {
        const auto answer = hook(*this);
        if (!answer)
            return false;
        fileName_ = *answer;
        return true;
    }
    QWidget* parent = qobject_cast<QWidget*>(this->parent());
    if (!parent)
        parent = QApplication::activeWindow();
    QFileDialog dlg(parent);
    dlg.setObjectName(objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName());
#ifndef Q_OS_WIN
    // Qt's own dialog on Linux, the same on every desktop; Windows users get the system's, as they expect.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // In the window's language, whatever the system's.
    dlg.setProxyModel(new LocaleFiles(&dlg));
#endif
    dlg.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Said outright: the system's dialog on Windows is otherwise left without a title.
    dlg.setWindowTitle(save_ ? QCoreApplication::translate("TFileDialogBase", "Enregistrer sous")
                             : QCoreApplication::translate("TFileDialogBase", "Ouvrir"));
    // Like the form's dialogs, a name of a file that does not exist is fine.
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(filter_);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!fileName_.empty()) {
        const QFileInfo info(FromFileName(fileName_));
        dlg.setDirectory(info.absolutePath());
        dlg.selectFile(info.fileName());
    }
    const bool confirme = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    // Without a window manager nothing gives the focus back to the window the dialog came from.
    if (parent)
        parent->activateWindow();
    if (!confirme)
        return false;
    const QString chosen = dlg.selectedFiles().first();
    // The name proposed, confirmed as it was, keeps its own bytes: the dialog only showed them decoded.
    if (!fileName_.empty() &&
        QDir::cleanPath(chosen) == QDir::cleanPath(QFileInfo(FromFileName(fileName_)).absoluteFilePath()))
        return true;
    const std::vector<std::string> candidates = FileNameCandidates(chosen);
    if (candidates.size() > 1) {
        QStringList names;
        for (const auto& c : candidates)
            names << QCoreApplication::translate("TFileDialogBase", "« %1 »")
                         .arg(DisplayFileName(c.substr(c.find_last_of('/') + 1)));
        MessageDlg(parent, mtError, dlg.windowTitle(),
                   QCoreApplication::translate("TFileDialogBase",
                                               "Plusieurs fichiers s'affichent sous le nom choisi : %1. Impossible "
                                               "de savoir lequel est voulu ; renommez-en un pour le choisir.")
                       .arg(names.join(QStringLiteral(", "))),
                   {QCoreApplication::translate("TFileDialogBase", "OK")}, QStringLiteral("MessageErreur"));
        return false;
    }
    fileName_ = candidates.front();
    return true;
}

namespace {

// The box's rows of entries, each with its button, in the place of its label between the text before and after.
void ListEntries(QMessageBox& box, const MessageList& list, int& chosenEntry)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid)
        return;
    auto* whole = new QWidget(&box);
    auto* column = new QVBoxLayout(whole);
    column->setContentsMargins(0, 0, 0, 0);
    const auto text = [&](const QString& t) {
        auto* l = new QLabel(t.trimmed(), whole);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        column->addWidget(l);
    };
    if (!list.before.trimmed().isEmpty())
        text(list.before);
    auto* area = new QScrollArea(whole);
    area->setObjectName(QStringLiteral("EntryList"));
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(area);
    auto* grille = new QGridLayout(rows);
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        auto* l = new QLabel(list.entries[i], rows);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* b = new QPushButton(list.entryButton, rows);
        b->setObjectName(QStringLiteral("EntryButton"));
        b->setToolTip(list.entries[i]);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, &box, [&box, &chosenEntry, i] {
            chosenEntry = static_cast<int>(i);
            box.done(QDialog::Rejected);
        });
        grille->addWidget(l, static_cast<int>(i), 0);
        grille->addWidget(b, static_cast<int>(i), 1);
    }
    grille->setColumnStretch(0, 1);
    area->setWidget(rows);
    // Every row while they fit in half the screen, then a scroll bar.
    int height = rows->sizeHint().height() + 2 * area->frameWidth();
    if (const QScreen* screen = box.screen())
        height = std::min(height, screen->availableGeometry().height() / 2);
    area->setMinimumSize(rows->sizeHint().width() + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                             2 * area->frameWidth(),
                         height);
    column->addWidget(area, 1);
    if (!list.after.trimmed().isEmpty())
        text(list.after);
    delete grid->replaceWidget(label, whole);
    label->hide();
}

int ShowMessage(QWidget* parent, TMsgDlgType type, const QString& caption, const QString& text, const MessageList* list,
                const QStringList& buttons, const QString& name, int defaultButton)
{
    if (const auto& hook = answerHook()) {
        QStringList all = buttons;
        if (list)
            for (qsizetype i = 0; i < list->entries.size(); ++i)
                all << list->entryButton;
        return hook(text, all,
                    defaultButton >= 0 && defaultButton < std::max<qsizetype>(buttons.size(), 1) ? defaultButton : 0);
    }
    if (!parent)
        parent = QApplication::activeWindow();
    const QMessageBox::Icon icon = type == mtError     ? QMessageBox::Critical
                                   : type == mtWarning ? QMessageBox::Warning
                                                       : QMessageBox::Question;
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(name);
    // What a message says can be selected and copied, to be quoted or looked up.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    int chosenEntry = -1;
    if (list)
        ListEntries(box, *list, chosenEntry);
    else if (IsLong(text))
        ScrollText(box, text);
    std::vector<QPushButton*> pushed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // Roles only place the buttons; the answer is the index of the one clicked.
        const auto role = i == 0                                          ? QMessageBox::AcceptRole
                          : i + 1 == buttons.size() && buttons.size() > 1 ? QMessageBox::RejectRole
                                                                          : QMessageBox::DestructiveRole;
        pushed.push_back(box.addButton(buttons[i], role));
    }
    if (pushed.empty())
        pushed.push_back(box.addButton(QMessageBox::Ok));
    box.setDefaultButton(defaultButton >= 0 && static_cast<std::size_t>(defaultButton) < pushed.size()
                             ? pushed[static_cast<std::size_t>(defaultButton)]
                             : pushed.front());
    box.setEscapeButton(pushed.back());
    box.exec();
    // Without a window manager nothing gives the focus back to the window the box came from.
    if (parent)
        parent->activateWindow();
    if (chosenEntry >= 0)
        return static_cast<int>(pushed.size()) + chosenEntry;
    const auto chosen = std::find(pushed.begin(), pushed.end(), box.clickedButton());
    return chosen == pushed.end() ? static_cast<int>(pushed.size()) - 1 : static_cast<int>(chosen - pushed.begin());
}

} // namespace

QString MessageList::Text() const
{
    QString t = before;
    for (const QString& e : entries)
        t += QLatin1Char('\n') + e;
    return t + after;
}

int MessageDlg(QWidget* parent, TMsgDlgType type, const QString& caption, const QString& text,
               const QStringList& buttons, const QString& name, int defaultButton)
{
    return ShowMessage(parent, type, caption, text, nullptr, buttons, name, defaultButton);
}

int MessageDlg(QWidget* parent, TMsgDlgType type, const QString& caption, const MessageList& list,
               const QStringList& buttons, const QString& name, int defaultButton)
{
    return ShowMessage(parent, type, caption, list.Text(), &list, buttons, name, defaultButton);
}

bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value, const QString& ok,
                const QString& cancel, const QString& name)
{
    if (const auto& hook = inputHook()) {
        const auto answer = hook(prompt, value);
        if (answer)
            value = *answer;
        return answer.has_value();
    }
    if (!parent)
        parent = QApplication::activeWindow();
    QDialog dlg(parent);
    dlg.setObjectName(name);
    dlg.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dlg);
    auto* label = new QLabel(prompt, &dlg);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(value, &dlg);
    edit->setObjectName(QStringLiteral("InputEdit"));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 50);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(&dlg);
    QPushButton* yes = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    yes->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->selectAll();
    edit->setFocus();
    const bool confirmed = dlg.exec() == QDialog::Accepted;
    // Without a window manager nothing gives the focus back to the window the dialog came from.
    if (parent)
        parent->activateWindow();
    if (confirmed)
        value = edit->text();
    return confirmed;
}

} // namespace vcl

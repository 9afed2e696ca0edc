#include "Traduction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installerTraductionQt()
{
    // Lives as long as the application: the translator must outlive every text it serves.
    auto* traduction = new QTranslator(QCoreApplication::instance());
    // A static build carries the file as a resource (Windows); elsewhere it comes with Qt.
    const auto charger = [&](const QString& dossier) {
        return traduction->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"), dossier);
    };
    if (!charger(QStringLiteral(":/i18n")) && !charger(QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    return QCoreApplication::installTranslator(traduction);
}

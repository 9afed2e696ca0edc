#include "Traduction.h"
#include "Reglages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kCle = QStringLiteral("langue");

Langue courante = Langue::francais;
// Installed by appliquerLangue; they live as long as the application, the translators must outlive the texts
// they serve.
QTranslator* traductionQt = nullptr;
QTranslator* traductionFenetre = nullptr;

QTranslator* chargerQtFrancais()
{
    auto* traduction = new QTranslator(QCoreApplication::instance());
    // A static build carries the file as a resource (Windows); elsewhere it comes with Qt.
    const auto charger = [&](const QString& dossier) {
        return traduction->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"), dossier);
    };
    if (!charger(QStringLiteral(":/i18n")) && !charger(QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return nullptr;
    }
    return traduction;
}

void retirer(QTranslator*& traduction)
{
    if (!traduction)
        return;
    QCoreApplication::removeTranslator(traduction);
    delete traduction;
    traduction = nullptr;
}

} // namespace

std::optional<Langue> langueDeCode(const QString& code)
{
    if (code == QLatin1String("fr"))
        return Langue::francais;
    if (code == QLatin1String("en"))
        return Langue::anglais;
    return std::nullopt;
}

QString codeDeLangue(Langue langue)
{
    return langue == Langue::anglais ? QStringLiteral("en") : QStringLiteral("fr");
}

Langue langueEnregistree()
{
    return langueDeCode(reglages::valeur(kCle).toString()).value_or(Langue::francais);
}

void enregistrerLangue(Langue langue)
{
    reglages::poser(kCle, codeDeLangue(langue));
}

bool appliquerLangue(Langue langue)
{
    courante = langue;
    // Dates, sizes and the kinds of files (Qt's file dialog) follow the locale rather than the catalogues: the
    // window's language, not the system's.
    QLocale::setDefault(langue == Langue::anglais ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::French, QLocale::France));
    bool trouve = true;
    if (langue == Langue::anglais) {
        // Qt's own texts are English when no catalogue is installed.
        retirer(traductionQt);
        if (!traductionFenetre) {
            traductionFenetre = new QTranslator(QCoreApplication::instance());
            if (!traductionFenetre->load(QStringLiteral(":/i18n/vireclat_en.qm")) ||
                !QCoreApplication::installTranslator(traductionFenetre)) {
                retirer(traductionFenetre);
                trouve = false;
            }
        }
    } else {
        retirer(traductionFenetre);
        trouve = installerTraductionQt();
    }
    // Installing or removing a catalogue tells every widget; with a catalogue missing, perhaps nothing changed
    // that way, and the widgets are told here.
    if (!trouve) {
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &e);
    }
    return trouve;
}

Langue langueCourante()
{
    return courante;
}

bool installerTraductionQt()
{
    // The same catalogue as French's: English takes it out again.
    if (!traductionQt) {
        traductionQt = chargerQtFrancais();
        if (traductionQt && !QCoreApplication::installTranslator(traductionQt))
            retirer(traductionQt);
    }
    return traductionQt != nullptr;
}

#include "Reglages.h"

#include "data/Fichier.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace reglages {

namespace {

#ifdef _WIN32

// Beside a portable program (the marker its zip ships), an .ini there; else the registry, QSettings' own place.
struct Etat {
    bool vu = false;
    bool portable = false;
    // Set when the .ini cannot be written (a read-only medium): this run keeps its settings in memory only, from the
    // defaults, and says so once.
    bool sansEnregistrer = false;
    QVariantMap valeurs;
};

Etat& etat()
{
    static Etat e;
    return e;
}

QString fichierPortable()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFichierPortable));
}

void abandonner(const QString& pourquoi)
{
    Etat& e = etat();
    if (std::exchange(e.sansEnregistrer, true))
        return;
    e.valeurs.clear();
    std::fprintf(stderr, "vireclat : réglages « %s » %s ; ils ne seront pas enregistrés pendant cette session.\n",
                 QDir::toNativeSeparators(chemin()).toUtf8().constData(), pourquoi.toUtf8().constData());
}

Etat& charge()
{
    Etat& e = etat();
    if (std::exchange(e.vu, true))
        return e;
    e.portable = QFileInfo::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kMarqueurPortable)));
    if (!e.portable)
        return e;
    // Whether the .ini can be kept, asked once: on a read-only medium the program runs on its defaults.
    QFile f(fichierPortable());
    const bool existait = f.exists();
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
        abandonner(QStringLiteral("ignorés : le fichier ne peut être modifié (support en lecture seule ?)"));
    else if (!existait)
        f.remove();
    return e;
}

QVariant lire(const QString& cle)
{
    Etat& e = charge();
    if (e.sansEnregistrer)
        return e.valeurs.value(cle);
    if (e.portable)
        return QSettings(fichierPortable(), QSettings::IniFormat).value(cle);
    return QSettings().value(cle);
}

void appliquer(QSettings& s, const std::function<void(QVariantMap&)>& changement, const QString& cle)
{
    QVariantMap m;
    if (!cle.isEmpty() && s.contains(cle))
        m.insert(cle, s.value(cle));
    changement(m);
    if (cle.isEmpty())
        s.clear();
    else if (m.contains(cle))
        s.setValue(cle, m.value(cle));
    else
        s.remove(cle);
}

void modifier(const std::function<void(QVariantMap&)>& changement, const QString& cle)
{
    Etat& e = charge();
    if (e.sansEnregistrer) {
        changement(e.valeurs);
        return;
    }
    if (!e.portable) {
        QSettings s;
        appliquer(s, changement, cle);
        return;
    }
    QSettings s(fichierPortable(), QSettings::IniFormat);
    appliquer(s, changement, cle);
    s.sync();
    if (s.status() != QSettings::NoError) {
        abandonner(QStringLiteral("non enregistrés : le fichier ne peut être écrit"));
        changement(e.valeurs);
    }
}

#else

// A moment: the settings are never worth a wait the user sees.
constexpr auto kAttenteVerrou = std::chrono::milliseconds(200);

struct Etat {
    bool lu = false;
    QVariantMap valeurs;
    // Set at the first failure, said once then: no save is tried again this run.
    bool sansEnregistrer = false;
};

Etat& etat()
{
    static Etat e;
    return e;
}

std::string octetsDe(const QString& nom)
{
    return QFile::encodeName(nom).toStdString();
}

void abandonner(const QString& pourquoi)
{
    Etat& e = etat();
    if (std::exchange(e.sansEnregistrer, true))
        return;
    std::fprintf(stderr, "vireclat : réglages « %s » %s ; ils ne seront pas enregistrés pendant cette session.\n",
                 QFile::encodeName(chemin()).constData(), pourquoi.toUtf8().constData());
}

QString raison(const std::error_code& e)
{
    // The generic wording speaks of handling files and their limit.
    if (e == vireclat::ErreurFichier::tropGrand)
        return QStringLiteral("fichier trop gros (plus de 1 Mio), ce ne sont pas des réglages");
    return QString::fromStdString(vireclat::enFrancais(vireclat::raisonFichier(e)));
}

// Qt's INI reader and writer work on a file only: they get one of their own, in a private folder, never the
// user's.
std::optional<QVariantMap> decoder(const std::string& octets)
{
    QVariantMap m;
    if (octets.empty())
        return m;
    const QTemporaryDir dossier;
    if (!dossier.isValid())
        return std::nullopt;
    const QString nom = dossier.filePath(QStringLiteral("r.conf"));
    QFile f(nom);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(octets.data(), static_cast<qint64>(octets.size())) != static_cast<qint64>(octets.size()))
        return std::nullopt;
    f.close();
    const QSettings s(nom, QSettings::IniFormat);
    for (const QString& cle : s.allKeys())
        m.insert(cle, s.value(cle));
    return m;
}

std::optional<std::string> encoder(const QVariantMap& m)
{
    const QTemporaryDir dossier;
    if (!dossier.isValid())
        return std::nullopt;
    const QString nom = dossier.filePath(QStringLiteral("r.conf"));
    {
        QSettings s(nom, QSettings::IniFormat);
        for (auto it = m.begin(); it != m.end(); ++it)
            s.setValue(it.key(), it.value());
        s.sync();
        if (s.status() != QSettings::NoError)
            return std::nullopt;
    }
    std::string octets;
    if (m.isEmpty())
        return octets;
    if (vireclat::lireFichierOrdinaire(octetsDe(nom), kTailleMax, octets))
        return std::nullopt;
    return octets;
}

// Reads the settings file as data: a regular file of at most kTailleMax bytes (a FIFO is never waited on, a device
// never opened). Anything else there is not ours to replace either.
std::error_code lireFichier(QVariantMap& m)
{
    std::string octets;
    const std::error_code e = vireclat::lireFichierOrdinaire(octetsDe(chemin()), kTailleMax, octets);
    if (e == std::errc::no_such_file_or_directory || e == std::errc::not_a_directory) {
        m.clear();
        return {};
    }
    if (e)
        return e;
    const auto lu = decoder(octets);
    m = lu.value_or(QVariantMap());
    return {};
}

Etat& charge()
{
    Etat& e = etat();
    if (!std::exchange(e.lu, true)) {
        if (const auto erreur = lireFichier(e.valeurs)) {
            e.valeurs.clear();
            abandonner(QStringLiteral("ignorés : %1").arg(raison(erreur)));
        }
    }
    return e;
}

QVariant lire(const QString& cle)
{
    return charge().valeurs.value(cle);
}

// Applies `changement` to what this run remembers and, unless saving was given up, to the file: under its lock,
// to what another run may have saved since, then written with the editor's safe save (a link the user owns is
// kept and its target replaced; a FIFO, a device or a folder is refused).
void modifier(const std::function<void(QVariantMap&)>& changement, const QString&)
{
    Etat& e = charge();
    changement(e.valeurs);
    if (e.sansEnregistrer)
        return;
    const QString nom = chemin();
    QDir().mkpath(QFileInfo(nom).absolutePath());
    // Qt's lock beside the file, as the versions that saved through QSettings took it. Something other than a
    // regular file there (a folder, a FIFO that reading the lock would wait on) is not a lock anyone holds.
    const QString nomVerrou = nom + QStringLiteral(".lock");
    struct stat st {};
    if (::lstat(QFile::encodeName(nomVerrou).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        abandonner(QStringLiteral("non enregistrés : « %1 » n'est pas un verrou").arg(nomVerrou));
        return;
    }
    QLockFile verrou(nomVerrou);
    if (!verrou.tryLock(static_cast<int>(kAttenteVerrou.count()))) {
        abandonner(QStringLiteral("non enregistrés : ils sont verrouillés par un autre programme"));
        return;
    }
    QVariantMap m;
    if (const auto erreur = lireFichier(m)) {
        abandonner(QStringLiteral("non enregistrés : %1").arg(raison(erreur)));
        return;
    }
    changement(m);
    const auto octets = encoder(m);
    if (!octets) {
        abandonner(QStringLiteral("non enregistrés : le dossier temporaire n'a pu servir"));
        return;
    }
    if (const auto erreur = vireclat::ecrireFichierSur(octetsDe(nom), *octets, kAttenteVerrou)) {
        abandonner(QStringLiteral("non enregistrés : %1").arg(raison(erreur)));
        return;
    }
    e.valeurs = m;
}

#endif

// Names are stored as their bytes: a name that is not valid UTF-8 must come back as it was.
constexpr char kRecents[] = "fichiersRecents";
constexpr char kDossier[] = "dernierDossier";
constexpr char kMiseEnPage[] = "garderMiseEnPage";
constexpr char kPosition[] = "fenetre/position";
constexpr char kGeometrie[] = "fenetre/geometrie";
constexpr char kAgrandie[] = "fenetre/agrandie";
// Longer than any path a system takes: anything beyond is not a name.
constexpr qsizetype kLongueurMax = 32768;

std::optional<std::string> nomLu(const QVariant& v)
{
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray octets = v.toByteArray();
    if (octets.isEmpty() || octets.size() > kLongueurMax || octets.contains('\0'))
        return std::nullopt;
    return octets.toStdString();
}

#ifdef _WIN32
// Windows takes either separator and ignores case: the name the system compares.
QString nomCompare(const std::string& chemin)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QString::fromUtf8(chemin))).toCaseFolded();
}
#endif

void ecrireRecents(const std::vector<std::string>& noms)
{
    QVariantList liste;
    for (const std::string& n : noms)
        liste.append(QByteArray::fromStdString(n));
    poser(kRecents, liste);
}

} // namespace

QVariant valeur(const QString& cle)
{
    return lire(cle);
}

void poser(const QString& cle, const QVariant& v)
{
    modifier([&](QVariantMap& m) { m.insert(cle, v); }, cle);
}

void toutEffacer()
{
    modifier([](QVariantMap& m) { m.clear(); }, QString());
}

QString chemin()
{
#ifdef _WIN32
    return charge().portable ? fichierPortable() : QString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() + QStringLiteral(".conf");
#endif
}

void recharger()
{
    etat() = Etat();
}

bool memeFichier(const std::string& a, const std::string& b)
{
#ifdef _WIN32
    return a == b || nomCompare(a) == nomCompare(b);
#else
    return a == b;
#endif
}

std::vector<std::string> fichiersRecents()
{
    std::vector<std::string> noms;
    const QVariant v = valeur(kRecents);
    if (v.typeId() != QMetaType::QVariantList)
        return noms;
    for (const QVariant& e : v.toList()) {
        const auto nom = nomLu(e);
        if (nom && std::none_of(noms.begin(), noms.end(), [&](const std::string& n) { return memeFichier(n, *nom); }))
            noms.push_back(*nom);
        if (noms.size() == kRecentsMax)
            break;
    }
    return noms;
}

void ajouterRecent(const std::string& chemin)
{
    if (chemin.empty())
        return;
    std::vector<std::string> noms = fichiersRecents();
    // The name used last stands for the file, in its place at the top.
    std::erase_if(noms, [&](const std::string& n) { return memeFichier(n, chemin); });
    noms.insert(noms.begin(), chemin);
    if (noms.size() > kRecentsMax)
        noms.resize(kRecentsMax);
    ecrireRecents(noms);
}

void retirerRecent(const std::string& chemin)
{
    std::vector<std::string> noms = fichiersRecents();
    std::erase_if(noms, [&](const std::string& n) { return memeFichier(n, chemin); });
    ecrireRecents(noms);
}

std::string dernierDossier()
{
    return nomLu(valeur(kDossier)).value_or(std::string());
}

void noterDossier(const std::string& fichier)
{
    const std::size_t barre = fichier.find_last_of("/\\");
    if (barre == std::string::npos)
        return;
    poser(kDossier, QByteArray::fromStdString(fichier.substr(0, barre == 0 ? 1 : barre)));
}

bool garderMiseEnPage()
{
    // Stored as text by the settings file: "true" alone turns it on.
    return valeur(kMiseEnPage).toString() == QStringLiteral("true");
}

void noterGarderMiseEnPage(bool garder)
{
    poser(kMiseEnPage, garder);
}

std::optional<QPoint> position()
{
    const QVariant v = valeur(kPosition);
    if (v.typeId() != QMetaType::QPoint)
        return std::nullopt;
    return v.toPoint();
}

void noterPosition(QPoint coin)
{
    poser(kPosition, coin);
}

std::optional<Geometrie> geometrie()
{
    const QVariant v = valeur(kGeometrie);
    if (v.typeId() != QMetaType::QRect)
        return std::nullopt;
    const QRect r = v.toRect();
    // Nothing that a window could have been.
    constexpr int kCote = 1 << 15;
    if (r.width() <= 0 || r.height() <= 0 || r.width() > kCote || r.height() > kCote || std::abs(r.x()) > kCote ||
        std::abs(r.y()) > kCote)
        return std::nullopt;
    const QVariant a = valeur(kAgrandie);
    // Read back from the file as a text.
    return Geometrie{r, a.toString() == QLatin1String("true")};
}

void noterGeometrie(const Geometrie& g)
{
    poser(kGeometrie, g.client);
    poser(kAgrandie, g.agrandie);
}

} // namespace reglages

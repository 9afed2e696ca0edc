/*
 * Stores a short list of file names, a folder and a window corner through QSettings. Nothing is
 * cached here: each call builds its own QSettings, so a getter reads what is stored at that
 * moment. Names are written as byte arrays and come back through nomLu, and the list is changed by
 * reading it whole, editing the copy and writing it back.
 */
#include "Reglages.h"

#include <QByteArray>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace reglages {

namespace {

// Names are stored as their bytes: a name that is not valid UTF-8 must come back as it was.
constexpr char kRecents[] = "fichiersRecents";
constexpr char kDossier[] = "dernierDossier";
constexpr char kPosition[] = "fenetre/position";
// Longer than any path a system takes: anything beyond is not a name.
constexpr qsizetype kLongueurMax = 32768;

std::optional<std::string> nomLu(const QVariant& v)
{
    // The type is tested first because toByteArray() would also convert a string or a number.
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray octets = v.toByteArray();
    if (octets.isEmpty() || octets.size() > kLongueurMax || octets.contains('\0'))
        return std::nullopt;
    return octets.toStdString();
}

void ecrireRecents(const std::vector<std::string>& noms)
{
    QVariantList liste;
    for (const std::string& n : noms)
        liste.append(QByteArray::fromStdString(n));
    QSettings().setValue(kRecents, liste);
}

} // namespace

std::vector<std::string> fichiersRecents()
{
    std::vector<std::string> noms;
    const QVariant v = QSettings().value(kRecents);
    if (v.typeId() != QMetaType::QVariantList)
        return noms;
    for (const QVariant& e : v.toList()) {
        const auto nom = nomLu(e);
        if (nom && std::find(noms.begin(), noms.end(), *nom) == noms.end())
            noms.push_back(*nom);
        // Refused and duplicate entries do not count towards the limit, so later good ones still
        // get in.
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
    // Erasing first keeps the name unique: with 8 stored, reopening one goes 8, 7, 8 and loses
    // none, while a new name makes 9 and the last is cut.
    std::erase(noms, chemin);
    noms.insert(noms.begin(), chemin);
    if (noms.size() > kRecentsMax)
        noms.resize(kRecentsMax);
    ecrireRecents(noms);
}

void retirerRecent(const std::string& chemin)
{
    std::vector<std::string> noms = fichiersRecents();
    std::erase(noms, chemin);
    ecrireRecents(noms);
}

std::string dernierDossier()
{
    return nomLu(QSettings().value(kDossier)).value_or(std::string());
}

void noterDossier(const std::string& fichier)
{
    const std::size_t barre = fichier.find_last_of("/\\");
    if (barre == std::string::npos)
        return;
    // The separator is dropped except at index 0: "/home/a.cfg" gives "/home", but "/a.cfg" gives
    // "/", not an empty name.
    QSettings().setValue(kDossier, QByteArray::fromStdString(fichier.substr(0, barre == 0 ? 1 : barre)));
}

std::optional<QPoint> position()
{
    const QVariant v = QSettings().value(kPosition);
    // Without this test a missing key would read as (0, 0), a valid corner.
    if (v.typeId() != QMetaType::QPoint)
        return std::nullopt;
    return v.toPoint();
}

void noterPosition(QPoint coin)
{
    QSettings().setValue(kPosition, coin);
}

} // namespace reglages

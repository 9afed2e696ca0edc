/*
 * Checks the tooltips of the editor's controls and of the labels that name them, through a real
 * test window. With a vehicle chosen, a column's help joins its name, the vehicle's stock text and
 * the range or codes found in stock vehicles of its kind. Before any choice it is the bare column
 * name, and a flag box gives its bit value and flag name. Controls are looked up by object name
 * and labels by their buddy link, so the tests depend on both.
 */
#include "Fenetre.h"

#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <set>

using namespace testui;
using testsupport::texteStock;

namespace {

// The label that names a control on its sheet.
QLabel* libelleDe(TForm1& f, const QString& controle)
{
    // A label without a buddy yields null, so that is tested before the name is read.
    for (auto* l : f.findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->objectName() == controle)
            return l;
    return nullptr;
}

// What a user sees when the pointer rests on a widget.
QString bulle(QWidget* w)
{
    // The help event carries the same point twice, in the widget's own coordinates and in the
    // screen's.
    const QPoint centre = w->rect().center();
    QHelpEvent e(QEvent::ToolTip, centre, w->mapToGlobal(centre));
    // sendEvent delivers at once, with no hover delay, so the tip can be read on the next line.
    QApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

TEST(WindowHelp, ControlsAndLabelsTellColumnStockTextAndStockRange)
{
    Fenetre w;
    // ADMIRAL's current mass differs from its stock text: the help gives the stock text.
    w.ouvrirTexte(texteStock() + "\nADMIRAL 1700.0 3851.4 2.0 0.0 0.0 -0.05 75 0.65 0.90 0.51 5 165.0 22.0 8.0 F P 8.5 "
                                 "0.52 0 30.0 1.0 0.15 0.0 0.27 -0.19 0.5 0.55 0.2 0.56 35000 0 400000 0 1 0\n");
    // The category goes with the vehicle's kind: 0 with the car, 1 with the bike, 3 with the boat.
    // Keep the ADMIRAL mass first, because the pop-up check at the end reuses cas[0].
    struct Cas {
        int categorie;
        const char* vehicule;
        const char* controle;
        const char* aide;
    } cas[] = {
        {0, "ADMIRAL", "EditfMass", "fMass — valeur d'origine : 1650.0 — voitures d'origine : de 100.0 à 25500.0"},
        {0, "ADMIRAL", "ComboBoxnDriveType", "nDriveType — valeur d'origine : F — voitures d'origine : 4, F, R"},
        {0, "ADMIRAL", "CheckBoxbABS", "bABS — valeur d'origine : 0 — voitures d'origine : de 0 à 0"},
        {0, "ADMIRAL", "EditfSuspensionBias",
         "fSuspensionBias — valeur d'origine : 0.5 — voitures d'origine : de 0.25 à 0.6"},
        // Another vehicle, of another kind: its own stock text and its kind's range.
        {1, "BF400", "EditfMass", "fMass — valeur d'origine : 500.0 — motos d'origine : de 100.0 à 800.0"},
        {1, "BF400", "EditLeanFwdCOM", "LeanFwdCOM — valeur d'origine : 0.35 — motos d'origine : de 0.10 à 0.40"},
        {1, "BF400", "ComboBoxnDriveType", "nDriveType — valeur d'origine : R — motos d'origine : 4, R"},
        {3, "SQUALO", "EditThrustY", "ThrustY — valeur d'origine : 0.50 — bateaux d'origine : de 0.35 à 0.95"},
    };
    for (const auto& c : cas) {
        w.categorie(c.categorie);
        w.choisir(c.vehicule);
        auto* controle = w.controle<QWidget>(c.controle);
        ASSERT_NE(controle, nullptr) << c.controle;
        QLabel* libelle = libelleDe(*w.f, c.controle);
        ASSERT_NE(libelle, nullptr) << c.controle;
        const QString attendu = QString::fromUtf8(c.aide);
        EXPECT_EQ(controle->toolTip(), attendu) << c.vehicule;
        // Control and label must carry the same text, so that pointing at either one helps.
        EXPECT_EQ(libelle->toolTip(), attendu) << c.vehicule;
    }

    // The page shown pops the help up under the pointer.
    w.categorie(0);
    // The loop ended on a boat, so the vehicle that cas[0] describes has to be chosen again.
    w.choisir("ADMIRAL");
    w.f->PageControl1->SetActivePage(w.f->TabSheetGeneral);
    EXPECT_EQ(bulle(w.controle<QWidget>("EditfMass")), QString::fromUtf8(cas[0].aide));
}

TEST(WindowHelp, BeforeAnyVehicleTheHelpIsTheColumnName)
{
    Fenetre w;
    QApplication::processEvents();
    for (const char* nom : {"EditfMass", "ComboBoxFrontLight", "EditLeanFwdCOM", "EditLook_L_R_BehindCamHeight"}) {
        // Only the leading control type is removed: EditfMass gives fMass and ComboBoxFrontLight
        // gives FrontLight.
        const QString colonne = QString::fromLatin1(nom).remove(QRegularExpression("^(Edit|ComboBox)"));
        EXPECT_EQ(w.controle<QWidget>(nom)->toolTip(), colonne);
        EXPECT_EQ(libelleDe(*w.f, nom)->toolTip(), colonne);
    }
}

TEST(WindowHelp, FlagBoxesTellTheirBitValueAndName)
{
    Fenetre w;
    w.ouvrirTexte(texteStock());
    // In these rows the first digit of the name counts hex digits from the right and the second is
    // that digit's value: ModelFlag22 is 0x20 and HandlingFlag74 is 0x04000000.
    struct Cas {
        const char* boite;
        const char* aide;
    } cas[] = {
        {"ModelFlag22", "0x00000020 — HANGING_BOOT"},        {"ModelFlag14", "0x00000004 — IS_LOW"},
        {"ModelFlag88", "0x80000000 — IS_HATCHBACK"},        {"HandlingFlag74", "0x04000000 — STREET_RACER"},
        {"HandlingFlag81", "0x10000000 — SWINGING CHASSIS"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(w.controle<QWidget>(c.boite)->toolTip(), QString::fromUtf8(c.aide)) << c.boite;

    // Every box of a sheet stands for its own single bit, and names the flag its caption shows.
    for (const char* prefixe : {"ModelFlag", "HandlingFlag"}) {
        // A fresh set for each prefix, since the two groups of boxes use the same bit values.
        std::set<unsigned> bits;
        for (auto* b :
             w.f->findChildren<TGTACheckBox*>(QRegularExpression(QStringLiteral("^%1\\d\\d$").arg(prefixe)))) {
            const QStringList parties = b->toolTip().split(QStringLiteral(" — "));
            // Stops here if the separator is absent or repeated, because both parts are indexed
            // below.
            ASSERT_EQ(parties.size(), 2) << b->objectName().toStdString();
            EXPECT_EQ(parties[1], b->Caption());
            bool ok = false;
            const unsigned bit = parties[0].toUInt(&ok, 16);
            // Clearing the lowest set bit must leave nothing: 0x20 & 0x1F is 0, while 0x30 & 0x2F
            // leaves 0x20. Zero would pass that test too, so it is ruled out separately.
            EXPECT_TRUE(ok && bit != 0 && (bit & (bit - 1)) == 0) << parties[0].toStdString();
            EXPECT_TRUE(bits.insert(bit).second) << parties[0].toStdString();
        }
        // As the bits are distinct single ones, 32 of them means the model boxes cover the whole
        // 32-bit word; the handling boxes leave four bits without a box.
        EXPECT_EQ(bits.size(), std::string(prefixe) == "ModelFlag" ? 32u : 28u);
    }
}

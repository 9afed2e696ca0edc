/*
 * Checks what the file layer answers when it refuses or fails, and the French sentences made from
 * those answers. The tests that touch the disk put exact bytes in a temporary folder and call
 * ouvrirFichier or enregistrerFichier. They then compare the returned result with what is left in
 * the model or on disk, since a refusal must leave the earlier state whole. The sentence tests
 * need no file: they build error codes or refused values by hand and compare the full text.
 */
#include "Support.h"
#include "data/Fichier.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

using namespace vireclat;
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;

TEST(SafeWriting, AnEmptyNameIsRefused)
{
    // An error code compared with std::errc matches by meaning, so the category the code comes
    // from does not matter here.
    EXPECT_EQ(ecrireFichierSur("", "x"), std::errc::no_such_file_or_directory);
}

TEST(Reasons, OwnAndSystemErrorsHaveTheirFrenchReason)
{
    // EPIPE stands here under both the generic and the system category: standard helpers give the
    // first, failed system calls often the second, and both must lead to the same sentence.
    const std::pair<std::error_code, const char*> cas[] = {
        {ErreurFichier::lectureSeule, "fichier en lecture seule"},
        {ErreurFichier::pasUnFichier, "ce n'est pas un fichier ordinaire"},
        {ErreurFichier::dossierDuLienAbsent, "le lien mène à un dossier qui n'existe pas"},
        {std::make_error_code(std::errc::no_such_file_or_directory), "fichier ou dossier introuvable"},
        {std::make_error_code(std::errc::permission_denied), "accès refusé"},
        {std::make_error_code(std::errc::is_a_directory), "c'est un dossier, pas un fichier"},
        {std::make_error_code(std::errc::no_space_on_device), "plus de place sur le disque"},
        {std::make_error_code(std::errc::filename_too_long), "nom de fichier trop long"},
        {std::make_error_code(std::errc::broken_pipe), "la sortie a été fermée"},
        {std::error_code(EPIPE, std::system_category()), "la sortie a été fermée"},
        // What network and removable file systems refuse, in words rather than a number.
        {std::make_error_code(std::errc::function_not_supported), "opération que ce système de fichiers ne permet pas"},
        {std::make_error_code(std::errc::operation_not_supported),
         "opération que ce système de fichiers ne permet pas"},
        {std::make_error_code(std::errc::no_lock_available), "ce système de fichiers ne fournit pas de verrou"},
        {std::make_error_code(std::errc::not_connected),
         "le support ne répond plus (partage réseau ou montage déconnecté)"},
        {std::make_error_code(std::errc::cross_device_link), "le fichier est sur un autre support"},
#ifdef ESTALE
        {std::error_code(ESTALE, std::generic_category()), "fichier distant périmé : le serveur ne le connaît plus"},
#endif
#ifdef EDQUOT
        {std::error_code(EDQUOT, std::generic_category()), "quota de disque dépassé"},
#endif
        {ErreurFichier::verrouImpossible,
         "le système de fichiers refuse les verrous et aucun fichier de verrou ne peut être créé à côté : un autre "
         "programme pourrait l'écrire en même temps, rien n'est écrit"},
    };
    for (const auto& [e, texte] : cas)
        EXPECT_EQ(enFrancais(raisonFichier(e)), texte) << e.message();
    // The category speaks French too, and nothing falls back to the system's English.
    EXPECT_EQ(std::error_code(ErreurFichier::lectureSeule).message(), "fichier en lecture seule");
#ifdef EHWPOISON
    // An error number without a sentence of its own is shown as that number.
    EXPECT_EQ(enFrancais(raisonFichier(std::error_code(EHWPOISON, std::generic_category()))), "erreur système 133");
#endif
}

TEST(Saving, InvalidValuesAreRefusedAndNothingIsWritten)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "ancien");
    Modele m;
    m.chargerStock();
    std::istringstream stock(testsupport::texteStock());
    m.ouvrir(stock);
    // The value is set straight in the field, so the save is the first to judge it. Fields are
    // separated by blanks: "16 50" would be read back as two values and shift those after it.
    m.mapCaisse.at("ADMIRAL")->fMass.valeur = "16 50";
    const auto r = enregistrerFichier(m, d / "h.cfg");
    EXPECT_EQ(r.erreur, ErreurFichier::valeurInvalide);
    ASSERT_EQ(r.invalides.size(), 1u);
    EXPECT_EQ(r.invalides[0].champ, "fMass");
    // The old bytes are still there, so the values have to be checked before the target is
    // replaced.
    EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien");
}

TEST(Opening, AFailedOpenLeavesTheModelAsItWas)
{
    DossierTemp d;
    ecrireOctets(d / "a.cfg", "ADMIRAL 1.5\r\n^ a\r\n");
    Modele m;
    m.chargerStock();
    const auto ok = ouvrirFichier(m, d / "a.cfg", Sources::fichiersOrdinaires);
    ASSERT_TRUE(ok) << enFrancais(raisonFichier(ok.erreur));
    // This follows a successful open so that the model holds something other than stock: a failed
    // open that reset or emptied it would lose "1.5" and "^ a".
    const auto rate = ouvrirFichier(m, d / "absent.cfg", Sources::fichiersOrdinaires);
    EXPECT_EQ(rate.erreur, std::errc::no_such_file_or_directory);
    EXPECT_EQ(rate.chemin, d / "absent.cfg");
    EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, "1.5");
    EXPECT_EQ(m.lignesAnim, std::vector<std::string>{"^ a"});
    EXPECT_FALSE(m.modeCreation);
}

// The caller sees the text read (text mode applied) before the model does: refused, the model is as it was.
TEST(Opening, AnOpenTheCallerRefusesLeavesTheModelAsItWas)
{
    DossierTemp d;
    ecrireOctets(d / "a.cfg", "ADMIRAL 1.5\r\n^ a\r\n");
    // Byte 0x1A ends the text, so "^ c" after it is never seen; before it, each CR LF becomes LF.
    ecrireOctets(d / "b.cfg", "ADMIRAL 2.5\r\nNOUVEAU 1.0\r\n^ b\r\n\x1A^ c\r\n");
    Modele m;
    m.chargerStock();
    ASSERT_TRUE(ouvrirFichier(m, d / "a.cfg", Sources::fichiersOrdinaires));
    std::string vu;
    // The refusal comes first: an accepted open would already have replaced the "1.5" and "^ a"
    // that the refused pass must find unchanged.
    for (const bool accepte : {false, true}) {
        const auto r = ouvrirFichier(m, d / "b.cfg", Sources::fichiersOrdinaires, nullptr, [&](std::string_view c) {
            vu = c;
            return accepte;
        });
        EXPECT_EQ(vu, "ADMIRAL 2.5\nNOUVEAU 1.0\n^ b\n");
        EXPECT_EQ(r.erreur, accepte ? std::error_code() : std::make_error_code(std::errc::operation_canceled));
        EXPECT_EQ(m.mapCaisse.at("ADMIRAL")->fMass.valeur, accepte ? "2.5" : "1.5");
        EXPECT_EQ(m.lignesAnim, std::vector<std::string>{accepte ? "^ b" : "^ a"});
        // Once accepted, the short NOUVEAU line is the one kept line; a refused open must not
        // leave it behind.
        EXPECT_EQ(m.lignesGardees.size(), accepte ? 1u : 0u);
    }
}

TEST(Saving, TheToolsRefusalSentenceLeadsWithTheVehicleAndEscapesTheValue)
{
    // The file's bytes are Latin-1: the tool escapes what a terminal must not get.
    ValeurInvalide blanc;
    // Only the value is expected escaped: its byte 0xB0 becomes the four characters \xB0, while
    // byte 0xC9 in the vehicle name comes out as it is.
    blanc.vehicule = "CAF\xC9";
    blanc.genre = Genre::Moto;
    blanc.champ = "fMass";
    blanc.texte = "16 5\xB0";
    ValeurInvalide longue = blanc;
    longue.defaut = ValeurInvalide::Defaut::ligneTropLongue;
    longue.longueur = 12345;
    const std::string max = std::to_string(kLigneMax);
    // The pairs refer to blanc and longue without copying them, so both must outlive the table.
    const std::pair<const ValeurInvalide&, std::string> cas[] = {
        {blanc, "CAF\xC9 (moto) fMass « 16 5\\xB0 » : valeur vide ou avec des blancs, enregistrement refusé"},
        {longue, "CAF\xC9 (moto) : ligne de 12345 caractères, plus que " + max +
                     " (champ le plus long : fMass), enregistrement refusé"},
    };
    for (const auto& [v, phrase] : cas)
        EXPECT_EQ(enFrancais(refusEnregistrement(v, Auditoire::outil)), phrase);
}

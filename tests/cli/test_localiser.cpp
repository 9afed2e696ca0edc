// locate as a whole process: the game found in a fake Steam library, or a French line saying where it looked.

#include "Processus.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using clitest::lancer;
using testsupport::DossierTemp;

namespace {

#ifndef _WIN32

TEST(Locate, PrintsThePathAndHowOrSaysWhereItLooked)
{
    DossierTemp d;
    // The child inherits the environment: HOME and WINEPREFIX are set for the calls, then put back.
    testsupport::Environnement env;
    env.poser("HOME", (d.chemin() / "maison").string());
    env.poser("WINEPREFIX", (d.chemin() / "pfx").string());

    const auto rien = lancer({"locate"});
    EXPECT_EQ(rien.code, 1);
    EXPECT_EQ(rien.sortie, "");
    EXPECT_EQ(clitest::lignes(rien.erreurs), 1) << rien.erreurs;
    EXPECT_TRUE(rien.erreurs.starts_with("vireclat-cli: handling.cfg du jeu introuvable ; cherché dans : "))
        << rien.erreurs;
    for (const std::string& endroit :
         {"préfixe Wine " + (d.chemin() / "pfx").string(),
          "Steam " + (d.chemin() / "maison/.local/share/Steam").string(),
          "Steam " + (d.chemin() / "maison/.var/app/com.valvesoftware.Steam/.local/share/Steam").string()})
        EXPECT_NE(rien.erreurs.find(endroit), std::string::npos) << endroit << "\n" << rien.erreurs;

    const fs::path bibliotheque = d.chemin() / "disque/SteamLibrary";
    testsupport::creerFichier(d.chemin() / "maison/.local/share/Steam/steamapps/libraryfolders.vdf",
                              "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + bibliotheque.string() +
                                  "\"\n\t}\n}\n");
    testsupport::creerFichier(bibliotheque / "steamapps/appmanifest_12120.acf",
                              "\"AppState\"\n{\n\t\"installdir\"\t\t\"GTA SA\"\n}\n");
    const fs::path fichier = bibliotheque / "steamapps/common/GTA SA/data/handling.cfg";
    testsupport::creerFichier(fichier, "; handling\n");

    const auto trouve = lancer({"locate"});
    EXPECT_EQ(trouve.code, 0) << trouve.erreurs;
    EXPECT_EQ(trouve.sortie, fichier.string() + "\ntrouvé par : bibliothèque Steam " + bibliotheque.string() + "\n");
    EXPECT_EQ(trouve.erreurs, "");

    // A registry entry whose file is gone is not a find when Steam has none either: the line says so.
    fs::remove(fichier);
    testsupport::creerFichier(
        d.chemin() / "pfx/system.reg",
        "WINE REGISTRY Version 2\n\n[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\n"
        "\"ExePath\"=\"\\\"C:\\\\Jeux\\\\gta_sa.exe\\\"\"\n");
    const auto perime = lancer({"locate"});
    EXPECT_EQ(perime.code, 1);
    EXPECT_EQ(perime.sortie, "");
    EXPECT_EQ(clitest::lignes(perime.erreurs), 1) << perime.erreurs;
    EXPECT_NE(perime.erreurs.find("(préfixe Wine " + (d.chemin() / "pfx").string() + " indique " +
                                  (d.chemin() / "pfx/drive_c/Jeux/data/handling.cfg").string() +
                                  ", qui n'est pas un fichier)"),
              std::string::npos)
        << perime.erreurs;

    // A game folder the user may not enter: the file is there, but passed over as unreadable.
    testsupport::creerFichier(d.chemin() / "pfx/drive_c/Jeux/data/handling.cfg", "; handling\n");
    ASSERT_EQ(::chmod((d.chemin() / "pfx/drive_c/Jeux").c_str(), 0700), 0);
    const auto ferme = lancer({"locate"}, clitest::Options{.sansPrivileges = true});
    ::chmod((d.chemin() / "pfx/drive_c/Jeux").c_str(), 0755);
    if (ferme.code == clitest::kSansPrivilegesImpossible) {
        ADD_FAILURE() << "could not run as uid 65534: " << ferme.erreurs;
    } else {
        EXPECT_EQ(ferme.code, 1) << ferme.erreurs;
        EXPECT_NE(ferme.erreurs.find("(préfixe Wine " + (d.chemin() / "pfx").string() + " indique " +
                                     (d.chemin() / "pfx/drive_c/Jeux/data/handling.cfg").string() +
                                     ", qui n'est pas lisible (accès refusé))"),
                  std::string::npos)
            << ferme.erreurs;
    }

    // A name holding a line break and a terminal escape still gives one line, and UTF-8 names stay readable.
    env.poser("WINEPREFIX", (d.chemin() / "pré\n\x1b[31m").string());
    const auto echappe = lancer({"locate"});
    EXPECT_EQ(echappe.code, 1);
    EXPECT_EQ(clitest::lignes(echappe.erreurs), 1) << echappe.erreurs;
    EXPECT_NE(echappe.erreurs.find("préfixe Wine " + (d.chemin() / "pré\\x0A\\x1B[31m").string()), std::string::npos)
        << echappe.erreurs;
}

// The handling.cfg files under the game's modloader folder, in any case and at any depth, follow the game's file,
// one line each; nothing else there is listed.
TEST(Locate, ListsTheModloaderHandlingFilesAfterTheGamesOwn)
{
    DossierTemp d;
    testsupport::Environnement env;
    env.poser("HOME", (d.chemin() / "maison").string());
    env.poser("WINEPREFIX", (d.chemin() / "pfx").string());
    const fs::path jeu = d.chemin() / "pfx/drive_c/Jeux";
    testsupport::creerFichier(
        d.chemin() / "pfx/system.reg",
        "WINE REGISTRY Version 2\n\n[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\n"
        "\"ExePath\"=\"\\\"C:\\\\Jeux\\\\gta_sa.exe\\\"\"\n");
    testsupport::creerFichier(jeu / "data/handling.cfg", "; handling\n");
    const auto seul = lancer({"locate"});
    EXPECT_EQ(seul.code, 0) << seul.erreurs;
    EXPECT_EQ(clitest::lignes(seul.sortie), 2) << seul.sortie;

    testsupport::creerFichier(jeu / "modloader/Voiture/handling.cfg", "; a\n");
    testsupport::creerFichier(jeu / "modloader/Pack/Motos/Handling.CFG", "; b\n");
    testsupport::creerFichier(jeu / "modloader/Pack/lisezmoi.txt", "");
    fs::create_directories(jeu / "modloader/Vide/handling.cfg"); // a folder, not a file
    const auto mods = lancer({"locate"});
    EXPECT_EQ(mods.code, 0) << mods.erreurs;
    EXPECT_EQ(mods.sortie, seul.sortie + "modloader : " + (jeu / "modloader/Pack/Motos/Handling.CFG").string() +
                               "\nmodloader : " + (jeu / "modloader/Voiture/handling.cfg").string() + "\n");
}

#else

std::string utf8(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

// The game's key written by reg.exe into the tests' Wine prefix; the registry is shared, so these tests hold its
// lock (tests/CMakeLists.txt) and leave no key behind.
class CliWindowsLocate : public testing::Test {
protected:
    void SetUp() override { testsupport::effacerClesJeu(); }
    void TearDown() override { testsupport::effacerClesJeu(); }

    static void ecrire(const wchar_t* vue, const std::wstring& type, const std::wstring& donnees)
    {
        ASSERT_EQ(testsupport::reg(L"add \"" + std::wstring(testsupport::kCleJeu) + L"\" /v ExePath /t " + type +
                                   L" /d \"" + donnees + L"\" /f " + vue),
                  0);
    }
};

TEST_F(CliWindowsLocate, AFolderOutsideTheCodePageIsFoundAndAnUnusableValueIsTold)
{
    DossierTemp d;
    const fs::path jeu = d.chemin() / L"\u30B2\u30FC\u30E0" / L"GTA San Andreas";
    const fs::path fichier = jeu / L"data" / L"handling.cfg";
    testsupport::creerFichier(fichier, "; handling\n");
    const std::wstring exe = L"\\\"" + (jeu / L"gta_sa.exe").native() + L"\\\"";

    ecrire(L"/reg:32", L"REG_SZ", exe);
    const auto trouve = lancer({"locate"});
    EXPECT_EQ(trouve.code, 0) << trouve.erreurs;
    EXPECT_EQ(trouve.sortie, utf8(fichier) + "\ntrouvé par : registre (vue 32 bits)\n");
    EXPECT_EQ(trouve.erreurs, "");

    // A number where the path should be: told, and the other view's path taken.
    testsupport::effacerClesJeu();
    ecrire(L"/reg:32", L"REG_DWORD", L"7");
    ecrire(L"/reg:64", L"REG_SZ", exe);
    const auto autre = lancer({"locate"});
    EXPECT_EQ(autre.code, 0) << autre.erreurs;
    EXPECT_EQ(autre.sortie, utf8(fichier) + "\ntrouvé par : registre (vue 64 bits)\n");
    EXPECT_EQ(autre.erreurs,
              "vireclat-cli: écarté : registre (vue 32 bits) : la valeur ExePath n'est pas un texte (type 4)\n");

    // No file there: each view's reason on the one line.
    fs::remove(fichier);
    ecrire(L"/reg:32", L"REG_SZ", L"");
    const auto rien = lancer({"locate"});
    EXPECT_EQ(rien.code, 1);
    EXPECT_EQ(rien.sortie, "");
    EXPECT_EQ(clitest::lignes(rien.erreurs), 1) << rien.erreurs;
    EXPECT_NE(rien.erreurs.find("handling.cfg du jeu introuvable (registre (vue 32 bits) : la valeur ExePath est "
                                "vide) (registre (vue 64 bits) indique " +
                                utf8(fichier) + ", qui n'est pas un fichier) ; cherché dans : registre"),
              std::string::npos)
        << rien.erreurs;
}

#endif

} // namespace

// The registry branch against keys written by Wine's own reg.exe, in the 32-bit view, the normal view and both;
// and Steam's own key leading to the game in a Steam library.
#ifdef _WIN32

#include "Support.h"
#include "localisation/Localiser.h"
#include "localisation/Registre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

namespace {

using testsupport::reg;
const std::wstring cle = testsupport::kCleJeu;

void effacer()
{
    for (const wchar_t* vue : {L"/reg:32", L"/reg:64"})
        reg(L"delete \"" + cle + L"\" /f " + vue);
}

void ecrire(const wchar_t* vue, const std::wstring& valeur)
{
    ASSERT_EQ(reg(L"add \"" + cle + L"\" /v ExePath /t REG_SZ /d \"" + valeur + L"\" /f " + vue), 0);
}

// Each case starts and ends with no key in either view.
class WindowsRegistry : public testing::Test {
protected:
    void SetUp() override { effacer(); }
    void TearDown() override { effacer(); }
};

// The installer's value holds its quotes; reg.exe takes them escaped as \".
const std::wstring exe32 = L"\\\"C:\\Jeux 32\\GTA San Andreas\\gta_sa.exe\\\"";
const std::wstring exe64 = L"\\\"D:\\Jeux 64\\GTA San Andreas\\gta_sa.exe\\\"";

TEST_F(WindowsRegistry, EachViewAloneThenBoth)
{
    const struct {
        const char* nom;
        const wchar_t* vue32;
        const wchar_t* vue64;
        std::optional<std::string> attendu;
    } cas[] = {
        {"32-bit view", exe32.c_str(), nullptr, "C:\\Jeux 32\\GTA San Andreas\\data\\handling.cfg"},
        {"normal view", nullptr, exe64.c_str(), "D:\\Jeux 64\\GTA San Andreas\\data\\handling.cfg"},
        // The installer is 32-bit: its view wins.
        {"both", exe32.c_str(), exe64.c_str(), "C:\\Jeux 32\\GTA San Andreas\\data\\handling.cfg"},
        {"none", nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        effacer();
        if (c.vue32)
            ecrire(L"/reg:32", c.vue32);
        if (c.vue64)
            ecrire(L"/reg:64", c.vue64);
        EXPECT_EQ(localisation::fichierJeuPropose(), c.attendu);
    }
}

TEST_F(WindowsRegistry, UnusableValuesFallBackSilently)
{
    // Longer than the 255-byte buffer: nothing, not a cut path.
    ecrire(L"/reg:32", L"\\\"C:\\" + std::wstring(300, L'x') + L"\\gta_sa.exe\\\"");
    EXPECT_EQ(localisation::lireExePath(), std::nullopt);
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
    // Too short for the arithmetic to leave a folder.
    effacer();
    ecrire(L"/reg:32", L"gta_sa.exe");
    EXPECT_EQ(localisation::lireExePath(), "gta_sa.exe");
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
    // The key without the value.
    effacer();
    ASSERT_EQ(reg(L"add \"" + cle + L"\" /v Autre /t REG_SZ /d x /f /reg:32"), 0);
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
}

namespace fs = std::filesystem;

const std::wstring cleSteam = testsupport::kCleSteam;

std::string utf8(const fs::path& p)
{
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

// A Steam folder named by HKCU's SteamPath, as Steam writes it (forward slashes); the game in a second library,
// listed in libraryfolders.vdf, whose folder name holds an accent.
class WindowsSteam : public testing::Test {
protected:
    void SetUp() override
    {
        effacer();
        reg(L"delete \"" + cleSteam + L"\" /f");
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        racine = fs::path(temp) / L"vireclat-steam";
        fs::remove_all(racine);
    }
    void TearDown() override
    {
        reg(L"delete \"" + cleSteam + L"\" /f");
        fs::remove_all(racine);
    }
    fs::path racine;
};

TEST_F(WindowsSteam, SteamPathInTheRegistryLeadsToTheGame)
{
    const fs::path steam = racine / L"Steam";
    const fs::path bibliotheque = racine / L"Biblioth\u00e8que";
    std::string cheminVdf; // backslashes doubled, as in Steam's own file
    for (char c : utf8(bibliotheque))
        cheminVdf += c == '\\' ? std::string("\\\\") : std::string(1, c);
    testsupport::creerFichier(steam / "steamapps" / "libraryfolders.vdf",
                              "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + cheminVdf + "\"\n\t}\n}\n");
    testsupport::creerFichier(bibliotheque / "steamapps" / "appmanifest_12120.acf",
                              "\"AppState\"\n{\n\t\"appid\"\t\t\"12120\"\n\t\"installdir\"\t\t\"GTA SA\"\n}\n");
    const fs::path fichier = bibliotheque / "steamapps" / "common" / "GTA SA" / "data" / "handling.cfg";
    testsupport::creerFichier(fichier, "; handling\n");

    // No key: Steam is not looked for anywhere else on Windows.
    EXPECT_FALSE(localisation::localiserJeu().has_value());

    ASSERT_EQ(reg(L"add \"" + cleSteam + L"\" /v SteamPath /t REG_SZ /d \"" + steam.generic_wstring() + L"\" /f"), 0);
    const auto trouve = localisation::localiserJeu();
    ASSERT_TRUE(trouve.has_value());
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(fs::path(std::u8string(trouve->chemin.begin(), trouve->chemin.end())), fichier, ec))
        << trouve->chemin;
    EXPECT_EQ(trouve->comment.rfind("biblioth\u00e8que Steam ", 0), 0u) << trouve->comment;
    EXPECT_EQ(localisation::fichierJeuPropose(), trouve->chemin);
}

} // namespace

#endif

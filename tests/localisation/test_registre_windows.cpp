// The registry branch against keys written by Wine's own reg.exe, in the 32-bit view, the normal view and both;
// and Steam's own key leading to the game in a Steam library.
#ifdef _WIN32

#include "Support.h"
#include "localisation/Localiser.h"
#include "localisation/Registre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <winternl.h>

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

std::string utf8(const fs::path& p);

// The game in a folder the ANSI code page cannot spell, and in one deeper than MAX_PATH: both found, whole.
TEST_F(WindowsRegistry, AnyFolderNameIsFoundWhole)
{
    testsupport::DossierTemp d;
    const fs::path japonais = d.chemin() / L"\u30B2\u30FC\u30E0" / L"GTA San Andreas";
    fs::create_directories(japonais);
    // Built one level at a time with the \\?\ form, which CreateDirectoryW needs past MAX_PATH.
    fs::path profond = d.chemin();
    while (profond.native().size() < 300) {
        profond /= L"un dossier de jeu au nom plut\u00F4t long";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + profond.native()).c_str(), nullptr)) << GetLastError();
    }
    for (const fs::path& jeu : {japonais, profond}) {
        SCOPED_TRACE(utf8(jeu));
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + (jeu / L"data").native()).c_str(), nullptr)) << GetLastError();
        const std::wstring fichier = L"\\\\?\\" + (jeu / L"data" / L"handling.cfg").native();
        const HANDLE h = CreateFileW(fichier.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        CloseHandle(h);

        effacer();
        ecrire(L"/reg:32", L"\\\"" + (jeu / L"gta_sa.exe").native() + L"\\\"");
        EXPECT_EQ(localisation::lireExePath(), "\"" + utf8(jeu / L"gta_sa.exe") + "\"");
        std::vector<localisation::Ecarte> ecartes;
        const auto trouve = localisation::localiserJeu(nullptr, &ecartes);
        ASSERT_TRUE(trouve.has_value());
        EXPECT_TRUE(trouve->fichier);
        EXPECT_EQ(trouve->chemin, utf8(jeu / L"data" / L"handling.cfg"));
        EXPECT_EQ(trouve->comment, "registre (vue 32 bits)");
        EXPECT_TRUE(ecartes.empty());
    }
    std::error_code ignore;
    fs::remove_all(L"\\\\?\\" + (d.chemin() / L"un dossier de jeu au nom plut\u00F4t long").native(), ignore);
}

// The value as the installer writes it, escaped for reg.exe.
std::wstring exeDans(const fs::path& dossier)
{
    return L"\\\"" + (dossier / L"gta_sa.exe").native() + L"\\\"";
}

// A value the installer would not have written, or a path that cannot be taken, is passed over with its reason and
// never proposed; the other view still has its chance.
TEST_F(WindowsRegistry, UnusableValuesAreToldAndPassedOver)
{
    testsupport::DossierTemp d;
    const fs::path jeu = d.chemin() / L"Jeu";
    const fs::path fichier = jeu / L"data" / L"handling.cfg";
    fs::create_directories(fichier.parent_path());
    testsupport::creerFichier(fichier, "; handling\n");
    const fs::path dossier = d.chemin() / L"Dossier";
    fs::create_directories(dossier / L"data" / L"handling.cfg");
    const fs::path tropLong = jeu / std::wstring(300, L'x');

    // reg.exe and RegSetValueExW (on Wine) always store the final NUL; the native call stores the bytes given.
    const auto sansNul = [&] {
        const std::wstring exe = L"\"" + (jeu / L"gta_sa.exe").native() + L"\"";
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rockstar Games\\GTA San Andreas\\Installation", 0,
                                  nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        using Ecrire = LONG(NTAPI*)(HANDLE, PUNICODE_STRING, ULONG, ULONG, PVOID, ULONG);
        const auto ecrireBrut = reinterpret_cast<Ecrire>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
        ASSERT_NE(ecrireBrut, nullptr);
        std::wstring nom = L"ExePath";
        UNICODE_STRING u{static_cast<USHORT>(nom.size() * sizeof(wchar_t)),
                         static_cast<USHORT>(nom.size() * sizeof(wchar_t)), nom.data()};
        EXPECT_EQ(ecrireBrut(h, &u, 0, REG_SZ, const_cast<wchar_t*>(exe.data()),
                             static_cast<ULONG>(exe.size() * sizeof(wchar_t))),
                  0);
        RegCloseKey(h);
    };
    const struct {
        const char* nom;
        std::function<void()> poser;
        std::string dit;
    } cas[] = {
        {"a number", [&] { ASSERT_EQ(reg(L"add \"" + cle + L"\" /v ExePath /t REG_DWORD /d 12 /f /reg:32"), 0); },
         "registre (vue 32 bits) : la valeur ExePath n'est pas un texte (type 4)"},
        {"empty", [&] { ASSERT_EQ(reg(L"add \"" + cle + L"\" /v ExePath /t REG_SZ /d \"\" /f /reg:32"), 0); },
         "registre (vue 32 bits) : la valeur ExePath est vide"},
        {"not terminated", sansNul, "registre (vue 32 bits) : la valeur ExePath n'est pas termin\u00E9e"},
        {"too short", [&] { ecrire(L"/reg:32", L"gta_sa.exe"); },
         "registre (vue 32 bits) : la valeur ExePath est trop courte pour nommer un dossier (\u00AB gta_sa.exe "
         "\u00BB)"},
        {"a folder", [&] { ecrire(L"/reg:32", exeDans(dossier)); },
         "registre (vue 32 bits) indique " + utf8(dossier / L"data" / L"handling.cfg") + ", qui n'est pas un fichier"},
        {"a name too long", [&] { ecrire(L"/reg:32", exeDans(tropLong)); },
         "registre (vue 32 bits) indique " + utf8(tropLong / L"data" / L"handling.cfg") +
             ", dont le nom est trop long"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        effacer();
        c.poser();
        std::vector<localisation::Ecarte> ecartes;
        const auto trouve = localisation::localiserJeu(nullptr, &ecartes);
        EXPECT_FALSE(trouve && trouve->fichier);
        ASSERT_EQ(ecartes.size(), 1u);
        const auto& x = ecartes.front();
        EXPECT_EQ(x.chemin.empty() ? x.comment + " : " + x.raison
                                   : x.comment + " indique " + x.chemin + ", " + x.raison,
                  c.dit);
        // The other view is read all the same, and its file taken.
        ecrire(L"/reg:64", exeDans(jeu));
        ecartes.clear();
        const auto autre = localisation::localiserJeu(nullptr, &ecartes);
        ASSERT_TRUE(autre.has_value());
        EXPECT_TRUE(autre->fichier);
        EXPECT_EQ(autre->chemin, utf8(fichier));
        EXPECT_EQ(autre->comment, "registre (vue 64 bits)");
        EXPECT_EQ(ecartes.size(), 1u);
    }
}

// A game folder the user may not enter: its file is there but passed over, with the reason. Under Wine the DACL
// becomes Unix mode bits, which root ignores: run again as uid 65534 (tests/CMakeLists.txt).
TEST(WindowsClosedFolder, AGameFolderTheUserMayNotEnterIsPassedOver)
{
    effacer();
    testsupport::DossierTemp d;
    const fs::path jeu = d.chemin() / L"Jeu";
    const fs::path fichier = jeu / L"data" / L"handling.cfg";
    fs::create_directories(fichier.parent_path());
    testsupport::creerFichier(fichier, "; handling\n");
    ecrire(L"/reg:32", exeDans(jeu));
    std::vector<localisation::Ecarte> ecartes;
    {
        const testsupport::DossierFerme ferme(jeu, FILE_TRAVERSE | FILE_LIST_DIRECTORY);
        if (!ferme.pourquoi) {
            const auto trouve = localisation::localiserJeu(nullptr, &ecartes);
            EXPECT_FALSE(trouve && trouve->fichier);
            EXPECT_EQ(localisation::fichierJeuPropose().value_or(""), trouve ? trouve->chemin : "");
        }
        effacer();
        if (ferme.pourquoi)
            GTEST_SKIP() << *ferme.pourquoi;
    }
    ASSERT_EQ(ecartes.size(), 1u);
    EXPECT_EQ(ecartes[0].comment + " indique " + ecartes[0].chemin + ", " + ecartes[0].raison,
              "registre (vue 32 bits) indique " + utf8(fichier) + ", qui n'est pas lisible (acc\u00E8s refus\u00E9)");
}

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

// The registry branch against keys written by Wine's own reg.exe, in the 32-bit view, the normal view and both.
#ifdef _WIN32

#include "Registre.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

namespace {

const std::wstring cle = L"HKLM\\SOFTWARE\\Rockstar Games\\GTA San Andreas\\Installation";

// Runs the system's reg.exe by its full name: a reg.exe in the current folder would be taken first.
int reg(const std::wstring& arguments)
{
    wchar_t systeme[MAX_PATH];
    GetSystemDirectoryW(systeme, MAX_PATH);
    const std::wstring exe = std::wstring(systeme) + L"\\reg.exe";
    std::wstring ligne = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                        &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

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

} // namespace

#endif

// The Windows side of opening and saving: wide-character names, the read-only attribute, the move over the
// target and the reason given for each failure.
#ifdef _WIN32

#include "Support.h"
#include "data/Fichier.h"
#include "data/TexteFichier.h"
#include "data/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

using namespace vireclat;
using testsupport::DossierTemp;
namespace fs = std::filesystem;

namespace {

// Names handed to the data library are UTF-8; the checks go through std::filesystem's wide names.
std::string utf8(const fs::path& p)
{
    return utf8DepuisUtf16(p.u16string());
}

fs::path chemin(const std::string& utf8)
{
    return fs::path(utf16DepuisUtf8(utf8));
}

std::vector<std::u16string> contenu(const fs::path& dossier)
{
    std::vector<std::u16string> noms;
    for (const auto& e : fs::directory_iterator(dossier))
        noms.push_back(e.path().filename().u16string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

std::string lire(const std::string& nom)
{
    std::string octets;
    EXPECT_FALSE(lireTexte(nom, Sources::fichiersOrdinaires, octets)) << nom;
    return octets;
}

TEST(WindowsSystem, AccentsAndSpacesInFolderAndFileNames)
{
    DossierTemp d;
    const std::string dossier = utf8(d.chemin()) + "\\Jeux \xC3\xA9t\xC3\xA9 fran\xC3\xA7"
                                                   "ais";
    ASSERT_TRUE(fs::create_directory(chemin(dossier)));
    const std::string fichier = dossier + "\\handling d\xC3\xA9j\xC3\xA0 vu.cfg";
    ASSERT_FALSE(ecrireFichierSur(fichier, "a\r\nb\r\n"));
    EXPECT_TRUE(fs::is_regular_file(chemin(fichier)));
    EXPECT_EQ(lire(fichier), "a\nb\n");
    ASSERT_FALSE(ecrireFichierSur(fichier, "c\r\n"));
    EXPECT_EQ(lire(fichier), "c\n");
    EXPECT_EQ(contenu(chemin(dossier)), std::vector<std::u16string>{u"handling d\u00E9j\u00E0 vu.cfg"});
}

// The same cases as the text-mode table, through a real file on disk.
TEST(WindowsSystem, TextModeThroughAFile)
{
    DossierTemp d;
    const std::string nom = utf8(d.chemin() / "handling.cfg");
    for (const std::string& octets : {std::string("a\r\nb\rc\r\r\nd\x1A"
                                                  "e\r\n"),
                                      std::string("fin\r"), std::string("\r\r\n\r\n\r"), std::string("")}) {
        ASSERT_FALSE(ecrireFichierSur(nom, octets));
        EXPECT_EQ(lire(nom), depuisModeTexte(octets));
    }
    ASSERT_FALSE(ecrireFichierSur(nom, versModeTexte("a\nb\n;")));
    EXPECT_EQ(testsupport::lireOctets(nom), "a\r\nb\r\n;");
}

TEST(WindowsSystem, FailedSavesChangeNothingAndSayWhy)
{
    DossierTemp d;
    const std::string base = utf8(d.chemin());
    const std::string existant = base + "\\ancien.cfg";
    const std::string lectureSeule = base + "\\prot\xC3\xA9g\xC3\xA9.cfg";
    ASSERT_FALSE(ecrireFichierSur(existant, "ancien"));
    ASSERT_FALSE(ecrireFichierSur(lectureSeule, "garde"));
    ASSERT_TRUE(SetFileAttributesW(chemin(lectureSeule).c_str(), FILE_ATTRIBUTE_READONLY));
    fs::create_directory(d.chemin() / "dossier");
    const auto avant = contenu(d.chemin());

    const struct {
        const char* nom;
        std::string cible;
        std::error_code attendu;
        const char* raison;
    } cas[] = {
        {"missing folder", base + "\\absent\\out.cfg", std::make_error_code(std::errc::no_such_file_or_directory),
         "fichier ou dossier introuvable"},
        {"read-only attribute", lectureSeule, ErreurFichier::lectureSeule, "fichier en lecture seule"},
        {"a folder", base + "\\dossier", std::make_error_code(std::errc::is_a_directory),
         "c'est un dossier, pas un fichier"},
        {"under a file", existant + "\\out.cfg", std::make_error_code(std::errc::not_a_directory),
         "un élément du chemin n'est pas un dossier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::error_code e = ecrireFichierSur(c.cible, "nouveau");
        EXPECT_EQ(e, c.attendu) << e.message();
        EXPECT_EQ(raisonEnFrancais(e), c.raison);
        EXPECT_EQ(contenu(d.chemin()), avant);
    }
    EXPECT_EQ(testsupport::lireOctets(existant), "ancien");
    EXPECT_EQ(lire(lectureSeule), "garde");
    EXPECT_TRUE(fs::is_empty(d.chemin() / "dossier"));
    SetFileAttributesW(chemin(lectureSeule).c_str(), FILE_ATTRIBUTE_NORMAL);

    std::string octets;
    EXPECT_EQ(lireTexte(base + "\\dossier", Sources::fichiersOrdinaires, octets),
              std::make_error_code(std::errc::is_a_directory));
    EXPECT_EQ(lireTexte(base + "\\absent.cfg", Sources::fichiersOrdinaires, octets),
              std::make_error_code(std::errc::no_such_file_or_directory));
}

// The game keeps its file open while it runs: a save then says so and leaves the file as it was.
TEST(WindowsSystem, AFileHeldOpenByAnotherProgramIsRefusedAndKept)
{
    DossierTemp d;
    const std::string nom = utf8(d.chemin() / "handling.cfg");
    ASSERT_FALSE(ecrireFichierSur(nom, "ancien"));
    const auto avant = contenu(d.chemin());
    for (const DWORD partage : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(partage);
        const HANDLE jeu = CreateFileW(chemin(nom).c_str(), GENERIC_READ, partage, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(jeu, INVALID_HANDLE_VALUE);
        const std::error_code e = ecrireFichierSur(nom, "nouveau");
        CloseHandle(jeu);
        EXPECT_EQ(e, std::make_error_code(std::errc::device_or_resource_busy)) << e.message();
        EXPECT_EQ(raisonEnFrancais(e), "fichier utilisé par un autre programme");
        EXPECT_EQ(testsupport::lireOctets(nom), "ancien");
        EXPECT_EQ(contenu(d.chemin()), avant);
    }
    ASSERT_FALSE(ecrireFichierSur(nom, "nouveau"));
    EXPECT_EQ(lire(nom), "nouveau");
}

// A save killed before its move leaves <name>.vireclat-<pid>-XXXXXX beside the file: the next save of that file
// removes those whose process is gone, and only those.
TEST(WindowsSystem, LeftoversOfAGoneProcessAreRemovedByTheNextSaveOfTheSameFile)
{
    DossierTemp d;
    const std::string nom = utf8(d.chemin() / "handling.cfg");
    ASSERT_FALSE(ecrireFichierSur(nom, "ancien"));
    const std::u16string vivant = u"handling.cfg.vireclat-" + utf16DepuisUtf8(std::to_string(GetCurrentProcessId()));
    // Far above any process id Windows hands out.
    const std::u16string mort = u"handling.cfg.vireclat-4294967292";
    const std::vector<std::u16string> gardes = {
        vivant + u"-aB3xYz", // a save running now
        u"autre.cfg.vireclat-4294967292-aB3xYz", // another file's
        u"handling.cfg.tmp0123abcd", // older versions' names tell no process
        mort + u"-aB3", // not one of ours
    };
    for (const auto& liste : {gardes, std::vector<std::u16string>{mort + u"-aB3xYz"}})
        for (const std::u16string& reste : liste)
            testsupport::ecrireOctets(utf8(d.chemin() / fs::path(reste)), "reste");
    ASSERT_FALSE(ecrireFichierSur(nom, "nouveau"));
    EXPECT_EQ(lire(nom), "nouveau");
    std::vector<std::u16string> attendus = gardes;
    attendus.push_back(u"handling.cfg");
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(contenu(d.chemin()), attendus);
}

// Names past MAX_PATH, given as the window gives them (forward slashes) and as Windows does.
TEST(WindowsSystem, NamesLongerThanMaxPathOpenAndSave)
{
    DossierTemp d;
    // Built one level at a time with the \\?\ form, which CreateDirectoryW needs past MAX_PATH.
    fs::path dossier = d.chemin();
    while (dossier.native().size() < 300) {
        dossier /= L"dossier d\u00E9j\u00E0 tr\u00E8s long pour le chemin";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + dossier.native()).c_str(), nullptr)) << GetLastError();
    }
    for (const std::string& nom : {utf8(dossier / "handling.cfg"), utf8((dossier / "h2.cfg").generic_wstring())}) {
        SCOPED_TRACE(nom);
        ASSERT_GT(nom.size(), 300u);
        ASSERT_FALSE(ecrireFichierSur(nom, "a\r\nb\r\n"));
        EXPECT_EQ(lire(nom), "a\nb\n");
        ASSERT_FALSE(ecrireFichierSur(nom, "c\r\n"));
        EXPECT_EQ(lire(nom), "c\n");
    }
    // The folder's own clean-up uses short names.
    std::error_code ignore;
    fs::remove_all(L"\\\\?\\" + d.chemin().native(), ignore);
}

} // namespace

#endif

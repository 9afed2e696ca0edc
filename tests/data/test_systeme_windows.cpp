// The Windows side of opening and saving: wide-character names, the read-only attribute, the replacement of the
// target and what it keeps, hard links rewritten in place, links followed, and the reason given for each failure.
#ifdef _WIN32

#include "Support.h"
#include "data/Fichier.h"
#include "data/Systeme.h"
#include "data/TexteFichier.h"
#include "data/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

using namespace vireclat;
using testsupport::DossierFerme;
using testsupport::DossierTemp;
using testsupport::EtatLocal;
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

// The names in a folder, sorted; through the \\?\ form, which a folder past MAX_PATH needs.
std::vector<std::u16string> contenu(const fs::path& dossier)
{
    std::vector<std::u16string> noms;
    WIN32_FIND_DATAW trouve{};
    const HANDLE h = FindFirstFileW((L"\\\\?\\" + fs::absolute(dossier).native() + L"\\*").c_str(), &trouve);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    if (h == INVALID_HANDLE_VALUE)
        return noms;
    do {
        const std::wstring nom = trouve.cFileName;
        if (nom != L"." && nom != L"..")
            noms.emplace_back(nom.begin(), nom.end());
    } while (FindNextFileW(h, &trouve));
    FindClose(h);
    std::sort(noms.begin(), noms.end());
    return noms;
}

std::string lire(const std::string& nom)
{
    std::string octets;
    EXPECT_FALSE(lireTexte(nom, Sources::fichiersOrdinaires, octets)) << nom;
    return octets;
}

// A folder deeper than MAX_PATH, built one level at a time with the \\?\ form, which CreateDirectoryW needs there.
fs::path dossierLong(const fs::path& base)
{
    fs::path dossier = base;
    while (dossier.native().size() < 300) {
        dossier /= L"dossier d\u00E9j\u00E0 tr\u00E8s long pour le chemin";
        EXPECT_TRUE(CreateDirectoryW((L"\\\\?\\" + dossier.native()).c_str(), nullptr)) << GetLastError();
    }
    return dossier;
}

// Removes a folder holding names past MAX_PATH, which the temporary folder's own clean-up cannot reach.
void retirerLong(const fs::path& dossier)
{
    std::error_code ignore;
    fs::remove_all(L"\\\\?\\" + dossier.native(), ignore);
}

// The copy of the old bytes that an open of `nom` names, as the window and the tool are told of it.
std::string copieSignalee(const std::string& nom)
{
    Modele m;
    const ResultatOuverture r = ouvrirFichier(m, nom, Sources::fichiersOrdinaires);
    EXPECT_FALSE(r.erreur) << r.erreur.message();
    return r.copieLaissee;
}

// The access rights of a file, as SDDL text.
std::wstring droits(const fs::path& fichier)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descripteur = nullptr;
    if (GetNamedSecurityInfoW(fichier.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descripteur) != ERROR_SUCCESS)
        return L"(unreadable)";
    LPWSTR texte = nullptr;
    std::wstring sddl = L"(no text)";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descripteur, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &texte, nullptr)) {
        sddl = texte;
        LocalFree(texte);
    }
    LocalFree(descripteur);
    return sddl;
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
        EXPECT_EQ(enFrancais(raisonFichier(e)), c.raison);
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

// A file with alternate data streams (a download's Zone.Identifier: most mods) is replaced with ReplaceFileW, which
// keeps them. Wine makes no streams: the tests that must hold for that way too run it by force.
class ParReplaceFile {
public:
    explicit ParReplaceFile(bool oui) { vireclat::systeme::toujoursReplaceFile(oui); }
    ~ParReplaceFile() { vireclat::systeme::toujoursReplaceFile(false); }
    ParReplaceFile(const ParReplaceFile&) = delete;
    ParReplaceFile& operator=(const ParReplaceFile&) = delete;
};

// The game keeps its file open while it runs, without letting others write or delete it: a save then says so and
// leaves the file as it was, with no temporary file or copy beside it, whether it would replace the file (by a move,
// or with ReplaceFileW as a file with streams is) or (hard links) rewrite it in place.
TEST(WindowsSystem, AFileHeldOpenByAnotherProgramIsRefusedAndKept)
{
    const struct {
        const char* nom;
        bool liens;
        bool replaceFile;
    } cas[] = {
        {"one name, replaced", false, false},
        {"one name, replaced with ReplaceFileW", false, true},
        {"hard links, written in place", true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const bool liens = c.liens;
        const ParReplaceFile parReplaceFile(c.replaceFile);
        DossierTemp d;
        const std::string nom = utf8(d.chemin() / "handling.cfg");
        ASSERT_FALSE(ecrireFichierSur(nom, "ancien"));
        if (liens) {
            ASSERT_TRUE(CreateHardLinkW((d.chemin() / "lien.cfg").c_str(), chemin(nom).c_str(), nullptr));
        }
        const auto avant = contenu(d.chemin());
        for (const DWORD partage : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
            // Writing in place needs only the right to write, which sharing for writing gives.
            if (liens && (partage & FILE_SHARE_WRITE))
                continue;
            SCOPED_TRACE(partage);
            const HANDLE jeu = CreateFileW(chemin(nom).c_str(), GENERIC_READ, partage, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(jeu, INVALID_HANDLE_VALUE);
            const std::error_code e = ecrireFichierSur(nom, "nouveau");
            CloseHandle(jeu);
            EXPECT_EQ(e, std::make_error_code(std::errc::device_or_resource_busy)) << e.message();
            EXPECT_EQ(enFrancais(raisonFichier(e)), "fichier utilisé par un autre programme");
            EXPECT_EQ(testsupport::lireOctets(nom), "ancien");
            EXPECT_EQ(contenu(d.chemin()), avant);
        }
        ASSERT_FALSE(ecrireFichierSur(nom, "nouveau"));
        EXPECT_EQ(lire(nom), "nouveau");
        if (liens) {
            EXPECT_EQ(lire(utf8(d.chemin() / "lien.cfg")), "nouveau");
        }
    }
}

// A file with hard links is rewritten in place: every name keeps leading to the one file, with the new bytes,
// whether they are longer or shorter, and nothing is left beside it. Past MAX_PATH too, where the copy of the old
// bytes needs the \\?\ form as well.
TEST(WindowsSystem, HardLinksKeepTheNewContentUnderEveryName)
{
    DossierTemp d;
    ASSERT_TRUE(fs::create_directory(d.chemin() / "court"));
    const struct {
        const char* nom;
        fs::path dossier;
    } cas[] = {
        {"short path", d.chemin() / "court"},
        {"path over 260 characters", dossierLong(d.chemin())},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string nom = utf8(c.dossier / "handling.cfg");
        const std::string lien = utf8(c.dossier / "lien.cfg");
        ASSERT_FALSE(ecrireFichierSur(nom, "ancien contenu\r\n"));
        ASSERT_TRUE(CreateHardLinkW((L"\\\\?\\" + chemin(lien).native()).c_str(),
                                    (L"\\\\?\\" + chemin(nom).native()).c_str(), nullptr))
            << GetLastError();
        for (const std::string& octets :
             {std::string("un contenu nettement plus long qu'avant\r\n"), std::string("court\r\n"), std::string("")}) {
            for (const std::string& par : {nom, lien}) {
                SCOPED_TRACE(par + " <- " + octets);
                ASSERT_FALSE(ecrireFichierSur(par, octets));
                EXPECT_EQ(lire(nom), depuisModeTexte(octets));
                EXPECT_EQ(lire(lien), depuisModeTexte(octets));
                EXPECT_TRUE(memeFichier(nom, lien));
                EXPECT_EQ(contenu(c.dossier), (std::vector<std::u16string>{u"handling.cfg", u"lien.cfg"}));
                EXPECT_EQ(copieSignalee(par), "");
            }
        }
    }
    retirerLong(d.chemin());
}

// A save in place killed between its copy and its end leaves .<name>.vireclat-sauvegarde beside the file: the
// next open names it, through the file's own name or another of its names, and the next save in place under that
// name replaces it and removes it once done.
TEST(WindowsSystem, ACopyLeftByAStoppedSaveInPlaceIsNamedByTheNextOpen)
{
    DossierTemp d;
    const std::string nom = utf8(d.chemin() / "handling.cfg");
    const std::string lien = utf8(d.chemin() / "lien.cfg");
    ASSERT_FALSE(ecrireFichierSur(nom, testsupport::texteStock()));
    EXPECT_EQ(copieSignalee(nom), "");
    const fs::path copie = d.chemin() / ".handling.cfg.vireclat-sauvegarde";
    testsupport::ecrireOctets(utf8(copie), "ancien");
    // One name: found beside it.
    EXPECT_TRUE(fs::equivalent(chemin(copieSignalee(nom)), copie));
    ASSERT_TRUE(CreateHardLinkW(chemin(lien).c_str(), chemin(nom).c_str(), nullptr));
    for (const std::string& par : {nom, lien}) {
        SCOPED_TRACE(par);
        Modele m;
        const ResultatOuverture r = ouvrirFichier(m, par, Sources::fichiersOrdinaires);
        ASSERT_FALSE(r.erreur) << r.erreur.message();
        ASSERT_FALSE(r.copieLaissee.empty());
        EXPECT_TRUE(fs::equivalent(chemin(r.copieLaissee), copie)) << r.copieLaissee;
        ASSERT_EQ(r.phrasesAvertissements.size(), 1u);
        const std::string avertissement = enFrancais(r.phrasesAvertissements[0]);
        EXPECT_NE(avertissement.find("« " + r.copieLaissee + " »"), std::string::npos) << avertissement;
    }
    // A save in place would replace it: refused, nothing changed, until the user has removed it.
    EXPECT_EQ(ecrireFichierSur(nom, "nouveau"), ErreurFichier::copieEnAttente);
    EXPECT_TRUE(lire(lien) == testsupport::texteStock());
    EXPECT_EQ(testsupport::lireOctets(utf8(copie)), "ancien");
    fs::remove(copie);
    ASSERT_FALSE(ecrireFichierSur(nom, "nouveau"));
    EXPECT_EQ(lire(lien), "nouveau");
    EXPECT_EQ(contenu(d.chemin()), (std::vector<std::u16string>{u"handling.cfg", u"lien.cfg"}));
    EXPECT_EQ(copieSignalee(nom), "");
}

// What a save must keep besides the bytes, each with the way to set it and to read it back. A row whose feature the
// system does not have is skipped, saying why.
struct Garde {
    const char* nom;
    // Sets it on the file; returns why it cannot be tested here, or nothing.
    std::function<std::optional<std::string>(const fs::path&)> poser;
    std::function<std::wstring(const fs::path&)> lire;
};

void PrintTo(const Garde& g, std::ostream* os)
{
    *os << g.nom;
}

// The Garde, and whether the file is replaced with ReplaceFileW (see ParReplaceFile).
class WindowsKeptOnSave : public ::testing::TestWithParam<std::tuple<Garde, bool>> {};

TEST_P(WindowsKeptOnSave, ASaveKeepsWhatTheUserSetOnTheFile)
{
    const Garde& g = std::get<0>(GetParam());
    const ParReplaceFile parReplaceFile(std::get<1>(GetParam()));
    DossierTemp d;
    const fs::path fichier = d.chemin() / "handling.cfg";
    ASSERT_FALSE(ecrireFichierSur(utf8(fichier), "ancien"));
    const std::wstring neuf = g.lire(fichier);
    if (const auto pourquoi = g.poser(fichier))
        GTEST_SKIP() << *pourquoi;
    const std::wstring avant = g.lire(fichier);
    ASSERT_NE(avant, neuf) << "setting it changed nothing";
    const auto noms = contenu(d.chemin());
    ASSERT_FALSE(ecrireFichierSur(utf8(fichier), "nouveau"));
    EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), "nouveau");
    EXPECT_EQ(g.lire(fichier), avant);
    EXPECT_EQ(contenu(d.chemin()), noms);
    SetFileAttributesW(fichier.c_str(), FILE_ATTRIBUTE_NORMAL);
}

std::wstring attributs(const fs::path& f)
{
    return std::to_wstring(GetFileAttributesW(f.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

const Garde kGardes[] = {
    {"HiddenAndSystemAttributes",
     [](const fs::path& f) -> std::optional<std::string> {
         EXPECT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
         return std::nullopt;
     },
     attributs},
    {"AccessControlList",
     [](const fs::path& f) -> std::optional<std::string> {
         // Everyone may read and write, built-in users only read: not what a new file gets.
         PSECURITY_DESCRIPTOR descripteur = nullptr;
         EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)(A;;FR;;;BU)",
                                                                          SDDL_REVISION_1, &descripteur, nullptr));
         BOOL present = FALSE;
         BOOL defaut = FALSE;
         PACL dacl = nullptr;
         GetSecurityDescriptorDacl(descripteur, &present, &dacl, &defaut);
         const std::wstring nom = f.native();
         const DWORD r = SetNamedSecurityInfoW(const_cast<LPWSTR>(nom.c_str()), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, dacl, nullptr);
         LocalFree(descripteur);
         if (r != ERROR_SUCCESS)
             return "SetNamedSecurityInfoW fails here (" + std::to_string(r) + ")";
         return std::nullopt;
     },
     droits},
    {"AlternateDataStream",
     [](const fs::path& f) -> std::optional<std::string> {
         const std::wstring flux = f.native() + L":vireclat";
         const HANDLE h =
             CreateFileW(flux.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
         if (h == INVALID_HANDLE_VALUE)
             return "no alternate data streams here (error " + std::to_string(GetLastError()) + ")";
         DWORD ecrits = 0;
         WriteFile(h, "zone", 4, &ecrits, nullptr);
         CloseHandle(h);
         // Wine takes the colon for a letter of the name: that "stream" is a file of its own in the folder.
         if (contenu(f.parent_path()).size() > 1)
             return "Wine has no alternate data streams: `name:stream` is a separate file named so";
         return std::nullopt;
     },
     [](const fs::path& f) {
         const std::string octets = testsupport::lireOctets(utf8(f) + ":vireclat");
         return std::wstring(octets.begin(), octets.end());
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowsKeptOnSave,
                         ::testing::Combine(::testing::ValuesIn(kGardes), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Garde, bool>>& i) {
                             return std::string(std::get<0>(i.param).nom) +
                                    (std::get<1>(i.param) ? "ByReplaceFile" : "");
                         });

// A save through a symbolic link saves the file it leads to, in that file's folder, and the link stays a link to
// it. Each kind of link is made as the system allows; a kind it cannot make is skipped, saying why.
struct Lien {
    const char* nom;
    // Makes a link to `cible` (made by the test when the link is not given); returns the link, or why not.
    std::function<std::string(const DossierTemp&, fs::path& lien, fs::path& cible)> faire;
};

void PrintTo(const Lien& l, std::ostream* os)
{
    *os << l.nom;
}

class WindowsSymbolicLinks : public ::testing::TestWithParam<Lien> {};

TEST_P(WindowsSymbolicLinks, ASaveThroughALinkSavesItsTargetAndKeepsTheLink)
{
    DossierTemp d;
    fs::path lien;
    fs::path cible;
    if (const std::string pourquoi = GetParam().faire(d, lien, cible); !pourquoi.empty())
        GTEST_SKIP() << pourquoi;
    const auto nomsLien = contenu(lien.parent_path());
    const auto nomsCible = contenu(cible.parent_path());
    for (const std::string& octets : {std::string("nouveau"), std::string("encore plus nouveau")}) {
        ASSERT_FALSE(ecrireFichierSur(utf8(lien), octets));
        EXPECT_EQ(testsupport::lireOctets(utf8(cible)), octets);
        EXPECT_EQ(lire(utf8(lien)), octets);
        // A plain file put in the link's place would be a file of its own.
        EXPECT_TRUE(memeFichier(utf8(lien), utf8(cible)));
        EXPECT_EQ(contenu(lien.parent_path()), nomsLien);
        EXPECT_EQ(contenu(cible.parent_path()), nomsCible);
    }
}

const Lien kLiens[] = {
    {"WindowsSymbolicLink",
     [](const DossierTemp& d, fs::path& lien, fs::path& cible) -> std::string {
         fs::create_directory(d.chemin() / "jeu");
         cible = d.chemin() / "jeu" / "handling.cfg";
         lien = d.chemin() / "lien.cfg";
         testsupport::ecrireOctets(utf8(cible), "ancien");
         if (!CreateSymbolicLinkW(lien.c_str(), cible.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
             return "CreateSymbolicLinkW fails here (error " + std::to_string(GetLastError()) +
                    "): no right to make links";
         const DWORD a = GetFileAttributesW(lien.c_str());
         if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
             return "CreateSymbolicLinkW reports success but makes no link (Wine 8's is a stub)";
         return {};
     }},
    {"UnixSymbolicLinkSeenThroughZ",
     [](const DossierTemp&, fs::path& lien, fs::path& cible) -> std::string {
         // Made before the run by CTest's setup with `ln -s` (see tests/CMakeLists.txt): lien.cfg -> cible/h.cfg.
         std::wstring dossier = L"Z:" + chemin(VIRECLAT_BUILD_DIR "/tests/lien-unix").native();
         std::replace(dossier.begin(), dossier.end(), L'/', L'\\');
         lien = fs::path(dossier) / "lien.cfg";
         cible = fs::path(dossier) / "cible" / "h.cfg";
         if (!fs::exists(cible) || !fs::exists(lien) || !memeFichier(utf8(lien), utf8(cible)))
             return "no Unix link at " + utf8(lien) +
                    ": CTest's setup makes it with ln -s, on a Linux host under Wine only";
         return {};
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowsSymbolicLinks, ::testing::ValuesIn(kLiens),
                         [](const ::testing::TestParamInfo<Lien>& i) { return std::string(i.param.nom); });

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

// The user's known local application data folder, where the copy goes when LOCALAPPDATA is not usable.
fs::path dossierConnu()
{
    PWSTR connu = nullptr;
    fs::path p;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &connu)))
        p = connu;
    CoTaskMemFree(connu);
    return p;
}

// The file index, which a save in place keeps and a replacement changes.
std::uint64_t indexDe(const fs::path& fichier)
{
    const HANDLE h = CreateFileW(fichier.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool lu = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    EXPECT_TRUE(lu) << utf8(fichier);
    return std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
}

// The exit code of the child program that saves `cible` with the bytes of `source` and ends at step `etape` of the
// save (0: none; see sauver_et_arreter.cpp), -1 when it could not start or did not end in 30 s.
constexpr int kArrete = 137;
int sauverDansUnFils(const std::string& cible, const std::string& source, int etape)
{
    wchar_t moi[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, moi, static_cast<DWORD>(std::size(moi)));
    const std::wstring exe = fs::path(std::wstring(moi, n)).parent_path() / L"sauver_et_arreter.exe";
    std::wstring ligne = L"\"" + exe + L"\" \"" + chemin(cible).native() + L"\" \"" + chemin(source).native() + L"\" " +
                         std::to_wstring(etape);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Under Wine on a loaded machine a start now and then fails: tried again, as tests/cli does.
    bool parti = false;
    for (int essai = 0; essai < 5 && !parti; ++essai) {
        parti = CreateProcessW(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &si, &pi);
        if (!parti)
            Sleep(200 * (essai + 1));
    }
    EXPECT_TRUE(parti) << "CreateProcessW: error " << GetLastError();
    if (!parti)
        return -1;
    const bool fini = WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0;
    if (!fini)
        TerminateProcess(pi.hProcess, 255);
    DWORD code = 255;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(fini) << "the child did not end in 30 s";
    return fini ? static_cast<int>(code) : -1;
}

// A file in d/jeu, named after the test's own folder: the user's known folder, which tests running at once share,
// then holds the copies of each test's own file apart.
fs::path fichierDans(const DossierTemp& d)
{
    return d.chemin() / "jeu" / (d.chemin().filename().native() + L".cfg");
}

// The copies of the old bytes of `fichier` in `dossier` (none when it does not exist).
std::vector<fs::path> copiesDans(const fs::path& dossier, const fs::path& fichier)
{
    std::vector<fs::path> copies;
    if (!fs::exists(dossier))
        return copies;
    const std::u16string nom = fichier.filename().u16string();
    for (const std::u16string& n : contenu(dossier))
        if (n.find(nom) != std::u16string::npos && n.ends_with(u".vireclat-sauvegarde"))
            copies.push_back(dossier / fs::path(n));
    return copies;
}

// Where the copy of old bytes goes when the file's folder is closed: LOCALAPPDATA when it is an absolute name,
// else the user's known folder.
struct Etat {
    const char* nom;
    std::optional<std::wstring> variable; // relative to the test's folder when it does not start with a letter
    bool connu; // the copy goes to the known folder
};

const Etat kEtats[] = {
    {"LOCALAPPDATA", L"etat", false},
    {"relative LOCALAPPDATA, the known folder", L".\\etat", true},
    {"no LOCALAPPDATA, the known folder", std::nullopt, true},
};

std::optional<std::wstring> variableEtat(const Etat& e, const DossierTemp& d)
{
    if (!e.variable || e.connu)
        return e.variable;
    return (d.chemin() / *e.variable).native();
}

fs::path dossierCopie(const Etat& e, const DossierTemp& d)
{
    return (e.connu ? dossierConnu() : d.chemin() / *e.variable) / L"vireclat";
}

// A writable file in a folder that takes no new file from the user is rewritten in place, longer or shorter, with
// its copy of the old bytes in the user's state folder while it is being rewritten: the file keeps its index and gets
// the new bytes, and neither folder keeps anything.
TEST(WindowsClosedFolder, AWritableFileIsRewrittenInPlaceWithItsCopyInTheStateFolder)
{
    for (const Etat& e : kEtats) {
        SCOPED_TRACE(e.nom);
        DossierTemp d;
        ASSERT_TRUE(fs::create_directory(d.chemin() / "jeu"));
        const fs::path fichier = fichierDans(d);
        testsupport::ecrireOctets(utf8(fichier), "ancien contenu\r\n");
        const std::uint64_t index = indexDe(fichier);
        const EtatLocal etat(variableEtat(e, d));
        const DossierFerme ferme(d.chemin() / "jeu");
        if (ferme.pourquoi)
            GTEST_SKIP() << *ferme.pourquoi;
        for (const std::string& octets :
             {std::string("un contenu nettement plus long qu'avant\r\n"), std::string("court\r\n"), std::string("")}) {
            SCOPED_TRACE(octets);
            const std::error_code err = ecrireFichierSur(utf8(fichier), octets);
            ASSERT_FALSE(err) << err.message();
            EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), octets);
            EXPECT_EQ(indexDe(fichier), index);
            EXPECT_EQ(contenu(d.chemin() / "jeu"), std::vector<std::u16string>{fichier.filename().u16string()});
            EXPECT_EQ(copiesDans(dossierCopie(e, d), fichier), std::vector<fs::path>{});
            EXPECT_EQ(copieSignalee(utf8(fichier)), "");
        }
    }
}

// A save in place of a file in a closed folder, killed at each of its steps once its copy is kept: the file is the
// old or the new bytes, the copy in the state folder holds the old ones, and the next open names it with a warning.
// The next save ends with the new bytes and no copy left anywhere. The save has exactly these steps: stopped at the
// next one, it ends.
TEST(WindowsClosedFolder, ACopyLeftByAKilledSaveInPlaceIsNamedByTheNextOpen)
{
    for (const Etat& e : kEtats) {
        SCOPED_TRACE(e.nom);
        DossierTemp d;
        ASSERT_TRUE(fs::create_directory(d.chemin() / "jeu"));
        const fs::path fichier = fichierDans(d);
        const std::vector<std::u16string> seul{fichier.filename().u16string()};
        const std::string ancien = "ADMIRAL 1.5\r\n";
        const std::string nouveau = "ADMIRAL 1.75 un peu plus long\r\n";
        const std::string source = utf8(d.chemin() / "nouveau.cfg");
        testsupport::ecrireOctets(source, nouveau);
        testsupport::ecrireOctets(utf8(fichier), ancien);
        const EtatLocal etat(variableEtat(e, d));
        const DossierFerme ferme(d.chemin() / "jeu");
        if (ferme.pourquoi)
            GTEST_SKIP() << *ferme.pourquoi;
        const fs::path dossier = dossierCopie(e, d);
        // The copy kept; the new bytes written; the new bytes flushed.
        for (const int etape : {1, 2, 3}) {
            SCOPED_TRACE("killed at step " + std::to_string(etape));
            ASSERT_EQ(sauverDansUnFils(utf8(fichier), source, etape), kArrete);
            const std::string lu = testsupport::lireOctets(utf8(fichier));
            EXPECT_TRUE(lu == ancien || lu == nouveau) << lu;
            const auto copies = copiesDans(dossier, fichier);
            ASSERT_EQ(copies.size(), 1u);
            const fs::path copie = copies[0];
            EXPECT_EQ(testsupport::lireOctets(utf8(copie)), ancien);
            EXPECT_EQ(contenu(d.chemin() / "jeu"), seul);

            Modele m;
            const ResultatOuverture r = ouvrirFichier(m, utf8(fichier), Sources::fichiersOrdinaires);
            ASSERT_FALSE(r.erreur) << r.erreur.message();
            ASSERT_FALSE(r.copieLaissee.empty());
            EXPECT_TRUE(fs::equivalent(chemin(r.copieLaissee), copie)) << r.copieLaissee;
            ASSERT_EQ(r.phrasesAvertissements.size(), 1u);
            const std::string avertissement = enFrancais(r.phrasesAvertissements[0]);
            EXPECT_NE(avertissement.find("« " + r.copieLaissee + " »"), std::string::npos) << avertissement;

            // Once the file holds the new bytes, a save would replace the only copy of the old ones: refused, nothing
            // changed, until the user has removed it. A copy of what the file holds tells nothing more: the next save
            // removes it. The old bytes are put back for the next round.
            if (lu != ancien) {
                EXPECT_EQ(ecrireFichierSur(utf8(fichier), nouveau), ErreurFichier::copieEnAttente);
                EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), lu);
                EXPECT_EQ(testsupport::lireOctets(utf8(copie)), ancien);
                fs::remove(copie);
            }
            ASSERT_FALSE(ecrireFichierSur(utf8(fichier), nouveau));
            EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), nouveau);
            EXPECT_EQ(copiesDans(dossier, fichier), std::vector<fs::path>{});
            EXPECT_EQ(copieSignalee(utf8(fichier)), "");
            ASSERT_FALSE(ecrireFichierSur(utf8(fichier), ancien));
        }
        EXPECT_EQ(sauverDansUnFils(utf8(fichier), source, 4), 0);
        EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), nouveau);
        EXPECT_EQ(copiesDans(dossier, fichier), std::vector<fs::path>{});
        EXPECT_EQ(contenu(d.chemin() / "jeu"), seul);
    }
}

// With no place for the copy of the old bytes (LOCALAPPDATA closed too, or a file), the save in place is refused
// with its reason and nothing changes.
TEST(WindowsClosedFolder, WithNoPlaceForTheCopyTheSaveIsRefused)
{
    const struct {
        const char* nom;
        bool fichier; // LOCALAPPDATA names a file, else a closed folder
    } cas[] = {{"LOCALAPPDATA closed", false}, {"LOCALAPPDATA is a file", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        ASSERT_TRUE(fs::create_directory(d.chemin() / "jeu"));
        const fs::path fichier = d.chemin() / "jeu" / "handling.cfg";
        testsupport::ecrireOctets(utf8(fichier), "ancien");
        const fs::path etat = d.chemin() / "etat";
        if (c.fichier)
            testsupport::ecrireOctets(utf8(etat), "pas un dossier");
        else
            ASSERT_TRUE(fs::create_directory(etat));
        const EtatLocal variable(etat.native());
        const DossierFerme ferme(d.chemin() / "jeu");
        std::optional<DossierFerme> etatFerme;
        if (!c.fichier)
            etatFerme.emplace(etat);
        if (ferme.pourquoi)
            GTEST_SKIP() << *ferme.pourquoi;
        const std::error_code e = ecrireFichierSur(utf8(fichier), "nouveau");
        EXPECT_EQ(e, ErreurFichier::copieImpossible) << e.message();
        EXPECT_EQ(testsupport::lireOctets(utf8(fichier)), "ancien");
        EXPECT_EQ(contenu(d.chemin() / "jeu"), std::vector<std::u16string>{u"handling.cfg"});
        if (!c.fichier) {
            EXPECT_TRUE(fs::is_empty(etat));
        }
    }
}

// Names past MAX_PATH, given as the window gives them (forward slashes) and as Windows does.
TEST(WindowsSystem, NamesLongerThanMaxPathOpenAndSave)
{
    DossierTemp d;
    const fs::path dossier = dossierLong(d.chemin());
    for (const std::string& nom : {utf8(dossier / "handling.cfg"), utf8((dossier / "h2.cfg").generic_wstring())}) {
        SCOPED_TRACE(nom);
        ASSERT_GT(nom.size(), 300u);
        ASSERT_FALSE(ecrireFichierSur(nom, "a\r\nb\r\n"));
        EXPECT_EQ(lire(nom), "a\nb\n");
        ASSERT_FALSE(ecrireFichierSur(nom, "c\r\n"));
        EXPECT_EQ(lire(nom), "c\n");
    }
    retirerLong(d.chemin());
}

} // namespace

#endif

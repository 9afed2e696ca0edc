#include "Support.h"
#include "localisation/Localiser.h"
#include "localisation/Registre.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using localisation::cheminHandlingPropose;
using localisation::cheminLocalWine;
using localisation::lireExePathWine;
using localisation::lireExePathWineTexte;
using testsupport::DossierTemp;

namespace {

// Parent folders are created first because an ofstream does not make them. Binary mode keeps the
// line endings and raw bytes exactly as given.
void ecrire(const fs::path& p, const std::string& contenu)
{
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << contenu;
}

const std::string entete = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
// Four backslashes in the literal are two in the file, which is how Wine writes one separator in a
// key name. The number after the bracket is a timestamp that the parser must accept but not
// require.
const std::string sectionNative = "[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1700000000\n";
const std::string section32 =
    "[Software\\\\Wow6432Node\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1700000000\n";
// The value as the installer stores it: the exe path with its quotes, escaped the way Wine writes it.
const std::string ligneExe = "\"ExePath\"=\"\\\"C:\\\\Games\\\\GTA San Andreas\\\\gta_sa.exe\\\"\"\n";
// The quotes belong to the value itself. The path arithmetic tested further down counts on them,
// so they must not be stripped while reading.
const std::string exeAttendu = "\"C:\\Games\\GTA San Andreas\\gta_sa.exe\"";

// The text goes in as it is, so the caller must already have escaped it. The result ends with the
// closing quote and a newline, the two characters that the missing-quote case cuts off.
std::string valeurBrute(const std::string& texteEchappe)
{
    return entete + sectionNative + "#time=1d9\n\"ExePath\"=\"" + texteEchappe + "\"\n";
}

// An empty `attendu` means that the text must yield no value at all, which differs from an empty
// string.
struct CasLecture {
    const char* nom;
    std::string contenu;
    std::optional<std::string> attendu;
};

TEST(WineRegistry, ReadsTheValueFromTheFileContents)
{
    // This key differs from the wanted one only by the game's name, so an ExePath line under it
    // must be ignored.
    const std::string autre = "[Software\\\\Rockstar Games\\\\GTA Vice City\\\\Installation]\n";
    // Two rules of precedence are fixed here. Within one key the last line wins, so "a" then "b"
    // gives "b". Between keys the 32-bit view wins even when it comes second in the file, but if
    // its value cannot be read the native one is used. A malformed line gives no value rather than
    // a partial one.
    const std::vector<CasLecture> cas = {
        {"vue native", entete + sectionNative + "#time=1d9\n" + ligneExe, exeAttendu},
        {"vue 32 bits", entete + section32 + ligneExe, exeAttendu},
        {"cle absente", entete + autre + ligneExe, std::nullopt},
        {"valeur absente", entete + sectionNative + "\"InstallDir\"=\"C:\\\\Games\"\n", std::nullopt},
        {"sous-cle", entete + "[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation\\\\Sub]\n" + ligneExe,
         std::nullopt},
        {"casse des noms", "[SOFTWARE\\\\rockstar games\\\\gta san andreas\\\\INSTALLATION]\n\"exepath\"=\"x\"\n", "x"},
        {"sans horodatage ni entete", "[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation]\n" + ligneExe,
         exeAttendu},
        {"forme str(2)", entete + sectionNative + "\"ExePath\"=str(2):\"C:\\\\jeu\\\\gta_sa.exe\"\n",
         "C:\\jeu\\gta_sa.exe"},
        {"blancs autour du signe egal", entete + sectionNative + "  \"ExePath\" = \"a\"\n", "a"},
        {"fins de ligne CRLF",
         "WINE REGISTRY Version 2\r\n\r\n" +
             std::string(
                 "[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation] 1\r\n\"ExePath\"=\"C:\\\\a\"\r\n"),
         "C:\\a"},
        {"la 32 bits passe devant",
         entete + sectionNative + "\"ExePath\"=\"natif\"\n" + section32 + "\"ExePath\"=\"wow\"\n", "wow"},
        {"32 bits illisible, native prise",
         entete + section32 + "\"ExePath\"=\"ouvert\n" + sectionNative + "\"ExePath\"=\"natif\"\n", "natif"},
        {"la derniere ligne l'emporte", entete + sectionNative + "\"ExePath\"=\"a\"\n\"ExePath\"=\"b\"\n", "b"},
        {"guillemet fermant manquant", valeurBrute("C:\\\\jeu").substr(0, valeurBrute("C:\\\\jeu").size() - 2) + "\n",
         std::nullopt},
        {"valeur sans guillemets", entete + sectionNative + "\"ExePath\"=C:\\\\jeu\\\\gta_sa.exe\n", std::nullopt},
        {"valeur d'un autre type", entete + sectionNative + "\"ExePath\"=dword:00000001\n", std::nullopt},
        {"echappement coupe en fin de ligne", entete + sectionNative + "\"ExePath\"=\"C:\\\n", std::nullopt},
        {"str( sans fin", entete + sectionNative + "\"ExePath\"=str(2\"a\"\n", std::nullopt},
        {"crochet fermant manquant",
         entete + "[Software\\\\Rockstar Games\\\\GTA San Andreas\\\\Installation\n" + ligneExe, std::nullopt},
        // A broken header closes the section before it: the value below belongs to no key we know.
        {"entete casse apres la bonne cle", entete + sectionNative + "[Software\\\\Autre\n" + ligneExe, std::nullopt},
        {"fichier vide", "", std::nullopt},
        {"sans fin de ligne finale", sectionNative + "\"ExePath\"=\"z\"", "z"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(lireExePathWineTexte(c.contenu), c.attendu) << c.nom;
    }
}

TEST(WineRegistry, DecodesEscapes)
{
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"a\\\\b", "a\\b"},
        {"\\\"q\\\"", "\"q\""},
        {"l1\\nl2\\tt\\rr", "l1\nl2\tt\rr"},
        {"\\x41\\x0042", "AB"},
        {"caf\\x00e9", "caf\xC3\xA9"},
        {"\\x20ac", "\xE2\x82\xAC"},
        {"\\xd83d\\xde00", "\xF0\x9F\x98\x80"}, // surrogate pair
        // A lone surrogate keeps its own bytes: as U+FFFD the path would lead to a look-alike file.
        {"\\xd83d!", "\xED\xA0\xBD!"}, // lone high surrogate
        {"\\xde00", "\xED\xB8\x80"}, // lone low surrogate
        {"\\x12345", "\xE1\x88\xB4"
                     "5"}, // four digits at most
        {"\\xg", "xg"}, // \x without digits
        {"\\q\\[\\]", "q[]"}, // any other escape is the character itself
        {"avant\\0apres", "avant"}, // the text stops at its first NUL
        {"avant\\x0000apres", "avant"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}, // UTF-8 bytes pass through
    };
    for (const auto& [echappe, attendu] : cas) {
        EXPECT_EQ(lireExePathWineTexte(valeurBrute(echappe)), attendu) << echappe;
    }
}

// The limit applies to the decoded data in bytes, before the text is cut at an inner NUL. In the
// last small case "a", the NUL and 253 letters make 255 bytes, and the final NUL makes 256, so the
// value is refused although its text would be just "a".
TEST(WineRegistry, TheValueMustFitThe255ByteBuffer)
{
    // The data and its final NUL must fit in the 255-byte buffer: 254 bytes of text at most.
    EXPECT_EQ(lireExePathWineTexte(valeurBrute(std::string(254, 'a'))), std::string(254, 'a'));
    EXPECT_EQ(lireExePathWineTexte(valeurBrute(std::string(255, 'a'))), std::nullopt);
    EXPECT_EQ(lireExePathWineTexte(valeurBrute(std::string(100000, 'a'))), std::nullopt);
    // What counts is the unescaped size, not the line's.
    std::string echappe;
    // Two hundred escaped backslashes take 400 characters on the line but only 200 bytes once
    // decoded, so the value fits.
    for (int i = 0; i < 200; ++i)
        echappe += "\\\\";
    EXPECT_EQ(lireExePathWineTexte(valeurBrute(echappe)), std::string(200, '\\'));
    // A NUL inside still counts towards the size, as the registry stores the whole data.
    EXPECT_EQ(lireExePathWineTexte(valeurBrute("a\\0" + std::string(253, 'b'))), std::nullopt);
    // A line far beyond any usable value, in the right key, leaves nothing and does not hide what follows.
    const std::string geante = "\"ExePath\"=\"" + std::string(300000, 'x') + "\"\n";
    EXPECT_EQ(lireExePathWineTexte(entete + sectionNative + geante), std::nullopt);
    // After an oversized line the parser must pick up again at the next newline. Here the giant
    // value sits in the native key and the good one in the 32-bit key after it; the next check
    // does the same with a giant section header.
    EXPECT_EQ(lireExePathWineTexte(entete + sectionNative + geante + section32 + ligneExe), exeAttendu);
    EXPECT_EQ(lireExePathWineTexte(entete + "[" + std::string(300000, 'k') + "]\n" + section32 + ligneExe), exeAttendu);
}

TEST(WineRegistry, EveryPrefixOfTheFileGivesNothingOrTheWholeValue)
{
    const std::string complet = entete + sectionNative + ligneExe;
    // Both ends are included: n = 0 is an empty file and the last n is the complete text. Cutting
    // inside the value leaves its quote open and must give nothing, whereas losing just the final
    // newline may still give the whole value. A shortened path would be the dangerous result, as
    // it could name another folder.
    for (std::size_t n = 0; n <= complet.size(); ++n) {
        const auto r = lireExePathWineTexte(std::string_view(complet).substr(0, n));
        EXPECT_TRUE(!r || *r == exeAttendu) << n;
    }
    EXPECT_EQ(lireExePathWineTexte(complet), exeAttendu);
}

TEST(WineRegistry, SurvivesArbitraryBytes)
{
    // The base holds both views, with a plain value in one and a str(2) value with escapes in the
    // other, so that random damage can reach each of those parsing branches.
    const std::string base = entete + sectionNative + ligneExe + section32 + "\"ExePath\"=str(2):\"\\x00e9\\\\\"\n";
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 alea(12345);
    std::uniform_int_distribution<int> octet(0, 255);
    for (int essai = 0; essai < 2000; ++essai) {
        std::string s = base;
        std::uniform_int_distribution<std::size_t> position(0, s.size() - 1);
        // Each round overwrites one to eight bytes: round 0 makes one write and round 7 makes
        // eight. Positions may repeat, so fewer bytes may really change.
        for (int k = 0; k < 1 + essai % 8; ++k)
            s[position(alea)] = static_cast<char>(octet(alea));
        const auto r = lireExePathWineTexte(s);
        if (r) {
            // Strictly less, because the final NUL needs a byte of the buffer too.
            EXPECT_LT(r->size(), localisation::tailleTamponExePath);
        }
    }
    // Garbage around an intact key does not hide it.
    std::string bruit(4096, '\0');
    // Setting the high bit keeps newlines, brackets, quotes and backslashes out of the noise, so
    // it cannot form a header or a value by chance. It is also mostly invalid UTF-8.
    for (char& c : bruit)
        c = static_cast<char>(octet(alea) | 0x80);
    bruit[100] = '\0';
    // The newline after the first block of noise is needed for the section header to start its own
    // line. The second block follows the newline that ends the value.
    EXPECT_EQ(lireExePathWineTexte(bruit + "\n" + sectionNative + ligneExe + bruit), exeAttendu);
}

TEST(WineRegistry, TheFileOnDiskGivesTheSameResultAsItsContents)
{
    DossierTemp d;
    const fs::path reg = d.chemin() / "system.reg";
    EXPECT_EQ(lireExePathWine(reg.string()), std::nullopt); // absent
    // Lines of every length around the reading block size, so that the key and value straddle its edges.
    for (std::size_t bourrage : {std::size_t{0}, std::size_t{65500}, std::size_t{65530}, std::size_t{65536 - 40},
                                 std::size_t{65536 * 3 + 7}}) {
        std::string contenu = entete;
        contenu += ";" + std::string(bourrage, 'p') + "\n";
        contenu += sectionNative + ligneExe;
        ecrire(reg, contenu);
        EXPECT_EQ(lireExePathWine(reg.string()), exeAttendu) << bourrage;
        // The parser working on memory gets the same bytes, so this fails if reading from disk
        // ever drifts from it.
        EXPECT_EQ(lireExePathWine(reg.string()), lireExePathWineTexte(contenu)) << bourrage;
    }
    // A large file of other keys, the wanted one at the end.
    std::string gros = entete;
    // Each of these keys has its own ExePath, so a reader that looked for the value without
    // checking the section would return "faux".
    for (int i = 0; i < 100000; ++i)
        gros += "[Software\\\\Cle" + std::to_string(i) + "] 1\n\"ExePath\"=\"faux\"\n";
    ecrire(reg, gros + section32 + ligneExe);
    EXPECT_EQ(lireExePathWine(reg.string()), exeAttendu);
}

TEST(Registry, PathProposedByTheProgramsArithmetic)
{
    const std::string suffixe = "data\\handling.cfg";
    // The arithmetic drops the first character and the last eleven, then appends the suffix. With
    // the quotes, eleven is exactly gta_sa.exe and the closing quote, which leaves the folder and
    // its backslash. Up to twelve characters nothing remains but the suffix; with thirteen,
    // "abcdefghijklm" leaves just "b".
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"\"C:\\Program Files\\Rockstar Games\\GTA San Andreas\\gta_sa.exe\"",
         "C:\\Program Files\\Rockstar Games\\GTA San Andreas\\" + suffixe},
        // Without the quotes the same arithmetic eats the drive letter and the folder's backslash.
        {"C:\\Games\\GTA San Andreas\\gta_sa.exe", ":\\Games\\GTA San Andreas" + suffixe},
        {"", suffixe},
        {"a", suffixe},
        {std::string(11, 'a'), suffixe},
        {std::string(12, 'a'), suffixe},
        {"abcdefghijklm", "b" + suffixe},
    };
    for (const auto& [exe, attendu] : cas) {
        EXPECT_EQ(cheminHandlingPropose(exe), attendu) << exe;
    }
}

// Mapping a Wine prefix onto the Linux file system: only a Linux build does it.
#ifndef _WIN32

TEST(Registry, WineDriveMapping)
{
    DossierTemp d;
    const fs::path pfx = d.chemin() / "pfx";
    // This prefix has no dosdevices folder, so C: falls back to drive_c and no other letter leads
    // anywhere.
    const fs::path sansDos = d.chemin() / "sansdosdevices";
    fs::create_directories(pfx / "drive_c" / "Jeux");
    fs::create_directories(pfx / "dosdevices");
    // A relative link target is resolved from the folder holding the link, so this leads to
    // drive_c beside dosdevices. The D: link below is absolute and leaves the prefix.
    fs::create_directory_symlink("../drive_c", pfx / "dosdevices" / "c:");
    fs::create_directories(d.chemin() / "disque_d");
    fs::create_directory_symlink(d.chemin() / "disque_d", pfx / "dosdevices" / "d:");
    fs::create_directories(sansDos / "drive_c");

    const std::string p = pfx.string();
    const std::string dos = (pfx / "dosdevices").string();
    struct Cas {
        std::string prefixe, windows;
        std::optional<std::string> attendu;
    };
    // The result keeps the drive link in the path instead of resolving it, and the file need not
    // exist. Both kinds of slash separate names, and empty or "." parts vanish. A ".." removes the
    // name before it, so C:\Jeux\..\Autre becomes Autre under the drive, but one that would climb
    // above the drive's root makes the whole path refused. Paths without a letter, a colon and a
    // separator at the start are refused as well.
    const std::vector<Cas> cas = {
        {p, "C:\\Jeux\\data\\handling.cfg", dos + "/c:/Jeux/data/handling.cfg"},
        {p, "c:/Jeux//./data\\handling.cfg", dos + "/c:/Jeux/data/handling.cfg"},
        {p, "D:\\GTA\\data\\handling.cfg", dos + "/d:/GTA/data/handling.cfg"},
        {p, "E:\\GTA\\data\\handling.cfg", std::nullopt},
        {sansDos.string(), "C:\\Jeux\\handling.cfg", (sansDos / "drive_c").string() + "/Jeux/handling.cfg"},
        {sansDos.string(), "D:\\Jeux\\handling.cfg", std::nullopt},
        {p, "C:\\Jeux\\..\\Autre\\handling.cfg", dos + "/c:/Autre/handling.cfg"},
        {p, "C:\\..\\handling.cfg", std::nullopt},
        {p, "C:\\Jeux\\..\\..\\..\\etc\\passwd", std::nullopt},
        {p, "data\\handling.cfg", std::nullopt},
        {p, "C:handling.cfg", std::nullopt},
        {p, "\\\\serveur\\partage\\handling.cfg", std::nullopt},
        {p, "1:\\handling.cfg", std::nullopt},
        {p, "", std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(cheminLocalWine(c.prefixe, c.windows), c.attendu) << c.windows;
    }
}

TEST(Registry, NamesAreFoundWhateverTheirCaseAsUnderWine)
{
    DossierTemp d;
    const fs::path jeu = d.chemin() / "drive_c" / "Program Files" / "GTA San Andreas" / "data";
    ecrire(jeu / "handling.cfg", "x");
    // The expected path carries the spelling found on disk, not the one asked for, because a
    // case-sensitive file system would not open the other. In the next check, only the existing
    // part of the path is matched in this way.
    EXPECT_EQ(cheminLocalWine(d.chemin().string(), "C:\\PROGRAM FILES\\gta san andreas\\DATA\\Handling.CFG"),
              (jeu / "handling.cfg").string());
    // A name that matches nothing is kept as written.
    EXPECT_EQ(cheminLocalWine(d.chemin().string(), "C:\\Program Files\\Absent\\handling.cfg"),
              (d.chemin() / "drive_c" / "Program Files" / "Absent" / "handling.cfg").string());
}

using testsupport::Environnement;

// A prefix with the game installed: system.reg in the 32-bit view and the game's file on drive C.
fs::path installerJeu(const fs::path& prefixe, const std::string& vue)
{
    // `vue` is a complete section header line, so the caller chooses which registry view holds the
    // value.
    ecrire(prefixe / "system.reg",
           entete + vue +
               "\"ExePath\"=\"\\\"C:\\\\Program Files\\\\Rockstar Games\\\\GTA San Andreas\\\\gta_sa.exe\\\"\"\n");
    const fs::path fichier =
        prefixe / "drive_c" / "Program Files" / "Rockstar Games" / "GTA San Andreas" / "data" / "handling.cfg";
    ecrire(fichier, "; handling\n");
    fs::create_directories(prefixe / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefixe / "dosdevices" / "c:");
    // The returned path goes through the c: link although the file was written through drive_c.
    // Both lead to the same file, but proposals are compared as text and are built from the link.
    return prefixe / "dosdevices" / "c:" / "Program Files" / "Rockstar Games" / "GTA San Andreas" / "data" /
           "handling.cfg";
}

TEST(WineRegistry, GameFileProposedFromWineprefix)
{
    DossierTemp d;
    Environnement env;
    const fs::path attendu = installerJeu(d.chemin() / "pfx", section32);
    env.poser("WINEPREFIX", (d.chemin() / "pfx").string());
    // This home folder is never created, so the proposal can only have come from WINEPREFIX.
    env.poser("HOME", (d.chemin() / "maison").string());

    EXPECT_EQ(localisation::lireExePath(), "\"C:\\Program Files\\Rockstar Games\\GTA San Andreas\\gta_sa.exe\"");
    const auto propose = localisation::fichierJeuPropose();
    ASSERT_TRUE(propose.has_value());
    EXPECT_EQ(*propose, attendu.string());
    // Opening the file shows that the proposed text really leads through the link to the installed
    // file, which comparing strings alone cannot show.
    std::ifstream f(*propose);
    EXPECT_TRUE(f.is_open());
}

TEST(WineRegistry, GameFileProposedFromTheDefaultPrefix)
{
    DossierTemp d;
    Environnement env;
    const fs::path attendu = installerJeu(d.chemin() / "maison" / ".wine", sectionNative);
    env.poser("HOME", (d.chemin() / "maison").string());

    env.poser("WINEPREFIX", std::nullopt);
    EXPECT_EQ(localisation::fichierJeuPropose(), attendu.string());
    // An empty WINEPREFIX must count as unset; taken literally, it would make the registry path
    // start from nothing.
    env.poser("WINEPREFIX", "");
    EXPECT_EQ(localisation::fichierJeuPropose(), attendu.string());
    // A prefix without system.reg is no registry at all: the default prefix is read instead.
    env.poser("WINEPREFIX", (d.chemin() / "vide").string());
    EXPECT_EQ(localisation::fichierJeuPropose(), attendu.string());
}

TEST(WineRegistry, AFifoNamedSystemRegIsPassedOverWithoutWaiting)
{
    // Nothing ever writes into the FIFO: opening it to read would wait for ever. The default prefix is read.
    DossierTemp d;
    Environnement env;
    const fs::path attendu = installerJeu(d.chemin() / "maison" / ".wine", sectionNative);
    const fs::path tube = d.chemin() / "pfx" / "system.reg";
    fs::create_directories(tube.parent_path());
    ASSERT_EQ(::mkfifo(tube.c_str(), 0644), 0);
    env.poser("WINEPREFIX", (d.chemin() / "pfx").string());
    env.poser("HOME", (d.chemin() / "maison").string());
    // The check runs in a child process with a time limit, because a blocked open could not be
    // interrupted from here and would hang the whole test run.
    const int code = testsupport::dansUnFils(
        [&] {
            // The direct read must give nothing and the full search must still reach the default
            // prefix. Testing only the second would not show that the FIFO itself yields no value.
            const bool ok = !lireExePathWine(tube.string()) && localisation::fichierJeuPropose() == attendu.string();
            return ok ? 0 : 1;
        },
        {.secondes = 30});
    EXPECT_EQ(code, 0) << "1: wrong result; negative: the read blocked and the child was killed";
}

TEST(WineRegistry, NothingIsProposedWithoutTheKey)
{
    DossierTemp d;
    Environnement env;
    env.poser("WINEPREFIX", (d.chemin() / "pfx").string());
    env.poser("HOME", (d.chemin() / "maison").string());
    EXPECT_EQ(localisation::lireExePath(), std::nullopt); // no prefix at all
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);

    ecrire(d.chemin() / "pfx" / "system.reg", entete + "[Software\\\\Wine] 1\n");
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
    // The registry wins over the default prefix once it opens, even without the key.
    installerJeu(d.chemin() / "maison" / ".wine", sectionNative);
    // The default prefix now holds a complete installation, so a proposal here would mean that the
    // search went on past a registry that had opened.
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
    // A value too short to name a folder leaves a relative name, which is no drive path.
    ecrire(d.chemin() / "pfx" / "system.reg", entete + sectionNative + "\"ExePath\"=\"gta_sa.exe\"\n");
    // The value is still returned as read. It has only ten characters, so the arithmetic leaves
    // just data\handling.cfg, which has no drive letter to map.
    EXPECT_EQ(localisation::lireExePath(), "gta_sa.exe");
    EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
}

#else

// A Windows build compiles this in place of the prefix tests above, so its report shows a skipped
// test instead of leaving them out silently.
TEST(Registry, SkippedOnWindows_WinePrefixMappingIsForLinuxOnly)
{
    GTEST_SKIP() << "dosdevices links and system.reg are read only when the program runs outside Windows";
}

#endif

} // namespace

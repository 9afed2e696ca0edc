/*
 * Checks the search for the game through Steam, first as text parsing alone on VDF strings kept in
 * tables, then as a whole lookup on small Steam trees built in a temporary folder. The tree tests
 * are built off Windows only: they steer the lookup through HOME and WINEPREFIX and need FIFOs and
 * symbolic links. For each tree, a builder writes its files through installer, whose manifest text
 * comes from manifeste, and hands back the path that localiserJeu and fichierJeuPropose must then
 * return. The last test sets a Wine registry file beside a Steam tree to fix which source wins.
 */
#include "Support.h"
#include "localisation/Localiser.h"
#include "localisation/Registre.h"
#include "localisation/Steam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using localisation::dossierInstallation;
using localisation::dossiersBibliotheques;
using localisation::lireVdf;
using testsupport::DossierTemp;

namespace {

using Liste = std::vector<std::string>;

// A VDF text and the folders expected from it, in the order of the text. An empty list covers both
// a text that names no library and one that is refused.
struct CasBibliotheques {
    const char* nom;
    std::string texte;
    Liste attendu;
};

// A malformed text gives nothing at all, not what was read before the fault: with the closing
// brace missing, "/a" has been read in full and the list is still empty. The old form mixes other
// keys with the numbered ones, so the values of TimeNextStatsReport and ContentStatsID must not
// come out as folders.
TEST(Vdf, ListsLibrariesInBothForms)
{
    // Mind the two levels of escaping: D:\\\\SteamLibrary in an ordinary literal is
    // D:\\SteamLibrary in the VDF text and D:\SteamLibrary once read. A backslash before a letter
    // such as the j of C:\jeux is no escape and stays.
    const std::vector<CasBibliotheques> cas = {
        {"forme recente",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/a/.local/share/Steam\"\n\t\t\"label\"\t\t\"\"\n"
         "\t\t\"apps\"\n\t\t{\n\t\t\t\"12120\"\t\t\"4700000000\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/"
         "jeux\"\n"
         "\t}\n}\n",
         {"/home/a/.local/share/Steam", "/mnt/jeux"}},
        {"forme ancienne",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"ContentStatsID\"\t\t\"-1\"\n"
         "\t\"1\"\t\t\"/mnt/jeux\"\n\t\"2\"\t\t\"/mnt/autre\"\n}\n",
         {"/mnt/jeux", "/mnt/autre"}},
        {"echappements windows",
         "\"libraryfolders\" { \"1\" { \"path\" \"D:\\\\SteamLibrary\" } }",
         {"D:\\SteamLibrary"}},
        {"guillemet echappe", R"("libraryfolders" { "1" "/a \"b\"" })", {"/a \"b\""}},
        {"autre barre oblique gardee", R"("libraryfolders" { "1" "C:\jeux" })", {"C:\\jeux"}},
        {"commentaires et mots sans guillemets",
         "// en-tete\nlibraryfolders // liste\n{\n 1 /mnt/x // fin\n}\n",
         {"/mnt/x"}},
        {"doublons et vides ignores", R"("libraryfolders" { "1" "/a" "2" "/a" "3" "" "4" { "label" "x" } })", {"/a"}},
        {"condition de plate-forme ignoree", R"("libraryfolders" { "1" "/a" [$LINUX] })", {"/a"}},
        {"chaine non terminee", "\"libraryfolders\" { \"1\" \"/a", {}},
        {"accolade fermante manquante", R"("libraryfolders" { "1" "/a")", {}},
        {"accolade fermante en trop", R"("libraryfolders" { "1" "/a" } })", {}},
        {"cle sans valeur", R"("libraryfolders" { "1" })", {}},
        {"autre racine", R"("apps" { "1" "/a" })", {}},
        {"vide", "", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(dossiersBibliotheques(c.texte), c.attendu) << c.nom;
}

// The value of installdir goes in as given, without escaping, so a caller who wants one backslash
// in the name read must put two in the text. The block after it makes the reader cross a nested
// level before the end.
std::string manifeste(const std::string& installdir, const std::string& appid = "12120")
{
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + appid + "\"\n\t\"name\"\t\t\"Grand Theft Auto: San Andreas\"\n" +
           "\t\"installdir\"\t\t\"" + installdir +
           "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"french\"\n\t}\n}\n";
}

// The name is joined below steamapps/common, so whatever could lead elsewhere is turned down:
// separators, a drive colon, an empty name, and two dots in a row even inside a..b.
TEST(Vdf, KeepsOnlyAFolderNameForInstalldir)
{
    // An appid that is present must be 12120, so 12210 voids the manifest. An installdir that
    // opens a block has no text to give, and a missing last brace loses the name already read.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cas = {
        {manifeste("Grand Theft Auto San Andreas"), "Grand Theft Auto San Andreas"},
        {manifeste("GTA SA"), "GTA SA"},
        {"AppState { installdir jeu }", "jeu"}, // no appid: the file's name already says which game
        {manifeste("../.."), std::nullopt},
        {manifeste(".."), std::nullopt},
        {manifeste("."), std::nullopt},
        {manifeste("a..b"), std::nullopt},
        {manifeste("a/b"), std::nullopt},
        {manifeste("/etc"), std::nullopt},
        {manifeste("a\\\\b"), std::nullopt},
        {manifeste("C:"), std::nullopt},
        {manifeste(""), std::nullopt},
        {manifeste("jeu", "12210"), std::nullopt},
        {"\"AppState\" { \"installdir\" { \"x\" \"y\" } }", std::nullopt},
        {"\"AppState\" { \"name\" \"x\" }", std::nullopt},
        {"\"AppState\" { \"installdir\" \"jeu\"", std::nullopt},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(dossierInstallation(texte), attendu) << texte;
}

// Both limits are inclusive: exactly profondeurMaxVdf levels and exactly tailleMaxVdf bytes are
// read, and one more of either gives nothing.
TEST(Vdf, DepthAndSizeAreBounded)
{
    // Wraps one pair in n blocks; n = 2 gives "k" { "k" { "f" "v" } }. The braces balance for
    // every n, so a refusal cannot come from the syntax.
    const auto imbrique = [](std::size_t n) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i)
            t += "\"k\" { ";
        t += "\"f\" \"v\"";
        for (std::size_t i = 0; i < n; ++i)
            t += " }";
        return t;
    };
    EXPECT_TRUE(lireVdf(imbrique(localisation::profondeurMaxVdf)).has_value());
    EXPECT_FALSE(lireVdf(imbrique(localisation::profondeurMaxVdf + 1)).has_value());
    // Far deeper than any stack would take through recursion.
    EXPECT_FALSE(lireVdf(std::string(1'000'000, '{')).has_value());
    EXPECT_FALSE(lireVdf(imbrique(200'000)).has_value());

    std::string grand = R"("libraryfolders" { "1" "/a" })";
    // Spaces after the closing brace change the length and not the content, so the two calls below
    // differ by one byte of size alone.
    grand.resize(localisation::tailleMaxVdf, ' ');
    EXPECT_EQ(dossiersBibliotheques(grand), Liste{"/a"});
    grand.push_back(' ');
    EXPECT_EQ(dossiersBibliotheques(grand), Liste{});
}

#ifndef _WIN32

using testsupport::Environnement;

// The usual folder name; the short form of installer uses it both in the manifest and on disk.
const std::string nomJeu = "Grand Theft Auto San Andreas";

// A library holding the game: its manifest and data/handling.cfg under common/<dossier>. Returns the file.
fs::path installer(const fs::path& bibliotheque, const std::string& installdir, const std::string& dossier)
{
    // The name in the manifest and the folder on disk are separate arguments so that a case can
    // make them disagree, as the one with ../.. does.
    testsupport::creerFichier(bibliotheque / "steamapps" / "appmanifest_12120.acf", manifeste(installdir));
    const fs::path fichier = bibliotheque / "steamapps" / "common" / dossier / "data" / "handling.cfg";
    testsupport::creerFichier(fichier, "; handling\n");
    return fichier;
}

fs::path installer(const fs::path& bibliotheque)
{
    return installer(bibliotheque, nomJeu, nomJeu);
}

// Once the C++ escapes are gone, the file holds "ExePath"="\"C:\\Jeux\\GTA\\gta_sa.exe\"". The
// registry format has its own escapes, so the value proper is C:\Jeux\GTA\gta_sa.exe between
// quotes.
const std::string systemReg = "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\Rockstar Games\\\\GTA San "
                              "Andreas\\\\Installation] 1\n\"ExePath\"=\"\\\"C:\\\\Jeux\\\\GTA\\\\gta_sa.exe\\\"\"\n";

// The tree is given as a function because its temporary folder exists only once the loop below
// reaches the case.
struct CasArbre {
    const char* nom;
    // Builds the tree under the temporary folder; returns the expected file, or an empty path for nothing.
    std::function<fs::path(const fs::path&)> construire;
    std::string comment; // expected, with {} for the temporary folder
};

TEST(Steam, FindsTheGameInASteamTree)
{
    // Relative to the temporary folder, whose subfolder maison plays the home folder.
    const std::string steamNatif = "maison/.local/share/Steam";
    const std::vector<CasArbre> cas = {
        {"steam natif", [&](const fs::path& d) { return installer(d / steamNatif); },
         "bibliothèque Steam {}/maison/.local/share/Steam"},
        {"lien ~/.steam/steam",
         [&](const fs::path& d) {
             // The same file can be reached by two paths here. The one through the link must win,
             // and it must come back as it is, not resolved to the link's target.
             installer(d / steamNatif);
             fs::create_directories(d / "maison/.steam");
             // A relative target counts from the folder holding the link: from maison/.steam it
             // leads to maison/.local/share/Steam.
             fs::create_directory_symlink("../.local/share/Steam", d / "maison/.steam/steam");
             return d / "maison/.steam/steam/steamapps/common" / nomJeu / "data/handling.cfg";
         },
         "bibliothèque Steam {}/maison/.steam/steam"},
        {"flatpak",
         [](const fs::path& d) { return installer(d / "maison/.var/app/com.valvesoftware.Steam/.local/share/Steam"); },
         "bibliothèque Steam {}/maison/.var/app/com.valvesoftware.Steam/.local/share/Steam"},
        {"prefixe proton sans cle",
         [&](const fs::path& d) {
             // WINEPREFIX names this folder in every case, but only here does it exist. A prefix
             // without a system.reg must not end the search before Steam is tried.
             fs::create_directories(d / steamNatif / "steamapps/compatdata/12120/pfx");
             return installer(d / steamNatif);
         },
         "bibliothèque Steam {}/maison/.local/share/Steam"},
        {"seconde bibliotheque, forme recente",
         [&](const fs::path& d) {
             // Library 0 is the Steam folder itself, which has no manifest here, so the search has
             // to go on to library 1. The space in its name must survive the reading.
             testsupport::creerFichier(d / steamNatif / "steamapps/libraryfolders.vdf",
                                       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                           (d / steamNatif).string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                           (d / "disque 2/SteamLibrary").string() + "\"\n\t}\n}\n");
             return installer(d / "disque 2/SteamLibrary");
         },
         "bibliothèque Steam {}/disque 2/SteamLibrary"},
        {"seconde bibliotheque, forme ancienne",
         [&](const fs::path& d) {
             // In this form the number is paired with the path directly, with no block around it.
             testsupport::creerFichier(d / steamNatif / "steamapps/libraryfolders.vdf",
                                       "\"LibraryFolders\"\n{\n\t\"1\"\t\t\"" + (d / "jeux").string() + "\"\n}\n");
             return installer(d / "jeux");
         },
         "bibliothèque Steam {}/jeux"},
        {"installdir autre que le nom attendu",
         [&](const fs::path& d) {
             installer(d / "ailleurs"); // the usual name, but in no library
             // A decoy in a real library, under the usual name: the folder named by the manifest
             // must decide, not the name one would expect.
             testsupport::creerFichier(d / steamNatif / "steamapps/common" / nomJeu / "data/handling.cfg",
                                       "; leurre\n");
             testsupport::creerFichier(d / steamNatif / "steamapps/common" / nomJeu / "data/lisezmoi", "");
             return installer(d / steamNatif, "GTA San Andreas FR", "GTA San Andreas FR");
         },
         "bibliothèque Steam {}/maison/.local/share/Steam"},
        {"installdir qui remonte",
         [&](const fs::path& d) {
             // From steamapps/common, ../.. is the Steam folder itself, so the file written next
             // lies exactly where a plain join would land. The copy under the usual name must not
             // serve as a fallback either.
             installer(d / steamNatif, "../..", nomJeu);
             testsupport::creerFichier(d / steamNatif / "data/handling.cfg", "; hors de common\n");
             return fs::path();
         },
         ""},
        {"manifeste absent",
         [&](const fs::path& d) {
             // The game's file stays in place: without its manifest, the library does not count as
             // holding the game.
             installer(d / steamNatif);
             fs::remove(d / steamNatif / "steamapps/appmanifest_12120.acf");
             return fs::path();
         },
         ""},
        {"manifeste qui est un dossier",
         [&](const fs::path& d) {
             installer(d / steamNatif);
             fs::remove(d / steamNatif / "steamapps/appmanifest_12120.acf");
             fs::create_directories(d / steamNatif / "steamapps/appmanifest_12120.acf");
             return fs::path();
         },
         ""},
        {"manifeste qui est une FIFO",
         [&](const fs::path& d) {
             installer(d / steamNatif);
             const fs::path m = d / steamNatif / "steamapps/appmanifest_12120.acf";
             fs::remove(m);
             // Opening it would block the lookup until a writer came.
             EXPECT_EQ(mkfifo(m.c_str(), 0600), 0);
             return fs::path();
         },
         ""},
        {"handling.cfg est une FIFO",
         [&](const fs::path& d) {
             const fs::path f = installer(d / steamNatif);
             fs::remove(f);
             EXPECT_EQ(mkfifo(f.c_str(), 0600), 0);
             return fs::path();
         },
         ""},
        {"handling.cfg est un dossier",
         [&](const fs::path& d) {
             // A folder now stands at the very path of the file, so a test of existence alone
             // would accept it.
             const fs::path f = installer(d / steamNatif);
             fs::remove(f);
             fs::create_directories(f);
             return fs::path();
         },
         ""},
        {"aucun steam", [](const fs::path&) { return fs::path(); }, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new folder for each case, deleted at the end of the pass, so no tree carries over to
        // the next.
        DossierTemp d;
        Environnement env;
        env.poser("HOME", (d.chemin() / "maison").string());
        // A Proton prefix: a Wine prefix Steam made, empty of the game's registry entry.
        env.poser("WINEPREFIX", (d.chemin() / "maison/.local/share/Steam/steamapps/compatdata/12120/pfx").string());
        const fs::path attendu = c.construire(d.chemin());

        std::vector<std::string> vus;
        const auto trouve = localisation::localiserJeu(&vus);
        if (attendu.empty()) {
            // The streamed part is evaluated only if the check fails, that is when trouve holds a
            // value, so an empty optional is not dereferenced.
            EXPECT_EQ(trouve.has_value(), false) << trouve->chemin;
            EXPECT_EQ(localisation::fichierJeuPropose(), std::nullopt);
            // Every Steam root was looked at, and said so.
            for (const std::string& racine : localisation::racinesSteam())
                EXPECT_NE(std::find(vus.begin(), vus.end(), "Steam " + racine), vus.end()) << racine;
            continue;
        }
        ASSERT_TRUE(trouve.has_value());
        EXPECT_EQ(trouve->chemin, attendu.string());
        std::string comment = c.comment;
        // Each case that gets here has {} in its comment; without it, find would return npos and
        // replace would throw.
        comment.replace(comment.find("{}"), 2, d.chemin().string());
        EXPECT_EQ(trouve->comment, comment);
        // The window's proposal is the same lookup.
        EXPECT_EQ(localisation::fichierJeuPropose(), attendu.string());
    }
}

// One tree goes through three states: only Steam's file exists, then both files, then neither. The
// answers must be Steam, the registry, and the registry again.
TEST(Steam, TheRegistryNamingAFileComesFirst)
{
    DossierTemp d;
    Environnement env;
    env.poser("HOME", (d.chemin() / "maison").string());
    const fs::path prefixe = d.chemin() / "pfx";
    env.poser("WINEPREFIX", prefixe.string());
    testsupport::creerFichier(prefixe / "system.reg", systemReg);
    const fs::path steam = installer(d.chemin() / "maison/.local/share/Steam");

    // The registry names a file that is gone: Steam's copy is the one found.
    auto trouve = localisation::localiserJeu();
    ASSERT_TRUE(trouve.has_value());
    EXPECT_EQ(trouve->chemin, steam.string());

    // drive_c stands for C: and data/handling.cfg takes the place of gta_sa.exe. Steam's copy is
    // still there, so this step shows the registry winning.
    testsupport::creerFichier(prefixe / "drive_c/Jeux/GTA/data/handling.cfg", "; handling\n");
    trouve = localisation::localiserJeu();
    ASSERT_TRUE(trouve.has_value());
    EXPECT_EQ(trouve->chemin, (prefixe / "drive_c/Jeux/GTA/data/handling.cfg").string());
    EXPECT_EQ(trouve->comment, "préfixe Wine " + prefixe.string());

    // Without Steam's copy either, the registry's proposal stays: the open dialog still starts near the game.
    fs::remove_all(prefixe / "drive_c");
    fs::remove_all(d.chemin() / "maison");
    trouve = localisation::localiserJeu();
    ASSERT_TRUE(trouve.has_value());
    // The file at this path is gone, so a value from localiserJeu does not prove that the file
    // exists.
    EXPECT_EQ(trouve->chemin, (prefixe / "drive_c/Jeux/GTA/data/handling.cfg").string());
}

#endif

} // namespace

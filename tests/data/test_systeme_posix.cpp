/*
 * Runs reads and saves against real POSIX files, links, FIFOs and mounts, mostly in a forked
 * child, so that limits, a change of user or a hang stay out of the test process. The child
 * answers with an exit code: versCodeSortie packs the error there, depuisCodeSortie unpacks it in
 * the parent, which then inspects the folders itself. Saves are driven by a table whose rows
 * prepare a temporary folder, name the target, bytes and child options, and state the error and
 * the final state expected. On Windows one skipped test takes the place of all this.
 */
#include "Support.h"
#include "data/Fichier.h"
#include "data/Systeme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#endif
#include <unistd.h>

using namespace vireclat;
#ifndef _WIN32
using testsupport::dansUnFils;
using testsupport::depuisCodeSortie;
using testsupport::OptionsFils;
using testsupport::versCodeSortie;
#endif
using testsupport::DossierTemp;
using testsupport::ecrireOctets;
using testsupport::lireOctets;
namespace fs = std::filesystem;

// Forks with limits, other users, FIFOs, links and modes: POSIX only. Windows has its own cases beside.
#ifndef _WIN32
namespace {

// Uses lstat, so a symbolic link is described itself and not what it points to. A failure is
// recorded without stopping the test, and the caller then gets a zeroed structure.
struct stat etat(const std::string& chemin)
{
    struct stat st {};
    EXPECT_EQ(::lstat(chemin.c_str(), &st), 0) << chemin;
    return st;
}

// What a child can report back about a read: the error, or the size read.
int lireDansUnFils(const std::string& chemin, Sources sources, std::size_t* taille = nullptr)
{
    // The text read stays in the child's memory, so an exit code is what comes back. The limit of
    // 30 seconds turns a read that blocks into a failed case instead of a hung run.
    return dansUnFils(
        [&] {
            std::string contenu;
            const auto e = lireTexte(chemin, sources, contenu);
            if (taille && !e)
                return contenu.size() == *taille ? 0 : 1;
            return versCodeSortie(e);
        },
        OptionsFils{.secondes = 30});
}

} // namespace

TEST(Reading, ReadsRegularFilesAndRefusesWhatIsNotOneWithoutBlocking)
{
    DossierTemp d;
    ecrireOctets(d / "h.cfg", "x\r\ny");
    // Nobody opens this FIFO for writing, so a plain blocking open for reading would wait without
    // end.
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    // A sparse file past the size limit costs no disk space.
    ecrireOctets(d / "gros.cfg", "");
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(d / "gros.cfg", tailleMaximale + 1);
    std::string sansPeripherique;
    // Can come back empty, in which case sansPeripherique holds the reason printed by the skip at
    // the end of the test.
    const auto zero = testsupport::peripherique(d, testsupport::Peripherique::zero, "zero", sansPeripherique);

    struct Cas {
        std::string chemin;
        Sources sources;
        // A default error code means that the read must succeed.
        std::error_code attendu;
    };
    std::vector<Cas> cas = {
        {d / "h.cfg", Sources::fichiersOrdinaires, {}},
        {d / "absent.cfg", Sources::fichiersOrdinaires, std::make_error_code(std::errc::no_such_file_or_directory)},
        {d.chemin().string(), Sources::fichiersOrdinaires, std::make_error_code(std::errc::is_a_directory)},
        {d.chemin().string(), Sources::fluxAussi, std::make_error_code(std::errc::is_a_directory)},
        {d / "fifo", Sources::fichiersOrdinaires, ErreurFichier::pasUnFichier},
        {d / "gros.cfg", Sources::fichiersOrdinaires, ErreurFichier::tropGrand},
        {d / "gros.cfg", Sources::fluxAussi, ErreurFichier::tropGrand},
    };
    // Ordinary-file mode alone is tried on the device here, as it must refuse at once. The stream
    // mode would read up to the full limit, so it is tested further down with a smaller one.
    if (zero)
        cas.push_back({*zero, Sources::fichiersOrdinaires, ErreurFichier::pasUnFichier});
    for (const auto& c : cas) {
        const int code = lireDansUnFils(c.chemin, c.sources);
        // A negative code is the signal that ended the child, so it has to be ruled out before the
        // code is decoded as an error.
        ASSERT_GE(code, 0) << c.chemin << ": the read blocked or crashed (signal " << -code << ")";
        EXPECT_EQ(depuisCodeSortie(code), c.attendu)
            << c.chemin << ": " << enFrancais(raisonFichier(depuisCodeSortie(code)));
    }

    // The text read by the child was lost with it, so the content is checked by a second read in
    // this process.
    std::string contenu;
    ASSERT_FALSE(lireTexte(d / "h.cfg", Sources::fichiersOrdinaires, contenu));
    // The four bytes x, CR, LF, y come back as three: the line end becomes a bare LF, and none is
    // added after the last line.
    EXPECT_EQ(contenu, "x\ny");

    // Exactly the 1048576 bytes passed as the limit below. The limit is inclusive: a file of that
    // size is read whole.
    ecrireOctets(d / "juste.cfg", std::string(1 << 20, 'x'));
    EXPECT_FALSE(systeme::lireOctets(d / "juste.cfg", true, 1 << 20, contenu));
    EXPECT_EQ(contenu.size(), std::size_t{1} << 20);
    if (!zero)
        GTEST_SKIP() << "the device cases did not run: " << sansPeripherique;
    // An endless stream stops at the limit (a small one here: the real one is a quarter of a gigabyte).
    EXPECT_EQ(systeme::lireOctets(*zero, false, 1 << 20, contenu), ErreurFichier::tropGrand);
}

// The counterpart of the refusal above: with Sources::fluxAussi a FIFO is a valid source and is
// read to its end.
TEST(Reading, AFifoIsReadInStreamMode)
{
    DossierTemp d;
    const std::string fifo = d / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The text ends at the byte 0x1A: it and " reste" must be missing from the result, while the
    // CR LF before them becomes LF.
    const std::string texte = "ADMIRAL 1.0\r\n^ a\x1A reste";
    // Opening a FIFO for writing waits for a reader, so the writer has to be a process of its own.
    const pid_t ecrivain = ::fork();
    ASSERT_GE(ecrivain, 0);
    // The alarm ends the child if no reader comes, so that waitpid below does not wait for ever.
    // Leaving by _exit skips the exit handlers and buffers inherited from the test program.
    if (ecrivain == 0) {
        ::alarm(10);
        ecrireOctets(fifo, texte);
        ::_exit(0);
    }
    std::string contenu;
    EXPECT_FALSE(lireTexte(fifo, Sources::fluxAussi, contenu));
    EXPECT_EQ(contenu, "ADMIRAL 1.0\n^ a");
    int statut = 0;
    ::waitpid(ecrivain, &statut, 0);
}

// One row per kind of save target: what is prepared, who saves and under which limits, what must result. Each row
// is a test of its own, so that a row as another user can be skipped alone.
namespace {

// Holds a CR LF, so that comparing bytes also shows that a save writes line ends as given.
const std::string nouveau = "nouveau\r\n";
// Far above the 4096 bytes that the full-disk rows allow, so writing it must run into that limit.
const std::string grand(100000, 'x');
// The longest name that common file systems take: a temporary file named by adding a suffix to it
// could not be created.
const std::string nomLong(255, 'n');
// Longer than `nouveau`: a save in place that does not cut the file would leave its end behind.
const std::string ancienLong = "ancien contenu, bien plus long que le nouveau\r\n";

// One save scenario. The test process runs preparer, then a child writes octets to cible under
// options, then the test process runs verifier. A default attendu means success; after an expected
// refusal verifier still runs, to show that the old content is intact.
struct CasEcriture {
    const char* nom;
    std::function<void(const DossierTemp&)> preparer;
    std::string cible; // relative to the folder
    std::string octets;
    OptionsFils options;
    std::error_code attendu;
    std::function<void(const DossierTemp&)> verifier;
};

// GoogleTest finds this overload through the argument's type and prints the row's name instead of
// the raw bytes of the structure.
void PrintTo(const CasEcriture& c, std::ostream* os)
{
    *os << c.nom;
}

std::function<void(const DossierTemp&)> preparerFichier(const std::string& nom, mode_t mode)
{
    // Captures copies, since the step runs long after this call has returned. The mode is set by
    // chmod because the umask would alter one given at creation.
    return [nom, mode](const DossierTemp& d) {
        ecrireOctets(d / nom, "ancien");
        ::chmod((d / nom).c_str(), mode);
    };
}

// ro/h.cfg holding `contenu`, writable by all, in a folder nobody may write.
void fichierDansDossierFerme(const DossierTemp& d, const std::string& contenu)
{
    // The folder is filled first and closed last, as mode 0555 would stop an unprivileged process
    // from creating the file. In such a folder that user cannot put a new file beside the old one
    // and rename it, which leaves writing in place.
    fs::create_directory(d / "ro");
    ecrireOctets(d / "ro/h.cfg", contenu);
    ::chmod((d / "ro/h.cfg").c_str(), 0666);
    ::chmod((d / "ro").c_str(), 0555);
}

// partage/h.cfg, a link owned by `uid` to vrai.cfg ("ancien"), partage being open to all and sticky as /tmp is.
void lienDansDossierPartage(const DossierTemp& d, unsigned uid)
{
    ecrireOctets(d / "vrai.cfg", "ancien");
    fs::create_directory(d / "partage");
    ::chmod((d / "partage").c_str(), 01777);
    // A relative link is resolved from the folder that holds it, hence the ".." to reach vrai.cfg
    // from partage.
    fs::create_symlink("../vrai.cfg", d / "partage/h.cfg");
    // lchown changes the link itself, where chown would follow it and change vrai.cfg. A failed
    // assertion leaves this helper alone; the test notices it through HasFatalFailure.
    ASSERT_EQ(::lchown((d / "partage/h.cfg").c_str(), uid, uid), 0) << std::strerror(errno);
}

// h.cfg holding "ancien" with these owner, mode and attributes, and what a save must leave of them.
CasEcriture avecMetadonnees(const char* nom, const testsupport::Metadonnees& m, OptionsFils options = {})
{
    // The same m is set before the save and expected after it, so the row demands that nothing in
    // it change. Both lambdas own a copy, as the row outlives this call.
    return {nom,
            [m](const DossierTemp& d) { testsupport::poserMetadonnees(d / "h.cfg", "ancien", m); },
            "h.cfg",
            nouveau,
            options,
            {},
            [m](const DossierTemp& d) {
                EXPECT_EQ(lireOctets(d / "h.cfg"), nouveau);
                testsupport::verifierMetadonnees(d / "h.cfg", m);
                // A temporary file or a copy of the old bytes left behind would show up as a
                // second name.
                EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"h.cfg"});
            }};
}

// The same, a.cfg having a second name b.cfg: saved in place, which every name must see.
CasEcriture enPlaceAvecMetadonnees(const char* nom, const testsupport::Metadonnees& m, OptionsFils options = {})
{
    return {nom,
            [m](const DossierTemp& d) {
                testsupport::poserMetadonnees(d / "a.cfg", "ancien", m);
                fs::create_hard_link(d / "a.cfg", d / "b.cfg");
            },
            "a.cfg",
            nouveau,
            options,
            {},
            [m](const DossierTemp& d) {
                // Read through the name that was not saved: renaming a new file over a.cfg would
                // leave b.cfg with the old inode and the old bytes.
                EXPECT_EQ(lireOctets(d / "b.cfg"), nouveau);
                testsupport::verifierMetadonnees(d / "a.cfg", m);
                EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"a.cfg", "b.cfg"}));
            }};
}

// cap_net_raw+ep as security.capability holds it (revision 2).
const std::string capacite = std::string("\x01\x00\x00\x02\x00\x20\x00\x00", 8) + std::string(12, '\0');

// Builds the rows. They run after this function has returned, so their lambdas capture by value.
// Each row gets a fresh folder, so their order does not matter.
std::vector<CasEcriture> casEcriture()
{
    using testsupport::acl;
    // Carries uid 65534, the user that an unprivileged child switches to. Without such an entry,
    // root's file of mode 0664 would be readable but not writable for that user.
    const std::pair<std::string, std::string> aclNobody = {"system.posix_acl_access", acl(0664, 65534, 6, 4)};
    // Shared ownership lets the preparer's value reach the verifier, although each lambda holds
    // its own copy of the pointer.
    const auto inode = std::make_shared<ino_t>(); // the file's, before the save
    return {
        avecMetadonnees("user attribute kept", {.uid = 65534, .gid = 65534, .attributs = {{"user.vireclat", "1"}}}),
        avecMetadonnees("access ACL kept", {.mode = 0664, .attributs = {aclNobody, {"user.vireclat", "1"}}}),
        avecMetadonnees("trusted attribute kept, saved as root", {.attributs = {{"trusted.vireclat", "2"}}}),
        avecMetadonnees("own file of an unprivileged user: its attribute and ACL kept",
                        {.uid = 65534,
                         .gid = 65534,
                         .mode = 0664,
                         .attributs = {{"system.posix_acl_access", acl(0664, 0, 6, 4)}, {"user.vireclat", "1"}}},
                        OptionsFils{.sansPrivileges = true}),
        avecMetadonnees("root's file writable by its group, saved by another user: owner kept",
                        {.gid = 65534, .mode = 0660, .attributs = {{"user.vireclat", "1"}}},
                        OptionsFils{.sansPrivileges = true}),
        avecMetadonnees("root's file writable through an ACL, saved by another user: owner and ACL kept",
                        {.mode = 0664, .attributs = {aclNobody}}, OptionsFils{.sansPrivileges = true}),
        {"a folder's default ACL does not reach a file that had none",
         [](const DossierTemp& d) {
             // Written before the folder gets its default ACL, so the file has none. A replacement
             // created afterwards inherits one from the folder, and the save must not leave it
             // there.
             ecrireOctets(d / "h.cfg", "ancien");
             ::chmod((d / "h.cfg").c_str(), 0640);
             const std::string defaut = acl(0750, 65534, 7, 5);
             if (::setxattr(d.chemin().c_str(), "system.posix_acl_default", defaut.data(), defaut.size(), 0) != 0)
                 GTEST_SKIP() << "the file system refuses ACLs: " << std::strerror(errno);
         },
         "h.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "h.cfg"), nouveau);
             testsupport::verifierMetadonnees(d / "h.cfg", {.mode = 0640});
         }},
        {"an ACL the new file may not be given: saved in place, ACL and attribute kept",
         [aclNobody, inode](const DossierTemp& d) {
             // Set outside the child, whose filter refuses fsetxattr: a replacement file could not
             // be given these attributes, so writing in place is what keeps them.
             testsupport::poserMetadonnees(d / "h.cfg", "ancien",
                                           {.mode = 0664, .attributs = {aclNobody, {"user.vireclat", "1"}}});
             *inode = etat(d / "h.cfg").st_ino;
         },
         "h.cfg",
         nouveau,
         OptionsFils{.attributsRefuses = true},
         {},
         [aclNobody, inode](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "h.cfg"), nouveau);
             testsupport::verifierMetadonnees(d / "h.cfg",
                                              {.mode = 0664, .attributs = {aclNobody, {"user.vireclat", "1"}}});
             // A replacement has to exist beside the old file before it is renamed over it, so it
             // cannot share its inode number. Equal numbers therefore show that the file was
             // rewritten.
             EXPECT_EQ(etat(d / "h.cfg").st_ino, *inode);
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"h.cfg"});
         }},
        {"a file's own ACL wins over its folder's default ACL",
         [](const DossierTemp& d) {
             // The default ACL comes first this time, so that the file is made under it and then
             // given its own. The verifier expects the file's own ACL and not one derived from the
             // folder's.
             const std::string defaut = acl(0750, 65534, 7, 5);
             if (::setxattr(d.chemin().c_str(), "system.posix_acl_default", defaut.data(), defaut.size(), 0) != 0)
                 GTEST_SKIP() << "the file system refuses ACLs: " << std::strerror(errno);
             testsupport::poserMetadonnees(
                 d / "h.cfg", "ancien", {.mode = 0640, .attributs = {{"system.posix_acl_access", acl(0640, 0, 4, 4)}}});
         },
         "h.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "h.cfg"), nouveau);
             testsupport::verifierMetadonnees(
                 d / "h.cfg", {.mode = 0640, .attributs = {{"system.posix_acl_access", acl(0640, 0, 4, 4)}}});
         }},
        {"symbolic link: the file it points to is replaced, the link stays",
         [](const DossierTemp& d) {
             fs::create_directories(d / "jeu/data");
             fs::create_directories(d / "mods");
             ecrireOctets(d / "jeu/data/handling.cfg", "ancien");
             // Two links in a row: lien.cfg leads to mods/handling.cfg, and that one to
             // jeu/data/handling.cfg. Its ".." counts from mods, so a save that resolved it from
             // another folder would miss the file.
             fs::create_symlink("../jeu/data/handling.cfg", d / "mods/handling.cfg");
             fs::create_symlink("mods/handling.cfg", d / "lien.cfg");
         },
         "lien.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             EXPECT_TRUE(fs::is_symlink(d / "mods/handling.cfg"));
             EXPECT_EQ(lireOctets(d / "jeu/data/handling.cfg"), nouveau);
             // Neither the real file's folder nor the link's may keep a temporary file, wherever
             // the save made it.
             EXPECT_EQ(testsupport::nomsDans(d / "jeu/data"), std::vector<std::string>{"handling.cfg"});
             EXPECT_EQ(testsupport::nomsDans(d / "mods"), std::vector<std::string>{"handling.cfg"});
         }},
        {"another user's link in a sticky folder open to all: not followed",
         [](const DossierTemp& d) { lienDansDossierPartage(d, 65534); },
         "partage/h.cfg",
         nouveau,
         {},
         std::make_error_code(std::errc::permission_denied),
         [](const DossierTemp& d) {
             // Following the link would have changed vrai.cfg, and replacing it would have turned
             // h.cfg into a regular file. A refusal does neither.
             EXPECT_EQ(lireOctets(d / "vrai.cfg"), "ancien");
             EXPECT_TRUE(fs::is_symlink(d / "partage/h.cfg"));
             EXPECT_EQ(testsupport::nomsDans(d / "partage"), std::vector<std::string>{"h.cfg"});
         }},
        {"the user's own link in a sticky folder open to all: followed",
         [](const DossierTemp& d) { lienDansDossierPartage(d, 0); },
         "partage/h.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             // The same folder as in the row before, but the link belongs to uid 0, under which
             // the child saves here. The link's owner alone changes the outcome.
             EXPECT_EQ(lireOctets(d / "vrai.cfg"), nouveau);
             EXPECT_TRUE(fs::is_symlink(d / "partage/h.cfg"));
         }},
        {"dangling link whose folder exists: the pointed file is created",
         [](const DossierTemp& d) { fs::create_symlink("vrai.cfg", d / "lien.cfg"); },
         "lien.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             // The file did not exist before: it must appear where the link points, counted from
             // the link's folder.
             EXPECT_EQ(lireOctets(d / "vrai.cfg"), nouveau);
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"lien.cfg", "vrai.cfg"}));
         }},
        {"dangling link whose folder is missing: refused",
         [](const DossierTemp& d) { fs::create_symlink("nulle/part.cfg", d / "lien.cfg"); },
         "lien.cfg",
         nouveau,
         {},
         ErreurFichier::dossierDuLienAbsent,
         [](const DossierTemp& d) {
             EXPECT_TRUE(fs::is_symlink(d / "lien.cfg"));
             // The missing folder "nulle" must not be created on the way, so the link stays the
             // one name present.
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"lien.cfg"});
         }},
        avecMetadonnees("set-id bits and a file capability kept",
                        {.mode = 06755, .attributs = {{"security.capability", capacite}}}),
        // A write clears both, the set-id bits unless the writer is privileged.
        enPlaceAvecMetadonnees("hard links: a file capability kept",
                               {.mode = 0755, .attributs = {{"security.capability", capacite}}}),
        enPlaceAvecMetadonnees("hard links, saved by their owner: set-id bits kept",
                               {.uid = 65534, .gid = 65534, .mode = 06755}, OptionsFils{.sansPrivileges = true}),
        {"hard links: every name sees the new content",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", "ancien");
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "b.cfg"), nouveau);
             // Equal content would also hold for two separate files; equal inode numbers show that
             // both names still lead to one.
             EXPECT_EQ(etat(d / "a.cfg").st_ino, etat(d / "b.cfg").st_ino);
             EXPECT_EQ(etat(d / "a.cfg").st_nlink, 2u);
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"a.cfg", "b.cfg"}));
         }},
        {"hard links, shorter content: nothing of the old end remains",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", ancienLong);
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg",
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             // The old text has 47 bytes and the new one 9, so overwriting without cutting the
             // file would leave 38 old bytes at the end.
             EXPECT_EQ(lireOctets(d / "a.cfg"), nouveau);
             EXPECT_EQ(lireOctets(d / "b.cfg"), nouveau);
             EXPECT_EQ(etat(d / "a.cfg").st_nlink, 2u);
         }},
        {"hard links on a full disk: the old content stays",
         [](const DossierTemp& d) {
             ecrireOctets(d / "a.cfg", "ancien");
             fs::create_hard_link(d / "a.cfg", d / "b.cfg");
         },
         "a.cfg", grand, OptionsFils{.limiteFichier = 4096}, std::make_error_code(std::errc::file_too_large),
         [](const DossierTemp& d) {
             // A file size limit plays the full disk: a write past 4096 bytes fails with EFBIG,
             // hence file_too_large in this row. Both names share one inode, so that very file
             // must hold the old bytes after the failure.
             EXPECT_EQ(lireOctets(d / "b.cfg"), "ancien");
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"a.cfg", "b.cfg"}));
         }},
        {"plain file on a full disk: the old content stays", preparerFichier("h.cfg", 0644), "h.cfg", grand,
         OptionsFils{.limiteFichier = 4096}, std::make_error_code(std::errc::file_too_large),
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien");
             // The new file that was cut off by the limit must be removed, not left beside the old
             // one.
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"h.cfg"});
         }},
        {"read-only file of another user, writable folder: refused", preparerFichier("h.cfg", 0444), "h.cfg", nouveau,
         OptionsFils{.sansPrivileges = true}, ErreurFichier::lectureSeule,
         [](const DossierTemp& d) {
             // A writable folder lets a rename replace a file whatever that file's mode is, so the
             // save has to check the file's own permission to refuse here.
             EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien");
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"h.cfg"});
         }},
        {"file without any write bit, saved as root: refused",
         preparerFichier("h.cfg", 0444),
         "h.cfg",
         nouveau,
         {},
         ErreurFichier::lectureSeule,
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "h.cfg"), "ancien"); }},
        {"writable file in a folder the user may not write: saved in place",
         [](const DossierTemp& d) { fichierDansDossierFerme(d, "ancien"); },
         "ro/h.cfg",
         nouveau,
         OptionsFils{.sansPrivileges = true},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "ro/h.cfg"), nouveau);
             // The mask 07777 drops the file type, which st_mode holds as well, and keeps the
             // permission and set-id bits.
             EXPECT_EQ(etat(d / "ro/h.cfg").st_mode & 07777, 0666u);
         }},
        {"same, shorter content: nothing of the old end remains",
         [](const DossierTemp& d) { fichierDansDossierFerme(d, ancienLong); },
         "ro/h.cfg",
         nouveau,
         OptionsFils{.sansPrivileges = true},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "ro/h.cfg"), nouveau);
             EXPECT_EQ(testsupport::nomsDans(d / "ro"), std::vector<std::string>{"h.cfg"});
         }},
        {"same, with no folder for a copy of the old bytes: refused",
         [](const DossierTemp& d) {
             // The state folder is placed inside ro, which the user cannot write. Neither place
             // can then take the copy of the old bytes that must exist before a file is
             // overwritten, so the save has to refuse with the file untouched.
             fichierDansDossierFerme(d, "ancien");
             // Put back by the test's Environnement.
             ::setenv("XDG_STATE_HOME", (d / "ro/etat").c_str(), 1);
         },
         "ro/h.cfg", nouveau, OptionsFils{.sansPrivileges = true}, ErreurFichier::copieImpossible,
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "ro/h.cfg"), "ancien");
             EXPECT_EQ(testsupport::nomsDans(d / "ro"), std::vector<std::string>{"h.cfg"});
         }},
        {"same, on a full disk: the old content stays",
         [](const DossierTemp& d) { fichierDansDossierFerme(d, "ancien"); }, "ro/h.cfg", grand,
         OptionsFils{.sansPrivileges = true, .limiteFichier = 4096}, std::make_error_code(std::errc::file_too_large),
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "ro/h.cfg"), "ancien"); }},
        {"new file under umask 077",
         [](const DossierTemp&) {},
         "neuf.cfg",
         nouveau,
         OptionsFils{.umask = 077},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / "neuf.cfg"), nouveau);
             // A new file starts from 0666 and loses the bits of the umask: 0666 without 077 gives
             // 0600, and without 002, in the next row, 0664.
             EXPECT_EQ(etat(d / "neuf.cfg").st_mode & 07777, 0600u);
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"neuf.cfg"});
         }},
        {"new file under umask 002",
         [](const DossierTemp&) {},
         "neuf.cfg",
         nouveau,
         OptionsFils{.umask = 002},
         {},
         [](const DossierTemp& d) { EXPECT_EQ(etat(d / "neuf.cfg").st_mode & 07777, 0664u); }},
        {"existing file keeps its mode and owner",
         [](const DossierTemp& d) {
             ecrireOctets(d / "h.cfg", "ancien");
             ::chmod((d / "h.cfg").c_str(), 0640);
             EXPECT_EQ(::chown((d / "h.cfg").c_str(), 65534, 65534), 0);
         },
         "h.cfg",
         nouveau,
         OptionsFils{.umask = 077},
         {},
         [](const DossierTemp& d) {
             const auto st = etat(d / "h.cfg");
             EXPECT_EQ(lireOctets(d / "h.cfg"), nouveau);
             // With umask 077 a file treated as new would end up as 0600, so 0640 can only come
             // from the old file.
             EXPECT_EQ(st.st_mode & 07777, 0640u);
             EXPECT_EQ(st.st_uid, 65534u);
             EXPECT_EQ(st.st_gid, 65534u);
         }},
        {"name of 255 bytes",
         preparerFichier(nomLong, 0644),
         nomLong,
         nouveau,
         {},
         {},
         [](const DossierTemp& d) {
             EXPECT_EQ(lireOctets(d / nomLong), nouveau);
             EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{nomLong});
         }},
        {"folder as the target: refused",
         [](const DossierTemp& d) { fs::create_directory(d / "dossier"); },
         "dossier",
         nouveau,
         {},
         std::make_error_code(std::errc::is_a_directory),
         [](const DossierTemp& d) { EXPECT_TRUE(fs::is_directory(d / "dossier")); }},
        {"FIFO as the target: refused",
         [](const DossierTemp& d) { ::mkfifo((d / "fifo").c_str(), 0666); },
         "fifo",
         nouveau,
         {},
         ErreurFichier::pasUnFichier,
         [](const DossierTemp& d) { EXPECT_EQ(testsupport::nomsDans(d.chemin()), std::vector<std::string>{"fifo"}); }},
        {"missing folder",
         [](const DossierTemp&) {},
         "absent/h.cfg",
         nouveau,
         {},
         std::make_error_code(std::errc::no_such_file_or_directory),
         [](const DossierTemp& d) { EXPECT_TRUE(testsupport::nomsDans(d.chemin()).empty()); }},
        {"a file as a folder",
         preparerFichier("fichier", 0644),
         "fichier/h.cfg",
         nouveau,
         {},
         std::make_error_code(std::errc::not_a_directory),
         [](const DossierTemp& d) { EXPECT_EQ(lireOctets(d / "fichier"), "ancien"); }},
    };
}

// Holds no state: the folders and the environment are made in the test body, so that rows share
// nothing.
class SafeWritingTarget : public ::testing::TestWithParam<CasEcriture> {};

// Prepares the row, saves in a child, sorts out the exit code, then checks what is on disk. A row
// that cannot run on this system is skipped with its reason, without affecting the others.
TEST_P(SafeWritingTarget, KeepsTheUsersData)
{
    const CasEcriture& c = GetParam();
    DossierTemp d;
    // The unprivileged user must reach and write the folder itself.
    ::chmod(d.chemin().c_str(), 0777);
    if (c.options.sansPrivileges)
        if (const auto raison = testsupport::sansAutreUtilisateur(d.chemin()))
            GTEST_SKIP() << *raison;
    // The user's own state folder, where a save in place keeps its copy when the file's folder is closed.
    DossierTemp etat;
    ::chmod(etat.chemin().c_str(), 0777);
    // Declared after both folders, so it is destroyed before them and the variable stops naming a
    // folder about to go.
    testsupport::Environnement env;
    // Set before the preparer runs, because one row replaces the value with a folder that cannot
    // be written.
    env.poser("XDG_STATE_HOME", etat.chemin().string());
    c.preparer(d);
    // A skip or a fatal failure inside the preparer leaves that lambda alone, so the test has to
    // ask and stop by itself; it would otherwise judge a save on a folder half prepared.
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string cible = d / c.cible;
    // The user switch, the limits and the umask last no longer than the child. The folder ro is
    // then reopened, as mode 0555 would bar a test process without root rights from removing its
    // content. Rows without ro lose nothing when that chmod fails.
    const int code = dansUnFils([&] { return versCodeSortie(ecrireFichierSur(cible, c.octets)); }, c.options);
    ::chmod((d / "ro").c_str(), 0755);
    ASSERT_NE(code, testsupport::kSansPrivilegesImpossible) << "the switch to uid 65534 failed";
    // The child helper's own codes are sorted out before decoding, or a failed setup would be
    // reported as an error of the save.
    if (code == testsupport::kFiltreImpossible)
        GTEST_SKIP() << "no seccomp filter here to refuse fsetxattr";
    ASSERT_GE(code, 0) << "the save crashed or blocked (signal " << -code << ")";
    // Not fatal, so that a wrong error code still lets the verifier report what became of the
    // files.
    EXPECT_EQ(depuisCodeSortie(code), c.attendu) << enFrancais(raisonFichier(depuisCodeSortie(code)));
    c.verifier(d);
}

// GoogleTest takes letters, digits and underscores in a parameter's name and wants each name once,
// so the row texts must still differ after nomDeTest has converted them.
INSTANTIATE_TEST_SUITE_P(EveryKind, SafeWritingTarget, ::testing::ValuesIn(casEcriture()),
                         [](const auto& ligne) { return testsupport::nomDeTest(ligne.param.nom); });

// A file bound over another name (mount --bind, a container's one-file volume) cannot be renamed over, which
// fails with EBUSY, and a read-only tree it is bound into takes no new file (EROFS): its bytes are rewritten
// instead, the mount stays, and the copy of the old bytes goes to the state folder when the folder takes none. The
// mounts live in the child's own namespace, so that nothing outlives the test.
TEST(SafeWriting, AFileBoundOverAnotherNameIsSavedInPlace)
{
    for (const bool dossierEnLectureSeule : {false, true}) {
        SCOPED_TRACE(dossierEnLectureSeule ? "in a read-only folder" : "in a writable folder");
        DossierTemp d;
        DossierTemp etat;
        testsupport::Environnement env;
        env.poser("XDG_STATE_HOME", etat.chemin().string());
        // Longer than the new content, so that this save in place must also cut the file.
        ecrireOctets(d / "vrai.cfg", ancienLong);
        fs::create_directory(d / "jeu");
        // The mount hides this content in the child; the parent keeps seeing it and can tell the
        // two files apart.
        ecrireOctets(d / "jeu/monte.cfg", "dessous");
        const std::string jeu = d / "jeu";
        const std::string monte = d / "jeu/monte.cfg";
        // This test's own exit codes: one for mounts that could not be set up, the other for a
        // save after which monte no longer shows the new bytes.
        constexpr int kSansMontage = 252;
        constexpr int kMontageDefait = 251;
        const int code = dansUnFils([&] {
            // A new namespace starts as a copy whose mounts may still propagate to the original.
            // Making the whole tree private first keeps the mounts below inside the child.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return kSansMontage;
            // Binding the folder onto itself gives a mount that can be made read-only without
            // touching the file system under it. That takes a second call, since the first bind
            // ignores MS_RDONLY.
            if (dossierEnLectureSeule &&
                (::mount(jeu.c_str(), jeu.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 ::mount(nullptr, jeu.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
                return kSansMontage;
            // Comes after the folder is closed. The file is bound from outside jeu and is a mount
            // of its own, so it still takes writes while its folder takes no new name.
            if (::mount((d / "vrai.cfg").c_str(), monte.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return kSansMontage;
            const int resultat = versCodeSortie(ecrireFichierSur(monte, nouveau));
            // The mount exists for the child alone, so whether monte shows the new bytes has to be
            // checked here.
            return resultat == 0 && lireOctets(monte) != nouveau ? kMontageDefait : resultat;
        });
        if (code == kSansMontage)
            GTEST_SKIP() << "no mount namespace here (root only)";
        ASSERT_GE(code, 0) << "the save crashed or blocked (signal " << -code << ")";
        ASSERT_NE(code, kMontageDefait) << "the mount no longer shows the saved file";
        EXPECT_EQ(depuisCodeSortie(code), std::error_code{}) << enFrancais(raisonFichier(depuisCodeSortie(code)));
        // Seen from outside the child's namespace: the bytes went to the bound file, and the file
        // under the mount kept its own.
        EXPECT_EQ(lireOctets(d / "vrai.cfg"), nouveau);
        EXPECT_EQ(lireOctets(monte), "dessous");
        EXPECT_EQ(testsupport::nomsDans(d.chemin()), (std::vector<std::string>{"jeu", "vrai.cfg"}));
        EXPECT_EQ(testsupport::nomsDans(jeu), std::vector<std::string>{"monte.cfg"});
        const std::string copies = etat / "vireclat";
        // The copy of the old bytes lasts no longer than the save: after a success its folder is
        // empty or was not created.
        EXPECT_TRUE(!fs::exists(copies) || testsupport::nomsDans(copies).empty());
    }
}

} // namespace

#else
// Leaves a trace in the Windows test report of the cases that do not run there.
TEST(SafeWriting, SkippedOnWindows_ForkedLimitsOtherUsersFifosAndLinks)
{
    GTEST_SKIP() << "fork, RLIMIT_FSIZE, setuid, FIFOs and POSIX modes; SystemeWindows has its own cases";
}
#endif

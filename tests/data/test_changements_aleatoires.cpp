// Seeded random sequences of what other programs do to a file between its read and its save (rewrite it, rewrite it
// keeping its size and time, touch it, rename another file over it, delete it, read it again), of copies of old bytes
// a stopped save would have left, and of saves: a save is refused exactly when the file is no longer what was read,
// or when it would replace a left copy that differs from the file, writes nothing then, and otherwise leaves the new
// bytes and nothing else, neither temporary file nor copy of the old bytes. Plain files (saved by a rename, which
// leaves a left copy alone) and files with a second hard link (saved in place, through a copy of their old bytes)
// both.

#include "Support.h"
#include "data/Fichier.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vireclat;
using testsupport::DossierTemp;
using testsupport::nomsDans;
namespace fs = std::filesystem;

namespace {

// What happens to the file next.
enum class Pas {
    autresOctets,
    memeTailleMemeDate,
    toucher,
    renommerDessus,
    supprimer,
    relire,
    copieLaissee,
    enregistrer
};

struct Sequence {
    std::mt19937 alea;
    const std::string fichier;
    const std::string lien; // a second name of the file, empty for a plain file
    std::optional<std::string> attendu; // the file's bytes, none while it does not exist
    const std::string copie; // where a stopped save in place leaves the old bytes
    std::optional<std::string> copieLaissee; // its bytes, none while there is none
    int copiesRefusees = 0; // saves refused for it
    Empreinte lue;
    bool change = true; // the file is no longer what `lue` describes (nothing read yet)
    std::vector<int> gardes; // open descriptors on files gone, so that their inode numbers are not reused
    std::vector<std::string> noms; // the folder's names, sorted

    Sequence(unsigned graine, const DossierTemp& d, bool avecLien)
        : alea(graine), fichier(d / "handling.cfg"), lien(avecLien ? d / "lien.cfg" : ""),
          copie(d / ".handling.cfg.vireclat-sauvegarde")
    {}
    ~Sequence()
    {
        for (int fd : gardes)
            ::close(fd);
    }

    // Other bytes than the file's, of another length unless `taille` asks for one.
    std::string octets(std::optional<std::size_t> taille = std::nullopt)
    {
        std::size_t n = taille ? *taille : std::uniform_int_distribution<std::size_t>(1, 300)(alea);
        if (!taille && attendu && n == attendu->size())
            ++n;
        std::string s(n, 'a');
        for (char& c : s)
            c = static_cast<char>(std::uniform_int_distribution<int>('0', 'z')(alea));
        if (attendu && s == *attendu)
            s[0] = s[0] == 'x' ? 'y' : 'x';
        return s;
    }

    // Keeps the current file's inode taken while the test runs.
    void garder()
    {
        const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            gardes.push_back(fd);
    }

    void ecrireDedans(std::string_view octets, const timespec* date)
    {
        const int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::write(fd, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
        if (date) {
            const timespec dates[2] = {*date, *date};
            ASSERT_EQ(::futimens(fd, dates), 0);
        }
        ::close(fd);
        attendu = std::string(octets);
        change = true;
    }

    timespec dateDuFichier() const
    {
        struct stat st {};
        EXPECT_EQ(::stat(fichier.c_str(), &st), 0);
        return st.st_mtim;
    }

    void faire(Pas pas, const fs::path& dossier)
    {
        SCOPED_TRACE(static_cast<int>(pas));
        switch (pas) {
        case Pas::autresOctets: ecrireDedans(octets(), nullptr); break;
        case Pas::memeTailleMemeDate: {
            // Only the bytes tell: same inode, same size, the old time put back.
            if (!attendu)
                return ecrireDedans(octets(), nullptr);
            const timespec date = dateDuFichier();
            ecrireDedans(octets(attendu->size()), &date);
            break;
        }
        case Pas::toucher: {
            if (!attendu)
                return;
            timespec date = dateDuFichier();
            date.tv_sec += std::uniform_int_distribution<int>(-5, 5)(alea) * 2 + 1;
            date.tv_nsec = std::uniform_int_distribution<long>(0, 999'999'999)(alea);
            ASSERT_EQ(::utimensat(AT_FDCWD, fichier.c_str(), std::array<timespec, 2>{date, date}.data(), 0), 0);
            change = true;
            break;
        }
        case Pas::renommerDessus: {
            // Another file with the same bytes, and even the same time, under the file's name.
            if (!attendu)
                return;
            const timespec date = dateDuFichier();
            const std::string autre = (dossier / "autre").string();
            testsupport::ecrireOctets(autre, *attendu);
            const timespec dates[2] = {date, date};
            ASSERT_EQ(::utimensat(AT_FDCWD, autre.c_str(), dates, 0), 0);
            garder();
            ASSERT_EQ(::rename(autre.c_str(), fichier.c_str()), 0);
            change = true;
            break;
        }
        case Pas::supprimer:
            if (!attendu)
                return;
            garder();
            ASSERT_EQ(::unlink(fichier.c_str()), 0);
            attendu.reset();
            change = true;
            break;
        case Pas::copieLaissee: {
            // Saves in place are those of a file with a second name: it gets one again, as when a mod manager
            // deploys it anew. The copy holds the file's own bytes (a save stopped before it wrote) or others
            // (stopped once it had).
            if (!attendu)
                return;
            struct stat st {};
            if (!lien.empty() && ::stat(fichier.c_str(), &st) == 0 && st.st_nlink < 2) {
                ::unlink(lien.c_str());
                ASSERT_EQ(::link(fichier.c_str(), lien.c_str()), 0);
            }
            copieLaissee = std::uniform_int_distribution<int>(0, 1)(alea) ? *attendu : octets();
            testsupport::ecrireOctets(copie, *copieLaissee);
            break;
        }
        case Pas::relire: {
            std::string texte;
            std::optional<ArretCtrlZ> arret;
            const auto e = lireTexte(fichier, Sources::fichiersOrdinaires, texte, arret, &lue);
            if (!attendu) {
                EXPECT_EQ(e, std::errc::no_such_file_or_directory);
                return;
            }
            ASSERT_FALSE(e) << e.message();
            EXPECT_EQ(texte, *attendu);
            change = false;
            break;
        }
        case Pas::enregistrer: {
            const std::string nouveaux = octets();
            const std::string avantLien = lien.empty() ? "" : testsupport::lireOctets(lien);
            struct stat avant {};
            const bool existait = ::stat(fichier.c_str(), &avant) == 0;
            const bool lienDuFichier = !lien.empty() && existait && avant.st_nlink > 1;
            garder();
            const auto e = ecrireFichierSur(fichier, nouveaux, lue);
            const bool copieGardee = lienDuFichier && copieLaissee && copieLaissee != attendu;
            if (change || copieGardee) {
                EXPECT_EQ(e, change ? ErreurFichier::modifieAilleurs : ErreurFichier::copieEnAttente) << e.message();
                copiesRefusees += !change;
                // Nothing written: the same bytes, the same file, the same time.
                struct stat apres {};
                EXPECT_EQ(::stat(fichier.c_str(), &apres) == 0, existait);
                if (existait) {
                    EXPECT_EQ(apres.st_ino, avant.st_ino);
                    EXPECT_EQ(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
                    EXPECT_EQ(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec);
                }
            } else {
                EXPECT_FALSE(e) << e.message();
                attendu = nouveaux;
                change = true; // what is there now is not what was read
                // A save in place removes a left copy of what the file held; a rename leaves it alone.
                if (lienDuFichier)
                    copieLaissee.reset();
            }
            if (copieLaissee) {
                EXPECT_EQ(testsupport::lireOctets(copie), *copieLaissee);
            }
            if (attendu) {
                EXPECT_EQ(testsupport::lireOctets(fichier), *attendu);
            } else {
                EXPECT_FALSE(fs::exists(fichier));
            }
            // A second name of a file rewritten in place sees the new bytes; any other keeps its own.
            if (!lien.empty()) {
                EXPECT_EQ(testsupport::lireOctets(lien), lienDuFichier && !e ? nouveaux : avantLien);
            }
            break;
        }
        }
        // Never a temporary file or a copy of old bytes left beside the file.
        std::vector<std::string> attendus;
        if (copieLaissee)
            attendus.push_back(".handling.cfg.vireclat-sauvegarde");
        if (attendu)
            attendus.push_back("handling.cfg");
        if (!lien.empty())
            attendus.push_back("lien.cfg");
        EXPECT_EQ(nomsDans(dossier), attendus);
    }
};

// The next step, saves and reads often enough that saves are both allowed and refused.
Pas tirer(std::mt19937& alea)
{
    static constexpr Pas kPas[] = {
        Pas::autresOctets, Pas::memeTailleMemeDate, Pas::toucher,     Pas::renommerDessus, Pas::supprimer,  Pas::relire,
        Pas::relire,       Pas::copieLaissee,       Pas::enregistrer, Pas::enregistrer,    Pas::enregistrer};
    return kPas[std::uniform_int_distribution<std::size_t>(0, std::size(kPas) - 1)(alea)];
}

class ChangementsAleatoires : public ::testing::TestWithParam<bool> {};

TEST_P(ChangementsAleatoires, SaveRefusedExactlyWhenTheFileChangedAndLeavesNothingBehind)
{
    // Copies of a save in place would go to the state folder when the file's folder is closed: none must appear.
    const DossierTemp etat;
    const char* ancienEtat = std::getenv("XDG_STATE_HOME");
    const std::string gardeEtat = ancienEtat ? ancienEtat : "";
    ::setenv("XDG_STATE_HOME", etat.chemin().c_str(), 1);

    int refuses = 0;
    int faits = 0;
    int copiesRefusees = 0;
    for (unsigned graine = 1; graine <= 25; ++graine) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        const DossierTemp d;
        Sequence s(graine, d, GetParam());
        s.ecrireDedans(s.octets(), nullptr);
        if (GetParam()) {
            ASSERT_EQ(::link(s.fichier.c_str(), s.lien.c_str()), 0);
        }
        for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
            const Pas pas = tirer(s.alea);
            if (pas == Pas::enregistrer)
                ++(s.change ? refuses : faits);
            s.faire(pas, d.chemin());
        }
        copiesRefusees += s.copiesRefusees;
    }
    EXPECT_TRUE(nomsDans(etat.chemin()).empty());
    // The sequences reach both outcomes many times.
    EXPECT_GT(refuses, 20);
    EXPECT_GT(faits, 20);
    if (GetParam()) {
        EXPECT_GT(copiesRefusees, 5);
    }

    if (ancienEtat)
        ::setenv("XDG_STATE_HOME", gardeEtat.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ChangementsAleatoires, ::testing::Values(false, true),
                         [](const auto& cas) { return cas.param ? "HardLinkSavedInPlace" : "PlainFile"; });

} // namespace
#endif

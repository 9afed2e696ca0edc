// Memory a read or a lint takes beyond its input, counted by replacing the global allocator of this program.
#include "Support.h"
#include "data/MiseEnPage.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> enCours{0};
std::atomic<std::size_t> pic{0};
constexpr std::size_t kEntete = 16; // keeps the block's size; 16 keeps operator new's alignment

// Peak of live heap bytes since construction, beyond what was live then.
class MesurePic {
public:
    MesurePic() : base_(enCours.load()) { pic.store(base_); }
    std::size_t octets() const { return pic.load() - base_; }

private:
    std::size_t base_;
};

} // namespace

void* operator new(std::size_t n)
{
    auto* bloc = static_cast<char*>(std::malloc(n + kEntete));
    if (!bloc)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(bloc) = n;
    const std::size_t maintenant = enCours.fetch_add(n) + n;
    std::size_t p = pic.load();
    while (maintenant > p && !pic.compare_exchange_weak(p, maintenant)) {}
    return bloc + kEntete;
}

void operator delete(void* ptr) noexcept
{
    if (!ptr)
        return;
    char* bloc = static_cast<char*>(ptr) - kEntete;
    enCours.fetch_sub(*reinterpret_cast<std::size_t*>(bloc));
    std::free(bloc);
}

void operator delete(void* ptr, std::size_t) noexcept
{
    operator delete(ptr);
}

// std::stable_sort's buffer comes from the nothrow form. The standard library's calls the form above, but under
// AddressSanitizer the sanitizer's own would hand out a block without this header to the delete above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* ptr, const std::nothrow_t&) noexcept
{
    operator delete(ptr);
}

using namespace vireclat;

namespace {

constexpr std::size_t kDixMo = 10 * 1024 * 1024;

std::string repete(const std::string& motif, std::size_t taille)
{
    std::string out;
    out.reserve(taille + motif.size());
    while (out.size() < taille)
        out += motif;
    return out;
}

} // namespace

TEST(Memory, OpeningABufferCostsNoCopyOfIt)
{
    // Every data line of the stock, many times over: the reader keeps nothing per line.
    std::string donnees;
    std::istringstream stock(testsupport::texteStock());
    for (std::string ligne; std::getline(stock, ligne);)
        if (ligne[0] != '^')
            donnees += ligne + "\n";
    const std::string texte = repete(donnees, kDixMo);
    Modele m;
    m.chargerStock();
    {
        MesurePic mesure;
        EXPECT_TRUE(m.ouvrir(std::string_view(texte)).gardees.empty());
        EXPECT_LT(mesure.octets(), 256u * 1024) << "bytes allocated while reading " << texte.size();
    }
    // The stream form, for the callers that have one, takes one copy of what is left in the stream.
    std::istringstream flux(texte);
    MesurePic mesure;
    EXPECT_TRUE(m.ouvrir(flux).gardees.empty());
    EXPECT_LT(mesure.octets(), texte.size() + 256u * 1024) << "bytes allocated while reading " << texte.size();
}

TEST(Memory, CheckListsAFewOfEachKindAndCountsTheRest)
{
    // Two kinds of fault on alternate lines: an unknown car and a NUL.
    const std::string motif("NOSUCH 1\n\0x\n", 12);
    const std::string texte = repete(motif, kDixMo);
    const std::size_t paires = texte.size() / motif.size();
    Modele stock;
    stock.chargerStock();

    MesurePic mesure;
    std::size_t listees = 0;
    std::vector<Anomalie> resumes;
    std::size_t precedente = 0;
    Anomalie premiere;
    verifier(texte, stock, [&](const Anomalie& a) {
        if (a.resume) {
            resumes.push_back(a);
            return;
        }
        EXPECT_TRUE(resumes.empty()) << "a count came before a listed finding";
        EXPECT_GE(a.ligne, precedente);
        precedente = a.ligne;
        if (listees++ == 0)
            premiere = a;
    });
    EXPECT_LT(mesure.octets(), 256u * 1024) << "bytes allocated while linting " << texte.size();

    // Both kinds, and first that no line is a vehicle's.
    EXPECT_EQ(listees, 2 * kAnomaliesParSorte + 1);
    EXPECT_EQ(premiere.ligne, 0u);
    EXPECT_EQ(premiere.phrase.texte, Texte::aucuneLigneVehicule);
    ASSERT_EQ(resumes.size(), 2u);
    for (const Anomalie& r : resumes) {
        EXPECT_NE(enFrancais(r.phrase).find("… et " + std::to_string(paires - kAnomaliesParSorte) + " autre(s)"),
                  std::string::npos)
            << enFrancais(r.phrase);
    }
    // Each names the last line of its kind.
    EXPECT_EQ(resumes[0].ligne + resumes[1].ligne, 4 * paires - 1);
    EXPECT_EQ(std::max(resumes[0].ligne, resumes[1].ligne), 2 * paires);
}

// A save in the file's own layout of a large file: read from its raw bytes and turned into the bytes to write where
// they are, it costs no copy of the file, whatever it changes (a value, a vehicle without a line, a removed line).
TEST(Memory, ALayoutKeptSaveCostsNoCopyOfTheFile)
{
    std::string donnees, banshee;
    std::istringstream stock(testsupport::texteStock());
    for (std::string ligne; std::getline(stock, ligne);)
        if (ligne.rfind("BANSHEE ", 0) == 0)
            banshee = ligne;
        else if (ligne[0] != '^')
            donnees += "; a comment\n" + ligne + "\n";
    std::string octets = versModeTexte(repete(donnees, kDixMo));
    const std::size_t taille = octets.size();
    octets.reserve(taille + taille / 64);
    Modele m;
    m.chargerStock();
    {
        MesurePic mesure;
        EXPECT_TRUE(ouvrirOctets(m, octets).gardees.empty());
        EXPECT_LT(mesure.octets(), 256u * 1024) << "bytes allocated while reading " << taille;
    }
    m.mapCaisse.at("ADMIRAL")->fMass.valeur = "1650.25";
    m.mapCaisse.at("BANSHEE")->fMass.valeur = "1.0";
    MesurePic mesure;
    garderMiseEnPageEnPlace(octets, m);
    EXPECT_LT(mesure.octets(), 256u * 1024) << "bytes allocated while saving " << taille;
    // One byte more in ADMIRAL's last line, BANSHEE's line with its new mass ("1400.0" was 3 bytes longer).
    EXPECT_EQ(octets.size(), taille + 1 + banshee.size() - 3 + 2);
}

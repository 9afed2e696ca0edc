// Speed of the model's file work: start-up loading, opening a file, writing it back, against a memchr scan.
#include "data/Fichier.h"
#include "data/Modele.h"
#include "data/TexteFichier.h"
#include "data/Unit2.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace vireclat;

namespace {

std::string stockTexte()
{
    std::ostringstream s;
    EcrireStock(s);
    return s.str();
}

std::vector<std::string> lignesStock()
{
    std::vector<std::string> out;
    std::istringstream s(stockTexte());
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

// A data line laid out the way the game's own file is: tokens separated by tabs.
std::string avecTabulations(const std::string& ligne)
{
    std::string out;
    bool blanc = false;
    for (char c : ligne) {
        if (c == ' ') {
            blanc = true;
            continue;
        }
        if (blanc)
            out += "\t";
        blanc = false;
        out += c;
    }
    return out;
}

// About 64 KB in the game's layout: comment blocks, tab-separated values, CR LF line ends.
std::string fichierJeu()
{
    const auto stock = lignesStock();
    std::string lf;
    const std::string regle = ";--------------------------------------------------------------------------------------";
    for (int bloc = 0; lf.size() < 64 * 1024; ++bloc) {
        lf += regle + "\n; Vehicle handling, block " + std::to_string(bloc) + "\n" + regle + "\n";
        for (std::size_t i = 0; i < stock.size() && lf.size() < 64 * 1024; ++i) {
            if (i % 20 == 0)
                lf += ";\tID\tfMass\tfTurnMass\tfDragMult\tCentreOfMass\tnPercentSubmerged\n";
            lf += avecTabulations(stock[i]) + "\n";
        }
    }
    return versModeTexte(lf);
}

// Data lines repeated up to `taille` bytes, CR LF line ends.
std::string fichierGrand(std::size_t taille)
{
    const auto stock = lignesStock();
    std::string lf;
    lf.reserve(taille + 4096);
    for (std::size_t i = 0; lf.size() < taille; ++i) {
        const std::string& l = stock[i % stock.size()];
        if (l[0] != '^')
            lf += avecTabulations(l) + "\n";
    }
    return versModeTexte(lf);
}

const std::string& grand(std::size_t mo)
{
    static std::string tailles[33];
    if (tailles[mo].empty())
        tailles[mo] = fichierGrand(mo * 1024 * 1024);
    return tailles[mo];
}

void BM_ChargerStock(benchmark::State& state)
{
    for (auto _ : state) {
        Modele m;
        m.chargerStock();
        benchmark::DoNotOptimize(m.mapCaisse.size());
    }
}
BENCHMARK(BM_ChargerStock);

// Updating read of a file's text (text mode applied outside the loop; BM_DepuisModeTexte times that step).
void ouvrirOctets(benchmark::State& state, const std::string& fichier)
{
    const std::string texte = depuisModeTexte(fichier);
    Modele m;
    m.chargerStock();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.ouvrir(std::string_view(texte)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fichier.size()));
}

void BM_OuvrirJeu64K(benchmark::State& state)
{
    static const std::string fichier = fichierJeu();
    ouvrirOctets(state, fichier);
}
BENCHMARK(BM_OuvrirJeu64K)->Unit(benchmark::kMillisecond);

// A modpack in the game's layout: the game's file and 190 vehicles of its own (car lines made from the stock ones
// under new identifiers, every tenth with the bike line of BF400), about 400 vehicles in all.
std::string fichierModpack()
{
    const auto stock = lignesStock();
    std::string lf = depuisModeTexte(fichierJeu());
    lf += "\n; added vehicles\n";
    std::string moto;
    for (const std::string& l : stock)
        if (l.rfind("! BF400 ", 0) == 0)
            moto = l.substr(8);
    std::size_t n = 0;
    for (std::size_t i = 0; n < 190; ++i) {
        const std::string& l = stock[i % stock.size()];
        if (l.empty() || l[0] == '^' || l[0] == '!' || l[0] == '$' || l[0] == '%' || l[0] == ';')
            continue;
        const std::string id = "MOD" + std::to_string(n++);
        lf += avecTabulations(id + l.substr(l.find(' '))) + "\n";
        if (n % 10 == 0)
            lf += avecTabulations("! " + id + " " + moto) + "\n";
    }
    return versModeTexte(lf);
}

void BM_OuvrirModpack400(benchmark::State& state)
{
    static const std::string fichier = fichierModpack();
    ouvrirOctets(state, fichier);
}
BENCHMARK(BM_OuvrirModpack400)->Unit(benchmark::kMillisecond);

void BM_OuvrirGrand(benchmark::State& state)
{
    ouvrirOctets(state, grand(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_OuvrirGrand)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The yardstick: finding every line end of the 32 MB input, nothing else.
void BM_MemchrLignes32M(benchmark::State& state)
{
    const std::string& fichier = grand(32);
    for (auto _ : state) {
        std::size_t n = 0;
        const char* p = fichier.data();
        const char* fin = p + fichier.size();
        while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(fin - p))) {
            ++n;
            p = static_cast<const char*>(nl) + 1;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fichier.size()));
}
BENCHMARK(BM_MemchrLignes32M)->Unit(benchmark::kMillisecond);

void BM_DepuisModeTexte32M(benchmark::State& state)
{
    const std::string& fichier = grand(32);
    for (auto _ : state)
        benchmark::DoNotOptimize(depuisModeTexte(fichier));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fichier.size()));
}
BENCHMARK(BM_DepuisModeTexte32M)->Unit(benchmark::kMillisecond);

// The step an open takes on the buffer it read the file into: text mode applied in place, no copy, no new
// memory (the copy that refills the buffer is not timed).
void BM_AppliquerModeTexte32M(benchmark::State& state)
{
    const std::string& fichier = grand(32);
    std::string tampon;
    tampon.reserve(fichier.size());
    for (auto _ : state) {
        state.PauseTiming();
        tampon.assign(fichier);
        state.ResumeTiming();
        appliquerModeTexte(tampon);
        benchmark::DoNotOptimize(tampon.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fichier.size()));
}
BENCHMARK(BM_AppliquerModeTexte32M)->Unit(benchmark::kMillisecond);

// Saving: the writer, then the CR LF conversion.
void BM_EcrireModeTexte(benchmark::State& state)
{
    Modele m;
    m.chargerStock();
    std::istringstream s(stockTexte());
    m.ouvrir(s);
    std::size_t octets = 0;
    for (auto _ : state) {
        std::string texte;
        m.Ecrire(texte);
        const std::string fichier = versModeTexte(texte);
        octets = fichier.size();
        benchmark::DoNotOptimize(fichier.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(octets));
}
BENCHMARK(BM_EcrireModeTexte)->Unit(benchmark::kMicrosecond);

// A scratch folder beside the system's temporary files, removed with its content.
class Dossier {
public:
    Dossier()
        : chemin_(std::filesystem::temp_directory_path() / ("vireclat-bench-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directory(chemin_);
    }
    ~Dossier()
    {
        std::error_code ignore;
        std::filesystem::remove_all(chemin_, ignore);
    }
    std::string operator/(const char* nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path chemin_;
};

// The window's save of a plain file: the writer, the file's lock, a temporary file beside it, fsync, rename.
void BM_EnregistrerFichier(benchmark::State& state)
{
    const Dossier d;
    const std::string chemin = d / "handling.cfg";
    Modele m;
    m.chargerStock();
    for (auto _ : state)
        if (const auto r = enregistrerFichier(m, chemin); r.erreur) {
            state.SkipWithError(enFrancais(raisonFichier(r.erreur)).c_str());
            break;
        }
}
BENCHMARK(BM_EnregistrerFichier)->Unit(benchmark::kMicrosecond);

// The same save of a file with a second hard link, rewritten in place: a synced copy of the old bytes beside it
// first, removed once the new bytes are synced.
void BM_EnregistrerEnPlace(benchmark::State& state)
{
    const Dossier d;
    const std::string chemin = d / "handling.cfg";
    Modele m;
    m.chargerStock();
    enregistrerFichier(m, chemin);
    std::filesystem::create_hard_link(chemin, d / "lien.cfg");
    for (auto _ : state)
        if (const auto r = enregistrerFichier(m, chemin); r.erreur) {
            state.SkipWithError(enFrancais(raisonFichier(r.erreur)).c_str());
            break;
        }
}
BENCHMARK(BM_EnregistrerEnPlace)->Unit(benchmark::kMicrosecond);

// The tool's set or normalize of a file onto itself: lock, read with its fingerprint, then a save that reads the
// file again to check it before replacing it.
void BM_ReecrireFichier(benchmark::State& state)
{
    const Dossier d;
    const std::string chemin = d / "handling.cfg";
    Modele m;
    m.chargerStock();
    enregistrerFichier(m, chemin);
    std::string octets;
    for (auto _ : state) {
        Verrou verrou;
        Empreinte lue;
        std::error_code e = verrouiller(chemin, verrou);
        if (!e)
            e = ouvrirFichier(m, chemin, Sources::fluxAussi, &lue).erreur;
        if (!e)
            e = octetsAEnregistrer(m, octets).erreur;
        if (!e)
            e = ecrireFichierSur(chemin, octets, lue);
        if (e) {
            state.SkipWithError(enFrancais(raisonFichier(e)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_ReecrireFichier)->Unit(benchmark::kMicrosecond);

// The game's file opened from its bytes and one value changed, as before a save.
struct JeuEdite {
    std::string octets = fichierJeu();
    Modele m;
    JeuEdite()
    {
        m.chargerStock();
        m.ouvrir(depuisModeTexte(octets));
        m.mapCaisse.at("ADMIRAL")->fMass.valeur = "1500.0";
    }
};

// The bytes of today's save of the game's file: the writer's layout, CR LF.
void BM_OctetsJeu(benchmark::State& state)
{
    JeuEdite j;
    std::string octets;
    for (auto _ : state) {
        benchmark::DoNotOptimize(octetsAEnregistrer(j.m, octets).erreur);
        benchmark::DoNotOptimize(octets.data());
    }
}
BENCHMARK(BM_OctetsJeu)->Unit(benchmark::kMicrosecond);

// The bytes of a save of the same file in its own layout.
void BM_OctetsJeuMiseEnPage(benchmark::State& state)
{
    JeuEdite j;
    std::string octets;
    for (auto _ : state) {
        benchmark::DoNotOptimize(octetsAEnregistrer(j.m, octets, &j.octets).erreur);
        benchmark::DoNotOptimize(octets.data());
    }
}
BENCHMARK(BM_OctetsJeuMiseEnPage)->Unit(benchmark::kMicrosecond);

// The window's save of the game's file, in the writer's layout and in the file's own.
void enregistrerJeu(benchmark::State& state, bool miseEnPage)
{
    const Dossier d;
    const std::string chemin = d / "handling.cfg";
    JeuEdite j;
    for (auto _ : state)
        if (const auto r = enregistrerFichier(j.m, chemin, nullptr, nullptr, attenteEnregistrement,
                                              miseEnPage ? &j.octets : nullptr);
            r.erreur) {
            state.SkipWithError(enFrancais(raisonFichier(r.erreur)).c_str());
            break;
        }
}

void BM_EnregistrerJeu(benchmark::State& state)
{
    enregistrerJeu(state, false);
}
BENCHMARK(BM_EnregistrerJeu)->Unit(benchmark::kMicrosecond);

void BM_EnregistrerJeuMiseEnPage(benchmark::State& state)
{
    enregistrerJeu(state, true);
}
BENCHMARK(BM_EnregistrerJeuMiseEnPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Speed of the model's file work: start-up loading, opening a file, writing it back.
#include "Modele.h"
#include "TexteFichier.h"
#include "Unit2.h"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace vireclat;

namespace {

std::string stockTexte()
{
    std::ostringstream s;
    EcrireStock(s);
    return s.str();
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

void BM_OuvrirFichier(benchmark::State& state)
{
    const std::string fichier = versModeTexte(stockTexte());
    Modele m;
    m.chargerStock();
    for (auto _ : state) {
        std::istringstream s(depuisModeTexte(fichier));
        benchmark::DoNotOptimize(m.ouvrir(s));
    }
}
BENCHMARK(BM_OuvrirFichier);

void BM_Ecrire(benchmark::State& state)
{
    Modele m;
    m.chargerStock();
    std::istringstream s(stockTexte());
    m.ouvrir(s);
    for (auto _ : state) {
        std::ostringstream out;
        m.Ecrire(out);
        benchmark::DoNotOptimize(versModeTexte(out.str()));
    }
}
BENCHMARK(BM_Ecrire);

} // namespace

BENCHMARK_MAIN();

// Speed of the main window: showing the selected vehicle in the game's own file and in a modpack's longer list,
// filling the list, building the window, and coming back to it with a large file open.
#include "data/Unit2.h"
#include "ui/Unit1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string stockTexte()
{
    std::ostringstream s;
    vireclat::EcrireStock(s);
    return s.str();
}

// A modpack: the stock text and 190 car lines it adds, stock car lines under new identifiers that sort among the
// stock ones, before the "^" lines: 400 vehicles, 352 of them cars.
std::string modpackTexte()
{
    const std::string stock = stockTexte();
    std::vector<std::string> voitures;
    std::istringstream lignes(stock);
    for (std::string l; std::getline(lignes, l) && l[0] != '!';)
        voitures.push_back(l);
    std::string ajouts;
    for (std::size_t i = 0; i < 190; ++i) {
        const std::string& l = voitures[i % voitures.size()];
        const std::size_t fin = l.find(' ');
        ajouts += l.substr(0, fin) + "_" + std::to_string(i) + l.substr(fin) + "\n";
    }
    const std::size_t anim = stock.find("\n^") + 1;
    return stock.substr(0, anim) + ajouts + stock.substr(anim);
}

// The window as a user leaves it after opening a file: shown, cars listed, the first one displayed.
std::unique_ptr<TForm1> fenetreOuverte(const std::string& texte = stockTexte())
{
    auto form = std::make_unique<TForm1>(nullptr);
    form->show();
    QApplication::processEvents();
    std::istringstream s(texte);
    form->ListBox1->Items()->Clear();
    form->ouvrir(s);
    auto* n = form->TreeView1->Items()->Item(0);
    form->TreeView1->SetSelected(n);
    form->TreeView1Change(nullptr, n);
    QApplication::processEvents();
    return form;
}

void selectionnerCategorie(TForm1& form, int categorie)
{
    auto* n = form.TreeView1->Items()->Item(categorie);
    form.TreeView1->SetSelected(n);
    form.TreeView1Change(nullptr, n);
    QApplication::processEvents();
}

// Two vehicles far apart in the list, so every edit box gets a new text at each step.
void alterner(benchmark::State& state, TForm1& form, bool dessiner)
{
    const int nombre = form.ListBox1->Items()->Count();
    if (nombre < 2) {
        state.SkipWithError("fewer than two vehicles listed");
        return;
    }
    const int indices[2] = {0, nombre / 2};
    int k = 0;
    for (auto _ : state) {
        form.ListBox1->SetItemIndex(indices[k]);
        k ^= 1;
        form.ListBox1Click(nullptr);
        if (dessiner)
            QApplication::processEvents();
    }
    benchmark::DoNotOptimize(form.caisseCourante);
    state.counters["liste"] = nombre;
}

void BM_AffichageVoiture(benchmark::State& state)
{
    auto form = fenetreOuverte();
    alterner(state, *form, false);
}
BENCHMARK(BM_AffichageVoiture)->Unit(benchmark::kMicrosecond);

void BM_AffichageAvion(benchmark::State& state)
{
    auto form = fenetreOuverte();
    selectionnerCategorie(*form, 2);
    alterner(state, *form, false);
}
BENCHMARK(BM_AffichageAvion)->Unit(benchmark::kMicrosecond);

// The same steps followed by the repaint the event loop does before the user sees them.
void BM_AffichageVoitureEtDessin(benchmark::State& state)
{
    auto form = fenetreOuverte();
    alterner(state, *form, true);
}
BENCHMARK(BM_AffichageVoitureEtDessin)->Unit(benchmark::kMicrosecond);

void BM_AffichageAvionEtDessin(benchmark::State& state)
{
    auto form = fenetreOuverte();
    selectionnerCategorie(*form, 2);
    alterner(state, *form, true);
}
BENCHMARK(BM_AffichageAvionEtDessin)->Unit(benchmark::kMicrosecond);

// Showing a vehicle in the 352 cars of a 400-vehicle modpack, beside the 162 of the game's own file above.
void BM_AffichageVoitureModpack(benchmark::State& state)
{
    auto form = fenetreOuverte(modpackTexte());
    alterner(state, *form, false);
}
BENCHMARK(BM_AffichageVoitureModpack)->Unit(benchmark::kMicrosecond);

void BM_AffichageVoitureModpackEtDessin(benchmark::State& state)
{
    auto form = fenetreOuverte(modpackTexte());
    alterner(state, *form, true);
}
BENCHMARK(BM_AffichageVoitureModpackEtDessin)->Unit(benchmark::kMicrosecond);

// Choosing the cars in the tree: the list filled (added vehicles set apart) and its first car shown.
void listerVoitures(benchmark::State& state, const std::string& texte)
{
    auto form = fenetreOuverte(texte);
    auto* n = form->TreeView1->Items()->Item(0);
    for (auto _ : state)
        form->TreeView1Change(nullptr, n);
    benchmark::DoNotOptimize(form->caisseCourante);
}

void BM_ListeVoitures(benchmark::State& state)
{
    listerVoitures(state, stockTexte());
}
BENCHMARK(BM_ListeVoitures)->Unit(benchmark::kMicrosecond);

void BM_ListeVoituresModpack(benchmark::State& state)
{
    listerVoitures(state, modpackTexte());
}
BENCHMARK(BM_ListeVoituresModpack)->Unit(benchmark::kMicrosecond);

void BM_ConstructionFenetre(benchmark::State& state)
{
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>(nullptr);
        // The sheets behind the first are filled from the event loop: count them in.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.get());
    }
}
BENCHMARK(BM_ConstructionFenetre)->Unit(benchmark::kMillisecond);

// The user goes to another window and back with a 200 MB file open (the stock text and a long comment), last
// written an hour before it was read: the window looks whether another program changed it.
void BM_RetourFenetreFichierDe200Mo(benchmark::State& state)
{
    const std::filesystem::path dossier = std::filesystem::path(std::getenv("HOME")) / "retour";
    std::filesystem::create_directories(dossier);
    const std::string chemin = (dossier / "handling.cfg").string();
    {
        std::ofstream f(chemin, std::ios::binary);
        f << stockTexte();
        const std::string commentaires = [] {
            std::string c;
            while (c.size() < (std::size_t{1} << 20))
                c += "; a long comment, as some packs have\r\n";
            return c;
        }();
        for (int i = 0; i < 200; ++i)
            f << commentaires;
    }
    std::filesystem::last_write_time(chemin, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    TForm1 form(nullptr);
    form.show();
    form.ouvrirChemin(chemin);
    QApplication::processEvents();
    QWidget autre;
    autre.show();
    for (auto _ : state) {
        QApplication::setActiveWindow(&autre);
        QApplication::processEvents();
        QApplication::setActiveWindow(&form);
        // The look is posted from the activation.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_RetourFenetreFichierDe200Mo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The offscreen platform warns at every window shown that it ignores size hints; the benchmark tables stay readable.
QtMessageHandler messagesParDefaut = nullptr;

void messagesQt(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (messagesParDefaut)
        messagesParDefaut(type, contexte, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks need no display; a caller may still pick a platform of its own.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    messagesParDefaut = qInstallMessageHandler(messagesQt);
    // Opening a file notes it among the recent ones: in settings of the run's own, never the user's.
    char modele[] = "/tmp/vireclat-bench-XXXXXX";
    const char* maison = mkdtemp(modele);
    if (!maison)
        return 1;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        setenv(variable, maison, 1);
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(maison);
    return 0;
}

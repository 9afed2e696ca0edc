// Any bytes as a Wine prefix's system.reg: the game's path found in it stays within its bounds and its prefix.
#include "Exiger.h"
#include "localisation/Registre.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A throw-away prefix with the C: drive only, removed when the run ends.
const std::string& prefixe()
{
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::string& chemin = *[] {
        auto* modele = new std::string((fs::temp_directory_path() / "vireclat-fuzz-XXXXXX").string());
        if (!mkdtemp(modele->data()))
            std::abort();
        fs::create_directories(fs::path(*modele) / "drive_c" / "Jeux");
        std::atexit([] { fs::remove_all(prefixe()); });
        return modele;
    }();
    return chemin;
}

// Cut points drawn from the input itself, so a crash replays the same way.
std::vector<std::string_view> enMorceaux(std::string_view s)
{
    std::vector<std::string_view> out;
    std::uint32_t x = 2166136261u;
    for (unsigned char c : s.substr(0, 16))
        x = (x ^ c) * 16777619u;
    while (!s.empty()) {
        x = x * 1103515245u + 12345u;
        const std::size_t n = 1 + (x >> 16) % 97;
        out.push_back(s.substr(0, n));
        s.remove_prefix(out.back().size());
    }
    return out;
}

void dansLePrefixe(const std::optional<std::string>& local)
{
    if (!local)
        return;
    EXIGER(local->rfind(prefixe() + "/", 0) == 0);
    for (const auto& composant : fs::path(*local))
        EXIGER(composant != "..");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const auto valeur = localisation::lireExePathWineTexte(contenu);
    EXIGER(localisation::lireExePathWineMorceaux(enMorceaux(contenu)) == valeur);
    if (!valeur)
        return 0;
    EXIGER(valeur->size() < localisation::tailleTamponExePath); // its final NUL must fit too
    const std::string propose = localisation::cheminHandlingPropose(*valeur);
    EXIGER(propose.ends_with("data\\handling.cfg"));
    dansLePrefixe(localisation::cheminLocalWine(prefixe(), propose));
    dansLePrefixe(localisation::cheminLocalWine(prefixe(), *valeur));
    return 0;
}

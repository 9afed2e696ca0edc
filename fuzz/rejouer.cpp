// Runs a harness's entry point once per file of the given files and folders: the committed corpus replays in
// every build, so a fixed crash stays fixed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

bool rejouer(const fs::path& fichier)
{
    std::ifstream f(fichier, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", fichier.string().c_str());
        return false;
    }
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t n = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> fichiers;
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file())
                    fichiers.push_back(e.path());
        } else {
            fichiers.emplace_back(argv[i]);
        }
        for (const auto& f : fichiers) {
            if (!rejouer(f))
                return 1;
            ++n;
        }
    }
    if (n == 0) {
        std::fprintf(stderr, "no input replayed\n");
        return 1;
    }
    std::printf("%zu input(s) replayed\n", n);
    return 0;
}

// For the Windows tests, which have no fork(): saves a file as the program does and ends at once, as if killed, at
// one step of the save (see systeme::surChaqueEtape), so that a test can look at what a killed save leaves.
//   sauver_et_arreter <file> <file holding the new bytes> <step, 0 for none>
// Exit code: 0 once saved, 1 with the reason on standard error when the save fails, kArrete when stopped.
#include "data/Fichier.h"
#include "data/Systeme.h"
#include "data/Utf16.h"

#include <cstdio>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr UINT kArrete = 137;
int etapes = 0;
int arretA = 0;

void compter()
{
    if (++etapes == arretA)
        TerminateProcess(GetCurrentProcess(), kArrete);
}

std::string utf8(const wchar_t* large)
{
    const std::wstring w = large;
    return vireclat::utf8DepuisUtf16(std::u16string(w.begin(), w.end()));
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 4) {
        std::fputs("usage: sauver_et_arreter <file> <file holding the new bytes> <step>\n", stderr);
        return 2;
    }
    std::string octets;
    if (const auto e = vireclat::lireFichierOrdinaire(utf8(argv[2]), vireclat::tailleMaximale, octets)) {
        std::fprintf(stderr, "%s\n", vireclat::enFrancais(vireclat::raisonFichier(e)).c_str());
        return 2;
    }
    arretA = std::stoi(utf8(argv[3]));
    vireclat::systeme::surChaqueEtape(compter);
    if (const auto e = vireclat::ecrireFichierSur(utf8(argv[1]), octets)) {
        std::fprintf(stderr, "%s\n", vireclat::enFrancais(vireclat::raisonFichier(e)).c_str());
        return 1;
    }
    return 0;
}
